#pragma once

#include <QString>
#include <QStringView>

namespace vellora {

// The text between the first `left` and the first `right` after it; empty when either
// is missing.
QString between(QStringView text, QStringView left, QStringView right);

// Seconds shown as minutes ":" seconds without leading zeros: 65 is "1:5".
QString minutesSecondsText(int seconds);

// A music marker of the text, as read from its segment, for example
// "[*mp3]/music/a.mp3=[30][0:10-0:20][*mp3]". Missing or unreadable numbers count 0.
struct MusicMarker {
    enum class Kind {
        Other,      // nothing is played
        Once,       // "*mp3": played once while reading waits
        Background, // "-mp3": played once while reading goes on
        Loop,       // "+mp3": played again and again while reading goes on
    };

    QString kindText; // "*mp3", "-mp3", "+mp3" or whatever stood there
    QString path;
    int volume = 0; // both channels; a value outside 0..100 leaves the volume alone
    qint64 startMs = 0;
    qint64 endMs = 0;

    Kind kind() const;
    // An end at or before the start: nothing is heard.
    bool emptyRange() const { return endMs <= startMs; }

    static MusicMarker parse(QStringView segment);
    // The marker's text for the kind letter ("*", "-", "+" or none) and the texts of the
    // insertion boxes, as they stand.
    static QString text(QStringView kindLetter, const QString &path, const QString &volume, const QString &start,
                        const QString &end);
};

} // namespace vellora
