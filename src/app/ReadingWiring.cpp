#include "app/ReadingWiring.h"

#include "app/DocumentsWiring.h"
#include "app/ReadingCommandHandlers.h"
#include "app/VoiceWiring.h"
#include "core/common/Timer.h"
#include "core/documents/DocumentController.h"
#include "app/ReadingDocumentLink.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"
#include "core/reading/voices/ReadingVoice.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/TrayIcon.h"

namespace vellora {

ReadingWiring::ReadingWiring(MainWindow &window, WindowState &windowState, Settings &settings,
                             CommandRegistry &commands, const PauseSymbolTable &table, SpeechEngine &mainEngine,
                             SpeechEngine &secondEngine)
    : m_timers(std::make_unique<QtTimerFactory>())
{
    m_ui = std::make_unique<ReadingUi>(window, windowState, settings, table, mainEngine, secondEngine, *m_timers,
                                       commands);
    m_commandHandlers = std::make_unique<ReadingCommandHandlers>(commands, m_ui->controller(), m_ui->commands(),
                                                                 settings);
}

ReadingWiring::~ReadingWiring() = default;

ReadingController &ReadingWiring::controller()
{
    return m_ui->controller();
}

void ReadingWiring::connectVoices(VoiceWiring &voices)
{
    controller().setVoiceApplier(voices.applier());
}

void ReadingWiring::connectDocuments(DocumentsWiring &documents)
{
    DocumentController &docs = documents.controller();
    ReadingController &reading = controller();
    m_documentLink = std::make_unique<ReadingDocumentLink>(reading, docs);

    QObject::connect(&documents, &DocumentsWiring::readAloudRequested, &reading, [&reading] {
        if (reading.mode() != ReadMode::Normal)
            reading.chooseMode(int(ReadMode::Normal));
        reading.startReading();
    });
}

void ReadingWiring::addTrayItems(TrayIcon &tray)
{
    m_ui->addTrayItems(tray.menu());
}

void ReadingWiring::resetProgress()
{
    m_ui->resetProgress();
}

void ReadingWiring::applySettings()
{
    m_ui->applySettings();
    m_commandHandlers->showSettings();
}

} // namespace vellora
