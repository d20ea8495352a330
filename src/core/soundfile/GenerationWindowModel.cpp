/*
 * Model behind the generation settings window. It keeps the format, LRC, chime, reveal, shutdown
 * and split-size choices, writing most of them to Settings as they change. It starts either a
 * direct GenerationRun or a compatible run and reports progress and elapsed time through
 * changed(). When the run finishes, onFinished may ask for the chime, a batch's next job,
 * revealing the file, a shutdown countdown or closing. The step timer acts as either the
 * one-second shutdown countdown or a single short close step, depending on m_counting. In batch
 * mode, BatchConversion feeds jobs in one at a time, and each job sets the text and output path
 * before startOne runs.
 */
#include "core/soundfile/GenerationWindowModel.h"

#include "core/common/Timer.h"
#include "core/shell/Settings.h"
#include "core/soundfile/GenerationChunks.h"
#include "core/common/PowerService.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace vellora {

namespace {

// Settings keys: the constructor reads the flags, and each setter writes its own flag back.
const QString CompatibleKey = QStringLiteral("兼容方式生成声音");
const QString LrcKey = QStringLiteral("a同时生成lrc文件");
const QString ChimeKey = QStringLiteral("播放提示音");
const QString RevealKey = QStringLiteral("打开所在目录");
const QString ShutdownKey = QStringLiteral("自动关机");
const QString SplitSizeKey = QStringLiteral("生成声音单段大小");
// The folder files are added from (shared with opening text files).
const QString InitialFolderKey = QStringLiteral("初始目录");

// The countdown starts at ShutdownSeconds and moves one step per TickMs tick. The close step waits
// CloseStepMs before it acts.
constexpr int ShutdownSeconds = 60;
constexpr int TickMs = 1000;
constexpr int CloseStepMs = 800;

// A voice name containing '(' or '[' counts as one that voice markup can't carry. markupWouldBreak
// then makes the constructor turn compatible mode on.
bool breaksMarkup(const QString &voice)
{
    return voice.contains(u'(') || voice.contains(u'[');
}

qint64 meminfoMegabytes(const QString &meminfo, const QString &field)
{
    // Matches a line such as "MemTotal:  16318480 kB" at a line start and turns kB into whole
    // megabytes: 16318480 / 1024 = 15936. A missing field gives 0.
    const QRegularExpression line(QStringLiteral("^") + field + QStringLiteral(":\\s*(\\d+)\\s*kB"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(meminfo);
    return match.hasMatch() ? match.captured(1).toLongLong() / 1024 : 0;
}

} // namespace

QString generationMemoryNote(const QString &meminfo)
{
    // Both figures come from the given text, so empty meminfo shows 0 for total and available
    // memory.
    return QStringLiteral("注意：单个文件大于小，请不要大于可用内存！\n      您的系统，总内存：")
           + QString::number(meminfoMegabytes(meminfo, QStringLiteral("MemTotal"))) + QStringLiteral(" M ")
           + QStringLiteral(" 目前，可用内存： ")
           + QString::number(meminfoMegabytes(meminfo, QStringLiteral("MemAvailable"))) + QStringLiteral(" M ");
}

QString readSystemMeminfo()
{
    // If the file can't be opened, the result is an empty string and the memory note then shows
    // zeros.
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

GenerationWindowModel::GenerationWindowModel(Settings &settings, TimerFactory &timers, PowerService &power,
                                             GenerationRunMaker &runs, Setup setup, QObject *parent)
    : QObject(parent), m_settings(settings), m_power(power), m_runs(runs), m_setup(std::move(setup)),
      m_text(m_setup.text), m_outputPath(m_setup.outputPath), m_elapsedTimer(timers.createTimer()),
      m_stepTimer(timers.createTimer())
{
    // Batch mode needs both the batch scope and a batch list. Without a list, the model behaves as
    // a single generation.
    if (m_setup.scope == Scope::Batch && m_setup.batchList) {
        m_batch = std::make_unique<BatchConversion>(*m_setup.batchList);
        // Each job of the batch is one generation, started as the start key starts one.
        connect(m_batch.get(), &BatchConversion::jobStarted, this,
                [this](const BatchJob &job, const QString &text, const QString &caption) {
                    m_text = text;
                    m_outputPath = job.output;
                    m_jobCaption = caption;
                    // Clearing m_started lets startOne run for this job. After a refusal it is set
                    // again, so start can't restart the stopped batch.
                    m_started = false;
                    if (!startOne()) {
                        m_started = true; // the batch stops here; the note says why
                        emit changed();
                    }
                });
    }
    m_elapsedTimer->setCallback([this] { onElapsedTick(); });
    // One timer serves two uses. While counting it ticks the countdown. Otherwise it fires once,
    // after a close step, to start the next batch job or to ask for the window to close.
    m_stepTimer->setCallback([this] {
        if (m_counting) {
            onCountdownTick();
        } else if (m_batch && m_batch->hasNextJob()) {
            m_stepTimer->stop();
            m_batch->nextJob();
        } else {
            m_stepTimer->stop();
            emit closeWanted();
        }
    });
    // Default formats follow the output extension: a ".mp3" path means MP3 only, and any other
    // path means WAV only.
    const bool mp3Output = m_outputPath.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
    m_mp3 = mp3Output;
    m_wav = !mp3Output;
    // The chime is on when its key was never stored.
    m_chime = !m_settings.contains(ChimeKey) || m_settings.flag(ChimeKey);
    m_reveal = m_settings.flag(RevealKey);
    m_shutdown = m_settings.flag(ShutdownKey);
    // Switched on when chosen before, or by force when a voice name would break the
    // voice markup; the stored choice is left as it was in that case.
    if (m_settings.flag(CompatibleKey) || markupWouldBreak(m_setup.voices, m_setup.kind))
        m_compatible = true;
    // A stored LRC choice also turns compatible mode on, without writing the compatible key.
    // Compatible mode always means MP3.
    if (m_settings.flag(LrcKey)) {
        m_lrc = true;
        m_compatible = true;
    }
    if (m_compatible)
        m_mp3 = true;
    m_note = QStringLiteral("注意：用到多语音库时如果无法生成声音文件。可尝试选择兼容方式生成声音文件！");
}

GenerationWindowModel::~GenerationWindowModel() = default;

QString GenerationWindowModel::captionFor(Scope scope, ReadingKind kind)
{
    const bool role = kind == ReadingKind::Role;
    // There are four captions, chosen by batch or single scope and by whether the reading kind is
    // role.
    if (scope == Scope::Batch)
        return role ? QStringLiteral("Vellora 5.9 - 批量角色生成声音设置") : QStringLiteral("Vellora 5.9 - 批量生成声音设置");
    return role ? QStringLiteral("Vellora 5.9 - 角色生成声音设置") : QStringLiteral("Vellora 5.9 - 生成声音设置");
}

bool GenerationWindowModel::markupWouldBreak(const GenerationVoiceNames &voices, ReadingKind kind)
{
    // In mixed reading only the reading and background voices are checked, even for role reading.
    // Role voices are checked only when mixed reading is off.
    if (voices.mixedReading)
        return breaksMarkup(voices.readingVoice) || breaksMarkup(voices.backgroundVoice);
    if (kind == ReadingKind::Role)
        return std::any_of(voices.roleVoices.begin(), voices.roleVoices.end(), breaksMarkup);
    return false;
}

QString GenerationWindowModel::splitSize() const
{
    // An emptied box stays empty (every sentence a part of its own).
    return m_settings.contains(SplitSizeKey) ? m_settings.text(SplitSizeKey) : QStringLiteral("200");
}

QString GenerationWindowModel::formatsNote() const
{
    // Compatible mode shows the memory note built from the meminfo text handed over in the setup;
    // otherwise the note is about saving both formats.
    return m_compatible ? generationMemoryNote(m_setup.meminfo)
                        : QStringLiteral("如果同时选择了 mp3 和 wav ，将同时保存两种格式的声音。");
}

QString GenerationWindowModel::progressText() const
{
    // Integer division: 999 permille shows as "99%".
    return QString::number(m_permille / 10) + QStringLiteral("%");
}

QString GenerationWindowModel::elapsedText() const
{
    // Minutes, then seconds padded to two digits: 125 seconds gives 2 and "05".
    return QStringLiteral("已用时间：") + QString::number(m_elapsedSeconds / 60) + QStringLiteral("：")
           + QStringLiteral("%1").arg(m_elapsedSeconds % 60, 2, 10, QLatin1Char('0'));
}

void GenerationWindowModel::setMp3(bool on)
{
    // Compatible mode keeps MP3 on; a request to switch it off is overridden, but changed is still
    // emitted.
    if (m_compatible)
        on = true;
    m_mp3 = on;
    emit changed();
}

void GenerationWindowModel::setWav(bool on)
{
    m_wav = on;
    emit changed();
}

void GenerationWindowModel::setCompatible(bool on)
{
    // The choice is stored at once. Switching compatible off also switches LRC off, both in the
    // model and in Settings.
    m_compatible = on;
    m_settings.setFlag(CompatibleKey, on);
    if (on) {
        m_mp3 = true;
    } else if (m_lrc) {
        m_lrc = false;
        m_settings.setFlag(LrcKey, false);
    }
    emit changed();
}

void GenerationWindowModel::setLrc(bool on)
{
    m_lrc = on;
    m_settings.setFlag(LrcKey, on);
    // Switching LRC on goes through setCompatible, which emits changed itself, so the return
    // avoids a second emit.
    if (on)
        return setCompatible(true);
    emit changed();
}

void GenerationWindowModel::setChime(bool on)
{
    m_chime = on;
    m_settings.setFlag(ChimeKey, on);
    emit changed();
}

void GenerationWindowModel::setReveal(bool on)
{
    m_reveal = on;
    m_settings.setFlag(RevealKey, on);
    emit changed();
}

void GenerationWindowModel::setShutdown(bool on)
{
    m_shutdown = on;
    m_settings.setFlag(ShutdownKey, on);
    emit changed();
}

QString GenerationWindowModel::addBatchFiles(const QStringList &paths)
{
    // Without a batch list, or with no paths, nothing is added and an empty string comes back.
    // Otherwise the first file's folder is remembered for the next browse.
    if (!m_setup.batchList || paths.isEmpty())
        return {};
    m_settings.setText(InitialFolderKey, QFileInfo(paths.first()).absolutePath());
    return m_setup.batchList->add(paths);
}

QString GenerationWindowModel::batchFolderToBrowse() const
{
    return m_settings.text(InitialFolderKey);
}

void GenerationWindowModel::setFolder(const QString &folder)
{
    // An unchanged folder emits nothing.
    if (folder == m_folder)
        return;
    m_folder = folder;
    emit changed();
}

bool GenerationWindowModel::start()
{
    // Only the first start is taken until a job or run clears m_started. In batch mode, the
    // batch's notice, if any, is shown as a message, and the result is whether the batch is
    // running.
    if (m_started)
        return false;
    if (m_batch) {
        const std::optional<BatchNotice> notice = m_batch->start(m_folder, m_setup.kind);
        if (notice)
            emit messageWanted(notice->title, notice->text);
        return m_batch->running();
    }
    return startOne();
}

bool GenerationWindowModel::startOne()
{
    if (m_started)
        return false;
    const QFileInfo output(m_outputPath);
    // The folder is checked before any run is made. On failure the reason replaces the note as a
    // warning, and nothing starts.
    if (!QFileInfo(output.absolutePath()).isWritable()) {
        m_note = QStringLiteral("不能在这个文件夹里保存文件：") + output.absolutePath();
        m_noteWarning = true;
        emit changed();
        return false;
    }
    if (m_compatible)
        return startCompatible();
    GenerationRequest request;
    request.text = m_text;
    request.kind = m_setup.kind;
    request.outputPath = m_outputPath;
    request.wav = m_wav;
    request.mp3 = m_mp3;
    // Mixed and role reading put voice switches into the prepared text, so chunk boundaries must
    // respect them.
    request.switchesInText = m_setup.voices.mixedReading || m_setup.kind == ReadingKind::Role;
    m_run = m_runs.makeRun(request);
    connect(m_run.get(), &GenerationRun::progress, this, [this](int permille) {
        m_permille = permille;
        emit changed();
    });
    connect(m_run.get(), &GenerationRun::fileWritten, this, &GenerationWindowModel::fileWritten);
    connect(m_run.get(), &GenerationRun::finished, this, &GenerationWindowModel::onFinished);
    // beginProgress sets m_started before the run starts, so a second start is refused from then
    // on.
    beginProgress();
    m_run->start();
    return true;
}

bool GenerationWindowModel::startCompatible()
{
    GenerationRequest request;
    request.text = m_text;
    request.kind = m_setup.kind;
    request.outputPath = m_outputPath;
    // Compatible runs always write MP3 and never WAV, whatever the format boxes show.
    request.wav = false;
    request.mp3 = true;
    GenerationRunMaker::CompatibleRunMade made =
        m_runs.makeCompatibleRun(request, compatibleSplitBytes(splitSize()), m_lrc);
    // When no run could be made, its refusal is shown as a warning note and the model stays
    // unstarted.
    if (!made.run) {
        m_note = made.refusal;
        m_noteWarning = true;
        emit changed();
        return false;
    }
    m_compatibleRun = std::move(made.run);
    m_partsWritten = 0;
    connect(m_compatibleRun.get(), &CompatibleRun::progress, this, [this](int done, int total) {
        // The product is computed in 64 bits so that done × 1000 can't overflow an int. A total of
        // 0 shows as complete.
        m_permille = total > 0 ? int(qint64(done) * 1000 / total) : 1000;
        emit changed();
    });
    connect(m_compatibleRun.get(), &CompatibleRun::partWritten, this, [this](int number) {
        m_partsWritten = number;
        emit changed();
    });
    // The compatible outcome is mapped into a GenerationOutcome so that onFinished handles both
    // kinds of run. Its files are reported only here, at the end, while a direct run reports each
    // file as soon as it is written.
    connect(m_compatibleRun.get(), &CompatibleRun::finished, this, [this](const CompatibleOutcome &compatible) {
        GenerationOutcome outcome;
        outcome.cancelled = compatible.cancelled;
        outcome.written = compatible.written;
        if (!compatible.error.isEmpty())
            outcome.failures.append(compatible.error);
        for (const QString &path : compatible.written)
            emit fileWritten(path);
        onFinished(outcome);
    });
    beginProgress();
    m_compatibleRun->start();
    return true;
}

void GenerationWindowModel::beginProgress()
{
    m_started = true;
    m_progressVisible = true;
    m_noteWarning = false;
    m_permille = 0;
    m_elapsedSeconds = 0;
    // The elapsed timer repeats every second until onFinished stops it.
    m_elapsedTimer->setSingleShot(false);
    m_elapsedTimer->start(TickMs);
    emit changed();
}

QString GenerationWindowModel::busyMark() const
{
    // Before start there is no mark. A direct run shows "*". A compatible run shows the number of
    // the last part written, or a busy text until a part has been written.
    if (!m_started)
        return {};
    if (!m_compatibleRun)
        return QStringLiteral("*");
    return m_partsWritten > 0 ? QString::number(m_partsWritten) : QStringLiteral("文件生成中");
}

void GenerationWindowModel::setSplitSize(const QString &megabytes)
{
    // The comparison is against splitSize(), which includes the default, so entering "200" when
    // nothing is stored writes nothing.
    if (megabytes == splitSize())
        return;
    m_settings.setText(SplitSizeKey, megabytes);
    emit changed();
}

void GenerationWindowModel::onElapsedTick()
{
    ++m_elapsedSeconds;
    emit changed();
}

void GenerationWindowModel::onFinished(const GenerationOutcome &outcome)
{
    // The elapsed timer stops and the progress display is hidden whatever the outcome.
    m_outcome = outcome;
    m_elapsedTimer->stop();
    m_progressVisible = false;
    // A cancelled run only refreshes the view; close() has already connected the closing to
    // finished.
    if (outcome.cancelled)
        return emit changed(); // close() goes on from here
    // The chime is asked for even when there were failures.
    if (m_chime)
        emit chimeWanted();
    if (m_batch && m_batch->hasNextJob()) {
        // The next file starts from the close step, never from inside the run.
        if (!outcome.failures.isEmpty()) {
            m_note = outcome.failures.join(u'\n');
            m_noteWarning = true;
        }
        emit changed();
        // Starting the next job from the timer, and not from within this call, keeps the finished
        // run's signal handling out of the new job.
        closeStep();
        return;
    }
    if (!outcome.failures.isEmpty()) {
        m_note = outcome.failures.join(u'\n');
        m_noteWarning = true;
    }
    // Reveal, the shutdown countdown and the automatic close apply only after a single run or the
    // batch's last job.
    if (m_reveal)
        emit revealWanted(revealPath());
    if (m_shutdown) {
        m_counting = true;
        m_secondsLeft = ShutdownSeconds;
        // The countdown takes over the step timer as a repeating one-second tick. The first tick
        // shows 59 seconds left.
        m_stepTimer->setSingleShot(false);
        m_stepTimer->start(TickMs);
        emit changed();
        return;
    }
    emit changed();
    // Failures stay on screen: the window then closes by the user's hand.
    if (outcome.failures.isEmpty())
        closeStep();
}

QString GenerationWindowModel::revealPath() const
{
    QString path = m_outputPath;
    // When the WAV path doesn't exist, for example because only MP3 was written, the path with
    // ".mp3" is tried. If that doesn't exist either, the first written file is used: "book.wav"
    // written as chunks gives "book1.mp3".
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive) && !QFileInfo::exists(path))
        path = generation_chunks::outputBase(path) + QStringLiteral(".mp3");
    if (!QFileInfo::exists(path) && !m_outcome.written.isEmpty())
        path = m_outcome.written.first(); // split into numbered files
    return path;
}

void GenerationWindowModel::onCountdownTick()
{
    // The timer keeps ticking while shutdown is unchecked, and checking it again resumes the count
    // from where it stood.
    if (!m_shutdown)
        return; // unchecked: the count stands still
    // With the count at zero, the next tick stops the timer and powers off. If powering off fails,
    // the error is shown as a warning.
    if (m_secondsLeft <= 0) {
        m_stepTimer->stop();
        m_counting = false;
        QString error;
        if (!m_power.powerOff(&error)) {
            m_note = error;
            m_noteWarning = true;
        }
        emit changed();
        return;
    }
    --m_secondsLeft;
    m_note = QStringLiteral("文件生成完毕 ") + QString::number(m_secondsLeft) + QStringLiteral(" 秒后将自动关机，不想关机请按：取消");
    m_noteWarning = true;
    emit changed();
}

void GenerationWindowModel::closeStep()
{
    // With m_counting cleared, the single-shot timer takes the batch-or-close branch of its
    // callback.
    m_counting = false;
    m_stepTimer->setSingleShot(true);
    m_stepTimer->start(CloseStepMs);
}

GenerationWindowModel::CloseQuestion GenerationWindowModel::closeQuestion() const
{
    // A running generation comes first and asks whether to stop it. Only a countdown with seconds
    // left asks whether to cancel the shutdown.
    if (generating())
        return CloseQuestion::StopGeneration;
    if (m_counting && m_secondsLeft > 0)
        return CloseQuestion::CancelShutdown;
    return CloseQuestion::None;
}

void GenerationWindowModel::close()
{
    // Closing always stops the countdown and any pending close step first.
    m_counting = false;
    m_stepTimer->stop();
    if (generating()) {
        // The run ends cleanly (its job and encoder cancelled, the partial file
        // removed); the window closes when it has.
        if (m_compatibleRun && m_compatibleRun->isRunning()) {
            // The close is requested only once the cancelled run reports finished. onFinished then
            // sees cancelled and only refreshes the view.
            connect(m_compatibleRun.get(), &CompatibleRun::finished, this, [this] { emit closeWanted(); });
            m_compatibleRun->cancel();
            return;
        }
        connect(m_run.get(), &GenerationRun::finished, this, [this] { emit closeWanted(); });
        m_run->cancel();
        return;
    }
    emit closeWanted();
}

} // namespace vellora
