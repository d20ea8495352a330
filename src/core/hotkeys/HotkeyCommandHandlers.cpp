/*
 * Attaches handlers to the hotkey commands in the command registry and gives the hotkey dispatcher
 * a read-only view of the program's state. The sentence, rewind and forward handlers first stop a
 * running read, then move through the navigator or the reading controller. The voice handlers step
 * the rate and volume slider values by one. ReadingHotkeyContext forwards its questions to the
 * reading controller and voice model, and keeps the tab index it is told.
 */
#include "core/hotkeys/HotkeyCommandHandlers.h"

#include "core/commands/CommandTable.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"
#include "core/reading/voices/VoicePanelModel.h"

#include <algorithm>

namespace vellora {

namespace {
// Rewind and forward move the reading position by this many characters.
constexpr int ProgressStep = 10;
} // namespace

HotkeyCommandHandlers::HotkeyCommandHandlers(CommandRegistry &commands, ReadingController &reading,
                                             ReadingNavigator &navigator, VoicePanelModel &voice)
{
    using namespace command_ids;
    // Moving by hotkey ends the run: the user starts again where it now is.
    auto stopRun = [&reading] {
        if (reading.isReading())
            reading.stopReading();
    };
    commands.setHandler(ReadingPreviousSentence, [stopRun, &navigator] {
        stopRun();
        navigator.previousSentence();
    });
    commands.setHandler(ReadingNextSentence, [stopRun, &navigator] {
        stopRun();
        navigator.nextSentence();
    });
    auto move = [stopRun, &reading](int by) {
        stopRun();
        reading.checkTextLength();
        // Clamped to the progress range: a value of 5 rewound by 10 gives 0, not -5.
        // checkTextLength runs before the value and maximum are read.
        reading.moveReadingPosition(std::clamp(reading.progressValue() + by, 0, reading.progressMaximum()));
    };
    commands.setHandler(ReadingRewind, [move] { move(-ProgressStep); });
    commands.setHandler(ReadingForward, [move] { move(ProgressStep); });
    // No range check here: the slider value plus or minus one goes to the voice model as it is.
    commands.setHandler(VoiceSlower, [&voice] { voice.changeRate(voice.rateSliderValue() - 1); });
    commands.setHandler(VoiceFaster, [&voice] { voice.changeRate(voice.rateSliderValue() + 1); });
    commands.setHandler(VoiceLouder, [&voice] { voice.changeVolume(voice.volumeSliderValue() + 1); });
    commands.setHandler(VoiceQuieter, [&voice] { voice.changeVolume(voice.volumeSliderValue() - 1); });

    // These five commands are switched off here, whatever handlers they had.
    for (const QString &missing :
         {SubtitleDesktop, SubtitleFullScreen, SelectionRead, SelectionCollect, SelectionSaveCollected})
        commands.setEnabled(missing, false);
}

ReadingHotkeyContext::ReadingHotkeyContext(const ReadingController &reading, const VoicePanelModel &voice,
                                           QObject *parent)
    : QObject(parent), m_reading(reading), m_voice(voice)
{
}

bool ReadingHotkeyContext::isReading() const
{
    return m_reading.isReading();
}

bool ReadingHotkeyContext::isNormalReading() const
{
    return m_reading.kind() == ReadingKind::Normal;
}

QString ReadingHotkeyContext::rateLabelText() const
{
    return m_voice.rateLabelText();
}

QString ReadingHotkeyContext::volumeLabelText() const
{
    return m_voice.volumeLabelText();
}

} // namespace vellora
