#pragma once

#include "core/reading/mandarin/PinyinTable.h"
#include "core/reading/mandarin/PreparedRunBuilder.h"

#include <QLatin1String>
#include <QList>
#include <QString>

namespace vellora {

// Writes Chinese text for the Mandarin voice: words whose characters have several
// readings, the sandhi of 一 and 不 and characters beyond the basic plane as
// tone-numbered pinyin, everything else as it is.
class ChinesePinyinWriter {
public:
    ChinesePinyinWriter(const PinyinTable &table, PreparedRunBuilder &out) : m_table(table), m_out(out) { }

    // chunk is Chinese text (no Latin run) that starts at sourceStart in the original.
    void write(const QString &chunk, int sourceStart);

private:
    struct Slot {
        qsizetype at = 0; // in the chunk
        qsizetype length = 1; // UTF-16 units
        char32_t character = 0;
        QLatin1String syllable; // spoken as pinyin when not empty; points into the table
        bool wordEnd = false; // the last syllable of a table word
    };

    int toneOfSlot(const Slot &slot) const;
    void finishPhrase(const QString &chunk, int sourceStart);
    void applySandhi();

    const PinyinTable &m_table;
    PreparedRunBuilder &m_out;
    QList<Slot> m_cells; // of the phrase being prepared
    struct {
        qsizetype verbatimFrom = 0; // characters kept as they are go out together
        bool lastWasPinyin = false;
    } m_emitted;
};

} // namespace vellora
