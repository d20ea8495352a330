/*
 * Tracks which piece of a sentence the subtitle shows and how much of it is read. showSentence and
 * showStill both go through reset, which cuts the sentence into pieces and shows piece 0;
 * showSentence then starts a repeating 100 ms timer whose tick works out the read width from clock
 * time since the piece was shown. The first wordReached call takes over from that estimate and
 * stops the timer. pause and resume move m_pieceStartMs forward by the paused time, so time spent
 * paused never counts. Views follow through pieceShown and readPartChanged.
 */
#include "core/subtitle/SubtitleHighlight.h"

#include "core/common/Clock.h"
#include "core/common/Timer.h"

#include <algorithm>

namespace vellora {

namespace {
constexpr int TickMs = 100;
}

SubtitleHighlight::SubtitleHighlight(Clock &clock, TimerFactory &timers, int pieceWidth, QObject *parent)
    : QObject(parent), m_clock(clock), m_timer(timers.createTimer()), m_pieceWidth(pieceWidth)
{
    m_timer->setSingleShot(false);
    m_timer->setCallback([this] { tick(); });
    // One empty piece keeps m_pieces.at(m_pieceIndex) valid before any sentence is given.
    m_pieces.append(SubtitlePiece{});
}

SubtitleHighlight::~SubtitleHighlight() = default;

void SubtitleHighlight::reset(const QString &text, int fontSize, bool wholeSentence)
{
    m_timer->stop();
    m_text = text;
    // A size of at least 1 keeps the divisions by font size in splitting and in subtitleReadChars
    // away from zero.
    m_fontSize = std::max(1, fontSize);
    m_pieces = splitSubtitle(subtitleSentence(text), m_pieceWidth, m_fontSize, wholeSentence);
    m_paused = false;
    m_estimating = false;
    m_followsWords = false;
    showPiece(0);
}

void SubtitleHighlight::showSentence(const QString &text, double pace, int fontSize, bool wholeSentence)
{
    m_pace = pace;
    reset(text, fontSize, wholeSentence);
    // An empty sentence has nothing to estimate, so the timer stays stopped.
    m_estimating = !m_text.isEmpty();
    if (m_estimating)
        m_timer->start(TickMs);
}

void SubtitleHighlight::showStill(const QString &text, int fontSize)
{
    m_pace = 0;
    reset(text, fontSize, true);
    // With m_text empty, wordReached returns at once, so word events cannot move a still text.
    m_text.clear(); // no words to follow
}

void SubtitleHighlight::clear()
{
    showStill(QString(), m_fontSize);
}

void SubtitleHighlight::pause()
{
    if (m_paused)
        return;
    m_paused = true;
    m_pausedAtMs = m_clock.elapsedMs();
    m_timer->stop();
}

void SubtitleHighlight::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    // Example: paused at clock 5000, resumed at 7000, the start moves 2000 later, so
    // elapsedInPiece carries on from where it stood at the pause.
    m_pieceStartMs += m_clock.elapsedMs() - m_pausedAtMs;
    if (m_estimating)
        m_timer->start(TickMs);
}

bool SubtitleHighlight::isAdvancing() const
{
    return m_timer->isActive();
}

void SubtitleHighlight::showPiece(int index)
{
    m_pieceIndex = index;
    m_readChars = 0;
    m_readWidth = 0;
    // A piece shown while paused starts at the pause time, so after resume its elapsed time starts
    // at 0.
    m_pieceStartMs = m_paused ? m_pausedAtMs : m_clock.elapsedMs();
    emit pieceShown();
}

qint64 SubtitleHighlight::elapsedInPiece() const
{
    return (m_paused ? m_pausedAtMs : m_clock.elapsedMs()) - m_pieceStartMs;
}

void SubtitleHighlight::tick()
{
    if (!m_estimating || m_paused)
        return;
    // From the clock rather than by counting ticks: a late timer does not slow the
    // read part down.
    const qint64 ticks = elapsedInPiece() / TickMs;
    // Example: font 36 at pace 4.5 gives 18 pixels per tick, so after 1 s (10 ticks) the read
    // width is 180.
    m_readWidth = double(m_fontSize) * m_pace / 9.0 * double(ticks);
    const SubtitlePiece &shown = piece();
    // A read width reaching the window's width moves to the next piece, which starts unread; on
    // the last piece the timer stops, and the code falls through so the read part is set to the
    // whole piece.
    if (m_readWidth >= shown.windowWidth) {
        if (m_pieceIndex + 1 < m_pieces.size()) {
            showPiece(m_pieceIndex + 1);
            return;
        }
        m_estimating = false;
        m_timer->stop();
    }
    setReadChars(subtitleReadChars(shown, m_readWidth, m_fontSize));
}

void SubtitleHighlight::setReadChars(double chars)
{
    // Ticks that leave the read part where it is emit nothing.
    if (chars == m_readChars)
        return;
    m_readChars = chars;
    emit readPartChanged();
}

void SubtitleHighlight::wordReached(int position, int length)
{
    if (m_text.isEmpty() || length < 0)
        return;
    // The first word event of a sentence switches it from the estimate to the words for good.
    if (!m_followsWords) {
        m_followsWords = true;
        m_estimating = false;
        m_timer->stop();
        m_readWidth = 0;
    }
    // Engine positions count the "\r\n" breaks; pieces do not, so both ends are mapped into the
    // sentence.
    const int start = subtitleSentencePosition(m_text, position);
    const int end = subtitleSentencePosition(m_text, position + length);
    int index = 0;
    // Finds the last piece starting at or before the word. Example: pieces start at 0, 20 and 40,
    // and a word starting at 25 gives index 1.
    while (index + 1 < m_pieces.size() && m_pieces.at(index + 1).start <= start)
        ++index;
    if (index != m_pieceIndex)
        showPiece(index);
    const SubtitlePiece &shown = piece();
    // A word ending before the piece's start reads nothing; one ending past the piece's end reads
    // the whole piece.
    setReadChars(std::clamp(end - shown.start, 0, int(shown.text.size())));
}

} // namespace vellora
