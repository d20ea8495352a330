#include "core/reading/roles/RoleRun.h"

#include "core/common/TextNumber.h"
#include "core/reading/control/ReadingEditor.h"
#include "core/reading/roles/RoleTable.h"
#include "core/reading/speech/SentenceSpeaker.h"
#include "core/reading/speech/SpeechEngine.h"

namespace vellora {

RoleRun::Range RoleRun::freshRange(const ReadingLoop &loop) const
{
    const ReadingEditor &editor = loop.editor();
    const int length = editor.textLength();
    switch (loop.mode()) {
    case ReadMode::FromCursor:
        return {editor.selectionStart(), length};
    case ReadMode::SelectionOnly:
        return {editor.selectionStart(), editor.selectionStart() + editor.selectionLength()};
    case ReadMode::SingleSentence:
        return {loop.readingPosition(), length};
    case ReadMode::Normal:
        break;
    }
    // After a run that reached the end the next one begins at the start.
    const int position = loop.readingPosition();
    return {position >= length ? 0 : position, length};
}

QString RoleRun::refusal(const ReadingLoop &loop) const
{
    if (loop.mode() == ReadMode::SelectionOnly && loop.editor().selectionLength() == 0)
        return QString::fromUtf8(NoSelectionNotice);
    const Range range = freshRange(loop);
    if (!nextRoleMarker(loop.editor().text(), range.start, range.end, m_roles))
        return QString::fromUtf8(NoRoleMarkerNotice);
    return {};
}

void RoleRun::start(ReadingLoop &loop, PassStart how)
{
    // A repeat reads the pass's range again; "从光标位置开始朗读" and "只朗读选中文本"
    // keep theirs, "单句朗读" reads its line again, "朗读" goes on (0 after the end).
    if (how == PassStart::Afresh || loop.mode() == ReadMode::Normal) {
        m_range = freshRange(loop);
        m_passStart = m_range.start;
    }
    m_role = 0;
    readLineAfter(loop, m_passStart);
}

bool RoleRun::readLineAfter(ReadingLoop &loop, int from)
{
    const QString text = loop.editor().text();
    const int end = qMin(m_range.end, int(text.size()));
    const std::optional<RoleMarker> marker = nextRoleMarker(text, from, end, m_roles);
    if (!marker)
        return false;
    m_role = marker->role;
    const std::optional<RoleMarker> next = nextRoleMarker(text, marker->end(), end, m_roles);
    m_lineEnd = next ? next->position : end;
    loop.readOn(marker->end());
    return true;
}

bool RoleRun::readsOnAtLimit(ReadingLoop &loop)
{
    if (loop.mode() == ReadMode::SingleSentence || m_lineEnd >= qMin(m_range.end, loop.editor().textLength()))
        return false;
    return readLineAfter(loop, m_lineEnd);
}

void RoleRun::prepareNextPass(ReadingLoop &loop)
{
    if (loop.mode() == ReadMode::SelectionOnly)
        loop.placeAt(m_range.start, m_range.end - m_range.start);
}

std::optional<int> RoleRun::previousLineStart(const ReadingLoop &loop) const
{
    const QList<int> before = roleMarkerPositionsBefore(loop.editor().text(), loop.readingPosition(), m_roles);
    return before.size() < 3 ? 0 : before.at(before.size() - 2);
}

void RoleRun::textEdited(const TextEdit &edit)
{
    m_range.start = edit.map(m_range.start);
    m_range.end = edit.mapEnd(m_range.end);
    m_passStart = edit.map(m_passStart);
    m_lineEnd = edit.mapEnd(m_lineEnd);
}

std::optional<QString> RoleRun::applyOwnVoice(SpeechEngine &main, SpeechEngine &second)
{
    if (m_role < 1 || m_role > m_roles.count())
        return std::nullopt;
    const RoleRow &row = m_roles.row(m_role);
    // The voice that only the second engine speaks goes there; every other voice is
    // switched on the main engine between two sentences, which keeps the sound gapless
    // (the engine takes voice, volume and rate with each utterance).
    SpeechEngine &engine = row.voice == QLatin1String(SentenceSpeaker::SecondEngineVoice) ? second : main;
    if (!row.voice.isEmpty())
        engine.selectVoice(row.voice);
    engine.setVolume(truncatedInteger(row.volume));
    engine.setRate(truncatedInteger(row.rate));
    return row.voice;
}

} // namespace vellora
