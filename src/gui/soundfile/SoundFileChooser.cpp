#include "gui/soundfile/SoundFileChooser.h"

#include <QFileDialog>

namespace vellora {

QString DialogSoundFileChooser::chooseOutput(QWidget *parent, const QString &folder)
{
    QString filter = QStringLiteral("wav声音文件 (*.wav)");
    QString name = QFileDialog::getSaveFileName(parent, QStringLiteral("文本转声音，另存为.."), folder,
                                                QStringLiteral("wav声音文件 (*.wav);;mp3声音文件 (*.mp3)"), &filter);
    // The type chosen in the dialog gives a name typed without one its extension.
    if (!name.isEmpty() && !name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)
        && !name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
        name += filter.contains(QLatin1String("mp3")) ? QStringLiteral(".mp3") : QStringLiteral(".wav");
    return name;
}

} // namespace vellora
