#pragma once

#include "core/reading/control/ReadingPorts.h"

namespace vellora {

class BackgroundVoice;
class ChineseConverter;
class ReadingVoice;
struct VoiceState;

// The voices as reading uses them: the reading voice, the background voice of mixed
// reading, the names last applied, and the traditional-character conversion.
class EngineVoices final : public VoiceApplier {
public:
    EngineVoices(ReadingVoice &reading, BackgroundVoice &background, VoiceState &state,
                 const ChineseConverter &converter);

    void applyReadingVoice() override;
    void forgetAppliedVoices() override;
    QString readingVoiceName() const override;
    void applyBackgroundVoice() override;
    QString backgroundVoiceName() const override;
    bool secondEngineSelected() const override;
    QString toTraditional(const QString &text) const override;

private:
    ReadingVoice &m_reading;
    BackgroundVoice &m_background;
    VoiceState &m_state;
    const ChineseConverter &m_converter;
};

} // namespace vellora
