#pragma once

#include <QObject>
#include <QString>

namespace vellora {

// A control with its name, by which tests and the rest of the program find it.
template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

} // namespace vellora
