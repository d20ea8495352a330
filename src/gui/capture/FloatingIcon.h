#pragma once

#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <QList>

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace vellora {

class StarredButton;

// The small always-on-top read icon. It takes no focus and is shown without
// activating, so the selection in the program the user works in stays put. It
// only shows state (reading mark, search-text star, extended panel) and tells
// what the user did.
class FloatingIcon : public QWidget {
    Q_OBJECT
public:
    // The panel's search and translation buttons, in order; their names are what
    // searchRequested and pasteAndSearchRequested carry.
    static QStringList serviceNames();

    explicit FloatingIcon(QWidget *parent = nullptr);

    // Where the icon starts: the saved corner when both values are numbers and
    // the icon would be visible there, else 200 pixels in from the primary
    // screen's bottom right. A saved place on a screen that is gone would leave
    // the icon out of reach.
    static QPoint startPosition(const QString &savedLeft, const QString &savedTop, const QRect &primaryScreen,
                                const QRect &virtualDesktop);

    void setReadingMark(bool reading);
    bool readingMark() const;
    // The star on "返回": red while a search text is kept, white when it was
    // cleared.
    void setSearchTextMarked(bool kept);
    bool searchTextMarked() const;

    void setExtendedPanelOpen(bool open);
    bool isExtendedPanelOpen() const { return m_panelOpen; }

signals:
    void readClicked();
    void toggleMainWindowRequested();
    // A right click on the icon (not on a panel button that has its own menu).
    void menuRequested(QPoint globalPos);
    void searchRequested(const QString &service);
    // The panel button's menu "粘贴并…": search the clipboard text at once.
    void pasteAndSearchRequested(const QString &service);
    // A right click on "返回".
    void clearSearchTextRequested();
    void extendedPanelChanged(bool open);
    // The user dropped the icon at a new place.
    void moved(QPoint topLeft);
    void filesDropped(const QStringList &paths);
    void textDropped(const QString &text);
    // The pointing text for the status line.
    void statusMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildPanel();
    void showPasteMenu(int index, QPoint globalPos);
    QString hintFor(QObject *watched) const;
    bool handleDrag(QObject *watched, QEvent *event);

    QToolButton *m_read = nullptr;
    QToolButton *m_expand = nullptr;
    QLabel *m_label = nullptr;
    QLabel *m_mark = nullptr;
    QList<QToolButton *> m_panel;
    StarredButton *m_back = nullptr;
    QMenu *m_pasteMenu = nullptr;
    QAction *m_pasteAction = nullptr;
    QString m_pasteService;
    bool m_panelOpen = false;

    QPoint m_pressGlobal;
    QPoint m_pressTopLeft;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace vellora
