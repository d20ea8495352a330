#pragma once

#include "core/soundfile/Mp3Encoder.h"

#include <QFile>
#include <QThread>

#include <atomic>
#include <vector>

namespace vellora::test {

// An "encoder" that writes the samples it gets unchanged, so a test can read back
// exactly what a part holds (as 16-bit samples) and where each sentence lies. It tells
// its size as it goes, like a real encoder, and can be made to fail.
class RawPcmEncoder final : public Mp3Encoder {
public:
    std::atomic<int> streamsStarted = 0;
    std::atomic<bool> failWrites = false;
    std::atomic<bool> refuseStart = false;
    std::atomic<bool> wrongThread = false; // finish or abort came from another thread than the start

    bool encodeFile(const QString &, const QString &, std::stop_token, QString *error) override
    {
        if (error)
            *error = QStringLiteral("not used");
        return false;
    }

    std::unique_ptr<PcmSink> startStream(const QString &mp3Path, int, QString *error) override
    {
        if (refuseStart) {
            if (error)
                *error = QStringLiteral("no encoder here");
            return nullptr;
        }
        ++streamsStarted;
        return std::make_unique<Sink>(*this, mp3Path);
    }

    static std::vector<qint16> samplesOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        std::vector<qint16> samples(size_t(bytes.size() / 2));
        memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    }

private:
    class Sink final : public PcmSink {
    public:
        Sink(RawPcmEncoder &owner, QString path) : m_owner(owner), m_path(std::move(path)), m_thread(QThread::currentThread()) {}
        bool write(const qint16 *samples, qsizetype count) override
        {
            if (m_owner.failWrites)
                return false;
            m_bytes.append(reinterpret_cast<const char *>(samples), count * 2);
            return true;
        }
        bool finish(QString *) override
        {
            checkThread();
            QFile file(m_path);
            if (!file.open(QIODevice::WriteOnly))
                return false;
            file.write(m_bytes);
            return true;
        }
        void abort() override { checkThread(); }
        qint64 encodedBytes() const override { return m_bytes.size(); }

    private:
        void checkThread()
        {
            if (QThread::currentThread() != m_thread)
                m_owner.wrongThread = true;
        }
        RawPcmEncoder &m_owner;
        QString m_path;
        QThread *m_thread;
        QByteArray m_bytes;
    };
};

} // namespace vellora::test
