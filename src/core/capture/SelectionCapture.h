#pragma once

#include "core/capture/CapturePorts.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class SelectionSource;
class Timer;
class TimerFactory;

// Takes the text selected in another program, to read it at once or to collect several
// pieces into the editor and read them together. The selection is asked of a
// SelectionSource; an owner that has not answered after GiveUpMs counts as nothing
// selected, and its late answer is dropped.
class SelectionCapture : public QObject {
    Q_OBJECT
public:
    enum class Mode { Read, Collect };
    static constexpr int GiveUpMs = 1100;
    // The follow pad's second button shifts it by this much while collecting.
    static constexpr int CollectingPadOffset = 21;

    SelectionCapture(SelectionSource &source, TimerFactory &timers, QObject *parent = nullptr);
    ~SelectionCapture() override;

    void setHost(CaptureHost &host) { m_host = &host; }

    // Asks for the selection and handles it in the given mode. Ignored while a capture
    // is in progress.
    void capture(Mode mode);
    bool captureInProgress() const { return m_inProgress; }

    // The collect hotkey, or a right click on the follow pad's read button.
    void startCollecting();
    // The save hotkey, or a click on the follow pad's read button. Returns whether
    // collected text waits to be read and saved.
    bool endCollecting();

    // The follow pad shows its collect button (and is shifted) while collecting.
    bool collecting() const { return m_collecting; }
    int padOffset() const { return m_collecting ? CollectingPadOffset : 0; }
    bool holdsCollected() const { return m_holdsCollected; }
    bool collectedWaiting() const { return m_collectedWaiting; }
    bool collectedMark() const { return m_collectedMark; }
    // The tray shows the normal icon again (a right click brought the follow pad up).
    void clearCollectedMark();

signals:
    void collectingChanged(bool collecting);
    // The tray shows the collect icon while this is set.
    void collectedMarkChanged(bool set);
    // The follow pad hides before a collect capture.
    void hidePadRequested();
    // Text to keep as a capture file (when the option is on) before it is read.
    void textToSave(const QString &text);

private:
    void arrived(const QString &text);
    void gaveUp();
    void finish(const QString &text);
    void handleRead(const QString &text);
    void handleCollect(const QString &text);
    void nothingSelected();
    void setCollecting(bool on);
    void setCollectedMark(bool on);

    SelectionSource &m_source;
    std::unique_ptr<Timer> m_giveUp;
    CaptureHost m_noHost;
    CaptureHost *m_host = &m_noHost;
    Mode m_mode = Mode::Read;
    bool m_inProgress = false;
    bool m_collecting = false;
    bool m_holdsCollected = false;
    bool m_newDocOnCollect = false;
    bool m_collectedWaiting = false;
    bool m_collectedMark = false;
    // The selection stays where it was after a piece is collected; reading it again
    // must not add that piece a second time.
    QString m_lastCollected;
    // Likewise a selection left over from the last read capture: while that text is being
    // read, taking it again means "nothing new selected" (pause or resume).
    QString m_lastRead;
};

} // namespace vellora
