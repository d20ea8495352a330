#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/shell/Settings.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/FreshDataDefaults.h"

namespace vellora::test {

// What reading speaks with, on fakes: a hand-driven clock, the main and the second
// engine created and speaking every utterance in 100 ms, every setting at its
// default and a table of the given sentence symbols.
struct SpeechRig {
    FakeClock clock;
    FakeSpeechEngine mainEngine{clock};
    FakeSpeechEngine secondEngine{clock};
    Settings settings;
    PauseSymbolTable table;

    explicit SpeechRig(const QList<PauseSymbol> &symbols = defaultPauseSymbols());
};

} // namespace vellora::test
