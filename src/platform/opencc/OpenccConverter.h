#pragma once

#include "core/common/ChineseConverter.h"

namespace vellora {

// ToTraditional over OpenCC's "s2t" configuration and toSimplified over "t2s" (phrases
// first, then characters). A direction whose configuration cannot be opened returns the
// text unchanged.
class OpenccConverter final : public ChineseConverter {
public:
    OpenccConverter();
    ~OpenccConverter() override;
    OpenccConverter(const OpenccConverter &) = delete;
    OpenccConverter &operator=(const OpenccConverter &) = delete;

    bool isReady() const { return m_toTraditional != nullptr && m_toSimplified != nullptr; }
    QString toTraditional(const QString &text) const override;
    QString toSimplified(const QString &text) const override;

private:
    void *m_toTraditional = nullptr; // opencc_t
    void *m_toSimplified = nullptr;  // opencc_t
};

} // namespace vellora
