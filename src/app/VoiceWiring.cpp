/*
 * Builds the voice side of the window: the reading-voice model and ReadingVoice, the mixed-reading
 * model and BackgroundVoice, the converter, the EngineVoices applier joining them, and the
 * Mandarin text switch. It then puts their panels on the reading and settings pages. ReadingVoice,
 * BackgroundVoice and EngineVoices share m_state. applySettings must follow construction to start
 * the three models.
 */
#include "VoiceWiring.h"

#include "core/reading/mandarin/MandarinTextSwitch.h"
#include "core/reading/mixed/MixedReadingPanelModel.h"
#include "core/reading/voices/BackgroundVoice.h"
#include "core/reading/voices/EngineVoices.h"
#include "core/reading/voices/ReadingVoice.h"
#include "core/reading/voices/VoicePanelModel.h"
#include "gui/reading/MandarinTextPanel.h"
#include "gui/reading/MessageBoxNotifier.h"
#include "gui/reading/MixedReadingPanel.h"
#include "gui/reading/VoicePanel.h"
#include "gui/shell/MainWindow.h"
#include "platform/opencc/OpenccConverter.h"

#include <QVBoxLayout>

namespace vellora {

VoiceWiring::VoiceWiring(MainWindow &window, Settings &settings, SpeechEngine &mainEngine,
                         SpeechEngine &secondEngine, UserNotifier *notifier)
    : m_messageBox(notifier ? nullptr : std::make_unique<MessageBoxNotifier>(&window)),
      m_model(std::make_unique<VoicePanelModel>(mainEngine, settings,
                                                notifier ? *notifier : static_cast<UserNotifier &>(*m_messageBox))),
      m_readingVoice(std::make_unique<ReadingVoice>(mainEngine, secondEngine, settings, m_model->box(), m_state)),
      m_mixedModel(std::make_unique<MixedReadingPanelModel>(mainEngine, settings)),
      m_backgroundVoice(std::make_unique<BackgroundVoice>(mainEngine, secondEngine, settings, m_mixedModel->box(),
                                                          m_state)),
      m_converter(std::make_unique<OpenccConverter>()),
      m_applier(std::make_unique<EngineVoices>(*m_readingVoice, *m_backgroundVoice, m_state, *m_converter)),
      m_mandarinSwitch(std::make_unique<MandarinTextSwitch>(settings, mainEngine, secondEngine))
{
    // The page layouts take ownership of the panels; the raw pointers are kept only for access.
    m_panel = new VoicePanel(*m_model);
    window.pageLayout(MainWindow::ReadingPage)->addWidget(m_panel);
    QObject::connect(m_model.get(), &VoicePanelModel::statusMessage, &window, &MainWindow::showStatus);
    QObject::connect(m_panel, &VoicePanel::statusMessage, &window, &MainWindow::showStatus);
    m_mixedPanel = new MixedReadingPanel(*m_mixedModel);
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_mixedPanel);
    m_mandarinPanel = new MandarinTextPanel(*m_mandarinSwitch);
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_mandarinPanel);
}

VoiceWiring::~VoiceWiring() = default;

void VoiceWiring::applySettings()
{
    m_model->startUp();
    m_mixedModel->startUp();
    m_mandarinSwitch->startUp();
}

} // namespace vellora
