/*
 * Lists the folders that may hold help pages and builds the file URL of a page from the first
 * folder that has it.
 */
#include "core/reading/voices/HelpPages.h"

#include <QFileInfo>

namespace vellora {

QStringList helpFolders(const QString &exeDir)
{
    QStringList folders{exeDir + QStringLiteral("/help")};
#ifdef VELLORA_SOURCE_HELP_DIR
    // Added only when the build defines this macro.
    folders << QStringLiteral(VELLORA_SOURCE_HELP_DIR);
#endif
    return folders;
}

QUrl helpPageUrl(const QString &page, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString path = folder + QLatin1Char('/') + page;
        if (QFileInfo(path).isFile())
            return QUrl::fromLocalFile(path);
    }
    // With no folders at all, the result is an empty QUrl.
    return folders.isEmpty() ? QUrl() : QUrl::fromLocalFile(folders.first() + QLatin1Char('/') + page);
}

} // namespace vellora
