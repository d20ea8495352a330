/*
 * Runs the recording window: it starts, pauses and stops the Recorder, ticks an elapsed-time hint
 * and a level curve while recording, plays a finished segment as a preview, and hands the segment
 * folder to the RecordingSaver. The state is kept in m_state (Stopped, Recording or Paused),
 * m_segments (the highest completed segment reported) and m_previewing. The window rebuilds itself
 * from view() on each changed(). Reading's starts and stops drive the session when automatic
 * recording is set.
 */
#include "core/audio/recording/RecordingSession.h"

#include "core/audio/music/MusicPlayer.h"
#include "core/common/ProgramVersion.h"
#include "core/common/Timer.h"
#include "core/soundfile/GenerationWindowModel.h"

#include <QFileInfo>

namespace vellora {

namespace {

QString stoppedTitle()
{
    return programTitle() + QStringLiteral(" 提示您：录音已停止！");
}

QString savedSegmentsNote()
{
    return QStringLiteral("\r\n\r\n已经录好的部分仍然保留，可以保存。");
}

} // namespace

// A null meminfo reader falls back to readSystemMeminfo, so editPieceSize() can always call
// m_meminfo.
RecordingSession::RecordingSession(Recorder &recorder, MusicPlayer &previewPlayer, Mp3Encoder &encoder,
                                   Settings &settings, TimerFactory &timers, const QString &dataDir,
                                   MeminfoReader meminfo, QObject *parent)
    : QObject(parent), m_recorder(recorder), m_preview(previewPlayer), m_settings(settings), m_folder(dataDir),
      m_saver(encoder), m_meminfo(meminfo ? meminfo : readSystemMeminfo), m_timeTimer(timers.createTimer()),
      m_levelTimer(timers.createTimer()), m_caption(windowCaption()), m_levels(LevelPoints, 0)
{
    m_timeTimer->setCallback([this] { onTimeTick(); });
    m_levelTimer->setCallback([this] { onLevelTick(); });
    connect(&m_recorder, &Recorder::segmentWritten, this, &RecordingSession::onSegmentWritten);
    connect(&m_recorder, &Recorder::failed, this, &RecordingSession::onRecorderFailed);
    connect(&m_preview, &MusicPlayer::reachedEnd, this, [this] {
        // A reachedEnd that arrives while no preview runs leaves the caption alone.
        if (m_previewing)
            endPreview(true);
    });
    // Saving captions replace the window caption until something else sets it.
    connect(&m_saver, &RecordingSaver::captionChanged, this, [this](const QString &caption) {
        m_caption = caption;
        emit changed();
    });
    connect(&m_saver, &RecordingSaver::finished, this, &RecordingSession::onSaveFinished);
}

RecordingSession::~RecordingSession() = default;

QString RecordingSession::windowCaption()
{
    return programTitle() + QStringLiteral(" - 录音设置");
}

QString RecordingSession::noDeviceTitle()
{
    return programTitle() + QStringLiteral(" 提示您：同步录音失败！");
}

QString RecordingSession::noDeviceText()
{
    return QStringLiteral("同步录音失败！\r\n\r\n没有可用的录音设备，请将电脑的立体声混音设备打开！");
}

QStringList RecordingSession::saveFilters()
{
    return {QStringLiteral("wav声音文件 (*.wav)"), QStringLiteral("mp3声音文件 (*.mp3)")};
}

QString RecordingSession::elapsedText(int seconds)
{
    // Seconds are not zero-padded: 125 gives 2:5 ahead of the total of 125.
    const int minutes = seconds / 60;
    return QStringLiteral("已经录制时间(分：秒) ") + QString::number(minutes) + u':'
           + QString::number(seconds - 60 * minutes) + QStringLiteral(" 分  / ") + QString::number(seconds)
           + QStringLiteral(" 秒");
}

RecordingView RecordingSession::view() const
{
    using State = RecordingView::State;
    const bool stopped = m_state == State::Stopped;
    const bool saving = m_saver.isRunning();
    RecordingView view;
    view.state = m_state;
    view.caption = m_caption;
    view.recordText = stopped ? QStringLiteral("录音") : QStringLiteral("停止");
    // A new recording would clear the segments being saved.
    view.recordEnabled = !(stopped && saving);
    view.pauseText = m_state == State::Paused ? QStringLiteral("继续") : QStringLiteral("暂停");
    view.pauseEnabled = !stopped;
    view.previewText = m_previewing ? QStringLiteral("停!") : QStringLiteral("预览");
    view.previewEnabled = stopped;
    // Saving is refused while recording, and while an earlier save is still reading the segments.
    view.saveEnabled = stopped && !saving;
    view.formatEnabled = stopped;
    view.sourceEnabled = stopped;
    view.statusText = m_status;
    view.hintText = m_hint;
    view.noteVisible = m_noteVisible;
    switch (m_state) {
    case State::Recording:
        view.mark = QStringLiteral("*");
        view.markStatus = QStringLiteral("打开录音设置 - 目前状态：录音已开始！");
        break;
    case State::Paused:
        view.mark = QStringLiteral("^");
        view.markStatus = QStringLiteral("打开录音设置 - 目前状态：录音已暂停！");
        break;
    case State::Stopped:
        view.markStatus = QStringLiteral("打开录音设置");
        break;
    }
    return view;
}

void RecordingSession::pressRecord()
{
    if (m_state == RecordingView::State::Stopped)
        start();
    else
        stop();
}

void RecordingSession::pressPause()
{
    togglePause();
}

std::optional<RecordingSource> RecordingSession::pickSource() const
{
    const QList<RecordingSource> all = m_recorder.sources();
    // With no source chosen, the first one listed is taken, which the Recorder puts first as the
    // program's own output; an empty list gives nothing.
    if (!m_sourceName)
        return all.isEmpty() ? std::nullopt : std::optional<RecordingSource>(all.first());
    for (const RecordingSource &source : all) {
        if (source.name == *m_sourceName)
            return source;
    }
    return std::nullopt; // the source chosen is gone
}

bool RecordingSession::start()
{
    if (m_state != RecordingView::State::Stopped)
        return false;
    // The saver still reads the segment folder, and clear() below would delete its files.
    if (m_saver.isRunning()) {
        emit messageWanted(noDeviceTitle(),
                           QStringLiteral("同步录音失败！\r\n\r\n上一次的录音正在保存，保存完毕后才能开始新的录音。"));
        return false;
    }
    const std::optional<RecordingSource> source = pickSource();
    if (!source) {
        emit messageWanted(noDeviceTitle(), noDeviceText());
        emit sourceChoiceWanted();
        return false;
    }
    // The preview plays a file from the folder that is about to be cleared.
    if (m_previewing)
        endPreview(false);
    // The last recording's segments are removed so that, when saving, a file this recording fails
    // to write cannot be taken from the old recording.
    m_folder.clear();
    m_segments = 0;
    m_levels = QList<int>(LevelPoints, 0);
    emit levelsChanged();
    QString error;
    if (!m_recorder.start(*source, m_settings.format(), m_folder.path(), SegmentSeconds, &error)) {
        emit messageWanted(noDeviceTitle(), QStringLiteral("同步录音失败！\r\n\r\n") + error);
        return false;
    }
    m_state = RecordingView::State::Recording;
    // The count starts at 1 and each tick adds one before showing it, so the first hint reads 2
    // seconds.
    m_seconds = 1;
    m_hint.clear();
    m_status = QStringLiteral("正在录制...");
    m_noteVisible = false;
    startTimers();
    emit changed();
    return true;
}

void RecordingSession::stop()
{
    if (m_state == RecordingView::State::Stopped)
        return;
    // The timers stop first so that no tick asks the recorder for levels or time while it
    // finishes.
    stopTimers();
    QString error;
    // stop() waits until 0.wav is written; when that fails, the completed segments still stand and
    // the message says so.
    const bool written = m_recorder.stop(&error);
    stoppedWith(written ? QString() : QStringLiteral("录音的最后一段没有写好：") + error);
}

void RecordingSession::stoppedWith(const QString &error)
{
    m_state = RecordingView::State::Stopped;
    m_status = QStringLiteral("录制停止...");
    emit changed();
    if (!error.isEmpty())
        emit messageWanted(stoppedTitle(), error + savedSegmentsNote());
}

void RecordingSession::togglePause()
{
    switch (m_state) {
    case RecordingView::State::Stopped:
        return;
    case RecordingView::State::Recording:
        m_recorder.pause();
        stopTimers();
        m_state = RecordingView::State::Paused;
        m_status = QStringLiteral("录制暂停...");
        break;
    case RecordingView::State::Paused:
        m_recorder.resume();
        startTimers();
        m_state = RecordingView::State::Recording;
        m_status = QStringLiteral("正在录制...");
        break;
    }
    emit changed();
}

void RecordingSession::startTimers()
{
    m_levelTimer->start(LevelIntervalMs);
    m_timeTimer->start(TimeIntervalMs);
}

void RecordingSession::stopTimers()
{
    m_levelTimer->stop();
    m_timeTimer->stop();
}

void RecordingSession::onTimeTick()
{
    ++m_seconds;
    // The seconds go on counting, but the hint only changes while the recorder says it is
    // recording.
    if (m_recorder.isRecording()) {
        m_hint = elapsedText(m_seconds);
        emit changed();
    }
}

void RecordingSession::onLevelTick()
{
    if (!m_recorder.isRecording())
        return;
    // At most LevelPoints - 1 values come back, so the first point of the curve always stays 0;
    // with 3 values, only the last three points are set.
    const QList<int> recent = m_recorder.recentLevels(LevelPoints - 1);
    m_levels.fill(0);
    // The newest samples at the right end; a short history leaves the left flat.
    const qsizetype count = qMin<qsizetype>(recent.size(), LevelPoints - 1);
    for (qsizetype i = 0; i < count; ++i)
        m_levels[LevelPoints - count + i] = recent.at(recent.size() - count + i);
    emit levelsChanged();
}

void RecordingSession::onSegmentWritten(int number)
{
    // The highest number reported is the count of completed segments the saver joins before 0.wav;
    // a lower number arriving late cannot shrink it.
    m_segments = qMax(m_segments, number);
}

void RecordingSession::onRecorderFailed(const QString &error)
{
    // Once the session has stopped, a late failure report changes nothing.
    if (m_state == RecordingView::State::Stopped)
        return;
    // The recorder has stopped on its own; what it wrote before stays.
    stopTimers();
    stoppedWith(QStringLiteral("录音写入失败，录音已经停止：") + error);
}

void RecordingSession::pressPreview()
{
    if (m_previewing) {
        endPreview(true);
        return;
    }
    if (m_state != RecordingView::State::Stopped)
        return;
    const QString first = m_folder.segmentPath(1);
    // A recording shorter than one segment has only 0.wav, so that file is played when no
    // completed 1.wav exists.
    const QString path = m_segments > 0 && QFileInfo::exists(first) ? first : m_folder.segmentPath(0);
    if (!QFileInfo::exists(path)) {
        m_status = QStringLiteral("还没有可以预览的录音");
        emit changed();
        return;
    }
    if (!m_preview.open(path)) {
        m_status = QStringLiteral("不能播放录音：") + path;
        emit changed();
        return;
    }
    m_preview.playFrom(0);
    m_previewing = true;
    m_caption = previewCaption();
    emit changed();
}

// told is false when a new recording ends the preview, which leaves the caption as it was.
void RecordingSession::endPreview(bool told)
{
    m_preview.close();
    m_previewing = false;
    if (told)
        m_caption = previewStoppedCaption();
    emit changed();
}

bool RecordingSession::save(const QString &path)
{
    if (m_state != RecordingView::State::Stopped || m_saver.isRunning() || path.isEmpty())
        return false;
    // The chosen folder is remembered before saving starts, whatever the outcome.
    m_settings.setSaveFolder(QFileInfo(path).absolutePath());
    RecordingSaveRequest request;
    request.folder = m_folder.path();
    // The saver joins 1.wav up to this number, then 0.wav, and stops at the first file that is
    // missing.
    request.segmentCount = m_segments;
    request.outputPath = path;
    request.splitBytes = SplitBytes;
    m_saver.start(request);
    m_caption = RecordingSaver::savingCaption();
    emit changed();
    return true;
}

void RecordingSession::onSaveFinished(const RecordingSaveOutcome &outcome)
{
    // changed() is emitted before the messages because the saver is no longer running, so view()
    // now enables saving and recording.
    emit changed();
    if (!outcome.failures.isEmpty())
        emit messageWanted(programTitle() + QStringLiteral(" 提示您：录音保存出错！"),
                           outcome.failures.join(QStringLiteral("\r\n")));
    emit saveFinished(outcome);
}

void RecordingSession::editPieceSize(const QString &megabytes)
{
    m_settings.setPieceSize(megabytes);
    // After the new piece size is stored, the hint is rebuilt from a fresh meminfo reading.
    m_hint = generationMemoryNote(m_meminfo());
    emit changed();
}

void RecordingSession::openSourceChoice()
{
    emit sourceChoiceWanted();
}

void RecordingSession::readingStarted()
{
    // Automatic recording only starts from Stopped, so a recording the user began by hand goes on.
    if (!m_settings.autoRecord() || m_state != RecordingView::State::Stopped)
        return;
    start();
}

void RecordingSession::readingStopped()
{
    if (!m_settings.autoRecord() || m_state == RecordingView::State::Stopped)
        return;
    stop();
    // After an automatic stop, the window is asked for with the auto-stop caption so the user can
    // save.
    if (m_settings.saveAfterAutoRecord()) {
        m_caption = autoStopCaption();
        emit changed();
        emit windowWanted();
    }
}

void RecordingSession::readingPauseToggled()
{
    // pauseEnabled is true just when the session is not stopped, so reading's pauses only reach a
    // running recording.
    if (view().pauseEnabled)
        togglePause();
}

} // namespace vellora
