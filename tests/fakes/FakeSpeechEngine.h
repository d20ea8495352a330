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
    enum Kind { Create, Destroy, SelectVoice, Speak, StartFileJob, Stop, Pause, Resume, SetVolume, SetRate };
    Kind kind;
    QString text;                         // speak text, selectVoice name
    UtteranceId utterance = NoUtterance;  // what speak returned
    int value = 0;                        // volume, rate
    QString path;                         // file job target
    QList<SpeechFilePiece> pieces;        // file job pieces
    bool result = false;                  // what the call returned (a file job: whether it was taken)
    SpeakOptions options;                 // speak: how it follows the speech before
};

// A speech engine for tests: records every call and "speaks" each utterance for
// fixedMs + msPerChar * length, driven by the test's timers. Events (start, then
// finish, with the id speak returned) are emitted from timer callbacks, so a test
// sees them during FakeClock::advance, never inside speak() itself. stop() purges
// queued and sounding speech, and nothing of it is reported afterwards. pause()
// freezes the sounding utterance and holds the queue until resume().
//
// File jobs write a real 22,050 Hz 16-bit mono WAV file: each piece gets
// wavSamplesPerChar (non-silent) samples per character of its text and takes
// fileMsPerPiece of the test's time.
class FakeSpeechEngine final : public SpeechEngine {
    Q_OBJECT
public:
    struct Utterance {
        UtteranceId id;
        QString text;
        qint64 durationMs;
        std::optional<qint64> afterPreviousMs;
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
    void setFollowLead(std::chrono::milliseconds lead) { m_followLead = lead; }
    qint64 durationOf(const QString &text) const { return m_fixedMs + qint64(m_msPerChar) * text.size(); }
    void setWaveSamplesPerChar(int samples) { m_waveSamplesPerChar = samples; }
    void setFileMsPerPiece(int ms) { m_fileMsPerPiece = ms; }
    // Later file jobs fail after their first piece, as a full disk would make them.
    void setFileJobsFail(bool fail) { m_fileJobsFail = fail; }

    // --- inspection ---
    const QList<FakeSpeechCall> &calls() const { return m_calls; }
    QList<FakeSpeechCall> callsOf(FakeSpeechCall::Kind kind) const;
    QStringList spokenTexts() const; // texts of accepted speak() calls, in order
    void clearCalls() { m_calls.clear(); }
    bool isSounding() const { return m_current != nullptr; }
    bool isPaused() const { return m_paused; }
    int queuedCount() const { return int(m_queue.size()); }
    QString soundingText() const { return m_current ? m_current->text : QString(); }
    UtteranceId soundingUtterance() const { return m_current ? m_current->id : NoUtterance; }
    // The sounding utterance reaches the word at position (in its text) now; false, and
    // nothing reported, when nothing sounds or the engine is paused. The sample offset
    // is the time it has sounded so far.
    bool reachWord(int position, int length);

    // --- SpeechEngine ---
    bool create() override;
    void destroy() override;
    bool isReady() const override { return m_ready; }
    QStringList listVoices() const override { return m_voices; }
    bool selectVoice(const QString &name) override;
    QString currentVoice() const override { return m_voice; }
    using SpeechEngine::speak;
    UtteranceId speak(const QString &text, const SpeakOptions &options) override;
    std::chrono::milliseconds followLead() const override { return m_followLead; }
    std::unique_ptr<SpeechFileJob> startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path,
                                                PcmSink *tap = nullptr) override;
    bool stop() override;
    bool pause() override;
    bool resume() override;
    bool setVolume(int volume) override;
    bool setRate(int rate) override;
    int volume() const override { return m_volume; }
    int rate() const override { return m_rate; }
    void setPrepareMandarin(bool on) override { m_prepareMandarin = on; }
    bool preparesMandarin() const { return m_prepareMandarin; }

private:
    bool record(FakeSpeechCall call);
    void scheduleNext();
    // When the first queued utterance is due.
    qint64 nextStartMs() const;
    void onTimer();
    void startNext();
    void finishCurrent();

    TimerFactory &m_timers;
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
    std::chrono::milliseconds m_followLead{0};
    int m_waveSamplesPerChar = 100;
    int m_fileMsPerPiece = 1;
    bool m_fileJobsFail = false;

    QString m_voice;
    int m_volume = 100;
    int m_rate = 0;
    bool m_prepareMandarin = true;

    UtteranceId m_lastId = NoUtterance;
    std::deque<Utterance> m_queue;
    std::unique_ptr<Utterance> m_current;
    bool m_paused = false;
    qint64 m_deadline = 0;  // when the sounding utterance ends (while not paused)
    qint64 m_remaining = 0; // time left of the sounding utterance while paused
    qint64 m_lastEndMs = 0; // when the last utterance ended
};

} // namespace vellora::test
