#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace vellora::test {

// The control of that object name below parent. A missing one ends the test run at
// once with its name, rather than failing later on a null pointer.
template<typename T> T *findControl(const QObject &parent, const char *name)
{
    T *control = parent.findChild<T *>(QString::fromUtf8(name));
    if (!control)
        qFatal("missing control %s", name);
    return control;
}

} // namespace vellora::test
