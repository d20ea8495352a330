#pragma once

#include "core/soundfile/Mp3Encoder.h"

#include <QFile>
#include <QSaveFile>

namespace vellora::test {

// An encoder that writes the samples it is fed, as they are, into the "MP3" file (so a
// test can compare it with the WAV), or fails when told to.
class FakeMp3Encoder final : public Mp3Encoder {
public:
    enum class Failure { None, AtStart, AtFinish };
    Failure failure = Failure::None;
    int streamsStarted = 0;
    int streamsAborted = 0;

    bool encodeFile(const QString &, const QString &, std::stop_token, QString *error) override
    {
        if (error)
            *error = QStringLiteral("not used");
        return false;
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
