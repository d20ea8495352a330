/*
 * Wires the capture of text from other programs into the main window, reading and documents. The
 * constructor fills in missing devices, clock, timers and URL opener, builds the selection
 * capture, search capture, capture files, clipboard reader and follow pad model, and joins them
 * through the Host, Speech and PastedKeeper adapters, the three selection commands, the editor's
 * search menu, the settings panel and the tray. startUp must follow to push the stored settings
 * into the controls. The floating icon and the follow pad are made lazily on first use. Captured
 * and pasted text passes through keepText, which saves a file, files it in the reading list and,
 * for editor text, adopts it as the open document.
 */
#include "app/CaptureWiring.h"

#include "core/capture/CaptureFiles.h"
#include "core/capture/CapturePorts.h"
#include "core/capture/ClipboardReader.h"
#include "core/capture/FollowPadModel.h"
#include "core/capture/SearchLinks.h"
#include "core/capture/SearchTextCapture.h"
#include "core/capture/SelectionCapture.h"
#include "core/commands/CommandRegistry.h"
#include "core/commands/CommandTable.h"
#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/documents/DocumentController.h"
#include "core/documents/EditorText.h"
#include "core/library/ReadingListController.h"
#include "core/reading/control/ReadMode.h"
#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/control/ReadingModeControl.h"
#include "core/shell/Settings.h"
#include "gui/capture/CaptureIcons.h"
#include "gui/capture/CaptureSettingsPanel.h"
#include "gui/capture/CaptureTrayItems.h"
#include "gui/capture/EditorSearchMenu.h"
#include "gui/capture/FloatingIcon.h"
#include "gui/capture/FollowPad.h"
#include "gui/shell/MainWindow.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <optional>

