// How far the word events of the espeak-ng engine are from the words' starts in the
// sound played with them. The sound is pulled from the mixer by hand, in blocks of the
// size the sound device asks for (1024 frames) and in 1 ms blocks, and kept; every word
// event is timed at the start of the block it was delivered with (the moment that block
// begins to play).
//
// A word's start in the sound (its onset) is found from the samples alone: the loudness
// envelope (RMS over 5 ms, every 1 ms) is searched from 40 ms before the event to the
// next word's event (at most 150 ms after it). The onset is the upward crossing of a
// tenth of the word's own peak nearest the event (a tenth, so that the hiss of an
// initial s, sh, f or h counts, not only the vowel); where the word follows the one
// before without a dip (joined voicing), it is the steepest rise of the log envelope.
//
//   word_lag          lag per word (event minus onset; negative: the event is early)
//
// Run: SDL_AUDIODRIVER=dummy build/bench/word_lag   (no sound device is used)
// What a real device adds after a block is handed to it (the block itself, 23 ms, and
// the sound server's buffer) is not in these figures.

#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

using namespace vellora;

namespace {

constexpr int Rate = 44100;

struct Word {
    QString text;
    double eventMs; // when it was delivered, in the utterance's time
    double sampleMs; // the engine's own offset
};

struct Take {
    std::vector<float> sound; // from the utterance's first frame
    std::vector<Word> words;
};

Take speak(EspeakSpeech &speech, AudioMixer &mixer, const QString &voice, const QString &text, int block,
           QTemporaryDir &dir)
{
    EspeakSpeechEngine &engine = speech.mainEngine();
    engine.selectVoice(voice);
    std::vector<float> played;
    bool finished = false;
    qint64 blockStart = 0;
    std::vector<std::pair<Word, qint64>> raw;
    const auto ended =
        QObject::connect(&engine, &SpeechEngine::utteranceFinished, [&](UtteranceId) { finished = true; });
    const auto reached = QObject::connect(
        &engine, &SpeechEngine::wordReached, [&](UtteranceId, int position, int length, qint64 sample) {
            raw.push_back({{text.mid(position, length), 0, sample * 1000.0 / 22050}, blockStart});
        });
    engine.speak(text);
    engine.startFileJob({}, dir.filePath(QStringLiteral("barrier.wav")))->waitForFinished();
    std::vector<float> buffer(size_t(block) * 2);
    while (!finished) {
        blockStart = qint64(played.size());
        mixer.render(buffer.data(), block);
        for (int i = 0; i < block; ++i)
            played.push_back(buffer[size_t(i) * 2]);
        QCoreApplication::processEvents();
    }
    QObject::disconnect(ended);
    QObject::disconnect(reached);

    // Nothing was playing and the text was synthesized before the first block: the
    // utterance's first sample is the first frame played.
    Take take;
    const qint64 origin = 0;
    take.sound = played;
    for (auto &[word, at] : raw) {
        word.eventMs = double(at - origin) * 1000.0 / Rate;
        take.words.push_back(word);
    }
    return take;
}

// RMS over 5 ms every 1 ms; index = ms.
std::vector<double> envelope(const std::vector<float> &sound)
{
    constexpr int Hop = Rate / 1000, Window = Rate / 200;
    std::vector<double> out;
    for (size_t at = 0; at + Window <= sound.size(); at += Hop) {
        double sum = 0;
        for (int i = 0; i < Window; ++i)
            sum += double(sound[at + size_t(i)]) * sound[at + size_t(i)];
        out.push_back(std::sqrt(sum / Window));
    }
    return out;
}

// The upward crossing of a tenth of the word's peak nearest the event; where the word
// joins the one before without a dip (no crossing), the steepest rise of the log
// envelope nearest the event.
double onsetMs(const std::vector<double> &env, double eventMs, double nextMs)
{
    const int from = std::max(1, int(eventMs) - 40);
    const int to = std::min<int>(int(env.size()) - 1, int(std::min(nextMs, eventMs + 150)));
    if (to <= from)
        return eventMs;
    double peak = 0;
    for (int i = int(eventMs); i <= to; ++i)
        peak = std::max(peak, env[size_t(std::max(0, i))]);
    const double level = peak / 10;
    std::optional<int> crossing;
    for (int i = from; i <= to; ++i)
        if (env[size_t(i - 1)] < level && env[size_t(i)] >= level &&
            (!crossing || std::abs(i - eventMs) < std::abs(*crossing - eventMs)))
            crossing = i;
    if (crossing)
        return *crossing;
    int best = from;
    double steepest = -1e9;
    for (int i = from + 3; i <= to; ++i) {
        const double rise = std::log(env[size_t(i)] + 1e-6) - std::log(env[size_t(i - 3)] + 1e-6);
        if (rise > steepest) {
            steepest = rise;
            best = i - 3;
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    AudioMixer mixer;
    EspeakSpeech speech(mixer);
    speech.mainEngine().create();
    QTemporaryDir dir;
    const QList<std::pair<QString, QString>> sentences{
        {QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("我们今天去公园散步，天气很好。")},
        {QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("他说明天早上八点出发。")},
        {QStringLiteral("English - America"), QStringLiteral("We walk to the park when the weather is fine.")},
        {QStringLiteral("English - America"), QStringLiteral("Reading aloud helps you follow a long story.")},
    };
    for (const int block : {44, AudioMixer::DeviceFrames}) {
        std::vector<double> all;
        std::printf("== blocks of %d frames (%.1f ms)\n", block, block * 1000.0 / Rate);
        for (const auto &[voice, text] : sentences) {
            const Take take = speak(speech, mixer, voice, text, block, dir);
            const std::vector<double> env = envelope(take.sound);
            std::printf("%s\n", qPrintable(text));
            for (size_t i = 0; i < take.words.size(); ++i) {
                const Word &w = take.words[i];
                const double next = i + 1 < take.words.size() ? take.words[i + 1].sampleMs : 1e9;
                const double onset = onsetMs(env, w.sampleMs, next);
                const double lag = w.eventMs - onset;
                all.push_back(lag);
                std::printf("  %-8s offset %7.1f  delivered %7.1f  onset %7.1f  lag %+6.1f ms\n", qPrintable(w.text),
                            w.sampleMs, w.eventMs, onset, lag);
            }
        }
        std::vector<double> magnitudes;
        for (double lag : all)
            magnitudes.push_back(std::abs(lag));
        std::sort(magnitudes.begin(), magnitudes.end());
        std::sort(all.begin(), all.end());
        double mean = 0;
        for (double lag : all)
            mean += lag;
        mean /= double(std::max<size_t>(1, all.size()));
        std::printf(
            "words %zu: mean lag %+.1f ms, median %+.1f, min %+.1f, max %+.1f, |lag| 90th %.1f, within 50 ms: %zu\n\n",
            all.size(), mean, all[all.size() / 2], all.front(), all.back(), magnitudes[magnitudes.size() * 9 / 10],
            size_t(std::count_if(magnitudes.begin(), magnitudes.end(), [](double m) { return m <= 50; })));
    }
    return 0;
}
