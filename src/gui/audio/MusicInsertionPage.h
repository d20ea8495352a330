#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vellora {

class MusicFileDialogs;
class MusicInsertion;
class ReadingMusicCompanion;

// The "插入音乐" tab: the music file, its volume and range, the kind of marker, the
// preview and the insert key, and the option to let inserted background music finish
// after the text. Shows the insertion model and forwards what the user does.
class MusicInsertionPage : public QWidget {
    Q_OBJECT
public:
    MusicInsertionPage(MusicInsertion &insertion, ReadingMusicCompanion &companion, MusicFileDialogs &dialogs,
                       QWidget *parent = nullptr);

private:
    void showModel();
    void browse();

    MusicInsertion &m_insertion;
    ReadingMusicCompanion &m_companion;
    MusicFileDialogs &m_dialogs;
    QLineEdit *m_path;
    QSlider *m_volume;
    QLineEdit *m_volumeBox;
    QSlider *m_start;
    QLineEdit *m_startBox;
    QSlider *m_end;
    QLineEdit *m_endBox;
    QButtonGroup *m_kinds;
    QPushButton *m_preview;
    QCheckBox *m_await;
};

} // namespace vellora