namespace vellora {

namespace {

// The floating icon's and the editor menu's service names, in WebSearch order.
std::optional<WebSearch> serviceNamed(const QString &name)
{
    // A name's position in this list is its WebSearch value, so the order must match that enum:
    // "淘宝" gives 2. A name not in the list yields nullopt, and every caller then does nothing.
    static const QStringList names = {QStringLiteral("百度"), QStringLiteral("谷歌"), QStringLiteral("淘宝"),
                                      QStringLiteral("谷歌翻译"), QStringLiteral("有道翻译")};
    const qsizetype index = names.indexOf(name);
    if (index < 0)
        return std::nullopt;
    return static_cast<WebSearch>(index);
}

QRect screenAt(QPoint pos)
{
    // The screen under the point, else the primary screen, else an empty rectangle when no screen
    // exists.
    if (QScreen *screen = QGuiApplication::screenAt(pos))
        return screen->geometry();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary->geometry();
    return {};
}

} // namespace

void UrlOpener::open(const QUrl &url)
{
    // The default opener; a UrlOpener given to the constructor replaces it.
    QDesktopServices::openUrl(url);
}

// Reading and the editor as a capture sees them.
class CaptureWiring::Host final : public CaptureHost {
public:
    Host(MainWindow &window, ReadingController &reading, DocumentController &documents)
        : m_window(window), m_reading(reading), m_documents(documents)
    {
    }
    bool readingInProgress() const override { return m_reading.isBusy(); }
    void startReading() override { m_reading.startReading(); }
    void togglePause() override { m_reading.togglePause(); }
    void newDocument() override { m_documents.newDocument(); }
    void insertAtCaret(const QString &text) override
    {
        // insertText replaces any selection; setting the cursor back moves the editor's caret past
        // the inserted text.
        QPlainTextEdit &editor = *m_window.editor();
        QTextCursor cursor = editor.textCursor();
        cursor.insertText(text);
        editor.setTextCursor(cursor);
    }
    QString editorText() const override { return m_window.editor()->toPlainText(); }
    void prepareCapturedReading() override
    {
        // Shows the first tab, then forces Normal mode; when the mode is already Normal, nothing
        // is stored to restore.
        m_window.tabs()->setCurrentIndex(0);
        const int mode = m_reading.modes().index();
        if (mode == int(ReadMode::Normal))
            return;
        // The chosen mode comes back when this reading stops.
        m_reading.setModeAfterRun(mode);
        m_reading.modes().choose(int(ReadMode::Normal));
    }

private:
    MainWindow &m_window;
    ReadingController &m_reading;
    DocumentController &m_documents;
};

// The clipboard reader's reading: shown in a new document, or spoken past the editor.
class CaptureWiring::Speech final : public QObject, public ClipboardSpeech {
public:
    Speech(MainWindow &window, ReadingController &reading, ReadingCommands &commands, ClipboardReader &reader)
        : m_window(window), m_reading(reading), m_commands(commands)
    {
        // Each chunk spoken past the editor is reported back to the reader through chunkSpoken.
        connect(&m_reading, &ReadingController::unshownTextSpoken, &reader, &ClipboardReader::chunkSpoken);
    }
    bool readingInProgress() const override { return m_reading.isBusy(); }
    void stopReading() override { m_reading.stopReading(); }
    void pasteAndRead(const QString &text) override { m_commands.readPasted(text); }
    void speakChunk(const QString &text) override
    {
        // Switches to the first tab before speaking, as prepareCapturedReading does.
        m_window.tabs()->setCurrentIndex(0);
        m_reading.speakUnshown(text);
    }

private:
    MainWindow &m_window;
    ReadingController &m_reading;
    ReadingCommands &m_commands;
};

// A text pasted and read ("粘贴并朗读") is kept like a captured one.
class CaptureWiring::PastedKeeper final : public PastedTextKeeper {
public:
    explicit PastedKeeper(CaptureWiring &wiring) : m_wiring(wiring) {}
    // Kept as shown in the editor, so the pasted text becomes the open document's file.
    void keep(const QString &text) override { m_wiring.keepText(text, true); }

private:
    CaptureWiring &m_wiring;
};

CaptureWiring::CaptureWiring(Parts parts, CaptureDevices devices, const Clock *clock, TimerFactory *timers,
                             UrlOpener *urls, QObject *parent)
    : QObject(parent), m_parts(parts), m_devices(std::move(devices))
{
    // Missing devices become null ones, so later code dereferences them without checks. A clock,
    // timers or URL opener is made and owned here only when none is given.
    if (!m_devices.selection)
        m_devices.selection = std::make_unique<NullSelectionSource>();
    if (!m_devices.mouse)
        m_devices.mouse = std::make_unique<NullMouseWatcher>();
    if (!clock) {
        m_ownClock = std::make_unique<SystemClock>();
        clock = m_ownClock.get();
    }
    if (!timers) {
        m_ownTimers = std::make_unique<QtTimerFactory>();
        timers = m_ownTimers.get();
    }
    if (!urls) {
        m_ownUrls = std::make_unique<UrlOpener>();
        urls = m_ownUrls.get();
    }
    // Points at the caller's opener or at m_ownUrls; every web address opened here goes through
    // it.
    m_urls = urls;
    MainWindow &window = m_parts.window;
    Settings &settings = m_parts.settings;

    // The host exists before setHost, and the clipboard reader exists before Speech connects to
    // it. PastedKeeper is registered with the reading commands and cleared again in the
    // destructor.
    m_host = std::make_unique<Host>(window, m_parts.reading, m_parts.documents);
    m_capture = std::make_unique<SelectionCapture>(*m_devices.selection, *timers);
    m_capture->setHost(*m_host);
    m_search = std::make_unique<SearchTextCapture>(*m_devices.selection, *timers);
    m_files = std::make_unique<CaptureFiles>(settings, *clock);
    m_clipboard = std::make_unique<ClipboardReader>();
    m_speech = std::make_unique<Speech>(window, m_parts.reading, m_parts.readingCommands, *m_clipboard);
    m_clipboard->setSpeech(*m_speech);
    m_pastedKeeper = std::make_unique<PastedKeeper>(*this);
    m_parts.readingCommands.setPastedTextKeeper(*m_pastedKeeper);
    m_padModel = std::make_unique<FollowPadModel>();

    // Captured text is kept first (the editor's, or the clipboard's spoken unshown), then read.
    connect(m_capture.get(), &SelectionCapture::textToSave, this,
            [this](const QString &text) { keepText(text, true); });
    connect(m_clipboard.get(), &ClipboardReader::textToSave, this,
            [this](const QString &text) { keepText(text, false); });
    connect(m_files.get(), &CaptureFiles::failed, &window, &MainWindow::showStatus);

    // Only when the application has a clipboard; the current text is read at each change and
    // handed to the reader.
    if (auto *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, m_clipboard.get(),
                [this, clipboard] { m_clipboard->clipboardChanged(clipboard->text()); });

    // Search pages go through m_urls, so a replaced opener receives them too.
    connect(m_search.get(), &SearchTextCapture::openUrl, this, [this](const QUrl &url) { m_urls->open(url); });

    // The follow pad and the collecting state.
    connect(m_devices.mouse.get(), &GlobalMouseWatcher::buttonPressed, this, &CaptureWiring::mousePressed);
    // An existing pad widens or narrows with the collecting state; a pad made later takes that
    // state in pad().
    connect(m_capture.get(), &SelectionCapture::collectingChanged, this, [this](bool collecting) {
        m_padModel->setCollecting(collecting);
        if (m_pad)
            m_pad->setWide(collecting);
    });
    connect(m_capture.get(), &SelectionCapture::hidePadRequested, m_padModel.get(), &FollowPadModel::hide);
    connect(m_padModel.get(), &FollowPadModel::appeared, m_capture.get(), &SelectionCapture::clearCollectedMark);
    // showAt makes the pad on first use through pad(), while hiding touches only an existing pad.
    connect(m_padModel.get(), &FollowPadModel::showAt, this, [this](QPoint at) { pad().showAt(at); });
    connect(m_padModel.get(), &FollowPadModel::hidden, this, [this] {
        if (m_pad)
            m_pad->hide();
    });

    // The three selection hotkeys.
    CommandRegistry &commands = m_parts.commands;
    commands.setHandler(command_ids::SelectionRead, [this] { m_capture->capture(SelectionCapture::Mode::Read); });
    commands.setHandler(command_ids::SelectionCollect, [this] { m_capture->startCollecting(); });
    commands.setHandler(command_ids::SelectionSaveCollected, [this] {
        // The collection is read (and kept) at once, as its hotkey promises.
        if (m_capture->endCollecting())
            m_capture->capture(SelectionCapture::Mode::Read);
    });
    // Enabled here and disabled in the destructor, since their handlers capture this.
    for (const QString &id :
         {command_ids::SelectionRead, command_ids::SelectionCollect, command_ids::SelectionSaveCollected})
        commands.setEnabled(id, true);

    // "搜索翻译" and "打开选中网址" in the editor's menu, a group of their own.
    m_parts.editorMenu.addSeparator();
    // Parented to this wiring. Its service names pass through serviceNamed, so an unknown one
    // opens nothing.
    m_searchMenu = new EditorSearchMenu(m_parts.editorMenu, *window.editor(), EditorSearchMenu::defaultItems(), this);
    connect(m_searchMenu, &EditorSearchMenu::searchRequested, this, [this](const QString &service, const QString &text) {
        if (const auto search = serviceNamed(service))
            m_urls->open(SearchLinks::urlFor(*search, text));
    });
    connect(m_searchMenu, &EditorSearchMenu::openUrlRequested, this, &CaptureWiring::openSelectedAddress);

    // The settings page.
    m_panel = new CaptureSettingsPanel;
    // Created without a parent; adding it to the settings page's layout reparents it to that page.
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_panel);
    connect(m_panel, &CaptureSettingsPanel::showIconToggled, this, &CaptureWiring::setShowIcon);
    connect(m_panel, &CaptureSettingsPanel::followToggled, this, &CaptureWiring::setFollow);
    connect(m_panel, &CaptureSettingsPanel::watchClipboardToggled, this, &CaptureWiring::setWatchClipboard);
    connect(m_panel, &CaptureSettingsPanel::saveCapturesToggled, this,
            [&settings](bool on) { settings.set(keys::SaveCapturedText, on); });
    // The stored setting and the reader's hiding change together.
    connect(m_panel, &CaptureSettingsPanel::hideClipboardTextToggled, this, [this, &settings](bool on) {
        settings.set(keys::HideClipboardText, on);
        m_clipboard->setHidesText(on);
    });
    connect(m_panel, &CaptureSettingsPanel::captureFolderChosen, this, [this, &settings](const QString &folder) {
        // The panel shows the folder actually stored, which chosenFolder derives from the pick and
        // the default dataDir plus "/ntxt".
        const QString chosen = CaptureFiles::chosenFolder(folder, m_parts.dataDir + QStringLiteral("/ntxt"));
        settings.set(keys::CaptureFolder, chosen);
        m_panel->setCaptureFolder(chosen);
    });

