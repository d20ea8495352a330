#pragma once

#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/reading/speech/SpeechEngine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

namespace vellora::test {

class FakeClock;

// One recorded call on the fake engine.
struct FakeSpeechCall {
    enum Kind { Create, Destroy, SelectVoice, Speak, SpeakToWave, Stop, Pause, Resume, SetVolume, SetRate };
    Kind kind;
    QString text;                        // speak/speakToWave text, selectVoice name
    SpeechLabel label = SpeechLabel::Keep; // label as passed to speak
    int value = 0;                       // volume, rate, speakToWave kind
    QString path;                        // speakToWave target
    bool result = false;                 // what the call returned
};

// A speech engine for tests: records every call and "speaks" each utterance for
// fixedMs + msPerChar * length, driven by the test's timers. Events (start, then
// end, with the label bound at that speak) are emitted from timer callbacks, so a
// test sees them during FakeClock::advance, never inside speak() itself.
// stop() purges queued speech; by default the utterance that was sounding still
// gets its end event, as a real engine may send it. pause() freezes the sounding
// utterance and holds the queue until resume().
class FakeSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    struct Utterance {
        QString text;
        SpeechLabel label; // resolved label (never Keep)
        qint64 durationMs;
    };

    FakeSpeechEngine(TimerFactory &timers, const Clock &clock, QObject *parent = nullptr);
    explicit FakeSpeechEngine(FakeClock &clock, QObject *parent = nullptr);
    ~FakeSpeechEngine() override;

    // --- configuration ---
    void setVoices(const QStringList &voices) { m_voices = voices; }
    void setCreateSucceeds(bool succeeds) { m_createSucceeds = succeeds; }
    void setReady(bool ready) { m_ready = ready; }
    void setMsPerChar(int ms) { m_msPerChar = ms; }
    void setFixedMs(int ms) { m_fixedMs = ms; }
    void setEndAfterStop(bool emitEnd) { m_endAfterStop = emitEnd; }
    void setWaveResult(bool result) { m_waveResult = result; }
    // When above 0, speakToWave really writes a 22,050 Hz 16-bit mono WAV file with
    // this many (non-silent) samples per character of text; otherwise it writes nothing.
    void setWaveSamplesPerChar(int samples) { m_waveSamplesPerChar = samples; }
    qint64 durationOf(const QString &text) const { return m_fixedMs + qint64(m_msPerChar) * text.size(); }

    // --- inspection ---
    const QList<FakeSpeechCall> &calls() const { return m_calls; }
    QList<FakeSpeechCall> callsOf(FakeSpeechCall::Kind kind) const;
    QStringList spokenTexts() const; // texts of accepted speak() calls, in order
    void clearCalls() { m_calls.clear(); }
    bool isSounding() const { return m_current != nullptr; }
    bool isPaused() const { return m_paused; }
    int queuedCount() const { return int(m_queue.size()); }
    QString soundingText() const { return m_current ? m_current->text : QString(); }
    SpeechLabel boundLabel() const { return m_label; }

    // --- SpeechEngine ---
    bool create() override;
    void destroy() override;
    bool isReady() const override { return m_ready; }
    QStringList listVoices() const override { return m_voices; }
    bool selectVoice(const QString &name) override;
    QString currentVoice() const override { return m_voice; }
    bool speak(const QString &text, SpeechLabel label = SpeechLabel::Keep) override;
    bool speakToWave(int kind, const QString &text, const QString &path) override;
    bool stop() override;
    bool pause() override;
    bool resume() override;
    bool setVolume(int volume) override;
    bool setRate(int rate) override;
    int volume() const override { return m_volume; }
    int rate() const override { return m_rate; }

private:
    bool record(FakeSpeechCall call);
    void scheduleNextStart();
    void onTimer();
    void startNext();
    void finishCurrent();

    const Clock &m_clock;
    std::unique_ptr<Timer> m_timer;
    QList<FakeSpeechCall> m_calls;

    // Spelt as the espeak-ng engine lists them.
    QStringList m_voices{QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("English - Great Britain"),
                         QStringLiteral("English - America")};
    bool m_createSucceeds = true;
    bool m_ready = false;
    int m_msPerChar = 100;
    int m_fixedMs = 100;
    bool m_endAfterStop = true;
    bool m_waveResult = true;
    int m_waveSamplesPerChar = 0;

    QString m_voice;
    int m_volume = 100;
    int m_rate = 0;
    SpeechLabel m_label = SpeechLabel::Sentence;

    std::deque<Utterance> m_queue;
    std::unique_ptr<Utterance> m_current;
    std::deque<SpeechLabel> m_pendingEnds; // ends owed for purged speech
    bool m_paused = false;
    qint64 m_deadline = 0;  // when the sounding utterance ends (while not paused)
    qint64 m_remaining = 0; // time left of the sounding utterance while paused
};

} // namespace vellora::test
