#include "VoiceWiring.h"

#include "core/reading/control/ReadingPorts.h"
#include "core/reading/voices/ReadingVoice.h"
#include "core/reading/voices/VoicePanelModel.h"
#include "gui/reading/MessageBoxNotifier.h"
#include "gui/reading/VoicePanel.h"
#include "gui/shell/MainWindow.h"

#include <QVBoxLayout>

namespace vellora {

namespace {

class ReadingVoiceApplier final : public VoiceApplier {
public:
    ReadingVoiceApplier(ReadingVoice &voice, VoiceState &state) : m_voice(voice), m_state(state) {}
    void applyReadingVoice() override { m_voice.apply(); }
    void forgetAppliedVoices() override { m_state.forgetAppliedNames(); }
    QString readingVoiceName() const override { return m_voice.readingVoiceName(); }

private:
    ReadingVoice &m_voice;
    VoiceState &m_state;
};

} // namespace

VoiceWiring::VoiceWiring(MainWindow &window, Settings &settings, SpeechEngine &mainEngine,
                         SpeechEngine &secondEngine, UserNotifier *notifier)
    : m_messageBox(notifier ? nullptr : std::make_unique<MessageBoxNotifier>(&window)),
      m_model(std::make_unique<VoicePanelModel>(mainEngine, settings,
                                                notifier ? *notifier : static_cast<UserNotifier &>(*m_messageBox))),
      m_readingVoice(std::make_unique<ReadingVoice>(mainEngine, secondEngine, settings, m_model->box(), m_state)),
      m_applier(std::make_unique<ReadingVoiceApplier>(*m_readingVoice, m_state))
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
