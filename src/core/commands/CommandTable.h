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

// The reading list (its category menu, buttons and the list view's keys).
inline const QString ListAddFiles = QStringLiteral("list.addFiles");
inline const QString ListDelete = QStringLiteral("list.delete");
inline const QString ListDeleteWithFile = QStringLiteral("list.deleteWithFile");
inline const QString ListDeleteCategory = QStringLiteral("list.deleteCategory");
inline const QString ListClear = QStringLiteral("list.clear");
inline const QString ListRemoveMissing = QStringLiteral("list.removeMissing");
inline const QString ListAddFolderCategory = QStringLiteral("list.addFolderCategory");
inline const QString ListAddCategory = QStringLiteral("list.addCategory");
inline const QString ListRenameCategory = QStringLiteral("list.renameCategory");
inline const QString ListOpenInEditor = QStringLiteral("list.openInEditor");
inline const QString ListShowInFolder = QStringLiteral("list.showInFolder");
inline const QString ListLoad = QStringLiteral("list.load");
inline const QString ListLoadAndRead = QStringLiteral("list.loadAndRead");
// Option: selecting an entry loads it.
inline const QString ListSingleClickLoads = QStringLiteral("list.singleClickLoads");
inline const QString ListRefreshFolder = QStringLiteral("list.refreshFolder");
inline const QString ListNextArticle = QStringLiteral("list.nextArticle");
inline const QString ListPreviousArticle = QStringLiteral("list.previousArticle");
// The reading order: exactly one of the four carries the check mark.
inline const QString OrderManual = QStringLiteral("order.manual");
inline const QString OrderSequential = QStringLiteral("order.sequential");
inline const QString OrderRepeatDocument = QStringLiteral("order.repeatDocument");
inline const QString OrderRepeatList = QStringLiteral("order.repeatList");
// Option: start-up reopens the document open at the last exit.
inline const QString FileReopenUnfinished = QStringLiteral("file.reopenUnfinished");

// Sound files: the current text into WAV or MP3 files; a list of files (batch).
inline const QString SoundFileCurrent = QStringLiteral("soundFile.current");
inline const QString SoundFileBatch = QStringLiteral("soundFile.batch");
// Music: the music window on its insertion tab, or on its background playlist tab.
inline const QString MusicInsert = QStringLiteral("music.insert");
inline const QString MusicBackground = QStringLiteral("music.background");
// The recording window, opened or closed.
inline const QString RecordingWindow = QStringLiteral("recording.window");
// Moving the reading position: a run in progress stops first; rewind and forward move
// the progress bar by 10.
inline const QString ReadingPreviousSentence = QStringLiteral("reading.previousSentence");
inline const QString ReadingNextSentence = QStringLiteral("reading.nextSentence");
inline const QString ReadingRewind = QStringLiteral("reading.rewind");
inline const QString ReadingForward = QStringLiteral("reading.forward");
// The reading voice's rate and volume sliders, one step.
inline const QString VoiceSlower = QStringLiteral("voice.slower");
inline const QString VoiceFaster = QStringLiteral("voice.faster");
inline const QString VoiceLouder = QStringLiteral("voice.louder");
inline const QString VoiceQuieter = QStringLiteral("voice.quieter");
// Subtitles on the desktop or full screen; disabled until subtitles exist.
inline const QString SubtitleDesktop = QStringLiteral("subtitle.desktop");
inline const QString SubtitleFullScreen = QStringLiteral("subtitle.fullScreen");
// The text selected in another program: read at once, collected, the collection saved;
// disabled until selection capture exists.
inline const QString SelectionRead = QStringLiteral("selection.read");
inline const QString SelectionCollect = QStringLiteral("selection.collect");
inline const QString SelectionSaveCollected = QStringLiteral("selection.saveCollected");
// The bookmark window, opened for adding at the editor's selection.
inline const QString BookmarksOpen = QStringLiteral("bookmarks.open");
// The editor's edit, find and format commands and its text tools are named by
// EditingCommands::commandId ("edit.find", "edit.toTraditional", ...).
inline const QString AppToggleWindow = QStringLiteral("app.toggleWindow");
inline const QString AppRestart = QStringLiteral("app.restart");
inline const QString AppExit = QStringLiteral("app.exit");
} // namespace command_ids

// Every user command with its texts, in menu order.
const QList<CommandDefinition> &commandTable();

} // namespace vellora
