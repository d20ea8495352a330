#pragma once

#include "core/capture/SelectionSource.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <memory>

class QMenu;
class QPlainTextEdit;

namespace vellora {

class CaptureFiles;
class CaptureSettingsPanel;
class CaptureTrayItems;
class ClipboardReader;
class Clock;
class CommandRegistry;
class DocumentController;
class EditorSearchMenu;
class FloatingIcon;
class FollowPad;
class FollowPadModel;
class MainWindow;
class ReadingCommands;
class ReadingController;
class ReadingListController;
class SearchTextCapture;
class SelectionCapture;
class Settings;
class TimerFactory;

// Where the selection of other programs and the mouse are watched; null stand-ins
// (nothing selected, no clicks) where the session allows neither, with a message
// saying so.
struct CaptureDevices {
    std::unique_ptr<SelectionSource> selection;
    std::unique_ptr<GlobalMouseWatcher> mouse;
    QString unavailableMessage;
};

// Opens a web address in the user's browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url);
};

// Reading text from other programs: the selection read or collected (floating icon,
// follow pad, the three selection hotkeys), captured text kept as files and filed in
// the reading list, the clipboard reader, web searches of the selection, and the
// controls of all that on the settings page and in the tray.
class CaptureWiring : public QObject {
    Q_OBJECT
public:
    struct Parts {
        MainWindow &window;
        Settings &settings;
        CommandRegistry &commands;
        ReadingController &reading;
        ReadingCommands &readingCommands;
        DocumentController &documents;
        ReadingListController &list;
        // The editor's context menu ("搜索翻译", "打开选中网址").
        QMenu &editorMenu;
        // The tray's menu; null without one.
        QMenu *trayMenu = nullptr;
        // The capture folder's default is below it.
        QString dataDir;
    };
    // clock/timers/urls may be null: the system's ones.
    CaptureWiring(Parts parts, CaptureDevices devices, const Clock *clock = nullptr, TimerFactory *timers = nullptr,
                  UrlOpener *urls = nullptr, QObject *parent = nullptr);
    ~CaptureWiring() override;

    // After the settings are loaded and the window is made: the controls take the
    // settings, the icon shows when chosen, the mouse is watched, and a session that
    // allows no capture says so once.
    void startUp();
    // Exit: where the icon stands.
    void storeAtExit();
    // While the sound-file window is open, clicks elsewhere bring no pad and the icon
    // opens no menu.
    void setGenerationWindowOpen(bool open);

    SelectionCapture &capture() { return *m_capture; }
    ClipboardReader &clipboardReader() { return *m_clipboard; }
    CaptureFiles &files() { return *m_files; }
    CaptureSettingsPanel &settingsPanel() { return *m_panel; }
    EditorSearchMenu &editorSearchMenu() { return *m_searchMenu; }
    // Null until shown the first time.
    FloatingIcon *floatingIcon() const { return m_icon.get(); }
    FollowPad *followPad() const { return m_pad.get(); }

private:
    class Host;
    class Speech;
    class PastedKeeper;

    void setShowIcon(bool on);
    void setFollow(bool on);
    void setWatchClipboard(bool on);
    // Saves text as a capture file (when that is chosen) and files it in the list.
    void keepText(const QString &text, bool shownInEditor);
    void openSelectedAddress(const QString &text);
    void mousePressed(int button, QPoint globalPos);
    FollowPad &pad();

    Parts m_parts;
    CaptureDevices m_devices;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<TimerFactory> m_ownTimers;
    std::unique_ptr<UrlOpener> m_ownUrls;
    UrlOpener *m_urls = nullptr;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Speech> m_speech;
    std::unique_ptr<PastedKeeper> m_pastedKeeper;
    std::unique_ptr<SelectionCapture> m_capture;
    std::unique_ptr<SearchTextCapture> m_search;
    std::unique_ptr<CaptureFiles> m_files;
    std::unique_ptr<ClipboardReader> m_clipboard;
    std::unique_ptr<FollowPadModel> m_padModel;
    std::unique_ptr<FloatingIcon> m_icon;
    std::unique_ptr<FollowPad> m_pad;
    CaptureSettingsPanel *m_panel = nullptr; // owned by the window
    EditorSearchMenu *m_searchMenu = nullptr;
    CaptureTrayItems *m_tray = nullptr;
    bool m_generationWindowOpen = false;
};

} // namespace vellora