    // The tray.
    if (m_parts.trayMenu) {
        // Tray items exist only with a tray menu, and each setter checks m_tray before syncing
        // them.
        m_tray = new CaptureTrayItems(*m_parts.trayMenu, this);
        connect(m_tray, &CaptureTrayItems::showIconToggled, this, &CaptureWiring::setShowIcon);
        connect(m_tray, &CaptureTrayItems::followToggled, this, &CaptureWiring::setFollow);
        connect(m_tray, &CaptureTrayItems::watchClipboardToggled, this, &CaptureWiring::setWatchClipboard);
    }

    // The icon's reading mark follows reading.
    connect(&m_parts.reading, &ReadingController::readingChanged, this, [this] {
        // Only an existing icon is updated; the mark is on while reading and not paused.
        if (m_icon)
            m_icon->setReadingMark(m_parts.reading.isReading() && !m_parts.reading.isPaused());
    });
}

CaptureWiring::~CaptureWiring()
{
    // The keeper points into this object, so it is cleared before m_pastedKeeper is destroyed.
    // Mouse watching stops, and the three commands whose handlers capture this are disabled.
    m_parts.readingCommands.clearPastedTextKeeper();
    m_devices.mouse->setWatching(false);
    for (const QString &id :
         {command_ids::SelectionRead, command_ids::SelectionCollect, command_ids::SelectionSaveCollected})
        m_parts.commands.setEnabled(id, false);
}

