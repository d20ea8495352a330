#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vellora {

class BatchFileDialogs;
class BatchListPanel;

class GenerationWindowModel;

// The sound-file window ("生成声音设置"): shows the model and forwards the user's
// choices to it. Closing asks first when a generation or the power-off countdown
// runs; the model says when the window is to go (closeWanted).
class GenerationWindow : public QWidget {
    Q_OBJECT
public:
    // In batch scope the list panel uses dialogs (the desktop's when none are given).
    explicit GenerationWindow(GenerationWindowModel &model, QWidget *parent = nullptr,
                              BatchFileDialogs *batchDialogs = nullptr);
    ~GenerationWindow() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showModel(const GenerationWindowModel &model);
    // The cancel key and the window's close button: false when the user said no.
    bool confirmClose();

    GenerationWindowModel &m_model;
    std::unique_ptr<BatchFileDialogs> m_ownDialogs;
    BatchListPanel *m_batchPanel = nullptr;
    QLineEdit *m_output;
    QLabel *m_busyMark;
    QCheckBox *m_mp3;
    QCheckBox *m_wav;
    QLabel *m_splitLabel;
    QLineEdit *m_splitSize;
    QCheckBox *m_compatible;
    QLabel *m_speed;
    QCheckBox *m_lrc;
    QCheckBox *m_chime;
    QCheckBox *m_reveal;
    QCheckBox *m_shutdown;
    QLabel *m_formatsNote;
    QLabel *m_note;
    QPushButton *m_start;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
    QLabel *m_progressCaption;
    QLabel *m_progressText;
    QLabel *m_elapsed;
    bool m_closeAllowed = false;
};

} // namespace vellora
