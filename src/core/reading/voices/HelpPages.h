#pragma once

#include <QString>

namespace vellora {

// Web pages the reading panels open in the browser.
// How to install more speech voices on Linux (espeak-ng's list of languages and voices).
inline const QString VoiceDownloadPageUrl =
    QStringLiteral("https://github.com/espeak-ng/espeak-ng/blob/master/docs/languages.md");
// What to do when the speech engine lists no voice or does not start.
inline const QString SpeechEngineRepairPageUrl =
    QStringLiteral("https://github.com/espeak-ng/espeak-ng/blob/master/docs/guide.md");
// Help on sentence pause symbols and on their pause times, on the program's own site
// (a reserved example domain until the site's address is settled).
inline const QString PauseSymbolsHelpPageUrl = QStringLiteral("https://vellora.example/help/pause-symbols.html");
inline const QString PauseTimesHelpPageUrl = QStringLiteral("https://vellora.example/help/pause-times.html");

} // namespace vellora
