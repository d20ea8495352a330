#pragma once

#include "core/reading/speech/SpeechFileJob.h"
#include "platform/espeak/EspeakUtterance.h"

#include <memory>

namespace vellora {

class EspeakSynthesizer;
class EspeakFileWork;
class PcmSink;

// A WAV file written on the synthesizer thread as background work: one
// synthesizer piece per step, each step posted behind any live speech, so a long
// file never keeps a sentence waiting for more than one step. Made by
// EspeakSpeechEngine::startFileJob.
class EspeakFileJob final : public SpeechFileJob {
    Q_OBJECT
public:
    // pieces: for each piece of the job, what the synthesizer says for it.
    // tap: also gets every sample written (see SpeechEngine::startFileJob).
    EspeakFileJob(EspeakSynthesizer &synthesizer, QList<QList<SpeechPiece>> pieces, const QString &path,
                  PcmSink *tap = nullptr, QObject *parent = nullptr);
    // A job that cannot be done; it finishes with error once the caller is listening.
    EspeakFileJob(const QString &path, int pieceCount, const QString &error, QObject *parent = nullptr);
    ~EspeakFileJob() override;

private:
    friend class EspeakFileWork;
    void requestCancel() override;

    std::shared_ptr<EspeakFileWork> m_work;
};

} // namespace vellora
