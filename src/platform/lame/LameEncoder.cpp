/*
 * Runs the LAME program in two ways. encodeFile converts a WAV file and checks its stop token
 * every 50 ms. startStream starts LAME on raw 16-bit signed little-endian mono input from standard
 * input and returns a LameStreamSink that sends samples through a socket pair. Both write to
 * mp3Path plus ".part", judge the run with failureOf, and publish renames the partial file onto
 * the MP3 name; on failure the partial file is removed. A sink is started, written to, then ended
 * by finish or abort; its destructor aborts a sink that was never ended.
 */
#include "platform/lame/LameEncoder.h"

#include "core/soundfile/EncoderOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace vellora {

namespace {

// How long waitForStarted may block before the encoder counts as not started.
constexpr int StartTimeoutMs = 10'000;
// How often a running encoder looks at its stop request.
constexpr int StopPollMs = 50;

// error may be null when the caller wants no message.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString cannotStart(const QProcess &process)
{
    return QStringLiteral("无法启动 MP3 编码器 %1：%2").arg(process.program(), process.errorString());
}

// The encoder ended well and left a non-empty file; the reason when not.
QString failureOf(const QProcess &process, const QString &partialPath)
{
    // Checked in order: a crash, then a non-zero exit code, then an empty output; an empty string
    // means success.
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("MP3 编码器异常结束");
    if (process.exitCode() != 0)
        return QStringLiteral("MP3 编码器出错（退出码 %1）").arg(process.exitCode());
    // A missing file has size 0, so it fails here too.
    if (QFileInfo(partialPath).size() <= 0)
        return QStringLiteral("MP3 编码器没有写出任何内容");
    return {};
}

// Gives the finished file its name; rename() replaces an older file in one step.
bool publish(const QString &partialPath, const QString &mp3Path, QString *error)
{
    // encodeName turns the paths into the local file-name encoding for the C call; on failure the
    // partial file is removed, so nothing is left behind.
    if (std::rename(QFile::encodeName(partialPath).constData(), QFile::encodeName(mp3Path).constData()) == 0)
        return true;
    setError(error, QStringLiteral("无法写入 %1：%2").arg(mp3Path, QString::fromLocal8Bit(std::strerror(errno))));
    QFile::remove(partialPath);
    return false;
}

// kill() sends SIGKILL, and the unlimited wait reaps the process before the QProcess goes out of
// scope.
void endAtOnce(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(-1);
}

// Samples written into a socket that is the encoder's standard input. A plain
// blocking send works from any thread without an event loop, and MSG_NOSIGNAL turns
// an encoder that died into a failed write instead of a SIGPIPE.
class LameStreamSink final : public PcmSink {
public:
    LameStreamSink(QString partialPath, QString mp3Path)
        : m_partialPath(std::move(partialPath)), m_mp3Path(std::move(mp3Path))
    {
    }
    // A sink dropped without finish or abort kills the encoder and deletes its partial file.
    ~LameStreamSink() override
    {
        if (!m_ended)
            abort();
    }

    // Starts the encoder with the socket's other end as its standard input.
    bool start(const QString &program, const QStringList &arguments, QString *error)
    {
        int ends[2];
        // SOCK_CLOEXEC keeps both ends out of the child except the copy dup2 makes on standard
        // input.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
            setError(error, QStringLiteral("无法启动 MP3 编码器：%1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            m_ended = true;
            return false;
        }
        // m_input is this side's end; the child gets the other.
        m_input = ends[0];
        const int childInput = ends[1];
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        // Nobody reads the encoder's messages while samples are written, so they must
        // not go into a pipe that could fill up.
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // dup2 clears close-on-exec on the copy, so only standard input reaches the child.
        m_process.setChildProcessModifier([childInput] { ::dup2(childInput, STDIN_FILENO); });
        m_process.start();
        // Started or not, this side then closes its copy of the child's end, so once the encoder
        // exits nothing holds it and send reports an error instead of blocking.
        const bool started = m_process.waitForStarted(StartTimeoutMs);
        ::close(childInput);
        if (!started) {
            // m_ended is set so the destructor does not abort again, and a later finish reports
            // the stream as ended.
            setError(error, cannotStart(m_process));
            closeInput();
            endAtOnce(m_process);
            m_ended = true;
            return false;
        }
        return true;
    }

    bool write(const qint16 *samples, qsizetype count) override
    {
        // After one failed send, or after finish or abort has closed the socket, every write
        // returns false without sending.
        if (m_failed || m_input < 0)
            return false;
        const char *data = reinterpret_cast<const char *>(samples);
        // Two bytes per sample: 1024 samples are 2048 bytes.
        qsizetype left = count * qsizetype(sizeof(qint16));
        while (left > 0) {
            // send may take only part of the buffer; the loop advances by what was sent and
            // retries after a signal interruption.
            const ssize_t sent = ::send(m_input, data, size_t(left), MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EINTR)
                    continue;
                // Any other error, such as the encoder having exited, sticks in m_failed.
                m_failed = true;
                return false;
            }
            data += sent;
            left -= sent;
        }
        return true;
    }

