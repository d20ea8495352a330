/*
 * Opens the generation window for either the current text or a batch list, and acts as the
 * GenerationRunMaker the window's model asks for runs. Each opening makes a fresh encoder,
 * preparer and model from the sources and settings of that moment. Closing arrives through a
 * queued closeWanted and removes the window, the model and the batch list in that order. While the
 * window exists, the HeldBack commands and the page of the other reading kind are disabled.
 */
#include "app/SoundFileWiring.h"

#include "app/SoundFileSources.h"
#include "core/commands/CommandTable.h"
#include "core/common/GbkCodec.h"
#include "core/common/Timer.h"
#include "core/documents/DocumentController.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/roles/RoleBook.h"
#include "core/reading/speech/SpeechEngine.h"
#include "core/reading/voices/VoiceSettings.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "core/soundfile/BatchList.h"
#include "core/soundfile/CompatibleSentences.h"
#include "core/soundfile/FinishChime.h"
#include "core/soundfile/GenerationChunks.h"
#include "core/soundfile/Mp3Encoder.h"
#include "core/soundfile/OutputRevealer.h"
#include "core/common/PowerService.h"
#include "gui/shell/MainWindow.h"
#include "gui/soundfile/BatchListPanel.h"
#include "gui/soundfile/GenerationWindow.h"
#include "gui/soundfile/SoundFileChooser.h"
#include "gui/soundfile/SoundFileCommands.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace vellora {

namespace {

// Settings key holding the folder of the last chosen output, so the next save dialog starts there.
const QString InitialFolderKey = QStringLiteral("生成声音初始目录");

// Held back while the window exists: reading that starts anew, and showing the main
// window (the tray's click), which steps aside while a file is made.
const QStringList HeldBack = {command_ids::ReadingStart, command_ids::ReadingFromCursor,
                              command_ids::ReadingSelectionOnly, command_ids::ReadingPasteAndRead,
                              command_ids::FileImportAndRead, command_ids::AppToggleWindow};

} // namespace

SoundFileWiring::SoundFileWiring(MainWindow &window, WindowState &windowState, Settings &settings,
                                 const SoundFileSources &sources, CommandRegistry &commands, DocumentController &documents,
                                 const ReadingController *reading, const RoleBook *roles, SpeechEngine &fileEngine,
                                 SoundFileServices services, QObject *parent)
    : QObject(parent), m_window(window), m_windowState(windowState), m_settings(settings), m_sources(sources),
      m_commands(commands), m_documents(documents), m_reading(reading), m_roles(roles), m_fileEngine(fileEngine),
      m_services(std::move(services)), m_keys(std::make_unique<SoundFileCommands>(window, commands))
{
    // Every service the caller leaves empty is replaced here by a default, so later code never
    // checks them for null.
    if (!m_services.chooser)
        m_services.chooser = std::make_unique<DialogSoundFileChooser>();
    if (!m_services.power)
        m_services.power = std::make_unique<NullPowerService>();
    if (!m_services.revealer)
        m_services.revealer = std::make_unique<NullOutputRevealer>();
    if (!m_services.chime)
        m_services.chime = std::make_unique<NullChimePlayer>();
    if (!m_services.timers)
        m_services.timers = std::make_unique<QtTimerFactory>();

    commands.setHandler(command_ids::SoundFileCurrent, [this] { openForCurrentText(); });
    commands.setHandler(command_ids::SoundFileBatch, [this] { openBatch(); });

    window.addPageKey(MainWindow::ReadingPage, m_keys->key());
}

SoundFileWiring::~SoundFileWiring()
{
    delete m_generationWindow.data();
}

GenerationWindow *SoundFileWiring::generationWindow() const
{
    return m_generationWindow.data();
}

GenerationVoiceNames SoundFileWiring::voiceNames() const
{
    // Stored voice indices are looked up in the file engine's list. An index outside it gives an
    // empty name: with 3 voices and index 5, the name is "".
    const QStringList voices = m_fileEngine.listVoices();
    const auto at = [&voices](int index) { return index >= 0 && index < voices.size() ? voices.at(index) : QString(); };
    GenerationVoiceNames names;
    names.mixedReading = m_settings.get(keys::MixedLanguageReading);
    names.readingVoice = at(VoiceSettings::fromSettings(m_settings).voiceIndex);
    names.backgroundVoice = at(m_settings.integer(QStringLiteral("后台语音库")));
    if (m_roles) {
        const RoleTable &roles = m_roles->table();
        // Only rows with a name add their voice, so roleVoices can be shorter than the table.
        for (int number = 1; number <= roles.count(); ++number)
            if (!roles.row(number).name.isEmpty())
                names.roleVoices.append(roles.row(number).voice);
    }
    return names;
}

