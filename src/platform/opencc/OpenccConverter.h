#pragma once

#include "core/common/ChineseConverter.h"

namespace vellora {

// ToTraditional over OpenCC's "s2t" configuration (phrases first, then characters).
// When the configuration cannot be opened the text is returned unchanged.
class OpenccConverter final : public ChineseConverter {
public:
    OpenccConverter();
    ~OpenccConverter() override;
    OpenccConverter(const OpenccConverter &) = delete;
    OpenccConverter &operator=(const OpenccConverter &) = delete;

    bool isReady() const { return m_converter != nullptr; }
    QString toTraditional(const QString &text) const override;

private:
    void *m_converter = nullptr; // opencc_t
};

} // namespace vellora
