#pragma once

#include <QObject>

namespace vellora {

class Settings;
class SpeechEngine;

// The switch "朗读时规范数字和多音字": whether the engines prepare what a Mandarin
// voice speaks (numbers, symbols, polyphones). Stored at once; both engines follow it.
class MandarinTextSwitch : public QObject {
    Q_OBJECT
public:
    MandarinTextSwitch(Settings &settings, SpeechEngine &mainEngine, SpeechEngine &secondEngine,
                       QObject *parent = nullptr);

    bool isOn() const { return m_on; }
    // The user's action: stores the choice and gives it to the engines.
    void setOn(bool on);
    // Start-up: the stored choice, given to the engines.
    void startUp();

signals:
    void changed();

private:
    void apply(bool on);

    Settings &m_settings;
    SpeechEngine &m_main;
    SpeechEngine &m_second;
    bool m_on = true;
};

} // namespace vellora
