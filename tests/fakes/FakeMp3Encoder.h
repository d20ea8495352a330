#pragma once

#include "core/soundfile/Mp3Encoder.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <atomic>

namespace vellora::test {

// An encoder that writes the samples it is fed, as they are, into the "MP3" file (so a
// test can compare it with the WAV), or fails when told to.
class FakeMp3Encoder final : public Mp3Encoder {
public:
    enum class Failure { None, AtStart, AtFinish };
    Failure failure = Failure::None;
    // Streams start and end on the encoder's own threads.
    std::atomic<int> streamsStarted = 0;
    std::atomic<int> streamsAborted = 0;
    // While true, finishing waits until it is set false (and notified): an encoder far
    // behind the speech.
    std::atomic<bool> holdFinish = false;
    void releaseFinish()
    {
        holdFinish = false;
        holdFinish.notify_all();
    }

    // The WAV files given to encodeFile, in order.
    QStringList encodedFiles;
    // Set: encodeFile reports success but leaves an "MP3" of this many bytes.
    int tinyOutputBytes = -1;

    // The "MP3" holds "MP3:" and the WAV's bytes; a failure leaves none.
    bool encodeFile(const QString &wavPath, const QString &mp3Path, std::stop_token, QString *error) override
    {
        encodedFiles.append(wavPath);
        if (failure != Failure::None) {
            if (error)
                *error = failure == Failure::AtStart ? QStringLiteral("encoder missing") : QStringLiteral("encoder crashed");
            return false;
        }
        QFile wav(wavPath);
        QSaveFile mp3(mp3Path);
        if (!wav.open(QIODevice::ReadOnly) || !mp3.open(QIODevice::WriteOnly)) {
            if (error)
                *error = QStringLiteral("cannot open");
            return false;
        }
        mp3.write(tinyOutputBytes >= 0 ? QByteArray(tinyOutputBytes, 'x') : QByteArray("MP3:") + wav.readAll());
        return mp3.commit();
    }

    std::unique_ptr<PcmSink> startStream(const QString &mp3Path, int, QString *error) override
    {
        if (failure == Failure::AtStart) {
            if (error)
                *error = QStringLiteral("encoder missing");
            return nullptr;
        }
        ++streamsStarted;
        return std::make_unique<Sink>(*this, mp3Path);
    }

private:
    class Sink final : public PcmSink {
    public:
        Sink(FakeMp3Encoder &encoder, const QString &path) : m_encoder(encoder), m_file(path) { m_file.open(QIODevice::WriteOnly); }
        bool write(const qint16 *samples, qsizetype count) override
        {
            return m_file.write(reinterpret_cast<const char *>(samples), count * 2) == count * 2;
        }
        bool finish(QString *error) override
        {
            m_encoder.holdFinish.wait(true);
            if (m_encoder.failure == Failure::AtFinish) {
                m_file.cancelWriting();
                if (error)
                    *error = QStringLiteral("encoder crashed");
                return false;
            }
            return m_file.commit();
        }
        void abort() override
        {
            ++m_encoder.streamsAborted;
            m_file.cancelWriting();
        }

    private:
        FakeMp3Encoder &m_encoder;
        QSaveFile m_file;
    };
};

} // namespace vellora::test
