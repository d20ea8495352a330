#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace vellora {

// The tray menu's three ticks for reading other programs' text. Setting a tick
// never sends its signal back.
class CaptureTrayItems : public QObject {
    Q_OBJECT
public:
    explicit CaptureTrayItems(QMenu &menu, QObject *parent = nullptr);

    void setShowIcon(bool on);
    void setFollow(bool on);
    void setWatchClipboard(bool on);

    QAction *showIconAction() const { return m_showIcon; }
    QAction *followAction() const { return m_follow; }
    QAction *watchClipboardAction() const { return m_watch; }

signals:
    void showIconToggled(bool on);
    void followToggled(bool on);
    void watchClipboardToggled(bool on);

private:
    QAction *m_showIcon = nullptr;
    QAction *m_follow = nullptr;
    QAction *m_watch = nullptr;
};

} // namespace vellora
