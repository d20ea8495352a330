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
// An utterance given to follow the one before it after a pause starts on the
// exact sample, timed from when the listener heard the end before it, provided it
// comes FollowLead ahead: the device's next buffer and the synthesis of its start.
class EspeakSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    // One device buffer (23 ms) and the first 300 ms of sound synthesized, with room
    // for a busy machine.
    static constexpr std::chrono::milliseconds FollowLead{80};

    EspeakSpeechEngine(EspeakSynthesizer &synthesizer, AudioMixer &mixer, QObject *parent = nullptr);
    ~EspeakSpeechEngine() override;

    bool create() override;
    void destroy() override;
    bool isReady() const override { return m_ready; }

    QStringList listVoices() const override;
    bool selectVoice(const QString &name) override;
    QString currentVoice() const override;

    using SpeechEngine::speak;
    UtteranceId speak(const QString &text, const SpeakOptions &options) override;
    std::chrono::milliseconds followLead() const override { return FollowLead; }
    std::unique_ptr<SpeechFileJob> startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path,
                                                PcmSink *tap = nullptr) override;

    bool stop() override;
    bool pause() override;
    bool resume() override;

    bool setVolume(int volume) override;
    bool setRate(int rate) override;
    int volume() const override { return m_settings.volume; }
    int rate() const override { return m_settings.rate; }
    void setPrepareMandarin(bool on) override { m_prepareMandarin = on; }

    // Segments queued or playing; for tests and diagnostics.
    int pendingUtterances() const;
    // Frames of holes inside utterances, waiting for synthesis; for diagnostics.
    qint64 starvedFrames() const;

private:
    void deliverEvents();

    EspeakSynthesizer &m_synthesizer;
    AudioMixer &m_mixer;
    std::shared_ptr<SpeechStream> m_stream;
    QSocketNotifier *m_events;

    const MandarinFrontEnd *mandarin() const;

    bool m_ready = false;
    bool m_prepareMandarin = true;
    SpeechSettings m_settings;
};

} // namespace vellora
