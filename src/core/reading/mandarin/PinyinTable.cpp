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
    forEachLine(wordLines, [this](QStringView word, QStringView reading) {
        QStringList syllables = reading.toString().split(u' ', Qt::SkipEmptyParts);
        if (syllables.size() != word.size() || word.size() < 2)
            return; // words of BMP characters only: one unit, one syllable
        int &longest = m_longestFrom[word.front().unicode()];
        longest = std::max(longest, int(word.size()));
        m_words.insert(word.toString(), std::move(syllables));
    });
    forEachLine(characterLines, [this](QStringView character, QStringView reading) {
        const QList<uint> codePoints = character.toUcs4();
        if (codePoints.size() == 1)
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
    const auto longest = m_longestFrom.constFind(text[at].unicode());
    if (longest == m_longestFrom.cend())
        return {};
    for (qsizetype length = std::min<qsizetype>(*longest, text.size() - at); length >= 2; --length) {
        const auto word = m_words.constFind(text.sliced(at, length).toString());
        if (word != m_words.cend())
            return {length, *word};
    }
    return {};
}

QString PinyinTable::characterReading(char32_t codePoint) const
{
    return m_characters.value(codePoint);
}

int toneOf(QStringView syllable)
{
    if (syllable.isEmpty())
        return 0;
    const int tone = syllable.back().unicode() - u'0';
    return tone >= 1 && tone <= 5 ? tone : 0;
}

} // namespace vellora
