#pragma once

#include "core/reading/mandarin/PinyinTableFormat.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstring>

namespace vellora {

// Readings in tone-numbered pinyin ("hang2", 5 = neutral): words whose reading
// depends on the word (银行 yin2 hang2), and the most common reading of each
// character. Lookups read a compiled table in place (see PinyinTableFormat.h); the
// table shipped with the program is compiled when the program is built, so starting
// costs nothing and only the pages a text needs are ever read.
class PinyinTable {
public:
    PinyinTable() = default;
    // wordLines: "银行 yin2 hang2" per line; characterLines: "行 xing2" per line.
    PinyinTable(QStringView wordLines, QStringView characterLines);
    // A compiled table; an empty table when the block is not one.
    static PinyinTable fromCompiled(QByteArray block);

    // The tables shipped with the program.
    static PinyinTable builtIn();

    // The longest word of the table that starts at text[at], with its reading: one
    // syllable per character, separated by single spaces; length 0 when none does.
    // The reading points into the table and lives as long as the table does.
    struct Match {
        qsizetype length = 0;
        QLatin1String reading;
    };
    Match longestWordAt(QStringView text, qsizetype at) const;

    // The tone of a character's usual reading (1..5), 0 when unknown.
    int characterTone(char32_t codePoint) const;
    // The usual reading of a character beyond the basic plane (the voice knows none
    // of them), or an empty string; it points into the table.
    QLatin1String characterReading(char32_t codePoint) const;

    bool isEmpty() const { return m_size == 0; }

private:
    const uchar *at(quint32 offset) const { return m_bytes + offset; }
    quint32 word32(quint32 offset) const
    {
        quint32 value;
        std::memcpy(&value, at(offset), sizeof value);
        return value;
    }
    // The offset of the word's record, 0 when the table has no such word.
    quint32 findWord(const char16_t *units, qsizetype count) const;
    // The offset of the reading record of a character beyond the basic plane, or 0.
    quint32 findExtended(char32_t codePoint) const;

    QByteArray m_block; // a checked compiled table, or empty
    const uchar *m_bytes = nullptr;
    quint32 m_size = 0;
    pinyinformat::Header m_head{}; // read once: every lookup needs it
};

// The tone of a tone-numbered syllable: 1..4, 5 for the neutral tone, 0 if none.
int toneOf(QLatin1String syllable);

} // namespace vellora
