/*
 * Keeps the program's desktop entry in the autostart folder under the configuration home: the
 * constructor fixes the file's path once, and add() and remove() each do nothing and report true
 * when the file is already as asked.
 */
#include "platform/autostart/XdgAutostart.h"

#include "core/common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellora {

XdgAutostart::XdgAutostart(QString program, QStringList arguments, QString configHome)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
    if (configHome.isEmpty())
        configHome = defaultConfigHome();
    m_filePath = configHome + QStringLiteral("/autostart/vellora.desktop");
}

QString XdgAutostart::defaultConfigHome()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative value is invalid by the base-directory rules and is ignored.
    if (!configHome.isEmpty() && QDir::isAbsolutePath(configHome))
        return configHome;
    return QDir::homePath() + QStringLiteral("/.config");
}

bool XdgAutostart::exists() const
{
    return QFileInfo::exists(m_filePath);
}

bool XdgAutostart::add()
{
    if (exists())
        return true;
    // The autostart folder may not exist yet; a failed mkpath is not checked and shows up as a
    // failed write.
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    return AtomicFileWriter::writeFile(m_filePath, {autostartDesktopFile(m_program, m_arguments)}).ok;
}

bool XdgAutostart::remove()
{
    if (!exists())
        return true;
    return QFile::remove(m_filePath);
}

} // namespace vellora
