#pragma once

namespace vellora {

class CommandRegistry;
class DocumentController;

// The handlers behind the File menu's commands and the import button's right click,
// whichever menu, key, hotkey or remote call runs them.
void attachDocumentCommands(CommandRegistry &commands, DocumentController &documents);

} // namespace vellora
