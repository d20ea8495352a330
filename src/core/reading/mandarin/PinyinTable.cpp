/*
 * Answers pinyin lookups straight from one compiled block whose header is checked and copied once.
 * Words are found through a linearly probed hash table, guided by a mask of the word lengths that
 * start with each unit. Basic-plane tones come from one byte per character, and readings beyond
 * that plane from a binary search over 8-byte entries. A block that fails the check leaves the
 * table empty, and every lookup then misses.
 */
#include "core/reading/mandarin/PinyinTable.h"

#include "core/reading/mandarin/PinyinTableCompiler.h"
#include "core/reading/mandarin/PinyinTableFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The table compiled at build time, linked in as it is (PinyinTableBlock.cpp).
extern "C" const char vellora_pinyin_table[];
extern "C" const char vellora_pinyin_table_end[];

namespace vellora {

namespace pf = pinyinformat;

namespace {

// A block is used only when its parts lie inside it, so a damaged table can make
// lookups miss but never read outside the block.
bool isWellFormed(const QByteArray &block)
{
    if (size_t(block.size()) < sizeof(pf::Header))
        return false;
    pf::Header head;
    std::memcpy(&head, block.constData(), sizeof head);
    const quint64 size = quint64(block.size());
    const auto fits = [size](quint64 offset, quint64 bytes) { return offset + bytes <= size; };
    // Buckets are masked with bucketCount - 1, so the count must be a power of two: 8 & 7 is 0,
    // while 6 & 5 is not. Offsets are added in 64 bits so that a huge offset cannot wrap past the
    // size check.
    return std::memcmp(head.magic, pf::Magic, sizeof head.magic) == 0 && head.totalSize == size
           && head.bucketCount != 0 && (head.bucketCount & (head.bucketCount - 1)) == 0
           && fits(head.bucketsOffset, quint64(head.bucketCount) * 4) && fits(head.lengthsOffset, pf::PlaneSize * 4)
           && fits(head.tonesOffset, pf::PlaneSize) && fits(head.extendedOffset, quint64(head.extendedCount) * 8);
}

} // namespace

PinyinTable::PinyinTable(QStringView wordLines, QStringView characterLines)
    : PinyinTable(fromCompiled(compilePinyinTable(wordLines, characterLines)))
{
}

PinyinTable PinyinTable::fromCompiled(QByteArray block)
{
    PinyinTable table;
    if (isWellFormed(block)) {
        table.m_block = std::move(block);
        table.m_bytes = reinterpret_cast<const uchar *>(table.m_block.constData());
        table.m_size = quint32(table.m_block.size());
        std::memcpy(&table.m_head, table.m_bytes, sizeof table.m_head);
    }
    return table;
}

PinyinTable PinyinTable::builtIn()
{
    return fromCompiled(QByteArray::fromRawData(vellora_pinyin_table, vellora_pinyin_table_end - vellora_pinyin_table));
}

quint32 PinyinTable::findWord(const char16_t *units, qsizetype count) const
{
    const pf::Header &head = m_head;
    const quint32 mask = head.bucketCount - 1;
    const quint32 end = m_size;
    // Probing ends at an empty slot, and at the latest after one round.
    quint32 slot = pf::wordHash(units, size_t(count)) & mask;
    // Offset 0 holds the header, so a record offset of 0 marks an empty bucket. A record holds a
    // count byte, a reading-length byte, the word's units and then the reading. It is skipped when
    // its units would run past the block, and it is returned only if its reading fits too.
    for (quint32 probes = 0; probes <= mask; ++probes, slot = (slot + 1) & mask) {
        const quint32 record = word32(head.bucketsOffset + slot * 4);
        if (record == 0)
            return 0;
        if (quint64(record) + 2 + quint64(count) * 2 > end)
            continue;
        if (*at(record) == count && std::memcmp(at(record + 2), units, size_t(count) * 2) == 0)
            return quint64(record) + 2 + quint64(count) * 2 + *at(record + 1) <= end ? record : 0;
    }
    return 0;
}

quint32 PinyinTable::findExtended(char32_t codePoint) const
{
    const pf::Header &head = m_head;
    quint32 low = 0;
    quint32 high = head.extendedCount;
    // The search expects entries in ascending code-point order; each entry holds a code point and
    // the offset of a record made of a length byte and the reading.
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        const quint32 key = word32(head.extendedOffset + middle * 8);
        if (key == codePoint) {
            const quint32 record = word32(head.extendedOffset + middle * 8 + 4);
            const bool fits = record < m_size && record + 1 + *at(record) <= m_size;
            return fits ? record : 0;
        }
        if (key < codePoint)
            low = middle + 1;
        else
            high = middle;
    }
    return 0;
}

PinyinTable::Match PinyinTable::longestWordAt(QStringView text, qsizetype at) const
{
    if (isEmpty() || at < 0 || at >= text.size())
        return {};
    const pf::Header &head = m_head;
    // Only the lengths of words that start with this character are looked up.
    const qsizetype left = text.size() - at;
    quint32 lengths = word32(head.lengthsOffset + quint32(text[at].unicode()) * 4);
    if (left < pf::MaxWordUnits)
        lengths &= (quint32(2) << left) - 1;
    const auto *start = reinterpret_cast<const char16_t *>(text.utf16()) + at;
    // Lengths are tried from the longest down, and only lengths of 2 or more, because a mask of 3
    // or less holds only bits 0 and 1. From 0b10100 it tries 4, then 2.
    while (lengths > 3) {
        const int length = 31 - std::countl_zero(lengths);
        lengths &= ~(quint32(1) << length);
        if (const quint32 record = findWord(start, length)) {
            const auto *reading = reinterpret_cast<const char *>(this->at(record + 2 + quint32(length) * 2));
            return {length, QLatin1String(reading, *this->at(record + 1))};
        }
    }
    return {};
}

int PinyinTable::characterTone(char32_t codePoint) const
{
    if (isEmpty())
        return 0;
    if (codePoint < pf::PlaneSize) {
        // Beyond the basic plane, the tone comes from the final digit of the character's reading.
        return *at(m_head.tonesOffset + quint32(codePoint));
    }
    return toneOf(characterReading(codePoint));
}

QLatin1String PinyinTable::characterReading(char32_t codePoint) const
{
    if (isEmpty() || codePoint < pf::PlaneSize)
        return {};
    const quint32 record = findExtended(codePoint);
    return record ? QLatin1String(reinterpret_cast<const char *>(at(record + 1)), *at(record)) : QLatin1String();
}

int toneOf(QLatin1String syllable)
{
    if (syllable.isEmpty())
        return 0;
    // The last character is the tone digit: "hang2" gives 2, while "ma" gives 0.
    const int tone = syllable.back().unicode() - u'0';
    return tone >= 1 && tone <= 5 ? tone : 0;
}

} // namespace vellora
