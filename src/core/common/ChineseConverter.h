#pragma once

#include <QString>

namespace vellora {

// ToTraditional: simplified Chinese characters into traditional ones, as the editor's
// "简体转繁体" and the one voice that reads traditional characters need it;
// toSimplified the other way for "繁体转简体". The defaults change nothing (no
// converter on this system).
class ChineseConverter {
public:
    virtual ~ChineseConverter() = default;
    virtual QString toTraditional(const QString &text) const { return text; }
    virtual QString toSimplified(const QString &text) const { return text; }
};

} // namespace vellora
