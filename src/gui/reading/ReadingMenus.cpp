#include "gui/reading/ReadingMenus.h"

#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/Settings.h"
#include "gui/shell/MainWindow.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

namespace vellora {

namespace {
const QString DoubleClickKey = QStringLiteral("双击内容从光标处开始朗读");
const QString DoubleClickText = QStringLiteral("允许双击内容处-从光标处开始朗读");
} // namespace

ReadingMenus::ReadingMenus(MainWindow &window, ReadingController &reading, ReadingCommands &commands,
                           Settings &settings, QObject *parent)
    : QObject(parent), m_window(window), m_reading(reading), m_commands(commands), m_settings(settings)
{
    QMenu *readingMenu = window.readingMenu();
    add(readingMenu, QStringLiteral("朗读"), &ReadingMenus::restart);
    add(readingMenu, QStringLiteral("暂停/继续"), &ReadingMenus::pauseWhileReading);
    add(readingMenu, QStringLiteral("停止"), &ReadingMenus::stopWhileReading);
    readingMenu->addSeparator();
    add(readingMenu, QStringLiteral("从光标处开始朗读"), &ReadingMenus::readFromCursor);
    add(readingMenu, QStringLiteral("只朗读选中文本"), &ReadingMenus::readSelectionOnly);
    add(readingMenu, QStringLiteral("粘贴并朗读"), &ReadingMenus::pasteAndRead);
    add(readingMenu, QStringLiteral("跳到当前朗读位置"), &ReadingMenus::jumpToReadingPosition);
    m_scrolling = readingMenu->addAction(QStringLiteral("允许滚动条自动向下滚动"));
    m_scrolling->setObjectName(m_scrolling->text());
    m_doubleClickReading = readingMenu->addAction(DoubleClickText);

    QMenu *editorMenu = window.editMenu();
    add(editorMenu, QStringLiteral("朗读"), &ReadingMenus::restart);
    add(editorMenu, QStringLiteral("暂停/恢复 朗读"), &ReadingMenus::pause);
    add(editorMenu, QStringLiteral("停止朗读"), &ReadingMenus::stop);
    add(editorMenu, QStringLiteral("从光标处开始朗读"), &ReadingMenus::readFromCursor);
    add(editorMenu, QStringLiteral("只朗读选中文本"), &ReadingMenus::readSelectionOnly);
    add(editorMenu, QStringLiteral("跳到当前朗读位置"), &ReadingMenus::jumpToReadingPosition);
    m_doubleClickEditor = editorMenu->addAction(DoubleClickText);

    for (QAction *action : {m_doubleClickReading, m_doubleClickEditor}) {
        action->setCheckable(true);
        connect(action, &QAction::toggled, this, &ReadingMenus::toggleDoubleClick);
    }

    m_shortMenu = new QMenu(QStringLiteral("编辑b"), &window);
    m_shortMenu->setObjectName(QStringLiteral("编辑b"));
    add(m_shortMenu, QStringLiteral("暂停/恢复 朗读"), &ReadingMenus::pause);
    add(m_shortMenu, QStringLiteral("停止朗读"), &ReadingMenus::stop);
    add(m_shortMenu, QStringLiteral("跳到当前朗读位置"), &ReadingMenus::jumpToReadingPosition);
}

ReadingMenus::~ReadingMenus() = default;

QAction *ReadingMenus::add(QMenu *menu, const QString &text, void (ReadingMenus::*slot)())
{
    QAction *action = menu->addAction(text);
    action->setObjectName(text);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void ReadingMenus::addTrayItems(QMenu *trayMenu)
{
    add(trayMenu, QStringLiteral("开始朗读"), &ReadingMenus::restart);
    add(trayMenu, QStringLiteral("暂停/继续朗读"), &ReadingMenus::pauseWhileReading);
    add(trayMenu, QStringLiteral("停止朗读"), &ReadingMenus::stopWhileReading);
    add(trayMenu, QStringLiteral("粘贴并朗读"), &ReadingMenus::pasteAndRead);
}

void ReadingMenus::showSettings()
{
    const bool on = m_settings.flag(DoubleClickKey);
    for (QAction *action : {m_doubleClickReading, m_doubleClickEditor}) {
        const QSignalBlocker blocker(action);
        action->setChecked(on);
    }
}

QMenu *ReadingMenus::contextMenuForEditor() const
{
    return m_reading.isReading() ? m_shortMenu : m_window.editMenu();
}

void ReadingMenus::restart()
{
    if (m_reading.isReading())
        m_reading.stopReading();
    m_reading.startReading();
}

void ReadingMenus::stopWhileReading()
{
    if (m_reading.isReading())
        m_reading.stopReading();
}

void ReadingMenus::pauseWhileReading()
{
    if (m_reading.isReading())
        m_reading.togglePause();
}

void ReadingMenus::stop()
{
    m_reading.stopReading();
}

void ReadingMenus::pause()
{
    m_reading.togglePause();
}

void ReadingMenus::readFromCursor()
{
    m_commands.readFromCursor();
}

void ReadingMenus::readSelectionOnly()
{
    m_commands.readSelectionOnly();
}

void ReadingMenus::pasteAndRead()
{
    m_commands.pasteAndRead();
}

void ReadingMenus::jumpToReadingPosition()
{
    m_reading.jumpToReadingPosition();
}

void ReadingMenus::toggleDoubleClick(bool on)
{
    m_settings.setFlag(DoubleClickKey, on);
    showSettings();
}

} // namespace vellora
