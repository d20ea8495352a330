#pragma once

#include <QDate>
#include <QObject>
#include <QString>

namespace vellora {

class Clock;
class Settings;

// Captured and pasted text kept as GB18030 text files in the capture folder, named
// after the text's beginning and the day. A file is only ever created inside that
// folder, and an existing file with other content is never replaced: the name is
// numbered instead.
class CaptureFiles : public QObject {
    Q_OBJECT
public:
    CaptureFiles(Settings &settings, const Clock &clock, QObject *parent = nullptr);

    // Saves text when "将取屏内容保存成文件" is on, or always when forced. Returns the
    // file's path, "" when nothing was saved. A saved file is announced by `saved`.
    QString save(const QString &text, bool force = false);

    // The name a text gets on a day, without numbering: its first 12 GB18030 bytes
    // (whole characters) without spaces, line breaks and characters that a file name
    // cannot hold, or "本文" when nothing is left; then "-", the date and ".txt".
    static QString fileNameFor(const QString &text, const QDate &day);
    // The folder kept after the folder browser closed: an empty choice is the default.
    static QString chosenFolder(const QString &chosen, const QString &defaultFolder);

signals:
    // The file is on the disk: the reading list files it (see the report).
    void saved(const QString &path);
    void failed(const QString &message);

private:
    Settings &m_settings;
    const Clock &m_clock;
};

} // namespace vellora
