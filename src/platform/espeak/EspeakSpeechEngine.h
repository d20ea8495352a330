#pragma once

#include "core/reading/speech/SpeechEngine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakUtterance.h"

#include <memory>

class QSocketNotifier;

namespace vellora {

class EspeakSynthesizer;
class SpeechStream;

// One speaking voice on espeak-ng: its own voice, rate, volume and queue (a
// stream in the mixer); the synthesis itself happens on the shared synthesizer
// thread. An utterance is one segment of the stream and its id is the segment's.
// Events are raised when the sound is really played and are delivered on the
// thread that owns this object; the stream drops every event of flushed speech,
// so after stop() nothing more arrives for it. Word events come for plain text.
// Every call is made on the owning thread.
//
// What is spoken in answer to an end (the next sentence, after its pause: the
// first speak() after an end is delivered) starts
// as long after that end was heard as speak() came after the end was delivered:
// the time the owning thread took to get round to the event is not heard. Each
// utterance starts StartLeadNs after that, on the exact sample: long enough for
// the device's next buffer and a first lead of synthesis.
class EspeakSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    static constexpr qint64 StartLeadNs =
        qint64(AudioMixer::DeviceFrames) * 1'000'000'000 / AudioSource::SampleRate + 4'000'000;
    static constexpr qint64 MaxSoundAheadNs = 20'000'000;

    EspeakSpeechEngine(EspeakSynthesizer &synthesizer, AudioMixer &mixer, QObject *parent = nullptr);
    ~EspeakSpeechEngine() override;

    bool create() override;
    void destroy() override;
    bool isReady() const override { return m_ready; }

    QStringList listVoices() const override;
    bool selectVoice(const QString &name) override;
    QString currentVoice() const override;

    UtteranceId speak(const QString &text) override;
    std::unique_ptr<SpeechFileJob> startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path) override;

    bool stop() override;
    bool pause() override;
    bool resume() override;

    bool setVolume(int volume) override;
    bool setRate(int rate) override;
    int volume() const override { return m_settings.volume; }
    int rate() const override { return m_settings.rate; }

    // Segments queued or playing; for tests and diagnostics.
    int pendingUtterances() const;

private:
    void deliverEvents();

    EspeakSynthesizer &m_synthesizer;
    AudioMixer &m_mixer;
    std::shared_ptr<SpeechStream> m_stream;
    QSocketNotifier *m_events;

    bool m_ready = false;
    SpeechSettings m_settings;
    // How late the last end event was delivered after its sound ended.
    qint64 m_soundLagNs = 0;
    // An end was delivered and nothing spoken or stopped since.
    bool m_answersEnd = false;
};

} // namespace vellora
