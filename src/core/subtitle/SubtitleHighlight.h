#pragma once

#include "core/subtitle/SubtitlePieces.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class Clock;
class Timer;
class TimerFactory;

// What the subtitle shows of the sentence being read: the piece on screen and how much
// of it has been read.
//
// The read part follows the words as they are heard when the engine reports them
// (wordReached); without word events it is estimated at the sentence's pace: the read
// width grows by font size × pace ÷ 9 pixels every 100 ms (each character as wide as
// its GB18030 bytes ÷ 2 × font size), and when it reaches the window's width the next
// piece is shown, until the last piece is read. The first word event of a sentence
// ends the estimate for it. Pieces advance also while the read part is not painted.
class SubtitleHighlight : public QObject {
    Q_OBJECT
public:
    // pieceWidth: the screen's width less 200 pixels, fixed when the window is made.
    SubtitleHighlight(Clock &clock, TimerFactory &timers, int pieceWidth, QObject *parent = nullptr);
    ~SubtitleHighlight() override;

    // A sentence starts: text as the reading control has it ("\r\n" is dropped here),
    // pace in characters per second. The first piece is shown unread.
    void showSentence(const QString &text, double pace, int fontSize, bool wholeSentence);
    // A text shown whole and unread, without pace: the waiting text, the editor's line.
    void showStill(const QString &text, int fontSize);
    // Reading stopped: nothing is shown and nothing advances.
    void clear();
    // Reading paused: the read part stays where it is until resume().
    void pause();
    void resume();

    // The word at [position, position + length) of the text given to showSentence is
    // being heard: everything up to its end is read, on the piece holding its start.
    void wordReached(int position, int length);

    const SubtitlePiece &piece() const { return m_pieces.at(m_pieceIndex); }
    int pieceIndex() const { return m_pieceIndex; }
    int pieceCount() const { return int(m_pieces.size()); }
    // The font size the shown text was cut for.
    int fontSize() const { return m_fontSize; }
    // The read part of the shown piece: a QString position in its text, plus the
    // fraction read of the character starting there.
    double readChars() const { return m_readChars; }
    // The estimate's read width in pixels (0 while following words).
    double readWidth() const { return m_readWidth; }
    bool isAdvancing() const;
    bool isPaused() const { return m_paused; }
    bool followsWords() const { return m_followsWords; }

signals:
    // Another piece (or text) is shown, unread.
    void pieceShown();
    // The read part of the shown piece moved.
    void readPartChanged();

private:
    void reset(const QString &text, int fontSize, bool wholeSentence);
    void showPiece(int index);
    void tick();
    qint64 elapsedInPiece() const;
    void setReadChars(double chars);

    Clock &m_clock;
    std::unique_ptr<Timer> m_timer;
    int m_pieceWidth;
    int m_fontSize = 36;
    double m_pace = 0;
    QString m_text; // as handed over, for mapping word positions
    QList<SubtitlePiece> m_pieces;
    int m_pieceIndex = 0;
    double m_readChars = 0;
    double m_readWidth = 0;
    qint64 m_pieceStartMs = 0; // clock time the piece was shown, less time paused
    qint64 m_pausedAtMs = 0;
    bool m_paused = false;
    bool m_estimating = false; // the estimate is to advance (not finished, not words)
    bool m_followsWords = false;
};

} // namespace vellora
