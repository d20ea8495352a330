#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vellora {

// The reading panel 图片框朗读控制: start, pause and stop keys, the previous/next
// sentence keys, the mode box with its repeat-count box, and the progress bar 进度条
// (placed by its owner below the editor). It only shows what it is told and reports
// what the user does.
class ReadingPanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReadingPanelWidget(QWidget *parent = nullptr);

    QSlider *progressBar() const { return m_progress; }

    void showReading(bool reading);
    void showPaused(bool paused);
    void showSpeaking(bool speaking);
    void showModeIndex(int index);
    void showRepeatText(const QString &text);
    void showProgress(int value, int maximum);

signals:
    void startPressed();
    void pausePressed();
    void stopPressed();
    void nextSentencePressed();
    void previousSentencePressed();
    void modeChosen(int index);
    // The mode box's drop-down list closed, with or without a choice.
    void modeListClosed();
    void repeatEdited(const QString &text);
    void repeatEditingFinished();
    // The user moved the progress bar to value.
    void progressMoved(int value);
    // The mouse moved over the panel or over the progress bar.
    void mouseMovedOver();
    // Mouse-over hints for the status line.
    void statusMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString hintFor(QObject *watched) const;
    // Every control and label of the panel reports its mouse moves, so none of them
    // swallows the move that restarts reading.
    void watchMovesOverChildren();
    // A button-less move over watched restarts a pending reading: anywhere on the
    // panel or the progress bar, except on the step keys (the mouse has not left the
    // key it stepped with) and in the mode box's drop-down list.
    bool moveRestarts(QObject *watched) const;

    QPushButton *m_start = nullptr;
    QPushButton *m_pause = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_speakingMark = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_repeat = nullptr;
    QSlider *m_progress = nullptr;
    bool m_paused = false;
};

} // namespace vellora
