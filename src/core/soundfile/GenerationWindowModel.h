#pragma once

#include "core/reading/control/ReadMode.h"
#include "core/soundfile/BatchConversion.h"
#include "core/soundfile/CompatibleRun.h"
#include "core/soundfile/GenerationRun.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace vellora {

class PowerService;
class Settings;
class Timer;
class TimerFactory;

// Makes the run of one generation (the engines and encoder live in the app).
class GenerationRunMaker {
public:
    virtual ~GenerationRunMaker() = default;
    virtual std::unique_ptr<GenerationRun> makeRun(const GenerationRequest &request) = 0;

    // A compatible-mode run: each sentence on its own, parts past splitBytes, lyric
    // files with lrc. No run, and why, when the text gives nothing to speak.
    struct CompatibleRunMade {
        std::unique_ptr<CompatibleRun> run;
        QString refusal;
    };
    virtual CompatibleRunMade makeCompatibleRun(const GenerationRequest &request, qint64 splitBytes, bool lrc)
    {
        Q_UNUSED(request);
        Q_UNUSED(splitBytes);
        Q_UNUSED(lrc);
        return {nullptr, QStringLiteral("兼容方式生成不可用")};
    }
};

// The voice names that decide whether voice markup would break.
struct GenerationVoiceNames {
    bool mixedReading = false;
    QString readingVoice;
    QString backgroundVoice;
    QStringList roleVoices; // of the roles with a name
};

// A memory note for the split size, from the text of /proc/meminfo.
QString generationMemoryNote(const QString &meminfo);
// The text of /proc/meminfo ("" when it cannot be read).
QString readSystemMeminfo();

// The state of the sound-file window, from its opening to its closing: what its
// controls show, the settings its check boxes keep, the run it starts, the elapsed
// time, the finishing steps (chime, reveal, power-off countdown) and closing.
class GenerationWindowModel : public QObject {
    Q_OBJECT
public:
    enum class Scope { Single, Batch };
    // What closing the window (or the cancel key) needs first.
    enum class CloseQuestion { None, StopGeneration, CancelShutdown };

    struct Setup {
        Scope scope = Scope::Single;
        ReadingKind kind = ReadingKind::Normal;
        QString text{};
        QString outputPath{};
        GenerationVoiceNames voices{};
        QString meminfo{};
        // Batch scope: the list of files to convert (its owner keeps it).
        BatchList *batchList = nullptr;
    };

    GenerationWindowModel(Settings &settings, TimerFactory &timers, PowerService &power, GenerationRunMaker &runs,
                          Setup setup, QObject *parent = nullptr);
    ~GenerationWindowModel() override;

    static QString captionFor(Scope scope, ReadingKind kind);
    // Voice names with "(" or "[" cannot be written into voice markup.
    static bool markupWouldBreak(const GenerationVoiceNames &voices, ReadingKind kind);

    QString caption() const { return m_jobCaption.isEmpty() ? captionFor(m_setup.scope, m_setup.kind) : m_jobCaption; }
    QString outputPath() const { return m_outputPath; }
    Scope scope() const { return m_setup.scope; }
    // Batch scope: the output folder (编辑框2), not kept in the settings.
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    BatchList *batchList() const { return m_setup.batchList; }
    // Adds files to the batch list (from the dialog or dropped); "初始目录" becomes the
    // first one's folder. Returns what was refused, for a message.
    QString addBatchFiles(const QStringList &paths);
    // Where the dialog for adding files starts ("初始目录").
    QString batchFolderToBrowse() const;
    bool mp3() const { return m_mp3; }
    bool wav() const { return m_wav; }
    bool wavVisible() const { return !m_compatible; }
    bool mp3Enabled() const { return !m_compatible; }
    bool compatible() const { return m_compatible; }
    bool lrc() const { return m_lrc; }
    bool splitSizeVisible() const { return m_compatible; }
    QString splitSize() const;
    QString speedText() const { return m_compatible ? QStringLiteral("慢") : QStringLiteral("快"); }
    QString formatsNote() const;
    bool chime() const { return m_chime; }
    bool reveal() const { return m_reveal; }
    bool shutdown() const { return m_shutdown; }
    // 标签注意: the advice, a refusal, or the countdown.
    QString note() const { return m_note; }
    bool noteIsWarning() const { return m_noteWarning; }
    bool generating() const
    {
        return (m_run && m_run->isRunning()) || (m_compatibleRun && m_compatibleRun->isRunning());
    }
    bool startEnabled() const { return !m_started; }
    bool progressVisible() const { return m_progressVisible; }
    int progressPermille() const { return m_permille; }
    QString progressText() const;
    QString elapsedText() const;
    // 透明标签1: "*" while a direct generation runs; in compatible mode "文件生成中", then
    // the number of the last part written.
    QString busyMark() const;
    bool countingDown() const { return m_counting; }
    int secondsLeft() const { return m_secondsLeft; }
    const GenerationOutcome &outcome() const { return m_outcome; }

    void setMp3(bool on);
    void setWav(bool on);
    void setCompatible(bool on);
    void setLrc(bool on);
    void setChime(bool on);
    void setReveal(bool on);
    void setShutdown(bool on);
    // The split size box edited: kept as typed.
    void setSplitSize(const QString &megabytes);

    // The start key; false (with the note saying why) when nothing was started.
    bool start();
    // The cancel key or closing the window: what to ask first, if anything.
    CloseQuestion closeQuestion() const;
    // Closes as asked: ends a generation (cancelling it cleanly) or the countdown.
    void close();

signals:
    void changed();
    void chimeWanted();
    void revealWanted(const QString &path);
    void fileWritten(const QString &path);
    // The window is to close and the main window to come back.
    void closeWanted();
    // A message box to show (batch start checks, output names changed).
    void messageWanted(const QString &title, const QString &text);

private:
    void onFinished(const GenerationOutcome &outcome);
    bool startCompatible();
    bool startOne();
    void beginProgress();
    void onElapsedTick();
    void onCountdownTick();
    void closeStep();
    QString revealPath() const;

    Settings &m_settings;
    PowerService &m_power;
    GenerationRunMaker &m_runs;
    const Setup m_setup;
    std::unique_ptr<GenerationRun> m_run;
    std::unique_ptr<CompatibleRun> m_compatibleRun;
    std::unique_ptr<BatchConversion> m_batch;
    QString m_text;
    QString m_outputPath;
    QString m_folder;
    QString m_jobCaption;
    int m_partsWritten = 0;
    std::unique_ptr<Timer> m_elapsedTimer;
    std::unique_ptr<Timer> m_stepTimer;
    bool m_mp3 = false;
    bool m_wav = false;
    bool m_compatible = false;
    bool m_lrc = false;
    bool m_chime = true;
    bool m_reveal = false;
    bool m_shutdown = false;
    bool m_started = false;
    bool m_progressVisible = false;
    bool m_counting = false;
    bool m_noteWarning = false;
    int m_secondsLeft = 0;
    int m_permille = 0;
    int m_elapsedSeconds = 0;
    QString m_note;
    GenerationOutcome m_outcome;
};

} // namespace vellora