void CaptureWiring::startUp()
{
    Settings &settings = m_parts.settings;
    // The panel takes the plain values first. The three setters then apply theirs, each writing
    // the value back and syncing the panel and the tray, with the icon last.
    m_panel->setSaveCaptures(settings.get(keys::SaveCapturedText));
    m_panel->setCaptureFolder(settings.get(keys::CaptureFolder));
    m_panel->setHideClipboardText(settings.get(keys::HideClipboardText));
    m_clipboard->setHidesText(settings.get(keys::HideClipboardText));
    setWatchClipboard(settings.get(keys::ReadClipboard));
    setFollow(settings.get(keys::FloatingIconFollowsClick));
    setShowIcon(settings.get(keys::ShowFloatingIcon));
    // A session without capture devices reports it once, here.
    if (!m_devices.unavailableMessage.isEmpty())
        m_parts.window.showStatus(m_devices.unavailableMessage);
}

void CaptureWiring::storeAtExit()
{
    // Nothing is stored when the icon was never made; the position goes in as decimal strings,
    // which setShowIcon reads back through startPosition.
    if (!m_icon)
        return;
    m_parts.settings.set(keys::FloatingIconLeft, QString::number(m_icon->pos().x()));
    m_parts.settings.set(keys::FloatingIconTop, QString::number(m_icon->pos().y()));
}

