#include "VoiceWiring.h"

#include "core/reading/ReadingVoice.h"
#include "core/reading/VoicePanelModel.h"
#include "gui/reading/MessageBoxNotifier.h"
#include "gui/reading/VoicePanel.h"
#include "gui/shell/MainWindow.h"

#include <QVBoxLayout>

namespace vellora {

VoiceWiring::VoiceWiring(MainWindow &window, Settings &settings, SpeechEngine &mainEngine,
                         SpeechEngine &secondEngine, UserNotifier *notifier)
    : m_messageBox(notifier ? nullptr : std::make_unique<MessageBoxNotifier>(&window)),
      m_model(std::make_unique<VoicePanelModel>(mainEngine, settings,
                                                notifier ? *notifier : static_cast<UserNotifier &>(*m_messageBox))),
      m_readingVoice(std::make_unique<ReadingVoice>(mainEngine, secondEngine, settings, m_model->box(), m_state))
{
    m_panel = new VoicePanel(*m_model);
    window.pageLayout(MainWindow::ReadingPage)->addWidget(m_panel);
    QObject::connect(m_model.get(), &VoicePanelModel::statusMessage, &window, &MainWindow::showStatus);
    QObject::connect(m_panel, &VoicePanel::statusMessage, &window, &MainWindow::showStatus);
}

VoiceWiring::~VoiceWiring() = default;

void VoiceWiring::applySettings()
{
    m_model->startUp();
}

} // namespace vellora
