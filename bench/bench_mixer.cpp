// The mixer's cost while reading with music: one voice and two music players at once,
// rendered as the sound device asks for it (44.1 kHz stereo, buffers of 1,024 frames).
// The music is decoded on the benchmark's own thread (the players decode by hand), so
// the CPU time counts decoding, converting and mixing alike; the counter core_percent
// is that time per second of sound, as a share of one core.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SpeechStream.h"
#include "platform/music/MixerMusicPlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <sndfile.h>
#include <vector>

using namespace vellora;

namespace {

constexpr int Seconds = 20;

// A few notes that swell and fade, with a little noise: enough for the encoders to work
// as they do on music.
bool writeMusic(const QString &path, int format, int rate)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> buffer(size_t(rate) * 2);
    unsigned noise = 12345;
    bool written = true;
    for (int second = 0; second < Seconds && written; ++second) {
        for (int i = 0; i < rate; ++i) {
            const double t = second + double(i) / rate;
            const double swell = 0.5 + 0.5 * std::sin(2 * M_PI * 0.5 * t);
            noise = noise * 1103515245u + 12345u;
            const double hiss = (double(noise >> 16 & 0x7fff) / 32768.0 - 0.5) * 0.02;
            const double chord = std::sin(2 * M_PI * 220 * t) + 0.6 * std::sin(2 * M_PI * 277.2 * t)
                                 + 0.4 * std::sin(2 * M_PI * 329.6 * t) + 0.2 * std::sin(2 * M_PI * 880 * t);
            buffer[size_t(2 * i)] = float(0.2 * swell * chord + hiss);
            buffer[size_t(2 * i + 1)] = float(0.2 * (1 - swell) * chord + hiss);
        }
        written = sf_writef_float(file, buffer.data(), rate) == rate;
    }
    return sf_close(file) == 0 && written;
}

// One second of something voice-like at the speech engine's rate: a buzz whose pitch and
// loudness move, with pauses.
std::vector<qint16> speechSecond()
{
    std::vector<qint16> samples(SpeechStream::SourceRate);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / SpeechStream::SourceRate;
        const double syllable = std::max(0.0, std::sin(2 * M_PI * 4 * t));
        const double pitch = 120 + 30 * std::sin(2 * M_PI * 1.5 * t);
        samples[i] = qint16(9000 * syllable * std::sin(2 * M_PI * pitch * t) * (1 + 0.3 * std::sin(2 * M_PI * 3 * pitch * t)));
    }
    return samples;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_MixerVoiceAndMusic(benchmark::State &state)
{
    const int musicPlayers = int(state.range(0));
    QTemporaryDir dir;
    // The common case and a file that must be converted to the mixer's rate.
    const QString mp3 = dir.filePath(QStringLiteral("music.mp3"));
    const QString ogg = dir.filePath(QStringLiteral("music.ogg"));
    if (!writeMusic(mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100)
        || !writeMusic(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 48000)) {
        state.SkipWithError("cannot write the music files");
        return;
    }

    AudioMixer mixer;
    auto voice = std::make_shared<SpeechStream>();
    mixer.addSource(voice);
    std::vector<std::unique_ptr<MixerMusicPlayer>> players;
    const QString files[] = {mp3, ogg};
    for (int i = 0; i < musicPlayers; ++i) {
        players.push_back(std::make_unique<MixerMusicPlayer>(mixer, MixerMusicPlayer::Decoding::ByHand));
        if (!players.back()->open(files[i % 2])) {
            state.SkipWithError("cannot open the music");
            return;
        }
        players.back()->setVolume(30, 30);
        players.back()->playFrom(0);
    }
    const std::vector<qint16> speech = speechSecond();
    std::vector<float> device(size_t(AudioMixer::DeviceFrames) * 2);
    constexpr int BuffersPerSecond = (AudioSource::SampleRate + AudioMixer::DeviceFrames - 1) / AudioMixer::DeviceFrames;

    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) {
        // The speech engine's side: a second of speech handed over in synthesizer-sized pieces.
        const quint64 segment = voice->openSegment();
        for (size_t at = 0; at < speech.size(); at += 2048)
            voice->append(segment, speech.data() + at, int(std::min<size_t>(2048, speech.size() - at)));
        voice->close(segment);
        // A second of sound as the device takes it, each music player decoding ahead first.
        for (int b = 0; b < BuffersPerSecond; ++b) {
            for (auto &player : players)
                player->decodeAhead();
            mixer.render(device.data(), AudioMixer::DeviceFrames);
        }
        benchmark::DoNotOptimize(device.data());
        SpeechStreamEvent event;
        while (voice->takeEvent(event)) {
        }
        voice->releasePlayed();
        for (auto &player : players)
            if (player->positionMs() >= player->lengthMs() - 1500)
                player->playFrom(0);
    }
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double soundSeconds = double(state.iterations()) * BuffersPerSecond * AudioMixer::DeviceFrames / AudioSource::SampleRate;
    state.counters["core_percent"] = 100.0 * cpu / soundSeconds;
    mixer.removeSource(voice.get());
}
BENCHMARK(BM_MixerVoiceAndMusic)->Arg(0)->Arg(2)->ArgName("music_players")->Unit(benchmark::kMillisecond)
    ->MinTime(5.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the players watch their end through the event loop
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
