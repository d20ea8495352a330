/*
 * Builds the program's voice list from espeak-ng's installed voices. The specials table comes
 * first, in its order and only when installed, each followed by its variants; then every other
 * installed voice that is not already taken, not left out and not an mb/ voice, under a cleaned-up
 * description. The add lambda keeps descriptions unique by appending the espeak name on a clash. A
 * Chinese special gets gmw/en-US, with the same variant suffix, as its Latin voice only when that
 * English voice is installed. The lookups scan m_voices in list order.
 */
#include "platform/espeak/EspeakVoiceCatalog.h"

#include <QSet>
#include <QStringList>

namespace vellora {

namespace {

// chinese gives the voice an English partner for Latin runs; variants adds the female and male
// variants after the plain voice.
struct Special {
    const char *identifier;
    const char *description;
    bool chinese;
    bool variants;
};

// In list order; the first one is the voice a new engine starts with.
const Special specials[] = {
    {"sit/cmn-Latn-pinyin", "Chinese Mandarin 中文普通话", true, true},
    {"sit/yue", "Chinese Cantonese 粤语", true, true},
    {"gmw/en-US", "English - America", false, true},
    {"gmw/en", "English - Great Britain", false, true},
};

// Voices that would misread: cmn reads characters as English digit names,
// yue-Latn-jyutping reads English words as Jyutping, hak reads every Chinese
// character as an English word.
bool isLeftOut(const QByteArray &identifier)
{
    // Lowercased so the check ignores case, as isInstalled does.
    const QByteArray lower = identifier.toLower();
    return lower == "sit/cmn" || lower == "sit/yue-latn-jyutping" || lower == "sit/hak";
}

// Also checked for installation: without it, Chinese voices get no Latin voice.
const QByteArray latinVoice = "gmw/en-US";

// "English (America, New York City)" -> "English - America, New York City";
// accents are dropped ("Māori" -> "Maori") so every description survives the
// GBK text files the voice names are stored in.
QString cleanName(QString name)
{
    // Decomposing first splits an accented letter into its base letter and a separate non-spacing
    // mark, which removeIf can then drop.
    name = name.normalized(QString::NormalizationForm_D);
    name.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    name.replace(u'_', u' ');
    // " (" is replaced before a bare "(", so "X (Y)" gets a single " - "; simplified() then
    // collapses doubled or edge spaces left by the other replacements.
    name.replace(QLatin1String(" ("), QLatin1String(" - "));
    name.replace(u'(', QLatin1String(" - "));
    name.remove(u')');
    name.replace(u'[', u' ');
    name.remove(u']');
    return name.simplified();
}

// Five female and eight male pairs, 13 in all: the suffix goes on the espeak name, the label on
// the description.
QList<QPair<QByteArray, QString>> variants()
{
    QList<QPair<QByteArray, QString>> list;
    for (int i = 1; i <= 5; ++i)
        list.append({"+f" + QByteArray::number(i), QStringLiteral("female %1").arg(i)});
    for (int i = 1; i <= 8; ++i)
        list.append({"+m" + QByteArray::number(i), QStringLiteral("male %1").arg(i)});
    return list;
}

} // namespace

EspeakVoiceCatalog::EspeakVoiceCatalog(const QList<EspeakVoiceInfo> &installed)
{
    QSet<QString> used;
    // A description already taken gets " - " and the espeak name added, so a second "X" from voice
    // v becomes "X - v".
    const auto add = [&](QString description, const QByteArray &espeakName, const QByteArray &latin) {
        if (used.contains(description))
            description += QStringLiteral(" - ") + QString::fromLatin1(espeakName);
        used.insert(description);
        m_voices.append({description, espeakName, latin});
    };
    // Case-insensitive linear scan of the installed list.
    const auto isInstalled = [&](const QByteArray &identifier) {
        for (const EspeakVoiceInfo &info : installed)
            if (info.identifier.compare(identifier, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const bool englishInstalled = isInstalled(latinVoice);
    QSet<QByteArray> done;
    for (const Special &special : specials) {
        const QByteArray identifier(special.identifier);
        if (!isInstalled(identifier))
            continue;
        // Lowercased, so the second loop skips this voice whatever case espeak lists it in.
        done.insert(identifier.toLower());
        const QString description = QString::fromUtf8(special.description);
        // English specials are not chinese, so they read Latin themselves and keep an empty Latin
        // voice.
        const bool latin = special.chinese && englishInstalled;
        add(description, identifier, latin ? latinVoice : QByteArray());
        if (!special.variants)
            continue;
        // For example "sit/yue+f2" pairs with "gmw/en-US+f2" under "Chinese Cantonese 粤语 - female
        // 2".
        for (const auto &[suffix, label] : variants())
            add(description + QStringLiteral(" - ") + label, identifier + suffix, latin ? latinVoice + suffix : QByteArray());
    }
    for (const EspeakVoiceInfo &info : installed) {
        const QByteArray lower = info.identifier.toLower();
        if (done.contains(lower) || isLeftOut(lower) || info.identifier.startsWith("mb/"))
            continue;
        done.insert(lower);
        // Ordinary voices read Latin runs themselves.
        add(cleanName(info.name), info.identifier, {});
    }
}

QStringList EspeakVoiceCatalog::descriptions() const
{
    QStringList list;
    for (const EspeakVoice &voice : m_voices)
        list.append(voice.description);
    return list;
}

// The pointer points into m_voices, so it lives only as long as this catalog's list.
const EspeakVoice *EspeakVoiceCatalog::find(const QString &description) const
{
    for (const EspeakVoice &voice : m_voices)
        if (voice.description == description)
            return &voice;
    return nullptr;
}

// Specials are added first, so an installed Mandarin voice is found before any other.
const EspeakVoice *EspeakVoiceCatalog::firstChinese() const
{
    for (const EspeakVoice &voice : m_voices)
        if (voice.description.contains(QLatin1String("chinese"), Qt::CaseInsensitive) || voice.description.contains(QStringLiteral("中文")))
            return &voice;
    return nullptr;
}

} // namespace vellora
