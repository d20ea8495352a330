#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vellora {

class FailureNotifier;
class LevelCurve;
class RecordingSaveDialog;
class RecordingSession;

// The recording window ("… - 录音设置"): the format, the automatic recording options,
// the keys, what the session says about the recording and its level, and the choice of
// what to record from, shown when the session asks for it. Closing it only hides it.
class RecordingWindow : public QWidget {
    Q_OBJECT
public:
    // saveDialog and failures: the desktop's save dialog and message boxes when null.
    explicit RecordingWindow(RecordingSession &session, QWidget *parent = nullptr,
                             RecordingSaveDialog *saveDialog = nullptr, FailureNotifier *failures = nullptr);
    ~RecordingWindow() override;

private:
    void showView();
    void showSources();
    void bringUp();
    void save();

    RecordingSession &m_session;
    std::unique_ptr<RecordingSaveDialog> m_ownSaveDialog;
    std::unique_ptr<FailureNotifier> m_ownFailures;
    RecordingSaveDialog *m_saveDialog;
    FailureNotifier *m_failures;
    QComboBox *m_channels;
    QComboBox *m_sampleRate;
    QComboBox *m_sampleSize;
    QCheckBox *m_autoRecord;
    QCheckBox *m_saveAfterAutoRecord;
    QLineEdit *m_pieceSize;
    QPushButton *m_record;
    QPushButton *m_pause;
    QPushButton *m_preview;
    QPushButton *m_save;
    QPushButton *m_source;
    QLabel *m_status;
    QLabel *m_hint;
    QLabel *m_note;
    LevelCurve *m_curve;
    QWidget *m_sourcePanel;
    QListWidget *m_sources;
};

} // namespace vellora
