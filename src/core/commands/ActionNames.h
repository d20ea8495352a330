#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// The actions the outside names (`vellora --action NAME`, the remote interface, a
// desktop's own shortcuts): the hotkeys' actions under their short ASCII names, and
// the command each runs. An action whose feature the program does not have yet runs a
// command that stays disabled: it is known, listed, and reported as unavailable.
struct ActionName {
    QString name;
    QString commandId;
};

// Every action, in the order of the hotkey settings; stable once published.
const QList<ActionName> &actionNameTable();
// The names alone, in the same order.
QStringList actionNames();

} // namespace vellora
