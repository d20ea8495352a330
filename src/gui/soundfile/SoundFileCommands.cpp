/*
 * Places the current-text and batch sound-file commands in two spots of the main window. One spot
 * is the drop-down menu of a key that stays hidden until placed. The other is the end of the File
 * menu, after a separator. Both use CommandAction::addTo with the same registry and ids.
 */
#include "gui/soundfile/SoundFileCommands.h"

#include "core/commands/CommandTable.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>
#include <QPushButton>

namespace vellora {

SoundFileCommands::SoundFileCommands(MainWindow &window, CommandRegistry &commands, QObject *parent)
    : QObject(parent), m_key(new QPushButton(QStringLiteral("生成声音文件"), &window)), m_keyMenu(new QMenu(m_key))
{
    m_key->setObjectName(QStringLiteral("输入声音文件键"));
    m_key->setToolTip(QStringLiteral("将文本转成 wav 或 mp3 格式的声音文件"));
    m_key->hide();
    CommandAction::addTo(m_keyMenu, commands, command_ids::SoundFileCurrent);
    CommandAction::addTo(m_keyMenu, commands, command_ids::SoundFileBatch);
    // The menu opens below the key's bottom-left corner, mapped to screen coordinates.
    connect(m_key, &QPushButton::clicked, this,
            [this] { m_keyMenu->popup(m_key->mapToGlobal(QPoint(0, m_key->height()))); });

    QMenu *file = window.fileMenu();
    file->addSeparator();
    CommandAction::addTo(file, commands, command_ids::SoundFileCurrent);
    CommandAction::addTo(file, commands, command_ids::SoundFileBatch);
}

SoundFileCommands::~SoundFileCommands() = default;

} // namespace vellora
