#pragma once

#include "core/reading/mixed/MixedReading.h"
#include "core/reading/speech/SpeechEngine.h"

#include <QObject>
#include <array>
#include <optional>

namespace vellora {

class VoiceApplier;

// What a piece of reading speech is for; its end takes the next step of that kind.
enum class SpeechPurpose {
    Sentence,       // a sentence of continuous reading
    SingleSentence, // the sentence of single-sentence reading
    Notice,         // a spoken notice ("没有可朗读内容！", …)
    Unshown,        // text read without showing it in the editor (the clipboard's)
    Announcement,   // the spoken time; nothing follows its end
};

// The *speak* step of reading, and the engines' end events turned into one signal
// per purpose: only the end of the utterance last given for a purpose counts.
// Speech dropped by a stop never reports an end (the engines promise that).
class SentenceSpeaker : public QObject {
    Q_OBJECT
public:
    static constexpr const char *TraditionalVoice = "ScanSoft Sin-Ji_Full_22kHz";
    static constexpr const char *SecondEngineVoice = "iFlyCathy_InterPhonic_CN10";

    SentenceSpeaker(SpeechEngine &mainEngine, SpeechEngine &secondEngine, QObject *parent = nullptr);

    // The reading voice's name and the simplified-to-traditional conversion come from here.
    void setVoiceApplier(VoiceApplier &voice) { m_voice = &voice; }

    // Speaks text for purpose: converted to traditional characters for the one voice
    // that needs it, line breaks removed, on the engine that the reading voice uses.
    // False when the engine did not take it.
    bool speak(const QString &text, SpeechPurpose purpose, const SpeakOptions &options = {});
    // The same, in a voice other than the reading voice (a role's voice) already put on
    // its engine.
    bool speakInVoice(const QString &voice, const QString &text, SpeechPurpose purpose,
                      const SpeakOptions &options = {});
    // Speaks a sentence cut into runs (mixed reading), each run in the voice that
    // mixed reads it with, one after another: each run is given while the one before
    // it plays, ending with its last sound, so a voice change adds no pause. The
    // first run follows the speech before as options say; finished(purpose) comes
    // when the last run has been played. No runs speak as one empty run. False when
    // the engine did not take the first run.
    bool speakRuns(const RunList &runs, const MixedReading &mixed, SpeechPurpose purpose,
                   const SpeakOptions &options = {});
    // How early speech that follows a pause must be given to the engine the reading voice uses.
    std::chrono::milliseconds followLead() const;

    void stopAll();
    void pauseAll();
    void resumeAll();

    SpeechEngine &mainEngine() const { return m_main; }
    SpeechEngine &secondEngine() const { return m_second; }

signals:
    // The speech last given for purpose has been played to its end.
    void finished(vellora::SpeechPurpose purpose);
    // An utterance was given to engine for purpose; text is exactly what the engine got.
    void utteranceGiven(vellora::SpeechPurpose purpose, const vellora::SpeechEngine *engine, vellora::UtteranceId id,
                        const QString &text);

private:
    struct Given {
        const SpeechEngine *engine = nullptr;
        UtteranceId id = NoUtterance;
    };

    // The sentence being spoken run by run.
    struct RunsInProgress {
        RunList runs;
        MixedReading mixed;
        SpeechPurpose purpose = SpeechPurpose::Sentence;
        bool closesSentence = true;
        qsizetype cursor = 0;     // runs given to an engine
        Given playing;            // the run given last
        bool waitForEnd = false;  // the next run goes to the other engine: given at the end of this one
    };

    void onStarted(const SpeechEngine &engine, UtteranceId id);
    void onFinished(const SpeechEngine &engine, UtteranceId id);
    QString voiceName() const;
    SpeechEngine &engineFor(const QString &voice) const;
    // The voice of the next run applied; the engine it is spoken on.
    SpeechEngine &applyVoiceOfNextRun();
    // Gives the next run to engine (its voice applied); false when not taken.
    bool giveNextRun(SpeechEngine &engine, const std::optional<std::chrono::milliseconds> &afterPrevious);

    SpeechEngine &m_main;
    SpeechEngine &m_second;
    VoiceApplier *m_voice;
    std::array<Given, 3> m_given; // by SpeechPurpose
    std::optional<RunsInProgress> m_runs;
};

} // namespace vellora
