#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vellora {

// A voice as espeak-ng lists it.
struct EspeakVoiceInfo {
    QString name;          // "Chinese (Mandarin, latin as Pinyin)"
    QByteArray identifier; // "sit/cmn-Latn-pinyin"
};

// A voice as the program offers it.
struct EspeakVoice {
    QString description;   // unique, shown in the voice boxes and used in markup
    QByteArray espeakName; // for espeak_SetVoiceByName, "sit/cmn-Latn-pinyin+f2"
    QByteArray latinVoice; // voice for runs of Latin letters; empty when the voice reads them itself
};

// Turns espeak-ng's voice list into the program's: Mandarin first, spoken with
// cmn-latn-pinyin (the plain cmn voice reads Chinese characters as English digit
// names and the Hakka voice reads them as English words: both are left out), then Cantonese, English and every other language.
// Chinese voices speak Latin runs with an English voice of the same variant.
// Mandarin, Cantonese and English also come with the female and male variants.
// Descriptions carry no brackets, so they can stand in voice markup.
class EspeakVoiceCatalog {
public:
    EspeakVoiceCatalog() = default;
    explicit EspeakVoiceCatalog(const QList<EspeakVoiceInfo> &installed);

    const QList<EspeakVoice> &voices() const { return m_voices; }
    QStringList descriptions() const;
    // Exact description match; nullptr when none.
    const EspeakVoice *find(const QString &description) const;
    // The first voice whose description contains "chinese" (any case) or "中文".
    const EspeakVoice *firstChinese() const;

private:
    QList<EspeakVoice> m_voices;
};

} // namespace vellora