void CaptureWiring::setShowIcon(bool on)
{
    // Turning off only hides the icon; it keeps its connections and is shown again by the next
    // call with on.
    m_parts.settings.set(keys::ShowFloatingIcon, on);
    m_panel->setShowIcon(on);
    if (m_tray)
        m_tray->setShowIcon(on);
    if (!on) {
        if (m_icon)
            m_icon->hide();
        return;
    }
    if (!m_icon) {
        Settings &settings = m_parts.settings;
        m_icon = std::make_unique<FloatingIcon>();
        // Without a primary screen, startPosition gets two empty rectangles.
        QScreen *primary = QGuiApplication::primaryScreen();
        const QRect screen = primary ? primary->geometry() : QRect();
        const QRect desktop = primary ? primary->virtualGeometry() : QRect();
        m_icon->move(FloatingIcon::startPosition(settings.get(keys::FloatingIconLeft),
                                                 settings.get(keys::FloatingIconTop), screen, desktop));
        m_icon->setExtendedPanelOpen(settings.get(keys::ExtensionsOpen));
        connect(m_icon.get(), &FloatingIcon::extendedPanelChanged, this,
                [&settings](bool open) { settings.set(keys::ExtensionsOpen, open); });
        // Every move is written at once; storeAtExit writes the last position again.
        connect(m_icon.get(), &FloatingIcon::moved, this, [&settings](QPoint at) {
            settings.set(keys::FloatingIconLeft, QString::number(at.x()));
            settings.set(keys::FloatingIconTop, QString::number(at.y()));
        });
        connect(m_icon.get(), &FloatingIcon::readClicked, this,
                [this] { m_capture->capture(SelectionCapture::Mode::Read); });
        connect(m_icon.get(), &FloatingIcon::toggleMainWindowRequested, this,
                [this] { m_parts.commands.trigger(command_ids::AppToggleWindow); });
        // With the sound-file window open, neither the pad model nor the tray menu hears of the
        // click. Otherwise the model is told of the right click before the menu pops up.
        connect(m_icon.get(), &FloatingIcon::menuRequested, this, [this](QPoint at) {
            // The tray menu's commands would reach past the sound-file window.
            if (m_generationWindowOpen)
                return;
            m_padModel->ownRightClick();
            if (m_parts.trayMenu)
                m_parts.trayMenu->popup(at);
        });
        connect(m_icon.get(), &FloatingIcon::searchRequested, this, [this](const QString &service) {
            if (const auto search = serviceNamed(service))
                m_search->search(*search);
        });
        connect(m_icon.get(), &FloatingIcon::pasteAndSearchRequested, this, [this](const QString &service) {
            const auto search = serviceNamed(service);
            // Searches the clipboard's text only when the service name is known and a clipboard
            // exists.
            if (search && QGuiApplication::clipboard())
                m_search->searchFor(*search, QGuiApplication::clipboard()->text());
        });
        connect(m_icon.get(), &FloatingIcon::clearSearchTextRequested, m_search.get(), &SearchTextCapture::clear);
        connect(m_search.get(), &SearchTextCapture::searchTextChanged, m_icon.get(),
                &FloatingIcon::setSearchTextMarked);
        connect(m_icon.get(), &FloatingIcon::filesDropped, this,
                [this](const QStringList &paths) { m_parts.documents.acceptDroppedFiles(paths); });
        connect(m_icon.get(), &FloatingIcon::textDropped, this,
                [this](const QString &text) { m_parts.readingCommands.readPasted(text); });
        connect(m_icon.get(), &FloatingIcon::statusMessage, &m_parts.window, &MainWindow::showStatus);
    }
    // Set on every show, so a newly made or reshown icon starts with the current reading state.
    m_icon->setReadingMark(m_parts.reading.isReading() && !m_parts.reading.isPaused());
    m_icon->show();
}

