#pragma once

#include <QObject>
#include <memory>

namespace vellora {

class CommandRegistry;
class FullScreen;
class MainWindow;

// Full-screen reading in the program: the reading menu's "打开/关闭 全屏显示字幕", the
// editor pop-up's "打开/关闭 全屏显示阅读" and "退出全屏显示", Esc in the editor and the
// hotkey, all on one toggle whose check mark shows the state.
class FullScreenWiring : public QObject {
    Q_OBJECT
public:
    FullScreenWiring(MainWindow &window, CommandRegistry &commands, QObject *parent = nullptr);
    ~FullScreenWiring() override;

    FullScreen &fullScreen() { return *m_fullScreen; }

private:
    CommandRegistry &m_commands;
    std::unique_ptr<FullScreen> m_fullScreen;
};

} // namespace vellora
