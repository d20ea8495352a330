#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QTreeWidget;

namespace vellora {

class BackgroundMusic;
class FailureNotifier;
class MusicFileDialogs;
class MusicPlaylist;
class ReadingMusicCompanion;

// The "设置背景音乐" tab: the playlist with its keys, menu and drag reordering, the
// play keys and progress, the channel volumes, the play mode and the option to let the
// playlist finish after the text. Shows the models and forwards what the user does.
class BackgroundMusicPage : public QWidget {
    Q_OBJECT
public:
    BackgroundMusicPage(BackgroundMusic &music, MusicPlaylist &playlist, ReadingMusicCompanion &companion,
                        MusicFileDialogs &dialogs, FailureNotifier &failures, QWidget *parent = nullptr);

    // The list's context menu.
    QMenu *menu() const { return m_menu; }

private:
    void showEntries();
    void showSelection();
    void showPlayButton();
    void showProgress();
    void showChannels();
    void showOptions();
    void add();

    BackgroundMusic &m_music;
    MusicPlaylist &m_playlist;
    ReadingMusicCompanion &m_companion;
    MusicFileDialogs &m_dialogs;
    FailureNotifier &m_failures;
    QTreeWidget *m_list;
    QLineEdit *m_path;
    QPushButton *m_play;
    QSlider *m_progress;
    QSlider *m_left;
    QSlider *m_right;
    QLabel *m_leftValue;
    QLabel *m_rightValue;
    QCheckBox *m_leftEqualsRight;
    QComboBox *m_mode;
    QCheckBox *m_await;
    QMenu *m_menu;
};

} // namespace vellora
