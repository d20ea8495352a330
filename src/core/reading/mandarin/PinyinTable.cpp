#include "core/reading/mandarin/PinyinTable.h"

#include <QFile>

namespace vellora {

namespace {

template<typename Handle>
void forEachLine(QStringView lines, Handle handle)
{
    for (const QStringView line : lines.tokenize(u'\n', Qt::SkipEmptyParts)) {
        const QStringView trimmed = line.trimmed();
        const qsizetype space = trimmed.indexOf(u' ');
        if (space > 0)
            handle(trimmed.first(space), trimmed.sliced(space + 1).trimmed());
    }
}

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

PinyinTable::PinyinTable(QStringView wordLines, QStringView characterLines)
{
    Words &words = *m_words;
    forEachLine(wordLines, [&words](QStringView word, QStringView reading) {
        QStringList syllables = reading.toString().split(u' ', Qt::SkipEmptyParts);
        if (syllables.size() != word.size() || word.size() < 2 || word.size() > 255)
            return; // words of BMP characters only: one unit, one syllable
        quint8 &longest = words.longestFrom[word.front().unicode()];
        longest = std::max(longest, quint8(word.size()));
        words.texts.append(word.toString());
        const QString &text = words.texts.back();
        words.readings.emplace(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size())),
                               std::move(syllables));
    });
    forEachLine(characterLines, [this](QStringView character, QStringView reading) {
        const QList<uint> codePoints = character.toUcs4();
        if (codePoints.size() != 1)
            return;
        if (codePoints.front() < 0x10000)
            (*m_tones)[codePoints.front()] = quint8(toneOf(reading));
        else
            m_characters.insert(codePoints.front(), reading.toString());
    });
}

PinyinTable PinyinTable::builtIn()
{
    return PinyinTable(readResource(QStringLiteral(":/mandarin/pinyin-words.txt")),
                       readResource(QStringLiteral(":/mandarin/pinyin-chars.txt")));
}

PinyinTable::Match PinyinTable::longestWordAt(QStringView text, qsizetype at) const
{
    if (at >= text.size())
        return {};
    const int longest = m_words->longestFrom[text[at].unicode()];
    const char16_t *start = reinterpret_cast<const char16_t *>(text.utf16()) + at;
    for (qsizetype length = std::min<qsizetype>(longest, text.size() - at); length >= 2; --length) {
        const auto word = m_words->readings.find(std::u16string_view(start, size_t(length)));
        if (word != m_words->readings.end())
            return {length, word->second};
    }
    return {};
}

int PinyinTable::characterTone(char32_t codePoint) const
{
    if (codePoint < 0x10000)
        return (*m_tones)[codePoint];
    return toneOf(m_characters.value(codePoint));
}

QString PinyinTable::characterReading(char32_t codePoint) const
{
    return codePoint < 0x10000 ? QString() : m_characters.value(codePoint);
}

int toneOf(QStringView syllable)
{
    if (syllable.isEmpty())
        return 0;
    const int tone = syllable.back().unicode() - u'0';
    return tone >= 1 && tone <= 5 ? tone : 0;
}

} // namespace vellora
