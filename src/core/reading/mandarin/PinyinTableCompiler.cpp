/*
 * Turns two lists of "key reading" lines into the single byte block laid out in
 * PinyinTableFormat.h. forEachLine cuts each line into a key and a reading. The filtered words and
 * character readings are kept as views into the input strings. BlockWriter then reserves zeroed
 * space for the header and the fixed-size tables, appends the variable-length records behind them
 * and patches each record's offset into its reserved slot, with the header written last once every
 * offset and the total size are known.
 */
#include "core/reading/mandarin/PinyinTableCompiler.h"

#include "core/reading/mandarin/PinyinTableFormat.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace vellora {

namespace pf = pinyinformat;

namespace {

// Calls handle(key, reading) for each "key reading..." line.
template<typename Handle>
void forEachLine(QStringView lines, Handle handle)
{
    // Each line is trimmed at both ends, so a trailing "\r" or indentation never reaches the key
    // or reading. The key ends at the first plain space, and a line without one, or with nothing
    // after it, is skipped; e.g. "  银行  yin2 hang2\r" gives key "银行" and reading "yin2 hang2".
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

int toneOfReading(QStringView reading)
{
    if (reading.isEmpty())
        return 0;
    // Only the last character counts: "xing2" gives 2, while "xing" or "xing6" gives 0.
    const int tone = reading.back().unicode() - u'0';
    return tone >= 1 && tone <= 5 ? tone : 0;
}

bool isAsciiReading(QStringView reading)
{
    // Keeps readings to printable ASCII of at most 255 units, so the length fits a record's quint8
    // and toLatin1 in appendReading keeps every character.
    return reading.size() <= 255
           && std::all_of(reading.begin(), reading.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

class BlockWriter {
public:
    quint32 size() const { return quint32(m_bytes.size()); }
    void align(int to)
    {
        while (m_bytes.size() % to != 0)
            m_bytes.append('\0');
    }
    quint32 reserve(qsizetype bytes)
    {
        const quint32 at = size();
        m_bytes.append(bytes, '\0');
        return at;
    }
    template<typename T>
    void put(quint32 at, T value) { std::memcpy(m_bytes.data() + at, &value, sizeof value); }
    void append(const void *data, qsizetype bytes) { m_bytes.append(static_cast<const char *>(data), bytes); }
    void appendByte(quint8 byte) { m_bytes.append(char(byte)); }
    void appendReading(QStringView reading) { m_bytes.append(reading.toLatin1()); }
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

} // namespace

QByteArray compilePinyinTable(QStringView wordLines, QStringView characterLines)
{
    struct Word {
        QStringView text;
        QStringView reading;
    };
    std::vector<Word> words;
    forEachLine(wordLines, [&words](QStringView word, QStringView reading) {
        // A word needs as many syllables as UTF-16 units: "银行 yin2 hang2" has one space, so 2
        // syllables for 2 units.
        if (word.size() < 2 || word.size() > 255 || reading.count(u' ') + 1 != word.size() || !isAsciiReading(reading))
            return;
        if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isSurrogate(); }))
            return;
        words.push_back({word, reading});
    });
    std::vector<quint8> tones(pf::PlaneSize, 0);
    std::map<char32_t, QStringView> extended;
    forEachLine(characterLines, [&](QStringView character, QStringView reading) {
        if (!isAsciiReading(reading))
            return;
        // A single basic-plane character overwrites any earlier tone, while emplace keeps the
        // first reading of a surrogate pair; keys of any other shape are dropped.
        if (character.size() == 1 && !character.front().isSurrogate())
            tones[character.front().unicode()] = quint8(toneOfReading(reading));
        else if (character.size() == 2 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
            extended.emplace(QChar::surrogateToUcs4(character[0], character[1]), reading);
    });

    // The smallest power of two that is at least 1024 and at least twice the word count; e.g. 3000
    // words need 6000 and get 8192. At most half the slots fill, so probing always reaches a free
    // slot, and the mask works as a modulo.
    quint32 bucketCount = 1024;
    while (bucketCount < words.size() * 2)
        bucketCount *= 2;

    BlockWriter out;
    // Reserved bytes are zero, so every bucket starts empty; offset 0 is the header, so no record
    // can have it.
    const quint32 header = out.reserve(sizeof(pf::Header));
    out.align(4);
    const quint32 buckets = out.reserve(qsizetype(bucketCount) * 4);
    const quint32 lengths = out.reserve(pf::PlaneSize * 4);
    const quint32 toneTable = out.size();
    out.append(tones.data(), qsizetype(tones.size()));
    out.align(4);
    const quint32 extendedTable = out.reserve(qsizetype(extended.size()) * 8);

    // Words first, so that a word seen twice keeps its first reading.
    std::vector<qint64> slotWord(bucketCount, -1);
    std::vector<quint32> lengthsFrom(pf::PlaneSize, 0);
    // slotWord keeps the word index of each filled slot so that probing can compare texts, since
    // the buckets themselves hold only byte offsets.
    for (size_t i = 0; i < words.size(); ++i) {
        const Word &word = words[i];
        const auto *units = reinterpret_cast<const char16_t *>(word.text.utf16());
        quint32 slot = pf::wordHash(units, size_t(word.text.size())) & (bucketCount - 1);
        while (slotWord[slot] >= 0 && words[size_t(slotWord[slot])].text != word.text)
            slot = (slot + 1) & (bucketCount - 1);
        if (slotWord[slot] >= 0)
            continue;
        slotWord[slot] = qint64(i);
        // Bit n in the first unit's mask records a word of n units; e.g. "银行" sets bit 2 in the
        // entry of "银".
        lengthsFrom[word.text.front().unicode()] |= quint32(1) << word.text.size();
        // The record starts on an even offset so its UTF-16 text is 2-byte aligned, and the bucket
        // takes that offset before the record is appended.
        out.align(2);
        out.put<quint32>(buckets + slot * 4, out.size());
        out.appendByte(quint8(word.text.size()));
        out.appendByte(quint8(word.reading.size()));
        out.append(units, word.text.size() * 2);
        out.appendReading(word.reading);
    }
    for (quint32 at = 0; at < pf::PlaneSize; ++at)
        out.put<quint32>(lengths + at * 4, lengthsFrom[at]);
    quint32 entry = extendedTable;
    // std::map yields code points in increasing order, so the extended table comes out sorted, and
    // each entry points to a length-prefixed reading record.
    for (const auto &[codePoint, reading] : extended) {
        out.put<quint32>(entry, quint32(codePoint));
        out.put<quint32>(entry + 4, out.size());
        entry += 8;
        out.appendByte(quint8(reading.size()));
        out.appendReading(reading);
    }

    pf::Header head{};
    std::memcpy(head.magic, pf::Magic, sizeof head.magic);
    head.bucketCount = bucketCount;
    head.bucketsOffset = buckets;
    head.lengthsOffset = lengths;
    head.tonesOffset = toneTable;
    head.extendedCount = quint32(extended.size());
    head.extendedOffset = extendedTable;
    head.totalSize = out.size();
    out.put(header, head);
    return out.take();
}

} // namespace vellora
