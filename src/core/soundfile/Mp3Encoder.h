#pragma once

#include <QString>

#include <memory>
#include <stop_token>

namespace vellora {

// Receives the samples of a sound (16-bit mono) as they are made, to encode them
// while the rest is still being synthesised.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // False once the sink has failed; it then takes nothing more.
    virtual bool write(const qint16 *samples, qsizetype count) = 0;
    // Ends the sound and waits for the file to be complete; false with error when it
    // is not.
    virtual bool finish(QString *error) = 0;
    // Gives up: nothing of the output file is left behind.
    virtual void abort() = 0;
    // How many MP3 bytes the encoder has put out so far (it may hold back a little it
    // has not yet written); -1 when the sink cannot tell. Called where write is.
    virtual qint64 encodedBytes() const { return -1; }
};

// Turns sound into MP3 files with the stored encoder options. Calls block until the
// encoder has ended, so they belong on a worker thread (or a command-line program).
class Mp3Encoder {
public:
    virtual ~Mp3Encoder() = default;
    // Encodes a WAV file; false with error when no complete MP3 was made (then none
    // is left at mp3Path). A stop request ends the encoder at once.
    virtual bool encodeFile(const QString &wavPath, const QString &mp3Path, std::stop_token stop, QString *error) = 0;
    // An encoder fed with samples at sampleRate; null with error when none can be
    // started.
    virtual std::unique_ptr<PcmSink> startStream(const QString &mp3Path, int sampleRate, QString *error) = 0;
};

// No encoder: every call fails with a message that says so.
class NullMp3Encoder final : public Mp3Encoder {
public:
    bool encodeFile(const QString &, const QString &, std::stop_token, QString *error) override
    {
        if (error)
            *error = noEncoderError();
        return false;
    }
    std::unique_ptr<PcmSink> startStream(const QString &, int, QString *error) override
    {
        if (error)
            *error = noEncoderError();
        return nullptr;
    }

private:
    static QString noEncoderError() { return QStringLiteral("没有可用的 MP3 编码器"); }
};

} // namespace vellora
