#pragma once

#include <QString>

#include <optional>

namespace vellora {

// What the subtitle shows when it opens: a note to wait for the next sentence while
// reading, else its title.
QString subtitleOpeningText(bool reading);

// The editor's first line as the subtitle shows it while nothing is read: a line is
// shown when it is at least 2 GB18030 bytes long (cut to 8187 bytes) and differs from
// the line shown last time.
class SubtitleEditorPreview {
public:
    // The line to show for the editor's text now, or nothing to leave the subtitle as it is.
    std::optional<QString> lineToShow(const QString &editorText);

private:
    QString m_lastShown;
};

} // namespace vellora
