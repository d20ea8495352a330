#pragma once

// What the X11 tests need from the machine: the X server of ./test.sh and the
// command-line tools they drive it with.

#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

namespace vellora::test {

// Why the X11 tests cannot run here ("" when they can).
inline QString missingX11(const QStringList &tools)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("needs the X server of ./test.sh (DISPLAY)");
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QStringLiteral("needs %1").arg(tool);
    }
    return {};
}

} // namespace vellora::test

// A test that needs X fails in CI when it is missing and is skipped elsewhere.
#define REQUIRE_X11(tools)                                                                                             \
    do {                                                                                                               \
        const QString missing = vellora::test::missingX11(tools);                                                      \
        if (!missing.isEmpty()) {                                                                                      \
            if (qEnvironmentVariable("CI") == QStringLiteral("true"))                                                  \
                QFAIL(qPrintable(missing));                                                                            \
            QSKIP(qPrintable(missing));                                                                                \
        }                                                                                                              \
    } while (false)
