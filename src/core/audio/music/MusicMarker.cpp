#include "core/audio/music/MusicMarker.h"

#include "core/common/TextNumber.h"

#include <algorithm>

namespace vellora {

namespace {

// Times far beyond any file are kept finite, and a negative one starts at the beginning.
constexpr double LongestTimeMs = 1e15;

qint64 timeMs(QStringView bracketed)
{
    const double minutes = leadingNumber(between(bracketed, u"[", u":"));
    const double seconds = leadingNumber(between(bracketed, u":", u"]"));
    return qint64(std::clamp((seconds + minutes * 60) * 1000, 0.0, LongestTimeMs));
}

} // namespace

QString between(QStringView text, QStringView left, QStringView right)
{
    const qsizetype opening = text.indexOf(left);
    if (opening < 0)
        return {};
    const qsizetype from = opening + left.size();
    const qsizetype closing = text.indexOf(right, from);
    if (closing < 0)
        return {};
    return text.mid(from, closing - from).toString();
}

QString minutesSecondsText(int seconds)
{
    const int minutes = seconds >= 60 ? seconds / 60 : 0;
    return QStringLiteral("%1:%2").arg(minutes).arg(seconds - minutes * 60);
}

MusicMarker::Kind MusicMarker::kind() const
{
    if (kindText == u"*mp3")
        return Kind::Once;
    if (kindText == u"-mp3")
        return Kind::Background;
    if (kindText == u"+mp3")
        return Kind::Loop;
    return Kind::Other;
}

MusicMarker MusicMarker::parse(QStringView segment)
{
    MusicMarker marker;
    marker.kindText = between(segment, u"[", u"]");
    marker.path = between(segment, u"mp3]", u"=[");
    marker.volume = truncatedInteger(between(segment, u"=[", u"]"));
    // The range is put back in brackets, and so is each time, so that a missing piece
    // reads as an empty number.
    const QString range = QStringLiteral("[") + between(segment, u"][", u"][") + QStringLiteral("]");
    marker.startMs = timeMs(QString(QStringLiteral("[") + between(range, u"[", u"-") + QStringLiteral("]")));
    marker.endMs = timeMs(QString(QStringLiteral("[") + between(range, u"-", u"]") + QStringLiteral("]")));
    return marker;
}

QString MusicMarker::text(QStringView kindLetter, const QString &path, const QString &volume, const QString &start,
                          const QString &end)
{
    const QString tag = QStringLiteral("[") + kindLetter.toString() + QStringLiteral("mp3]");
    // The range's closing bracket is followed by the closing tag: "...3:25][*mp3]".
    return tag + path + QStringLiteral("=[") + volume + QStringLiteral("][") + start + QLatin1Char('-') + end
           + QStringLiteral("]") + tag;
}

} // namespace vellora
