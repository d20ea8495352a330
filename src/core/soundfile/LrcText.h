#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

// The time tag of a lyric line: minutes and seconds rounded to hundredths, each with
// a leading "0" below 10, the seconds in their shortest form ("00:07", "00:05.5",
// "01:05.25").
QString lrcTime(double seconds);

// The lyric file beside one MP3 part: a head, then every sentence behind the time tag
// of the end of the sentence before it, and our caption as the last line at the end.
class LrcText {
public:
    static QString albumText() { return QStringLiteral("Vellora"); }
    static QString head();

    LrcText() : m_text(head()) {}

    // The sentence stands behind the current tag; endSeconds (where its speech ends in
    // the part) opens the next line.
    void addSentence(const QString &sentence, double endSeconds);
    // The whole file's text, closed with the caption.
    QString finished() const { return m_text + albumText(); }
    // As written to disk: GBK text.
    QByteArray fileBytes() const;

private:
    QString m_text;
};

} // namespace vellora
