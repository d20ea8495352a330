#include "gui/audio/AudioDialogs.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace vellora {

QString DesktopMusicFileDialogs::filter()
{
    // "*.*" would only match names with a dot on this system: every file is "*".
    return QStringLiteral("mp3 文件 (*.mp3);;wav 文件 (*.wav);;"
                          "音频文件 (*.wav *.mid *.avi *.mpg *.mp3 *.wmv *.rm);;所有文件 (*)");
}

QString DesktopMusicFileDialogs::chooseMusicFile(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("请选择文件"), folder, filter());
}

QStringList DesktopMusicFileDialogs::chooseMusicFiles(QWidget *parent, const QString &folder)
{
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("请选择文件"), folder, filter());
}

QString DesktopRecordingSaveDialog::chooseSavePath(QWidget *parent, const QString &folder, const QStringList &filters)
{
    QString chosenFilter = filters.value(0);
    QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("保存录音"), folder,
                                                filters.join(QStringLiteral(";;")), &chosenFilter);
    if (name.isEmpty())
        return name;
    // A name typed without an extension takes the one of the type chosen in the dialog.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ )]+)\\)"));
    const QString suffix = pattern.match(chosenFilter).captured(1);
    if (!suffix.isEmpty() && !name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)
        && !name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        name += suffix;
    return name;
}

} // namespace vellora
