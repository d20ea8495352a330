#pragma once

#include "core/reading/speech/SpeechFileJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace vellora {

// Names one speak() of one engine. Ids grow with every speak of that engine.
using UtteranceId = quint64;
// What speak() returns when nothing was spoken.
inline constexpr UtteranceId NoUtterance = 0;

// One speaking voice object.
//
// Speech is asynchronous: speak() queues the text and returns the utterance's id.
// Every utterance, also one of empty text, reports utteranceStarted when its first
// sound is played and utteranceFinished when its last sound has been played; where
// the engine knows them, wordReached reports each word as its sound is played, with
// its place in the spoken text (QString positions) and its first sample counted
// from the utterance's first one (22,050 per second). Events are delivered on the
// thread that owns the engine, never inside a call on the engine.
//
// stop() purges everything queued or sounding, and no event of an utterance spoken
// before the stop is ever delivered afterwards: whoever waits for an utterance
// needs no rule of its own for purged speech. pause() holds sound and events until
// resume(). A not-ready engine does nothing: speak() returns NoUtterance and the
// other calls return false.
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

    // Text whose first non-blank character is "<" is taken as SAPI-style markup.
    virtual UtteranceId speak(const QString &text) = 0;

    // Writes pieces one after another into a WAV file at path, with the voice, rate
    // and volume in force now, in the background: live speech is never kept waiting
    // behind it. Always returns a job; one the engine cannot do finishes with an error.
    virtual std::unique_ptr<SpeechFileJob> startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path) = 0;

    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;

    // 0..100 and -10..10; values outside are ignored.
    virtual bool setVolume(int volume) = 0;
    virtual bool setRate(int rate) = 0;
    virtual int volume() const = 0;
    virtual int rate() const = 0;

signals:
    void utteranceStarted(vellora::UtteranceId id);
    void utteranceFinished(vellora::UtteranceId id);
    void wordReached(vellora::UtteranceId id, int textPosition, int length, qint64 audioSampleOffset);
};

} // namespace vellora
