/*
 * Binds each File command id to one DocumentController call. Every handler captures the controller
 * by reference, so the controller must outlive every later run of these handlers.
 */
#include "app/DocumentCommandHandlers.h"

#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"

namespace vellora {

void attachDocumentCommands(CommandRegistry &commands, DocumentController &documents)
{
    using namespace command_ids;
    commands.setHandler(FileNew, [&documents] { documents.newDocument(); });
    commands.setHandler(FileOpen, [&documents] { documents.openDocument(); });
    // Closing the file leaves an empty new document.
    commands.setHandler(FileClose, [&documents] { documents.newDocument(); });
    commands.setHandler(FileSave, [&documents] { documents.saveDocument(); });
    commands.setHandler(FileSaveAs, [&documents] { documents.saveDocumentAs(); });
    commands.setHandler(FileImport, [&documents] { documents.importWithEditorDialog(); });
}

} // namespace vellora