void CaptureWiring::setFollow(bool on)
{
    m_parts.settings.set(keys::FloatingIconFollowsClick, on);
    m_panel->setFollow(on);
    if (m_tray)
        m_tray->setFollow(on);
    // Turning following off also hides the pad, and mouse watching follows the same flag.
    m_padModel->setFollowing(on);
    if (!on)
        m_padModel->hide();
    m_devices.mouse->setWatching(on);
}

void CaptureWiring::setWatchClipboard(bool on)
{
    m_parts.settings.set(keys::ReadClipboard, on);
    m_panel->setWatchClipboard(on);
    if (m_tray)
        m_tray->setWatchClipboard(on);
    m_clipboard->setOn(on);
}

void CaptureWiring::keepText(const QString &text, bool shownInEditor)
{
    // An empty path means nothing was saved; then nothing is filed in the list or adopted.
    const QString path = m_files->save(text);
    if (path.isEmpty())
        return;
    m_parts.list.selectEntryFor(path);
    // The editor shows that text: it is now that file's document. Text read unshown is
    // not the editor's, so the open document keeps its own file.
    if (shownInEditor)
        m_parts.documents.adoptWrittenFile(path, EditorText::toDocumentBytes(text));
}

void CaptureWiring::setGenerationWindowOpen(bool open)
{
    // The model stays suspended while the window is open, and a pad already shown is hidden.
    m_generationWindowOpen = open;
    m_padModel->setSuspended(open);
    if (open)
        m_padModel->hide();
}

void CaptureWiring::openSelectedAddress(const QString &text)
{
    // A blank or whitespace-only selection shows a message instead of opening anything.
    if (text.trimmed().isEmpty()) {
        m_parts.window.showStatus(QStringLiteral("没有选中网址"));
        return;
    }
    // Only web addresses: a selection must never open a local file or start a program.
    const QUrl url = SearchLinks::addressFromSelection(text);
    if (!url.isValid()) {
        // The message quotes at most the first 40 characters: a 100-character selection shows 40.
        m_parts.window.showStatus(QStringLiteral("选中的文本不是网址：") + text.left(40));
        return;
    }
    m_urls->open(url);
}

void CaptureWiring::mousePressed(int button, QPoint globalPos)
{
    // A right click on our own icon or pad opens our menu there, not the pad.
    if (button == 3) {
        // Only a button-3 press inside a visible icon or pad is dropped. Every other press goes to
        // the pad model with the geometry of the screen around the point.
        const bool onIcon = m_icon && m_icon->isVisible() && m_icon->frameGeometry().contains(globalPos);
        const bool onPad = m_pad && m_pad->isVisible() && m_pad->frameGeometry().contains(globalPos);
        if (onIcon || onPad)
            return;
    }
    m_padModel->buttonPressed(button, globalPos, screenAt(globalPos));
}

FollowPad &CaptureWiring::pad()
{
    // Made on first use with the current collecting width. Its read button ends any collecting
    // before reading, whatever endCollecting returns.
    if (!m_pad) {
        m_pad = std::make_unique<FollowPad>();
        m_pad->setWide(m_capture->collecting());
        connect(m_pad.get(), &FollowPad::readClicked, this, [this] {
            m_capture->endCollecting();
            m_capture->capture(SelectionCapture::Mode::Read);
        });
        connect(m_pad.get(), &FollowPad::startCollectingRequested, this, [this] {
            m_padModel->ownRightClick();
            m_capture->startCollecting();
        });
        connect(m_pad.get(), &FollowPad::collectClicked, this,
                [this] { m_capture->capture(SelectionCapture::Mode::Collect); });
        connect(m_pad.get(), &FollowPad::statusMessage, &m_parts.window, &MainWindow::showStatus);
    }
    return *m_pad;
}

} // namespace vellora
