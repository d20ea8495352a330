#include "core/reading/mandarin/ChinesePinyinWriter.h"

#include "core/reading/mandarin/MandarinCharacters.h"

namespace vellora {

using mandarin_characters::isHan;
using mandarin_characters::measureWords;

namespace {

// Words that end in 一, where it keeps its own tone.
bool endsWordWithYi(QChar before)
{
    static const QString starts = QStringLiteral("统唯万同单之第初十合专划均逐其归");
    return starts.contains(before);
}

bool isNumeral(QChar c)
{
    static const QString numerals = QStringLiteral("零一二三四五六七八九十百千万亿两幺第");
    return numerals.contains(c);
}

// The first syllable of a reading, taken off it.
QLatin1String takeSyllable(QLatin1String &reading)
{
    const qsizetype space = reading.indexOf(u' ');
    const QLatin1String syllable = space < 0 ? reading : reading.left(space);
    reading = space < 0 ? QLatin1String() : reading.sliced(space + 1);
    return syllable;
}

} // namespace

int ChinesePinyinWriter::toneOfSlot(const Slot &slot) const
{
    return slot.syllable.isEmpty() ? m_table.characterTone(slot.character) : toneOf(slot.syllable);
}

// Chinese text goes through in phrases that end after a character of no word that
// is not Han (mostly punctuation): what the sandhi looks at never crosses such a
// character, and the cells of one phrase at a time stay small.
void ChinesePinyinWriter::write(const QString &chunk, int sourceStart)
{
    m_emitted = {0, false};
    m_cells.clear();
    for (qsizetype j = 0; j < chunk.size();) {
        // After a numeral a measure word counts (两个人 is 两个 人, not 两 个人).
        const bool countedMeasure =
            j > 0 && isNumeral(chunk[j - 1]) && chunk[j - 1] != u'第' && measureWords().contains(chunk[j]);
        const PinyinTable::Match word = countedMeasure ? PinyinTable::Match{} : m_table.longestWordAt(chunk, j);
        if (word.length > 0) {
            QLatin1String reading = word.reading;
            for (qsizetype k = 0; k < word.length; ++k)
                m_cells.append({j + k, 1, chunk[j + k].unicode(), takeSyllable(reading), k == word.length - 1});
            j += word.length;
            continue;
        }
        Slot slot{j, 1, chunk[j].unicode(), {}, false};
        if (chunk[j].isHighSurrogate() && j + 1 < chunk.size() && chunk[j + 1].isLowSurrogate()) {
            slot.length = 2;
            slot.character = QChar::surrogateToUcs4(chunk[j], chunk[j + 1]);
            // The voice knows no character beyond the basic plane: it would spell the code.
            if (isHan(slot.character))
                slot.syllable = m_table.characterReading(slot.character);
        }
        m_cells.append(slot);
        j += slot.length;
        if (!isHan(slot.character))
            finishPhrase(chunk, sourceStart);
    }
    finishPhrase(chunk, sourceStart);
    m_out.addVerbatim(QStringView(chunk).sliced(m_emitted.verbatimFrom), false,
                      sourceStart + int(m_emitted.verbatimFrom));
}

void ChinesePinyinWriter::finishPhrase(const QString &chunk, int sourceStart)
{
    applySandhi();
    for (const Slot &slot : std::as_const(m_cells)) {
        if (slot.syllable.isEmpty()) {
            m_emitted.lastWasPinyin = false;
            continue;
        }
        m_out.addVerbatim(QStringView(chunk).sliced(m_emitted.verbatimFrom, slot.at - m_emitted.verbatimFrom), false,
                          sourceStart + int(m_emitted.verbatimFrom));
        const int source = sourceStart + int(slot.at);
        m_out.addSyllable(slot.syllable, m_emitted.lastWasPinyin, source, source + int(slot.length));
        m_emitted.lastWasPinyin = true;
        m_emitted.verbatimFrom = slot.at + slot.length;
    }
    m_cells.clear();
}

void ChinesePinyinWriter::applySandhi()
{
    for (qsizetype k = 0; k < m_cells.size(); ++k) {
        Slot &slot = m_cells[k];
        if (slot.character != U'不' && slot.character != U'一')
            continue;
        const Slot *next = k + 1 < m_cells.size() ? &m_cells[k + 1] : nullptr;
        int nextTone = next && isHan(next->character) ? toneOfSlot(*next) : 0;
        // A syllable made neutral in its word still changes 一 and 不 by its own
        // tone: 一个 is yi2 ge5, 不是 bu2 shi5.
        if (nextTone == 5)
            nextTone = m_table.characterTone(next->character);
        if (slot.character == U'不') {
            if (nextTone == 4)
                slot.syllable = QLatin1String("bu2");
            continue;
        }
        const QChar before =
            k > 0 && m_cells[k - 1].character < 0x10000 ? QChar(char16_t(m_cells[k - 1].character)) : QChar();
        const QChar after = next && next->character < 0x10000 ? QChar(char16_t(next->character)) : QChar();
        const bool keepsOwnTone = slot.wordEnd || nextTone == 0 || nextTone == 5 || isNumeral(before) ||
            isNumeral(after) || QStringLiteral("月号日").contains(after) ||
            (k > 0 && next && m_cells[k - 1].character == next->character) || endsWordWithYi(before);
        if (keepsOwnTone)
            slot.syllable = slot.wordEnd ? slot.syllable : QLatin1String();
        else
            slot.syllable = nextTone == 4 ? QLatin1String("yi2") : QLatin1String("yi4");
    }
}

} // namespace vellora
