#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vellora {

// The folder browser and the shell's "open" for the capture folder.
class CaptureFolderDialogs {
public:
    virtual ~CaptureFolderDialogs() = default;
    // The folder browser; "" when the user cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &current);
    virtual void openFolder(const QString &path);
};

// The settings for reading other programs' text: the floating icon, the follow
// pad, the capture folder and the clipboard reader. Shows what it is given and
// tells the user's changes; setting a value never sends its signal back.
class CaptureSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CaptureSettingsPanel(QWidget *parent = nullptr);

    void setDialogs(CaptureFolderDialogs &dialogs) { m_dialogs = &dialogs; }

    void setShowIcon(bool on);
    void setFollow(bool on);
    void setSaveCaptures(bool on);
    void setCaptureFolder(const QString &folder);
    void setWatchClipboard(bool on);
    void setHideClipboardText(bool on);

signals:
    void showIconToggled(bool on);
    void followToggled(bool on);
    void saveCapturesToggled(bool on);
    // What the folder browser gave; "" when the user cancelled it, which the
    // receiver takes as the default folder.
    void captureFolderChosen(const QString &folder);
    void watchClipboardToggled(bool on);
    void hideClipboardTextToggled(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CaptureFolderDialogs m_defaultDialogs;
    CaptureFolderDialogs *m_dialogs = &m_defaultDialogs;
    QCheckBox *m_showIcon = nullptr;
    QCheckBox *m_follow = nullptr;
    QCheckBox *m_save = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_browse = nullptr;
    QCheckBox *m_watch = nullptr;
    QCheckBox *m_hide = nullptr;
};

} // namespace vellora