    bool finish(QString *error) override
    {
        if (m_ended) {
            setError(error, QStringLiteral("MP3 编码已结束"));
            return false;
        }
        // Closing the input gives the encoder end of file, so it can flush and exit; the wait has
        // no limit.
        closeInput();
        m_process.waitForFinished(-1);
        m_ended = true;
        QString failure = failureOf(m_process, m_partialPath);
        // An encoder that ended well after a failed write still lacks samples, so the run fails.
        if (failure.isEmpty() && m_failed)
            failure = QStringLiteral("MP3 编码器提前结束");
        if (!failure.isEmpty()) {
            setError(error, failure);
            QFile::remove(m_partialPath);
            return false;
        }
        return publish(m_partialPath, m_mp3Path, error);
    }

    // Size of the partial file so far; 0 while it does not exist.
    qint64 encodedBytes() const override { return QFileInfo(m_partialPath).size(); }

    void abort() override
    {
        // Input is closed before the kill, and the partial file is removed only after the encoder
        // has ended.
        closeInput();
        endAtOnce(m_process);
        QFile::remove(m_partialPath);
        m_ended = true;
    }

private:
    // Safe to call twice: m_input is -1 after the first call.
    void closeInput()
    {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }

    QString m_partialPath;
    QString m_mp3Path;
    QProcess m_process;
    // -1 whenever no socket is open.
    int m_input = -1;
    bool m_failed = false;
    bool m_ended = false;
};

} // namespace

LameEncoder::LameEncoder(QString program, const QString &options)
    : m_program(std::move(program)), m_options(encoder_options::toArguments(options))
{
}

QString LameEncoder::programFor(const QString &dataDir)
{
    const QFileInfo own(QDir(dataDir).filePath(QStringLiteral("lame")));
    // The isEmpty test matters because QDir("") is the current directory, which would otherwise
    // pick up a "lame" there.
    if (!dataDir.isEmpty() && own.isFile() && own.isExecutable())
        return own.absoluteFilePath();
    // A bare name, which QProcess looks up on the PATH.
    return QStringLiteral("lame");
}

QString LameEncoder::partialPathFor(const QString &mp3Path)
{
    // "song.mp3" becomes "song.mp3.part".
    return mp3Path + QStringLiteral(".part");
}

bool LameEncoder::encodeFile(const QString &wavPath, const QString &mp3Path, std::stop_token stop, QString *error)
{
    const QString partial = partialPathFor(mp3Path);
    // A partial file left from an earlier run is removed so failureOf judges only this run's
    // output.
    QFile::remove(partial);
    QProcess process;
    process.setProgram(m_program);
    // The typed options come first, then the input WAV and the output path.
    process.setArguments(m_options + QStringList{wavPath, partial});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(StartTimeoutMs)) {
        setError(error, cannotStart(process));
        endAtOnce(process);
        QFile::remove(partial);
        return false;
    }
    // waitForFinished returns as soon as the encoder ends, so a stop request is seen within about
    // 50 ms.
    while (process.state() != QProcess::NotRunning) {
        if (stop.stop_requested()) {
            endAtOnce(process);
            QFile::remove(partial);
            setError(error, QStringLiteral("MP3 编码已停止"));
            return false;
        }
        process.waitForFinished(StopPollMs);
    }
    if (const QString failure = failureOf(process, partial); !failure.isEmpty()) {
        setError(error, failure);
        QFile::remove(partial);
        return false;
    }
    return publish(partial, mp3Path, error);
}

std::unique_ptr<PcmSink> LameEncoder::startStream(const QString &mp3Path, int sampleRate, QString *error)
{
    const QString partial = partialPathFor(mp3Path);
    QFile::remove(partial);
    // Raw input at the rate in kHz: 22050 becomes "22.05", with 16-bit signed little-endian
    // samples and mono output.
    const QStringList raw{QStringLiteral("-r"),          QStringLiteral("-s"),
                          QString::number(sampleRate / 1000.0), QStringLiteral("--bitwidth"),
                          QStringLiteral("16"),          QStringLiteral("--signed"),
                          QStringLiteral("--little-endian"), QStringLiteral("-m"),
                          QStringLiteral("m")};
    auto sink = std::make_unique<LameStreamSink>(partial, mp3Path);
    // "-" makes LAME read standard input; a sink that fails to start is destroyed here without
    // aborting again, since start marked it ended.
    if (!sink->start(m_program, raw + m_options + QStringList{QStringLiteral("-"), partial}, error))
        return nullptr;
    return sink;
}

} // namespace vellora
