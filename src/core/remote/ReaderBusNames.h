#pragma once

#include <QString>

namespace vellora::reader_bus {

// The remote interface on the session bus.
inline const QString Interface = QStringLiteral("org.vellora.Reader");
inline const QString ObjectPath = QStringLiteral("/Reader");
inline const QString DefaultService = QStringLiteral("org.vellora.Reader");

// The bus name of the program that keeps its data in the directory the command line
// names (--data-dir or VELLORA_DATA_DIR; empty: the default one). One program per data
// directory: two would overwrite each other's files, while programs with data
// directories of their own (tests, a second profile) do not meet. The default directory
// owns DefaultService; any other a name derived from its absolute path.
QString serviceName(const QString &dataDirArgument);

} // namespace vellora::reader_bus
