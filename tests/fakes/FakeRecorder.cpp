/*
 * Fakes a segmenting recorder that the test drives. start stores its arguments and resets the
 * segment count and unfinished bytes. completeSegment writes numbered WAV segments into the
 * started folder and signals each one. stop writes the unfinished bytes as 0.wav unless a stop
 * error is set. start must come first, since the other methods use its folder and format.
 */
#include "fakes/FakeRecorder.h"

#include "core/audio/recording/PcmWave.h"

#include <QDir>
#include <QFile>

namespace vellora::test {

QByteArray recordedBytes(qint64 bytes, int seed)
{
    QByteArray data(qsizetype(bytes), Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((seed * 37 + i * 7 + (i >> 8)) & 0xFF);
    return data;
}

bool writeSegmentFile(const QString &path, const RecordingFormat &format, const QByteArray &data)
{
    QFile file(path);
    // A failed open writes nothing, and a short write of either the header or the data returns
    // false.
    return file.open(QIODevice::WriteOnly) && file.write(pcm_wave::header(format, data.size())) == pcm_wave::HeaderSize
           && file.write(data) == data.size();
}

bool FakeRecorder::start(const RecordingSource &source, const RecordingFormat &format, const QString &folder,
                         int segmentSeconds, QString *error)
{
    // A set start error leaves all the recorded start state and the starts count untouched.
    if (!startError.isEmpty()) {
        if (error)
            *error = startError;
        return false;
    }
    startedSource = source;
    startedFormat = format;
    startedFolder = folder;
    startedSegmentSeconds = segmentSeconds;
    ++starts;
    m_recording = true;
    paused = false;
    m_written = 0;
    m_unfinished.clear();
    return true;
}

bool FakeRecorder::stop(QString *error)
{
    // stops is counted even when not recording, and that case returns true without writing.
    ++stops;
    if (!m_recording)
        return true;
    // Recording ends before the stop error is checked, so a failing stop still leaves isRecording
    // false.
    m_recording = false;
    if (!stopError.isEmpty()) {
        if (error)
            *error = stopError;
        return false;
    }
    QDir().mkpath(startedFolder);
    return writeSegmentFile(startedFolder + QStringLiteral("/0.wav"), startedFormat, m_unfinished);
}

QString FakeRecorder::completeSegment(const QByteArray &data)
{
    QDir().mkpath(startedFolder);
    // The count is pre-incremented, so the first segment is 1.wav and 0.wav stays for stop's
    // unfinished rest.
    const QString path = startedFolder + u'/' + QString::number(++m_written) + QStringLiteral(".wav");
    if (!writeSegmentFile(path, startedFormat, data))
        return {};
    emit segmentWritten(m_written);
    return path;
}

void FakeRecorder::failWriting(const QString &error)
{
    m_recording = false;
    emit failed(error);
}

} // namespace vellora::test
