#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"

#include <QList>

namespace vellora {
class Settings;
}

namespace vellora::test {

// What a fresh data directory starts with.

// Puts every setting of the table at its load-time default, in memory only.
void setDefaultSettings(Settings &settings);
// The sentence symbols of the default sj.ini: 。、；？！… each with no pause.
QList<PauseSymbol> defaultPauseSymbols();

} // namespace vellora::test
