#pragma once

#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"

#include <QTemporaryDir>

namespace vellora::test {

// A temporary data directory, removed afterwards, with settings written through to its ini.ini.
struct TestDataDir {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("ini.ini"))};
    Settings settings{&store};
};

} // namespace vellora::test
