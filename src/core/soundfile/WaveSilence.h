#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vellora {

// What the header of a speech WAV file (RIFF, "fmt " chunk, then "data") says.
struct WaveLayout {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;      // bytes of one sample of every channel
    qint64 dataOffset = 0;   // first byte of the samples
    qint64 dataBytes = 0;    // as the header counts them, cut to what the file holds

    // The header found by its chunks; nothing for what is not a PCM WAV.
    static std::optional<WaveLayout> read(QByteArrayView file);
};

// A pause in whole tenths of a second, rounded to the nearest tenth (0.57 s is six
// tenths): the blocks a pause is made of.
int pauseTenths(double seconds);

// The samples (of every channel together) of a pause at sampleRate.
qint64 silenceFrames(double seconds, int sampleRate);

// Appends a pause of silence to a whole WAV file held in memory and sets both sizes in
// its header. The size of the silence follows the file's own sample rate and sample
// size. False (the bytes unchanged) for what is not a PCM WAV.
bool appendSilence(QByteArray &wave, double seconds);

// The same for a file on disk, replaced in one step; false with error when it could
// not be read or written.
bool appendSilenceToFile(const QString &path, double seconds, QString *error);

} // namespace vellora
