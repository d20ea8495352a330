#pragma once

#include "core/reading/speech/SpeechEngine.h"
#include "platform/espeak/EspeakUtterance.h"

#include <memory>
#include <mutex>

namespace vellora {

class AudioMixer;
class EspeakSynthesizer;
class SpeechStream;
class SpeechEventGate;

// One speaking voice on espeak-ng: its own voice, rate, volume, queue (a stream
// in the mixer) and label; the synthesis itself happens on the shared
// synthesizer thread. Events are raised when the sound is really played and are
// delivered on the thread that owns this object; after stop() nothing more
// arrives for the purged speech.
class EspeakSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    EspeakSpeechEngine(EspeakSynthesizer &synthesizer, AudioMixer &mixer, QObject *parent = nullptr);
    ~EspeakSpeechEngine() override;

    bool create() override;
    void destroy() override;
    bool isReady() const override;

    QStringList listVoices() const override;
    bool selectVoice(const QString &name) override;
    QString currentVoice() const override;

    bool speak(const QString &text, SpeechLabel label = SpeechLabel::Keep) override;
    // May be called from a worker thread; blocks until the file is written.
    bool speakToWave(int kind, const QString &text, const QString &path) override;

    bool stop() override;
    bool pause() override;
    bool resume() override;

    bool setVolume(int volume) override;
    bool setRate(int rate) override;
    int volume() const override;
    int rate() const override;

    // Segments queued or playing; for tests and diagnostics.
    int pendingUtterances() const;

private:
    friend class SpeechEventGate;
    void deliver(SpeechLabel label, int eventId, quint64 epoch);
    SpeechSettings settings() const;

    EspeakSynthesizer &m_synthesizer;
    AudioMixer &m_mixer;
    std::shared_ptr<SpeechStream> m_stream;
    std::shared_ptr<SpeechEventGate> m_gate;

    mutable std::mutex m_settingsMutex; // speakToWave reads the settings from other threads
    bool m_ready = false;
    SpeechSettings m_settings;

    SpeechLabel m_label = SpeechLabel::Sentence;
    bool m_paused = false;
    quint64 m_epoch = 0; // raised by stop(): events of older speech are dropped
};

} // namespace vellora
