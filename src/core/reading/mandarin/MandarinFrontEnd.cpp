#include "core/reading/mandarin/MandarinFrontEnd.h"

#include "core/reading/mandarin/ChineseNumberRules.h"
#include "core/reading/mandarin/ChinesePinyinWriter.h"
#include "core/reading/mandarin/FoldedText.h"
#include "core/reading/mandarin/MandarinCharacters.h"
#include "core/reading/mandarin/PreparedRunBuilder.h"
#include "core/reading/speech/LatinRuns.h"

#include <optional>

namespace vellora {

namespace {

// Pinyin written with tone marks: the Mandarin voice reads it, English cannot.
bool looksLikeMarkedPinyin(QStringView run)
{
    static const QString marked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü");
    static const QString pinyinOnly = QStringLiteral("ǎěǐǒǔǚāēīōūǖǘǜ");
    bool hasOwnMark = false;
    for (const QChar c : run) {
        if (pinyinOnly.contains(c))
            hasOwnMark = true;
        else if (!mandarin_characters::isAsciiLetter(c) && !marked.contains(c) && !c.isSpace() &&
                 !QStringLiteral(",.'-!?").contains(c))
            return false;
    }
    return hasOwnMark;
}

// One preparation: the number rules where one starts, the text between them cut
// into Latin runs and Chinese text for the pinyin writer.
class Preparer {
public:
    Preparer(QStringView text, const PinyinTable &table)
        : m_text(FoldedText::fold(text)), m_rules(m_text), m_pinyin(table, m_out)
    {
    }

    QList<PreparedRun> run()
    {
        qsizetype rawStart = 0;
        qsizetype i = 0;
        while (i < m_text.size()) {
            if (const std::optional<TextReplacement> found = m_rules.replacementAt(i)) {
                flushRaw(rawStart, i);
                m_out.add(found->text, false, int(i), int(i + found->length));
                i += found->length;
                rawStart = i;
            } else {
                ++i;
            }
        }
        flushRaw(rawStart, m_text.size());
        return m_out.take();
    }

private:
    // Text no rule changed: Latin runs as they are, Chinese through the polyphone
    // words and the sandhi of 一 and 不.
    void flushRaw(qsizetype from, qsizetype to)
    {
        if (to <= from)
            return;
        qsizetype offset = from;
        for (const ScriptRun &piece : splitLatinRuns(QStringView(m_text).sliced(from, to - from).toString())) {
            if (piece.latin && !looksLikeMarkedPinyin(piece.text))
                m_out.addVerbatim(piece.text, true, int(offset));
            else if (piece.latin)
                m_out.addVerbatim(piece.text, false, int(offset));
            else
                m_pinyin.write(piece.text, int(offset));
            offset += piece.text.size();
        }
    }

    const QString m_text; // folded; the rules view it
    const ChineseNumberRules m_rules;
    PreparedRunBuilder m_out;
    ChinesePinyinWriter m_pinyin;
};

} // namespace

MandarinFrontEnd::MandarinFrontEnd(PinyinTable table) : m_table(std::move(table)) { }

QList<PreparedRun> MandarinFrontEnd::prepare(QStringView text) const
{
    return Preparer(text, m_table).run();
}

QString MandarinFrontEnd::spokenText(QStringView text) const
{
    QString out;
    for (const PreparedRun &run : prepare(text))
        out += run.text;
    return out;
}

} // namespace vellora