void SoundFileWiring::openForCurrentText()
{
    // A second request only brings the open window forward, so at most one window and model exist
    // at a time.
    if (m_generationWindow) {
        m_generationWindow->showNormal();
        m_generationWindow->raise();
        m_generationWindow->activateWindow();
        return;
    }
    const CurrentDocument &document = m_documents.document();
    // A paged document decodes its whole stored text from GBK, since the editor holds only one
    // page.
    const QString text = document.isPaged() ? GbkCodec::decode(document.wholeText) : m_window.editor()->toPlainText();
    // With nothing to generate, a caption is shown and no window opens.
    if (text.isEmpty()) {
        m_windowState.setCaption(QStringLiteral("^-^没有可生成的内容!无法执行!"));
        return;
    }
    const QString output = m_services.chooser->chooseOutput(&m_window, m_settings.text(InitialFolderKey));
    // An empty path means the dialog was cancelled, and nothing is stopped or stored.
    if (output.isEmpty())
        return;
    // Reading is stopped before the window opens. The kind captured next decides the window's
    // setup and which page is disabled, and it falls back to Normal without a reading controller.
    m_commands.trigger(command_ids::ReadingStopAlways);
    m_settings.setText(InitialFolderKey, QFileInfo(output).absolutePath() + u'/');
    m_kind = m_reading ? m_reading->kind() : ReadingKind::Normal;

    GenerationWindowModel::Setup setup;
    setup.text = text;
    setup.outputPath = output;
    openWindow(setup);
}

void SoundFileWiring::openBatch()
{
    if (m_generationWindow) {
        m_generationWindow->showNormal();
        m_generationWindow->raise();
        m_generationWindow->activateWindow();
        return;
    }
    m_commands.trigger(command_ids::ReadingStopAlways);
    m_kind = m_reading ? m_reading->kind() : ReadingKind::Normal;
    // The list is owned here until close, because the model only gets a pointer to it.
    m_batchList = std::make_unique<BatchList>(m_sources.dataDir());
    m_batchList->load();
    GenerationWindowModel::Setup setup;
    setup.scope = GenerationWindowModel::Scope::Batch;
    setup.batchList = m_batchList.get();
    openWindow(setup);
}

void SoundFileWiring::openWindow(GenerationWindowModel::Setup setup)
{
    // Made now, so settings changed later do not affect this window. makeRun and makeCompatibleRun
    // hand out references to these two, so they must outlive every run.
    m_encoder = m_sources.makeEncoder();
    m_preparer = m_sources.makeTextPreparer();
    setup.kind = m_kind;
    setup.voices = voiceNames();
    setup.meminfo = readSystemMeminfo();
    // The model gets this object as its run maker.
    m_model = std::make_unique<GenerationWindowModel>(m_settings, *m_services.timers, *m_services.power, *this, setup);
    connect(m_model.get(), &GenerationWindowModel::chimeWanted, this, [this] { m_services.chime->play(); });
    connect(m_model.get(), &GenerationWindowModel::revealWanted, this,
            [this](const QString &path) { m_services.revealer->reveal(path); });
    connect(m_model.get(), &GenerationWindowModel::changed, this, [this] {
        // The main window steps aside while the files are made.
        if (m_model->generating() && m_window.isVisible())
            m_window.hide();
    });
    // Queued, so the window and model are deleted after the model's emit has returned rather than
    // inside it.
    connect(m_model.get(), &GenerationWindowModel::closeWanted, this, &SoundFileWiring::onCloseWanted,
            Qt::QueuedConnection);

    // The window is top-level with no parent. The QPointer becomes null if the window is deleted
    // elsewhere.
    auto *generationWindow = new GenerationWindow(*m_model, nullptr, m_services.batchDialogs.get());
    m_generationWindow = generationWindow;
    setMainWindowLocked(true);
    generationWindow->show();
    emit generationWindowOpenChanged(true);
}

void SoundFileWiring::onCloseWanted()
{
    // The main window is shown again, because the changed handler may have hidden it while files
    // were made.
    setMainWindowLocked(false);
    m_window.show();
    // The window has closed itself; it goes, then the model it shows.
    delete m_generationWindow.data();
    // The model goes after the window that shows it.
    m_model.reset();
    m_batchList.reset();
    emit generationWindowOpenChanged(false);
}

void SoundFileWiring::setMainWindowLocked(bool locked)
{
    for (const QString &id : HeldBack)
        m_commands.setEnabled(id, !locked);
    // Role reading disables the reading page and normal reading disables the role page. The count
    // check skips a page the tab widget does not have.
    const int otherPage = m_kind == ReadingKind::Role ? MainWindow::ReadingPage : MainWindow::RolePage;
    if (otherPage < m_window.tabs()->count())
        m_window.tabs()->setTabEnabled(otherPage, !locked);
}

std::unique_ptr<GenerationRun> SoundFileWiring::makeRun(const GenerationRequest &request)
{
    return std::make_unique<GenerationRun>(m_fileEngine, *m_encoder, *m_preparer, request);
}

GenerationRunMaker::CompatibleRunMade SoundFileWiring::makeCompatibleRun(const GenerationRequest &request,
                                                                         qint64 splitBytes, bool lrc)
{
    // Sentences are cut by the markup settings read now. A non-empty refusal gives no run, only
    // the message.
    const CompatiblePlan plan = planCompatibleSentences(request.text, request.kind, m_sources.markupSettings(), lrc);
    if (!plan.refusal.isEmpty())
        return {nullptr, plan.refusal};
    // The output base is taken from the request's path and joined with the split size and the lrc
    // flag.
    return {std::make_unique<CompatibleRun>(
                m_fileEngine, *m_encoder, plan.sentences,
                CompatibleOutput{generation_chunks::outputBase(request.outputPath), splitBytes, lrc}),
            {}};
}

} // namespace vellora
