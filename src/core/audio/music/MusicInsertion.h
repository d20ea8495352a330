#pragma once

#include <QObject>
#include <QString>

namespace vellora {

class MusicPlayer;
class Settings;

// The "插入音乐" tab: the file, its volume and range, the preview on the preview player
// and the marker text that the insert key puts into the editor. The three number boxes
// show their sliders (times as minutes ":" seconds) and can also be typed into; the
// marker is built from the boxes as they stand.
class MusicInsertion : public QObject {
    Q_OBJECT
public:
    // The radio buttons: "插入音乐", "插入背景音乐", "插入循环背景音乐", or none chosen.
    enum class Kind { None, Once, Background, Loop };

    static QString windowCaption();
    static QString kindLetter(Kind kind);

    MusicInsertion(Settings &settings, MusicPlayer &preview, QObject *parent = nullptr);

    // "编辑框1" changed: the file is opened on the preview player to learn its length;
    // the range becomes the whole file.
    void setPath(const QString &path);
    const QString &path() const { return m_path; }
    // "浏览" chose a file: its folder is where the dialog opens next time, and the
    // sliders are applied as if moved.
    void chooseFile(const QString &path);
    QString browseFolder() const;

    // "多功能条音量", 0..100: applied to the preview and written to "插入音量".
    void moveVolume(int volume);
    int volume() const { return m_volume; }
    // "多功能条开始" and "多功能条结束", in seconds up to the file's length; each pulls the
    // other along so that the start never passes the end.
    void moveStart(int seconds);
    void moveEnd(int seconds);
    int startSeconds() const { return m_start; }
    int endSeconds() const { return m_end; }
    int maximumSeconds() const { return m_maximum; }

    // "编辑框音量", "编辑框开始", "编辑框结束".
    const QString &volumeText() const { return m_volumeText; }
    const QString &startText() const { return m_startText; }
    const QString &endText() const { return m_endText; }
    void setVolumeText(const QString &text);
    void setStartText(const QString &text);
    void setEndText(const QString &text);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }

    // "超级预览": "预览音乐" starts the preview of the range, "停止音乐" stops it.
    void togglePreview();
    bool previewing() const { return m_previewing; }
    QString previewCaption() const;

    // The window's caption; a refused insertion says there why.
    const QString &caption() const { return m_caption; }

    // "插入音乐": checks the boxes in order and, when all are filled, sends the marker
    // text with markerInserted(). False, with the reason as the caption, otherwise.
    bool insert();

signals:
    void changed();
    void captionChanged();
    // The text replaces the editor's selection (or goes in at the cursor).
    void markerInserted(const QString &text);

private:
    void startPreview();
    void stopPreview();
    void previewEnded();
    void setCaption(const QString &caption);
    // Why the marker could not be inserted; empty when it can.
    QString refusal() const;

    Settings &m_settings;
    MusicPlayer &m_preview;
    QString m_path;
    int m_volume = 0;
    int m_start = 0;
    int m_end = 0;
    int m_maximum = 0;
    QString m_volumeText;
    QString m_startText;
    QString m_endText;
    Kind m_kind = Kind::None;
    bool m_previewing = false;
    QString m_caption;
};

} // namespace vellora
