/*
 * Loads Qt's own zh_CN translation from a directory and installs it for the whole application.
 */
#include "gui/shell/QtChineseTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace vellora {

QtChineseTranslation::QtChineseTranslation(const QString &directory)
{
    // The && skips installing when loading failed, so m_loaded is true only when both steps
    // succeeded.
    m_loaded = m_translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                                 QStringLiteral("_"), directory)
               && QCoreApplication::installTranslator(&m_translator);
}

QString QtChineseTranslation::installedDirectory()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

} // namespace vellora
