#pragma once

#include <QString>

namespace vellora {

// ExeDir (the executable's folder) and DataDir (where every data file lives).
struct DataPaths {
    QString exeDir;
    QString dataDir;
    // The --data-dir / VELLORA_DATA_DIR choice, empty when the default was used;
    // a restart passes it on.
    QString explicitDataDir;

    static QString iniFileName() { return QStringLiteral("ini.ini"); }
    QString iniFile() const { return dataDir + u'/' + iniFileName(); }
    QString file(const QString &name) const { return dataDir + u'/' + name; }
};

// What the data directory is chosen from.
struct DataDirInputs {
    QString exeDir;
    QString commandLineDir;   // --data-dir DIR
    QString environmentDir;   // VELLORA_DATA_DIR
    bool exeDirWritable = true;
    QString xdgDataHome;      // $XDG_DATA_HOME, may be empty
    QString homeDir;
};

// The command line wins, then the environment; both name the data directory itself.
// Otherwise ExeDir/Velloraini, or $XDG_DATA_HOME/vellora/Velloraini (default
// ~/.local/share) when ExeDir is not writable, as for an installed copy.
DataPaths resolveDataPaths(const DataDirInputs &inputs);

// Inputs taken from the running process (executable folder, environment, home).
DataDirInputs currentDataDirInputs(const QString &exeDir, const QString &commandLineDir);

} // namespace vellora
