#pragma once

#include <QString>
#include <QTranslator>

namespace vellora {

// Qt's own texts (file dialogs, standard buttons, the editor's context menu) in Chinese,
// installed for as long as this object lives. The program speaks Chinese whatever the
// system locale, so zh_CN is loaded regardless of it; without the translation files
// (package qt6-translations-l10n) Qt keeps its English texts.
class QtChineseTranslation {
public:
    explicit QtChineseTranslation(const QString &directory = installedDirectory());
    QtChineseTranslation(const QtChineseTranslation &) = delete;
    QtChineseTranslation &operator=(const QtChineseTranslation &) = delete;

    bool isLoaded() const { return m_loaded; }

    // Where Qt's translation files are installed.
    static QString installedDirectory();

private:
    QTranslator m_translator;
    bool m_loaded = false;
};

} // namespace vellora
