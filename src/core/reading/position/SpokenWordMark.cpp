#include "core/reading/position/SpokenWordMark.h"

namespace vellora {

namespace {

bool isHan(QChar c)
{
    return c.script() == QChar::Script_Han;
}

// A character of the given text stands for one of the sentence: the same, or both
// Chinese (the traditional form of the simplified one keeps its place).
bool standsFor(QChar given, QChar written)
{
    return given == written || (isHan(given) && isHan(written));
}

bool matchesAt(const QString &core, const QString &flat, int offset)
{
    for (int i = 0; i < core.size(); ++i)
        if (!standsFor(core.at(i), flat.at(offset + i)))
            return false;
    return true;
}

bool speaksSomething(QStringView text)
{
    for (QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

} // namespace

std::optional<SpokenTextPlacement> placeSpokenText(const QString &given, int sentenceStart, const QString &sentenceText,
                                                   int from)
{
    // The sentence as the speaker hands it on: the same line breaks removed.
    QString flat;
    QList<int> flatToEditor;
    for (int i = 0; i < sentenceText.size(); ++i) {
        const QChar c = sentenceText.at(i);
        if (c == u'\n' || c == QChar(0x2029) ||
            (c == u'\r' && i + 1 < sentenceText.size() && sentenceText.at(i + 1) == u'\n'))
            continue;
        flat += c;
        flatToEditor.append(sentenceStart + i);
    }

    int lead = 0;
    while (lead < given.size() && given.at(lead).isSpace())
        ++lead;
    int end = int(given.size());
    while (end > lead && given.at(end - 1).isSpace())
        --end;
    const QString core = given.mid(lead, end - lead);
    if (core.isEmpty() || from < 0 || from + core.size() > flat.size())
        return std::nullopt;

    std::optional<int> found;
    for (int offset = from; offset + core.size() <= flat.size(); ++offset) {
        if (!matchesAt(core, flat, offset))
            continue;
        if (!found) {
            found = offset;
            // Only blanks and punctuation passed over: this is the piece that comes next.
            if (!speaksSomething(QStringView(flat).mid(from, offset - from)))
                break;
            continue;
        }
        return std::nullopt; // spoken text skipped and the piece found twice: no telling which
    }
    if (!found)
        return std::nullopt;

    SpokenTextPlacement placement;
    placement.editorPositions = QList<int>(given.size(), -1);
    for (int i = 0; i < core.size(); ++i)
        placement.editorPositions[lead + i] = flatToEditor.at(*found + i);
    placement.next = *found + int(core.size());
    return placement;
}

std::optional<std::pair<int, int>> editorRangeOfWord(const SpokenTextPlacement &placement, int position, int length)
{
    const QList<int> &at = placement.editorPositions;
    if (position < 0 || length <= 0 || position + length > at.size())
        return std::nullopt;
    for (int i = position; i < position + length; ++i)
        if (at.at(i) < 0)
            return std::nullopt;
    const int first = at.at(position);
    const int last = at.at(position + length - 1);
    return std::make_pair(first, last + 1 - first);
}

SpokenWordMark::SpokenWordMark(QObject *parent) : QObject(parent) { }

void SpokenWordMark::setEnabled(bool on)
{
    m_enabled = on;
    if (!on)
        unmark();
}

void SpokenWordMark::follow(SpeechEngine &engine)
{
    const SpeechEngine *source = &engine;
    connect(&engine, &SpeechEngine::wordReached, this,
            [this, source](UtteranceId id, int position, int length, qint64) {
                wordReached(source, id, position, length);
            });
}

void SpokenWordMark::utteranceGiven(SpeechPurpose purpose, const SpeechEngine *engine, UtteranceId id,
                                    const QString &text)
{
    if (purpose != SpeechPurpose::Sentence && purpose != SpeechPurpose::SingleSentence)
        return;
    // The sentence's first piece comes before the sentence is announced: it is placed
    // at its first word, when the sentence it belongs to is known.
    m_utterances.append({engine, id, text, std::nullopt, false});
    // Pieces that never spoke a word (punctuation only) are not kept for ever.
    constexpr qsizetype Kept = 16;
    if (m_utterances.size() > Kept)
        m_utterances.remove(0, m_utterances.size() - Kept);
}

void SpokenWordMark::sentenceStarted(int start, int length, const QString &text)
{
    unmark();
    // Pieces already placed belong to the sentence before.
    m_utterances.removeIf([](const Utterance &u) { return u.placed; });
    m_inSentence = true;
    m_sentenceStart = start;
    m_sentenceText = text.left(length);
    m_searchFrom = 0;
}

void SpokenWordMark::wordReached(const SpeechEngine *engine, UtteranceId id, int textPosition, int length)
{
    if (!m_enabled || !m_inSentence)
        return;
    auto it = std::find_if(m_utterances.begin(), m_utterances.end(),
                           [&](const Utterance &u) { return u.engine == engine && u.id == id; });
    if (it == m_utterances.end())
        return;
    if (!it->placed) {
        it->placed = true;
        it->placement = placeSpokenText(it->text, m_sentenceStart, m_sentenceText, m_searchFrom);
        if (it->placement)
            m_searchFrom = it->placement->next;
    }
    const std::optional<std::pair<int, int>> range =
        it->placement ? editorRangeOfWord(*it->placement, textPosition, length) : std::nullopt;
    if (!range) {
        unmark();
        return;
    }
    if (m_marked == range)
        return;
    m_marked = range;
    emit wordMarked(range->first, range->second);
}

void SpokenWordMark::clear()
{
    unmark();
    m_utterances.clear();
    m_inSentence = false;
}

void SpokenWordMark::unmark()
{
    if (!m_marked)
        return;
    m_marked.reset();
    emit wordCleared();
}

} // namespace vellora
