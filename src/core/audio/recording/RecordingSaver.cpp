#include "core/audio/recording/RecordingSaver.h"

#include "core/audio/recording/PcmWave.h"
#include "core/soundfile/Mp3Encoder.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <optional>

namespace vellora {

namespace {

struct Segment {
    QString path;
    pcm_wave::Layout layout;
};

struct Part {
    QList<Segment> segments;
    qint64 dataBytes = 0;
    bool passedSplit = false; // ended because its data passed the split size
};

// The output's base and kind: its last four characters are the extension. A name
// without ".wav" or ".mp3" at its end is a WAV named by the whole path, so nothing of
// the chosen name is cut off.
struct OutputName {
    QString base;
    bool mp3 = false;
};

OutputName outputName(const QString &path)
{
    const QString extension = path.right(4);
    if (extension.compare(QStringLiteral(".mp3"), Qt::CaseInsensitive) == 0)
        return {path.chopped(4), true};
    if (extension.compare(QStringLiteral(".wav"), Qt::CaseInsensitive) == 0)
        return {path.chopped(4), false};
    return {path, false};
}

// A part that passed the split size is numbered even when nothing follows it; only
// what never reached the split size keeps the plain name.
QString partBase(const QString &base, int part, bool numbered)
{
    return numbered ? base + QString::number(part) : base;
}

// A name beside `base`.wav that holds nothing yet.
QString freeWavName(const QString &base)
{
    QString candidate = base + QStringLiteral(".wav");
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QStringLiteral(" (%1).wav").arg(n);
    return candidate;
}

// Cuts the segments into parts: a new part begins after a file once the data collected
// passes splitBytes, and before a file that would take a part past what its header can
// count.
QList<Part> planParts(const QList<Segment> &segments, qint64 splitBytes)
{
    QList<Part> parts;
    Part current;
    for (const Segment &segment : segments) {
        if (!current.segments.isEmpty() && current.dataBytes + segment.layout.dataBytes > pcm_wave::MaxDataBytes) {
            parts.append(current);
            current = {};
        }
        current.segments.append(segment);
        current.dataBytes += segment.layout.dataBytes;
        if (current.dataBytes > splitBytes) {
            current.passedSplit = true;
            parts.append(current);
            current = {};
        }
    }
    if (!current.segments.isEmpty())
        parts.append(current);
    return parts;
}

} // namespace

RecordingSaver::RecordingSaver(Mp3Encoder &encoder, QObject *parent)
    : QObject(parent), m_encoder(encoder), m_disk(m_ownDisk)
{
}

RecordingSaver::RecordingSaver(Mp3Encoder &encoder, DiskOperations &disk, QObject *parent)
    : QObject(parent), m_encoder(encoder), m_disk(disk)
{
}

RecordingSaver::~RecordingSaver()
{
    // The worker reports through events posted to this object; those still queued are
    // dropped with it.
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}

bool RecordingSaver::start(const RecordingSaveRequest &request)
{
    if (m_running)
        return false;
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    m_worker = std::jthread([this, request](std::stop_token stop) {
        const RecordingSaveOutcome outcome = save(request, stop);
        QMetaObject::invokeMethod(
            this,
            [this, outcome] {
                if (m_worker.joinable())
                    m_worker.join();
                m_running = false;
                emit finished(outcome);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void RecordingSaver::cancel()
{
    if (m_worker.joinable())
        m_worker.request_stop();
}

void RecordingSaver::tell(const QString &caption)
{
    if (QThread::currentThread() == thread())
        emit captionChanged(caption);
    else
        QMetaObject::invokeMethod(this, [this, caption] { emit captionChanged(caption); }, Qt::QueuedConnection);
}

RecordingSaveOutcome RecordingSaver::save(const RecordingSaveRequest &request, std::stop_token stop)
{
    RecordingSaveOutcome outcome;
    const auto finish = [&] {
        if (!outcome.cancelled)
            tell(outcome.failures.isEmpty() ? doneCaption() : failedCaption());
        return outcome;
    };
    tell(savingCaption());

    // The segments in order, up to the first one missing.
    QList<Segment> segments;
    for (int number = 1; number <= request.segmentCount + 1; ++number) {
        const int fileNumber = number <= request.segmentCount ? number : 0;
        const QString path = request.folder + u'/' + QString::number(fileNumber) + QStringLiteral(".wav");
        QFile file(path);
        if (!file.exists()) {
            // The rest is missing when writing it failed (that was told then); a missing
            // completed segment cuts the recording short, which the user must hear of.
            if (fileNumber != 0)
                outcome.failures.append(QStringLiteral("找不到录音片段 %1，从这里起的录音没有保存。").arg(path));
            break;
        }
        std::optional<pcm_wave::Layout> layout;
        if (file.open(QIODevice::ReadOnly))
            layout = pcm_wave::read(file);
        if (!layout) {
            outcome.failures.append(QStringLiteral("录音片段 %1 不是可用的 WAV 文件，从这里起的录音没有保存。").arg(path));
            break;
        }
        // The samples of another format would be heard as noise in this one.
        if (!segments.isEmpty() && !(layout->format == segments.first().layout.format)) {
            outcome.failures.append(QStringLiteral("录音片段 %1 的格式与前面的不同，从这里起的录音没有保存。").arg(path));
            break;
        }
        segments.append({path, *layout});
    }

    const OutputName name = outputName(request.outputPath);
    const QList<Part> parts = planParts(segments, request.splitBytes);
    const bool numbered = parts.size() > 1 || (parts.size() == 1 && parts.first().passedSplit);
    QStringList wavFiles;
    QStringList mp3Files;
    QByteArray buffer(qsizetype(CopyBlockBytes), Qt::Uninitialized);
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const Part &part = parts.at(index);
        const QString base = partBase(name.base, int(index) + 1, numbered);
        const QString target = name.mp3 ? freeWavName(base) : base + QStringLiteral(".wav");
        AtomicFileWriter out(m_disk);
        const auto failWriting = [&](const QString &why) {
            out.discard();
            // The parts before are whole; they stay as WAV files.
            outcome.written = wavFiles;
            outcome.failures.append(QStringLiteral("写入 %1 失败：%2").arg(target, why));
            return finish();
        };
        if (!out.open(target))
            return failWriting(out.errorString());
        // The format is the last segment's, as every segment has the first one's.
        if (!out.write(pcm_wave::header(part.segments.last().layout.format, part.dataBytes)))
            return failWriting(out.errorString());
        for (const Segment &segment : part.segments) {
            QFile in(segment.path);
            if (!in.open(QIODevice::ReadOnly) || !in.seek(segment.layout.dataOffset))
                return failWriting(QStringLiteral("不能读取 %1").arg(segment.path));
            qint64 left = segment.layout.dataBytes;
            while (left > 0) {
                if (stop.stop_requested()) {
                    out.discard();
                    outcome.cancelled = true;
                    return outcome;
                }
                const qint64 got = in.read(buffer.data(), qMin<qint64>(left, buffer.size()));
                // The header already counts these bytes: a segment that shrank since
                // cannot make a whole file.
                if (got <= 0)
                    return failWriting(QStringLiteral("不能读取 %1").arg(segment.path));
                if (!out.write(QByteArrayView(buffer.constData(), got)))
                    return failWriting(out.errorString());
                left -= got;
            }
        }
        if (!out.commit())
            return failWriting(out.errorString());
        wavFiles.append(target);
        mp3Files.append(base + QStringLiteral(".mp3"));
    }

    if (!name.mp3) {
        outcome.written = wavFiles;
        return finish();
    }
    if (!wavFiles.isEmpty())
        tell(convertingCaption());
    for (qsizetype index = 0; index < wavFiles.size(); ++index) {
        const QString &wav = wavFiles.at(index);
        const QString &mp3 = mp3Files.at(index);
        if (stop.stop_requested()) {
            outcome.written.append(wavFiles.mid(index));
            outcome.cancelled = true;
            return outcome;
        }
        QString error;
        const bool encoded = m_encoder.encodeFile(wav, mp3, stop, &error);
        if (encoded && QFileInfo(mp3).size() > 10) {
            QFile::remove(wav);
            outcome.written.append(mp3);
            continue;
        }
        if (encoded) {
            QFile::remove(mp3); // too short to hold any sound
            error = QStringLiteral("MP3 文件是空的");
        }
        outcome.written.append(wav);
        if (stop.stop_requested()) {
            outcome.written.append(wavFiles.mid(index + 1));
            outcome.cancelled = true;
            return outcome;
        }
        outcome.failures.append(QStringLiteral("转换成 MP3 失败（%1），WAV 文件保留在 %2").arg(error, wav));
    }
    return finish();
}

} // namespace vellora
