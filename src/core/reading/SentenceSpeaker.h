#pragma once

#include "core/reading/SpeechEngine.h"

#include <QObject>
#include <functional>

namespace vellora {

struct ReadingHooks;

// The *speak* step of reading and the routing of the engines' end events to the
// reading control. It also keeps the end event of purged speech away from the
// reading loop: after a speak on a reading label, an end event that arrives before
// that utterance's start event belongs to speech dropped by an earlier stop.
class SentenceSpeaker : public QObject {
    Q_OBJECT
public:
    static constexpr const char *TraditionalVoice = "ScanSoft Sin-Ji_Full_22kHz";
    static constexpr const char *SecondEngineVoice = "iFlyCathy_InterPhonic_CN10";

    SentenceSpeaker(SpeechEngine &mainEngine, SpeechEngine &secondEngine, const ReadingHooks &hooks,
                    QObject *parent = nullptr);

    // Speaks text bound to label: converted to traditional characters for the one voice
    // that needs it, line breaks removed, on the engine that the reading voice uses.
    bool speak(const QString &text, SpeechLabel label);

    void stopAll();
    void pauseAll();
    void resumeAll();

    SpeechEngine &mainEngine() const { return m_main; }
    SpeechEngine &secondEngine() const { return m_second; }

    // End (event id 2) of a sentence (标签1), of a single sentence (标签2), of a notice (底标签朗读).
    std::function<void()> onSentenceEnd;
    std::function<void()> onSingleSentenceEnd;
    std::function<void()> onNoticeEnd;

private:
    void onNotified(SpeechLabel label, int eventId);
    QString voiceName() const;

    SpeechEngine &m_main;
    SpeechEngine &m_second;
    const ReadingHooks &m_hooks;
    bool m_awaitingStart = false;
};

} // namespace vellora
