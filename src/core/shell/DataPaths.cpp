/*
 * Chooses the data directory from a plain input struct. A separate function gathers those inputs
 * from the running process, so the choice itself reads no environment and touches no files.
 */
#include "core/shell/DataPaths.h"

#include <QDir>
#include <QFileInfo>

namespace vellora {

DataPaths resolveDataPaths(const DataDirInputs &inputs)
{
    DataPaths paths;
    paths.exeDir = QDir::cleanPath(inputs.exeDir);
    // A non-empty command-line directory wins even when the environment variable is also set.
    const QString chosen = !inputs.commandLineDir.isEmpty() ? inputs.commandLineDir : inputs.environmentDir;
    if (!chosen.isEmpty()) {
        // A relative choice is made absolute against the current working directory and then
        // cleaned. Only this branch fills explicitDataDir, which stays empty in both fallbacks.
        paths.explicitDataDir = QDir::cleanPath(QDir(chosen).absolutePath());
        paths.dataDir = paths.explicitDataDir;
        return paths;
    }
    if (inputs.exeDirWritable) {
        paths.dataDir = paths.exeDir + QStringLiteral("/Velloraini");
        return paths;
    }
    // Relative XDG paths are invalid and must be ignored.
    QString dataHome = inputs.xdgDataHome;
    // For example, XDG_DATA_HOME "share" is relative, so the result becomes
    // <home>/.local/share/vellora/Velloraini.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = inputs.homeDir + QStringLiteral("/.local/share");
    paths.dataDir = QDir::cleanPath(dataHome + QStringLiteral("/vellora/Velloraini"));
    return paths;
}

DataDirInputs currentDataDirInputs(const QString &exeDir, const QString &commandLineDir)
{
    DataDirInputs inputs;
    inputs.exeDir = exeDir;
    inputs.commandLineDir = commandLineDir;
    inputs.environmentDir = qEnvironmentVariable("VELLORA_DATA_DIR");
    // Writability is judged on the executable's folder itself, not on an existing Velloraini
    // inside it.
    inputs.exeDirWritable = QFileInfo(exeDir).isWritable();
    inputs.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    inputs.homeDir = QDir::homePath();
    return inputs;
}

} // namespace vellora
