#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

// The label an utterance's notifications are delivered to; the handler bound to
// that label takes the next step of whatever was speaking.
enum class SpeechLabel {
    Keep,          // keep the label bound by the previous speak
    Sentence,      // 标签1: sentences of continuous reading
    SingleSentence,// 标签2: single-sentence reading
    MixedPiece,    // 标签3: mixed-language pieces
    Notice,        // 底标签朗读: spoken notices
    AutoRead,      // 标签自动朗读: clipboard reading
};

// Event ids carried by SpeechEngine::notified.
enum SpeechEventId { SpeechStarted = 1, SpeechEnded = 2 };

// One speaking voice object. Speech is asynchronous: every speak() (also of empty
// text) produces a start and an end event, delivered on the user-interface thread
// to the label bound at that speak. After stop() an end event may still arrive for
// purged speech; handlers ignore it when nothing of theirs is active. pause() keeps
// queued speech until resume(). A not-ready engine does nothing and returns false.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~SpeechEngine() override = default;

    virtual bool create() = 0;
    virtual void destroy() = 0;
    bool recreate()
    {
        destroy();
        return create();
    }
    virtual bool isReady() const = 0;

    // Descriptions of the installed voices, in list order.
    virtual QStringList listVoices() const = 0;
    // Selects the first voice whose description equals name exactly; no match changes nothing.
    virtual bool selectVoice(const QString &name) = 0;
    virtual QString currentVoice() const = 0;

    virtual bool speak(const QString &text, SpeechLabel label = SpeechLabel::Keep) = 0;
    // Synchronous. kind 0: plain text, kind 2: SAPI-style XML markup.
    virtual bool speakToWave(int kind, const QString &text, const QString &path) = 0;

    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;

    // 0..100 and -10..10; values outside are ignored.
    virtual bool setVolume(int volume) = 0;
    virtual bool setRate(int rate) = 0;
    virtual int volume() const = 0;
    virtual int rate() const = 0;

signals:
    void notified(vellora::SpeechLabel label, int eventId);
};

} // namespace vellora
