#pragma once

#include <QObject>

namespace vellora {

class ReadingController;

// Moving the reading position by hand: the previous/next sentence keys and the
// progress bar. A step or a drag while reading stops the speech; reading starts
// again at the new place on the next mouse movement over the reading panel or the
// progress bar (RestartIfPending).
class ReadingNavigator : public QObject {
    Q_OBJECT
public:
    explicit ReadingNavigator(ReadingController &reading, QObject *parent = nullptr);

    void nextSentence();
    void previousSentence();
    // The user moved the progress bar to value.
    void progressMoved(int value);
    void restartIfPending();
    void clearPendingRestarts();

    bool restartPending() const { return m_restartPending; }
    bool dragRestartPending() const { return m_dragRestartPending; }

private:
    void nextInRun();
    // A run in progress stops for a step; it starts again on the next mouse movement.
    void stopForStep();
    void dropPendingRepeat();

    ReadingController &m_reading;
    bool m_restartPending = false;
    bool m_dragRestartPending = false;
};

} // namespace vellora
