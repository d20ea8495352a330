#include "core/commands/ActionNames.h"

#include "core/commands/CommandTable.h"

namespace vellora {

const QList<ActionName> &actionNameTable()
{
    using namespace command_ids;
    static const QList<ActionName> table{
        {QStringLiteral("start"), ReadingStart},
        {QStringLiteral("pause"), ReadingPause},
        {QStringLiteral("stop"), ReadingStop},
        {QStringLiteral("previous-sentence"), {}},
        {QStringLiteral("next-sentence"), {}},
        {QStringLiteral("rewind"), {}},
        {QStringLiteral("fast-forward"), {}},
        {QStringLiteral("previous-article"), ListPreviousArticle},
        {QStringLiteral("next-article"), ListNextArticle},
        {QStringLiteral("slower"), {}},
        {QStringLiteral("faster"), {}},
        {QStringLiteral("louder"), {}},
        {QStringLiteral("quieter"), {}},
        {QStringLiteral("music"), MusicInsert},
        {QStringLiteral("background-music"), MusicBackground},
        {QStringLiteral("recording"), RecordingWindow},
        {QStringLiteral("sound-file"), SoundFileCurrent},
        {QStringLiteral("batch-sound-file"), SoundFileBatch},
        {QStringLiteral("desktop-subtitle"), {}},
        {QStringLiteral("full-screen-subtitle"), {}},
        // The three hotkeys that take the text selected in another program.
        {QStringLiteral("read-selection"), {}},
        {QStringLiteral("collect-selection"), {}},
        {QStringLiteral("save-collection"), {}},
        // Not a hotkey: a desktop shortcut or a script brings the window back.
        {QStringLiteral("toggle-window"), AppToggleWindow},
    };
    return table;
}

QStringList actionNames()
{
    QStringList names;
    for (const ActionName &action : actionNameTable())
        names << action.name;
    return names;
}

} // namespace vellora
