#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vellora::test {

// One engine on an output nobody plays: the sound is pulled by hand in 1 ms steps and
// kept, so the words' events can be set against the sound they were heard with.
struct WordTimingRig {
    static constexpr int Rate = 44100; // the mixer's frames per second
    static constexpr int StepFrames = Rate / 1000;

    struct Word {
        int position;
        int length;
        qint64 sample; // engine's offset, 22,050 per second from the utterance's first sample
        qint64 arrivedAtFrame; // frames played when it was delivered
    };

    AudioMixer mixer;
    EspeakSpeech speech{mixer};
    QList<Word> words;
    std::vector<float> played; // left channel of everything played
    qint64 startedAtFrame = -1;
    bool finished = false;
    QTemporaryDir dir;

    WordTimingRig()
    {
        SpeechEngine &engine = speech.mainEngine();
        engine.create();
        QObject::connect(&engine, &SpeechEngine::utteranceStarted,
                         [this](UtteranceId) { startedAtFrame = qint64(played.size()); });
        QObject::connect(&engine, &SpeechEngine::utteranceFinished, [this](UtteranceId) { finished = true; });
        QObject::connect(&engine, &SpeechEngine::wordReached,
                         [this](UtteranceId, int position, int length, qint64 sample) {
                             words.append({position, length, sample, qint64(played.size())});
                         });
    }

    // Speaks text to its end; false when it did not end within a wall-clock minute.
    bool speakAndPlay(const QString &voice, const QString &text)
    {
        words.clear();
        played.clear();
        startedAtFrame = -1;
        finished = false;
        if (!speech.mainEngine().selectVoice(voice) || speech.mainEngine().speak(text) == NoUtterance)
            return false;
        // Live speech goes before background work, so an empty file job ends only after
        // the text has been synthesized: playing then never waits for samples (a wait
        // would be heard as a gap the offsets know nothing of).
        if (!speech.mainEngine().startFileJob({}, dir.filePath(QStringLiteral("barrier.wav")))->waitForFinished())
            return false;
        QElapsedTimer wall;
        wall.start();
        std::vector<float> step(size_t(StepFrames) * 2);
        while (!finished) {
            if (wall.elapsed() > 60000)
                return false;
            mixer.render(step.data(), StepFrames);
            for (int i = 0; i < StepFrames; ++i)
                played.push_back(step[size_t(i) * 2]);
            QCoreApplication::processEvents();
        }
        return startedAtFrame >= 0;
    }

    // The utterance's first sample was played in the step before its start was
    // delivered: its frame, to within that step.
    qint64 originFrame() const { return startedAtFrame - StepFrames; }
    double msOfFrame(qint64 frame) const { return double(frame - originFrame()) * 1000.0 / Rate; }
    static double msOfSample(qint64 sample) { return double(sample) * 1000.0 / 22050.0; }

    // Envelope: RMS over 5 ms windows, in the utterance's time (index i = i * 5 ms).
    std::vector<double> envelope() const
    {
        constexpr int Window = Rate / 200;
        std::vector<double> rms;
        for (qint64 at = std::max<qint64>(0, originFrame()); at + Window <= qint64(played.size()); at += Window) {
            double sum = 0;
            for (int i = 0; i < Window; ++i)
                sum += double(played[size_t(at + i)]) * played[size_t(at + i)];
            rms.push_back(std::sqrt(sum / Window));
        }
        return rms;
    }

    // Where the sound ends: the last 5 ms window louder than 2 % of the loudest one
    // (ms of utterance time, at the window's end).
    double soundEndMs() const
    {
        const std::vector<double> rms = envelope();
        const double peak = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
        for (size_t i = rms.size(); i-- > 0;)
            if (rms[i] > 0.02 * peak)
                return double(i + 1) * 5.0;
        return 0;
    }
    // Where the sound begins: the first 5 ms window louder than 2 % of the loudest one.
    double soundStartMs() const
    {
        const std::vector<double> rms = envelope();
        const double peak = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
        for (size_t i = 0; i < rms.size(); ++i)
            if (rms[i] > 0.02 * peak)
                return double(i) * 5.0;
        return 0;
    }
};

} // namespace vellora::test
