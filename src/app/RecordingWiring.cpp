#include "app/RecordingWiring.h"

#include "app/SoundFileSources.h"
#include "core/audio/recording/RecordingFolder.h"
#include "core/audio/recording/RecordingSession.h"
#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/common/Timer.h"
#include "core/reading/control/ReadingController.h"
#include "core/soundfile/Mp3Encoder.h"
#include "gui/audio/RecordingWindow.h"
#include "gui/shell/CommandAction.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/TrayIcon.h"
#include "platform/music/MixerMusicPlayer.h"
#include "platform/recording/MixerRecorder.h"

#include <QEvent>
#include <QPushButton>

namespace vellora {

namespace {

// The encoder with the options stored when a recording is saved, not when the
// program started.
class EncoderOfTheMoment final : public Mp3Encoder {
public:
    explicit EncoderOfTheMoment(const SoundFileSources &sources) : m_sources(sources) {}
    bool encodeFile(const QString &wavPath, const QString &mp3Path, std::stop_token stop, QString *error) override
    {
        return m_sources.makeEncoder()->encodeFile(wavPath, mp3Path, stop, error);
    }
    std::unique_ptr<PcmSink> startStream(const QString &mp3Path, int sampleRate, QString *error) override
    {
        return m_sources.makeEncoder()->startStream(mp3Path, sampleRate, error);
    }

private:
    const SoundFileSources &m_sources;
};

// The status line tells the recording's state while the mouse is over the key.
class KeyHoverStatus final : public QObject {
public:
    KeyHoverStatus(QPushButton *key, MainWindow &window, RecordingSession &session)
        : QObject(key), m_window(window), m_session(session)
    {
        key->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            m_window.showStatus(m_session.view().markStatus);
        return false;
    }

private:
    MainWindow &m_window;
    RecordingSession &m_session;
};

} // namespace

RecordingWiring::RecordingWiring(MainWindow &window, Settings &settings, CommandRegistry &commands,
                                 const QString &dataDir, AudioMixer &mixer, const SoundFileSources &encoders,
                                 ReadingController &reading, FailureNotifier *failures, QObject *parent)
    : QObject(parent),
      m_window(window),
      m_commands(commands),
      m_timers(std::make_unique<QtTimerFactory>()),
      m_recorder(std::make_unique<MixerRecorder>(mixer)),
      m_previewPlayer(std::make_unique<MixerMusicPlayer>(mixer)),
      m_encoder(std::make_unique<EncoderOfTheMoment>(encoders)),
      m_key(new QPushButton(QStringLiteral("朗读时，同时录音设置"), &window))
{
    // What an earlier run recorded and did not save goes; only our own segment files.
    RecordingFolder(dataDir).clear();
    m_session = std::make_unique<RecordingSession>(*m_recorder, *m_previewPlayer, *m_encoder, settings, *m_timers,
                                                   dataDir);
    connectReading(reading);

    commands.setHandler(command_ids::RecordingWindow, [this] { toggleWindow(); });
    m_key->setObjectName(QStringLiteral("录音设置键"));
    connect(m_key, &QPushButton::clicked, this, &RecordingWiring::toggleWindow);
    new KeyHoverStatus(m_key, window, *m_session);
    window.addPageKey(MainWindow::ReadingPage, m_key);
    connect(m_session.get(), &RecordingSession::changed, this, &RecordingWiring::showMark);
    showMark();

    // The window answers the session itself (a message, the source list, the prompt
    // to save), so it is there, hidden, from the start.
    m_recordingWindow = new RecordingWindow(*m_session, &window, nullptr, failures);
}

RecordingWiring::~RecordingWiring()
{
    delete m_recordingWindow.data();
    // The session stops a recording before the recorder goes.
    m_session.reset();
}

void RecordingWiring::connectReading(ReadingController &reading)
{
    RecordingSession *session = m_session.get();
    // The repeat of a pass keeps the recording that runs.
    connect(&reading, &ReadingController::passStarted, session, [session](bool repeat) {
        if (!repeat)
            session->readingStarted();
    });
    connect(&reading, &ReadingController::runStopped, session, &RecordingSession::readingStopped);
    connect(&reading, &ReadingController::pauseToggled, session, [session] { session->readingPauseToggled(); });
}

void RecordingWiring::addTrayItems(TrayIcon &tray)
{
    CommandAction::addTo(tray.menu(), m_commands, command_ids::RecordingWindow);
}

void RecordingWiring::showMark()
{
    const QString mark = m_session->view().mark;
    m_key->setText(QStringLiteral("朗读时，同时录音设置") + (mark.isEmpty() ? QString() : QStringLiteral(" ") + mark));
}

void RecordingWiring::toggleWindow()
{
    RecordingWindow &recording = *m_recordingWindow;
    if (recording.isVisible()) {
        if (recording.isMinimized())
            recording.setWindowState(recording.windowState() & ~Qt::WindowMinimized);
        else
            recording.hide();
        return;
    }
    // It stays above the main window when that one does.
    recording.setWindowFlag(Qt::WindowStaysOnTopHint, m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    recording.show();
    recording.raise();
    recording.activateWindow();
}

} // namespace vellora
