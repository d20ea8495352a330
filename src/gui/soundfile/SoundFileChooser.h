#pragma once

#include <QString>

class QWidget;

namespace vellora {

// Asks where a sound file goes ("文本转声音，另存为.."); "" when the user cancelled.
class SoundFileChooser {
public:
    virtual ~SoundFileChooser() = default;
    virtual QString chooseOutput(QWidget *parent, const QString &folder) = 0;
};

// The save dialog.
class DialogSoundFileChooser final : public SoundFileChooser {
public:
    QString chooseOutput(QWidget *parent, const QString &folder) override;
};

} // namespace vellora
