/*
 * Watches the window as its event filter and tells the model about each activation and
 * deactivation. As the window's child it is deleted with the window, and the events pass on
 * unconsumed.
 */
#include "gui/hotkeys/MainWindowActivation.h"

#include "core/hotkeys/HotkeySettingsModel.h"

#include <QEvent>

namespace vellora {

MainWindowActivation::MainWindowActivation(QObject &window, HotkeySettingsModel &model)
    : QObject(&window), m_model(model)
{
    window.installEventFilter(this);
}

bool MainWindowActivation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_model.mainWindowActivated(true);
    else if (event->type() == QEvent::WindowDeactivate)
        m_model.mainWindowActivated(false);
    return QObject::eventFilter(watched, event);
}

} // namespace vellora
