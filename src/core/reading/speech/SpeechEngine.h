#pragma once

#include "core/reading/speech/SpeechFileJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <optional>

namespace vellora {

class PcmSink;

// Names one speak() of one engine. Ids grow with every speak of that engine.
using UtteranceId = quint64;
// What speak() returns when nothing was spoken.
inline constexpr UtteranceId NoUtterance = 0;

// How an utterance fits with the speech before it.
struct SpeakOptions {
    // Heard this long after the engine's utterance before it has been played to its
    // end: on the exact sample when given at least followLead() before that moment,
    // else as soon as it can be. None: as soon as it can be.
    std::optional<std::chrono::milliseconds> afterPrevious;
    // The text ends a sentence, and the voice closes it with its own pause; a piece
    // of a sentence (a run in another voice) ends with its last sound instead.
    bool closesSentence = true;
    // Latin-letter runs in a text for a Chinese voice are read by that voice's English
    // partner; off when the caller chose the voice of every run itself.
    bool lettersToPartnerVoice = true;
};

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
    virtual UtteranceId speak(const QString &text, const SpeakOptions &options) = 0;
    UtteranceId speak(const QString &text) { return speak(text, SpeakOptions{}); }
    // How long before it is to be heard an utterance that follows another one after
    // a pause must be given (SpeakOptions::afterPrevious) to start on time.
    virtual std::chrono::milliseconds followLead() const { return std::chrono::milliseconds(0); }

    // Writes pieces one after another into a WAV file at path, with the voice, rate
    // and volume in force now, in the background: live speech is never kept waiting
    // behind it. Always returns a job; one the engine cannot do finishes with an error.
    // tap, when given, also receives every sample written, from the engine's own
    // thread; after a write it refuses it gets nothing more, and the file goes on. The
    // tap must outlive the job's end (finished) or the job.
    virtual std::unique_ptr<SpeechFileJob> startFileJob(const QList<SpeechFilePiece> &pieces, const QString &path,
                                                        PcmSink *tap = nullptr) = 0;

    virtual bool stop() = 0;
    virtual bool pause() = 0;
    virtual bool resume() = 0;

    // 0..100 and -10..10; values outside are ignored.
    virtual bool setVolume(int volume) = 0;
    virtual bool setRate(int rate) = 0;
    virtual int volume() const = 0;
    virtual int rate() const = 0;

    // Whether what a Mandarin voice speaks is first prepared for it (numbers, dates,
    // symbols, polyphones, tone sandhi); on by default. An engine without such a
    // voice ignores it.
    virtual void setPrepareMandarin(bool on) { Q_UNUSED(on); }

signals:
    void utteranceStarted(vellora::UtteranceId id);
    void utteranceFinished(vellora::UtteranceId id);
    void wordReached(vellora::UtteranceId id, int textPosition, int length, qint64 audioSampleOffset);
};

} // namespace vellora
