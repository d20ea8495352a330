#pragma once

#include <QString>

namespace vellora {

// Shows a written file in the desktop's file manager, selected; a path that does not
// exist has its folder opened instead.
class OutputRevealer {
public:
    virtual ~OutputRevealer() = default;
    virtual void reveal(const QString &path) = 0;
};

class NullOutputRevealer final : public OutputRevealer {
public:
    void reveal(const QString &) override {}
};

} // namespace vellora
