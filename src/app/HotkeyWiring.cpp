/*
 * Builds the hotkey chain: a backend, a registrar on it, a settings model, the command handlers, a
 * context that tracks reading and the current tab, and a dispatcher that runs actions through the
 * command registry. Backend activations go to the dispatcher. The dispatcher, registrar, settings
 * model and backend all report to the window's status line. startUp() must be called after
 * construction to register the stored hotkeys, and the destructor unregisters every hotkey on the
 * backend.
 */
#include "app/HotkeyWiring.h"

#include "app/ReadingWiring.h"
#include "app/VoiceWiring.h"
#include "core/hotkeys/HotkeyBackend.h"
#include "core/hotkeys/HotkeyCommandHandlers.h"
#include "core/hotkeys/HotkeyDispatcher.h"
#include "core/hotkeys/HotkeyRegistrar.h"
#include "core/hotkeys/HotkeySettingsModel.h"
#include "gui/hotkeys/HotkeySettingsPanel.h"
#include "gui/hotkeys/MainWindowActivation.h"
#include "gui/reading/ReadingUi.h"
#include "gui/shell/MainWindow.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace vellora {

namespace {

// An action by name through the dispatcher (its limits and status texts, as a hotkey
// would); names the hotkeys lack (toggle-window) through the command registry.
class DispatcherActionRunner final : public ActionRunner {
public:
    DispatcherActionRunner(HotkeyDispatcher &dispatcher, CommandRegistry &commands)
        : m_dispatcher(dispatcher), m_commands(commands)
    {
    }
    ActionResult run(const QString &name) override
    {
        // Only Outcome::Unknown falls through to the registry runner. The other three outcomes
        // answer here, and a failure carries its reason text.
        switch (m_dispatcher.runAction(name)) {
        case HotkeyDispatcher::Outcome::Ran:
            return {true, {}};
        case HotkeyDispatcher::Outcome::OutsideLimit:
            return {false, QStringLiteral("the action \"%1\" is not possible now").arg(name)};
        case HotkeyDispatcher::Outcome::Inactive:
            return {false, QStringLiteral("the action \"%1\" is not available in this version").arg(name)};
        case HotkeyDispatcher::Outcome::Unknown:
            break;
        }
        return m_commands.run(name);
    }

private:
    HotkeyDispatcher &m_dispatcher;
    RegistryActionRunner m_commands;
};

} // namespace

HotkeyWiring::HotkeyWiring(MainWindow &window, Settings &settings, CommandRegistry &commands, const QString &dataDir,
                           std::unique_ptr<HotkeyBackend> backend, ReadingWiring &reading, VoiceWiring &voices,
                           QObject *parent)
    : QObject(parent), m_backend(backend ? std::move(backend) : std::make_unique<NullHotkeyBackend>())
{
    // Made in dependency order: each object takes references to objects made before it.
    m_registrar = std::make_unique<HotkeyRegistrar>(*m_backend);
    m_settings = std::make_unique<HotkeySettingsModel>(settings, *m_registrar, dataDir);
    ReadingUi &ui = reading.ui();
    m_handlers = std::make_unique<HotkeyCommandHandlers>(commands, reading.controller(), ui.navigator(),
                                                         voices.panelModel());
    m_context = std::make_unique<ReadingHotkeyContext>(reading.controller(), voices.panelModel());
    m_dispatcher = std::make_unique<HotkeyDispatcher>(commands, *m_context);
    m_actions = std::make_unique<DispatcherActionRunner>(*m_dispatcher, commands);

    connect(m_backend.get(), &HotkeyBackend::activated, m_dispatcher.get(), &HotkeyDispatcher::activate);
    // What a hotkey did, what could not be registered and why: the status line.
    connect(m_dispatcher.get(), &HotkeyDispatcher::statusMessage, &window, &MainWindow::showStatus);
    connect(m_registrar.get(), &HotkeyRegistrar::statusMessage, &window, &MainWindow::showStatus);
    connect(m_settings.get(), &HotkeySettingsModel::statusMessage, &window, &MainWindow::showStatus);
    connect(m_backend.get(), &HotkeyBackend::unavailable, &window, &MainWindow::showStatus);
    // The context follows the main window's tab changes, so it always knows which page is shown.
    connect(window.tabs(), &QTabWidget::currentChanged, m_context.get(), &ReadingHotkeyContext::setMainTabIndex);
    // Seeds the context with the tab shown now, because currentChanged reports only later
    // switches.
    m_context->setMainTabIndex(window.tabs()->currentIndex());
    // Local hotkeys live while the main window is the active one.
    new MainWindowActivation(window, *m_settings);
    window.pageLayout(MainWindow::SettingsPage)->addWidget(new HotkeySettingsPanel(*m_settings));
}

HotkeyWiring::~HotkeyWiring()
{
    // Runs before any member is destroyed. m_backend is the first member declared, so it is
    // destroyed last, after the objects that use it.
    m_backend->unregisterAll();
}

void HotkeyWiring::startUp()
{
    m_settings->startUp();
}

} // namespace vellora
