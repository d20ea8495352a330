/*
 * Builds the text of a lyric file. lrcTime turns a count of seconds into a minutes:seconds tag,
 * LrcText starts from head() and appends each sentence followed by the tag of its end, and
 * fileBytes encodes the finished text as GBK.
 */
#include "core/soundfile/LrcText.h"

#include "core/common/GbkCodec.h"

#include <cmath>

namespace vellora {

namespace {

// "5.50" -> "5.5", "7.00" -> "7"
QString shortest(qint64 hundredths)
{
    // Whole seconds come from integer division; the remainder is the fraction, padded to two
    // digits so that 5 hundredths reads ".05".
    QString text = QString::number(hundredths / 100);
    if (const qint64 fraction = hundredths % 100; fraction != 0) {
        text += u'.' + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        // The chop stays inside the fraction branch, so a whole value such as 10 keeps its zero,
        // while 550 gives "5.50" and then "5.5".
        while (text.endsWith(u'0'))
            text.chop(1);
    }
    return text;
}

} // namespace

QString lrcTime(double seconds)
{
    // Whole hundredths first, so that 59.996 s becomes the next minute, not "00:60".
    const qint64 hundredths = std::max<qint64>(0, std::llround(seconds * 100.0));
    // A minute is 6000 hundredths: 65.25 s gives 6525, so minutes 1 and rest 525, which reads
    // "01:05.25".
    const qint64 minutes = hundredths / 6000;
    const qint64 rest = hundredths % 6000;
    QString text;
    if (minutes < 10)
        text += u'0';
    text += QString::number(minutes) + u':';
    // A rest below 1000 hundredths is under ten seconds, so the seconds get a leading zero.
    if (rest < 1000)
        text += u'0';
    return text + shortest(rest);
}

QString LrcText::head()
{
    return QStringLiteral("[al:") + albumText() + QStringLiteral("]\r\n[by:Vellora 5.9]\r\n\r\n[00:00.00]");
}

void LrcText::addSentence(const QString &sentence, double endSeconds)
{
    QString line = sentence;
    // Line breaks are removed so that each sentence stays on one lyric line.
    line.remove(u'\r');
    line.remove(u'\n');
    m_text += line + QStringLiteral("\r\n[") + lrcTime(endSeconds) + u']';
}

QByteArray LrcText::fileBytes() const
{
    return GbkCodec::encode(finished());
}

} // namespace vellora
