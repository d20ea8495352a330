#include "core/reading/mandarin/PinyinTable.h"

#include <QFile>

#include <algorithm>
#include <functional>

namespace vellora {

namespace {

// Calls handle(key, reading) for each "key reading..." line. Written out by hand:
// the tables are read at every start.
template<typename Handle>
void forEachLine(QStringView lines, Handle handle)
{
    const QChar *at = lines.data();
    const QChar *const end = at + lines.size();
    while (at < end) {
        const QChar *lineEnd = std::find(at, end, u'\n');
        const QChar *last = lineEnd;
        while (last > at && last[-1].isSpace())
            --last;
        while (at < last && at->isSpace())
            ++at;
        const QChar *space = std::find(at, last, u' ');
        if (space > at && space < last) {
            const QChar *reading = space;
            while (reading < last && *reading == u' ')
                ++reading;
            handle(QStringView(at, space), QStringView(reading, last));
        }
        at = lineEnd + (lineEnd < end ? 1 : 0);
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

PinyinTable::PinyinTable(QString wordLines, QString characterLines)
{
    Data &data = *m_data;
    data.wordLines = std::move(wordLines);
    data.characterLines = std::move(characterLines);
    forEachLine(data.wordLines, [&data](QStringView word, QStringView reading) {
        // Words of basic-plane characters only: one unit, one syllable.
        if (word.size() < 2 || word.size() > 255 || reading.count(u' ') + 1 != word.size())
            return;
        quint8 &longest = data.longestFrom[word.front().unicode()];
        longest = std::max(longest, quint8(word.size()));
        data.words.push_back({std::u16string_view(reinterpret_cast<const char16_t *>(word.utf16()), size_t(word.size())),
                              reading});
    });
    data.index();
    forEachLine(data.characterLines, [&data](QStringView character, QStringView reading) {
        if (character.size() == 1) {
            data.tones[character.front().unicode()] = quint8(toneOf(reading));
        } else if (character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate()) {
            data.characters.insert(QChar::surrogateToUcs4(character[0], character[1]), reading);
        }
    });
}

PinyinTable PinyinTable::builtIn()
{
    return PinyinTable(readResource(QStringLiteral(":/mandarin/pinyin-words.txt")),
                       readResource(QStringLiteral(":/mandarin/pinyin-chars.txt")));
}

void PinyinTable::Data::index()
{
    size_t size = 1024;
    while (size < words.size() * 2)
        size *= 2;
    buckets.assign(size, 0);
    for (size_t i = 0; i < words.size(); ++i) {
        size_t slot = std::hash<std::u16string_view>()(words[i].text) & (size - 1);
        while (buckets[slot] != 0) {
            if (words[buckets[slot] - 1].text == words[i].text)
                break; // the first reading of a word wins
            slot = (slot + 1) & (size - 1);
        }
        if (buckets[slot] == 0)
            buckets[slot] = quint32(i + 1);
    }
}

const PinyinTable::Data::Word *PinyinTable::Data::find(std::u16string_view text) const
{
    if (buckets.empty())
        return nullptr;
    const size_t mask = buckets.size() - 1;
    for (size_t slot = std::hash<std::u16string_view>()(text) & mask; buckets[slot] != 0; slot = (slot + 1) & mask)
        if (words[buckets[slot] - 1].text == text)
            return &words[buckets[slot] - 1];
    return nullptr;
}

PinyinTable::Match PinyinTable::longestWordAt(QStringView text, qsizetype at) const
{
    if (at >= text.size())
        return {};
    const int longest = m_data->longestFrom[text[at].unicode()];
    const char16_t *start = reinterpret_cast<const char16_t *>(text.utf16()) + at;
    for (qsizetype length = std::min<qsizetype>(longest, text.size() - at); length >= 2; --length) {
        if (const Data::Word *word = m_data->find(std::u16string_view(start, size_t(length))))
            return {length, word->reading.toString().split(u' ', Qt::SkipEmptyParts)};
    }
    return {};
}

int PinyinTable::characterTone(char32_t codePoint) const
{
    if (codePoint < 0x10000)
        return m_data->tones[codePoint];
    return toneOf(m_data->characters.value(codePoint));
}

QString PinyinTable::characterReading(char32_t codePoint) const
{
    return codePoint < 0x10000 ? QString() : m_data->characters.value(codePoint).toString();
}

int toneOf(QStringView syllable)
{
    if (syllable.isEmpty())
        return 0;
    const int tone = syllable.back().unicode() - u'0';
    return tone >= 1 && tone <= 5 ? tone : 0;
}

} // namespace vellora
