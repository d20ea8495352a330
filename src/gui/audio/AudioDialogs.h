#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vellora {

// The file dialogs of the music window; tests replace them.
class MusicFileDialogs {
public:
    virtual ~MusicFileDialogs() = default;
    // "浏览": one music file; "" when cancelled.
    virtual QString chooseMusicFile(QWidget *parent, const QString &folder) = 0;
    // "添加": several music files at once; empty when cancelled.
    virtual QStringList chooseMusicFiles(QWidget *parent, const QString &folder) = 0;
};

class DesktopMusicFileDialogs final : public MusicFileDialogs {
public:
    // The music types first, then every file.
    static QString filter();

    QString chooseMusicFile(QWidget *parent, const QString &folder) override;
    QStringList chooseMusicFiles(QWidget *parent, const QString &folder) override;
};

// Where a recording is saved; tests replace it.
class RecordingSaveDialog {
public:
    virtual ~RecordingSaveDialog() = default;
    // filters in Qt's syntax, the first the default; "" when cancelled.
    virtual QString chooseSavePath(QWidget *parent, const QString &folder, const QStringList &filters) = 0;
};

class DesktopRecordingSaveDialog final : public RecordingSaveDialog {
public:
    QString chooseSavePath(QWidget *parent, const QString &folder, const QStringList &filters) override;
};

} // namespace vellora
