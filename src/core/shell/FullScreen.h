#pragma once

#include <QObject>

namespace vellora {

// What full-screen display needs of the main window. Calls belong to the
// user-interface thread.
class FullScreenWindow {
public:
    virtual ~FullScreenWindow() = default;

    // The page shown by the main tab control (0 normal reading, 1 role reading, ...).
    virtual int currentPage() const = 0;
    // The window's own maximised state and its maximise/restore (the restore goes
    // back to the rectangle the window had before it was maximised).
    virtual bool isMaximised() const = 0;
    virtual void maximise() = 0;
    virtual void restore() = 0;
    virtual bool isAlwaysOnTop() const = 0;
    virtual void setAlwaysOnTop(bool on) = 0;
    // The plain style has a border and a menu bar of its own; a skinned style has neither.
    virtual bool usesPlainStyle() const = 0;
    // Plain style only: border and the top-level menus "文件", "编辑", "其他" shown or not.
    virtual void setPlainFrameShown(bool shown) = 0;
    // Lays the window out for full-screen display (the editor covering the screen) or
    // for normal display.
    virtual void layOut(bool fullScreen) = 0;
};

// No window: never maximised, never on top, nothing to lay out.
class NullFullScreenWindow final : public FullScreenWindow {
public:
    int currentPage() const override { return 0; }
    bool isMaximised() const override { return false; }
    void maximise() override { }
    void restore() override { }
    bool isAlwaysOnTop() const override { return false; }
    void setAlwaysOnTop(bool) override { }
    bool usesPlainStyle() const override { return true; }
    void setPlainFrameShown(bool) override { }
    void layOut(bool) override { }
};

// Full-screen reading display: the main window becomes a screen-filling surface for the
// editor while reading goes on. Nothing is stored: the program always starts in normal
// display. Reading is never interrupted by entering or leaving.
class FullScreen : public QObject {
    Q_OBJECT
public:
    explicit FullScreen(FullScreenWindow &window, QObject *parent = nullptr);

    bool isOn() const { return m_on; }
    // Full screen made the window always on top (it was not before), so leaving takes it away.
    bool setTopmost() const { return m_setTopmost; }

    // The one toggle of the reading menu, the editor pop-up and the hotkey. Entering
    // happens only on the normal or the role reading page; leaving always works, so a
    // page switched from elsewhere cannot trap the window in full screen.
    void toggle();
    // "退出全屏显示" and Esc released in the editor: leaves full screen, does nothing in
    // normal display.
    void leave();

signals:
    // The check mark of "打开/关闭 全屏显示字幕" and the visibility of "退出全屏显示".
    void fullScreenChanged(bool on);

private:
    void enter();
    void exit();

    FullScreenWindow &m_window;
    bool m_on = false;
    bool m_setTopmost = false;
};

} // namespace vellora
