#pragma once

#include <QObject>

namespace vellora {

class HotkeySettingsModel;

// Tells the hotkey settings when the watched window becomes, or stops being, the active
// window (the local scope registers the twenty only meanwhile).
class MainWindowActivation : public QObject {
    Q_OBJECT
public:
    MainWindowActivation(QObject &window, HotkeySettingsModel &model);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HotkeySettingsModel &m_model;
};

} // namespace vellora
