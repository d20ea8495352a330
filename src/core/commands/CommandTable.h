#pragma once

#include "core/commands/CommandRegistry.h"

#include <QList>
#include <QString>

namespace vellora {

// The menus that show some command with a text of their own, by object name.
namespace menu_names {
inline const QString Reading = QStringLiteral("朗读");
inline const QString Editor = QStringLiteral("编辑");
inline const QString ShortEditor = QStringLiteral("编辑b");
inline const QString Tray = QStringLiteral("菜单");
inline const QString File = QStringLiteral("文件");
} // namespace menu_names

// The ids hotkeys and the remote control name; stable once published.
namespace command_ids {
// Stops a run in progress and starts afresh.
inline const QString ReadingStart = QStringLiteral("reading.start");
// Pause or stop only while reading runs.
inline const QString ReadingPause = QStringLiteral("reading.pause");
inline const QString ReadingStop = QStringLiteral("reading.stop");
// Pause or stop whether reading runs or not: a pause with nothing read holds the
// engines until the next start; a stop also ends a run waiting between passes.
inline const QString ReadingPauseAlways = QStringLiteral("reading.pauseAlways");
inline const QString ReadingStopAlways = QStringLiteral("reading.stopAlways");
inline const QString ReadingFromCursor = QStringLiteral("reading.fromCursor");
inline const QString ReadingSelectionOnly = QStringLiteral("reading.selectionOnly");
inline const QString ReadingPasteAndRead = QStringLiteral("reading.pasteAndRead");
inline const QString ReadingJumpToPosition = QStringLiteral("reading.jumpToPosition");
// Option: a double click in the editor reads from the caret.
inline const QString ReadingDoubleClickFromCursor = QStringLiteral("reading.doubleClickFromCursor");

inline const QString FileNew = QStringLiteral("file.new");
inline const QString FileOpen = QStringLiteral("file.open");
inline const QString FileClose = QStringLiteral("file.close");
inline const QString FileSave = QStringLiteral("file.save");
inline const QString FileSaveAs = QStringLiteral("file.saveAs");
// The editor's own import dialog for plain or rich text.
inline const QString FileImport = QStringLiteral("file.import");
// A new document, the open dialog, then reading in mode "朗读".
inline const QString FileImportAndRead = QStringLiteral("file.importAndRead");

inline const QString AppToggleWindow = QStringLiteral("app.toggleWindow");
inline const QString AppRestart = QStringLiteral("app.restart");
inline const QString AppExit = QStringLiteral("app.exit");
} // namespace command_ids

// Every user command with its texts, in menu order.
const QList<CommandDefinition> &commandTable();

} // namespace vellora
