#pragma once

#include <QObject>

class QMenu;
class QPushButton;

namespace vellora {

class CommandRegistry;
class MainWindow;

// Where sound files are asked for in the main window: the key "生成声音文件" with its
// menu of the two commands, and the same two items in the File menu.
class SoundFileCommands : public QObject {
    Q_OBJECT
public:
    SoundFileCommands(MainWindow &window, CommandRegistry &commands, QObject *parent = nullptr);
    ~SoundFileCommands() override;

    // Hidden until the program places it on the reading page.
    QPushButton *key() const { return m_key; }

private:
    QPushButton *m_key;
    QMenu *m_keyMenu;
};

} // namespace vellora
