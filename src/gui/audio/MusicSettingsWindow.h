#pragma once

#include <QWidget>

#include <memory>

class QTabWidget;

namespace vellora {

class BackgroundMusic;
class BackgroundMusicPage;
class FailureNotifier;
class MusicFileDialogs;
class MusicInsertion;
class MusicPlaylist;
class ReadingMusicCompanion;

// The music window ("设置朗读音乐"), a tool window with the tabs "插入音乐" and
// "设置背景音乐". Closing it only hides it: the background playlist goes on.
class MusicSettingsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int InsertTab = 0;
    static constexpr int BackgroundTab = 1;

    // dialogs and failures: the desktop's file dialogs and message boxes when null.
    MusicSettingsWindow(MusicInsertion &insertion, BackgroundMusic &music, MusicPlaylist &playlist,
                        ReadingMusicCompanion &companion, QWidget *parent = nullptr,
                        MusicFileDialogs *dialogs = nullptr, FailureNotifier *failures = nullptr);
    ~MusicSettingsWindow() override;

    // Opening the window on a tab again and again: shown, restored, turned to the tab,
    // or hidden when it already shows that tab.
    void toggle(int tab);
    int currentTab() const;

    BackgroundMusicPage *backgroundPage() const { return m_backgroundPage; }

signals:
    // The insert key's marker: it replaces the editor's selection.
    void markerInserted(const QString &text);

private:
    MusicInsertion &m_insertion;
    std::unique_ptr<MusicFileDialogs> m_ownDialogs;
    std::unique_ptr<FailureNotifier> m_ownFailures;
    QTabWidget *m_tabs;
    BackgroundMusicPage *m_backgroundPage;
};

} // namespace vellora
