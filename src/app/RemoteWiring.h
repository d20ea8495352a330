#pragma once

#include "core/remote/ActionRunner.h"
#include "core/remote/RemoteControl.h"

namespace vellora {

class CommandRegistry;
class DocumentsWiring;
class MainWindow;
class ReadingWiring;

// Puts the remote control onto the program: actions run the shared commands, a text is
// read as a scheduled text is, a handed-over file opens as a dropped one, and the
// state follows reading. A part the program lacks (no reading without speech) makes
// its calls answer "not done".
class RemoteWiring : public RemoteTarget {
public:
    // actions: how actions run by name (the hotkeys' dispatcher); null: straight
    // through the command registry.
    RemoteWiring(CommandRegistry &commands, MainWindow &window, DocumentsWiring *documents, ReadingWiring *reading,
                 ActionRunner *actions = nullptr);

    RemoteControl &control() { return m_control; }

    bool readText(const QString &text) override;
    bool openFiles(const QStringList &paths) override;
    bool readFile(const QString &path) override;
    void showWindow() override;

private:
    MainWindow &m_window;
    DocumentsWiring *m_documents;
    ReadingWiring *m_reading;
    RegistryActionRunner m_registryActions;
    RemoteControl m_control;
};

} // namespace vellora
