#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace vellora {

// Web pages the reading panels open in the browser.
// How to install more speech voices on Linux (espeak-ng's list of languages and voices).
inline const QString VoiceDownloadPageUrl =
    QStringLiteral("https://github.com/espeak-ng/espeak-ng/blob/master/docs/languages.md");
// What to do when the speech engine lists no voice or does not start.
inline const QString SpeechEngineRepairPageUrl =
    QStringLiteral("https://github.com/espeak-ng/espeak-ng/blob/master/docs/guide.md");

// Help pages shipped with the program, by file name in its help folder.
inline const QString PauseSymbolsHelpPage = QStringLiteral("pause-symbols.html");
inline const QString PauseTimesHelpPage = QStringLiteral("pause-times.html");
inline const QString Mp3SizeHelpPage = QStringLiteral("mp3-size.html");

// Where the shipped help pages are looked for, in order: "help" beside the executable
// (the build and the installed copy), then the source tree's (running from a test or
// another build folder during development).
QStringList helpFolders(const QString &exeDir);

// The local file of a help page: from the first folder that holds it; when none does,
// the place beside the executable, so the failure names where the page belongs.
QUrl helpPageUrl(const QString &page, const QStringList &folders);

} // namespace vellora
