/*
 * Fills settings with their defaults, sets the symbols, and creates both engines so that every
 * utterance lasts a flat 100 ms.
 */
#include "fakes/SpeechRig.h"

namespace vellora::test {

SpeechRig::SpeechRig(const QList<PauseSymbol> &symbols)
{
    setDefaultSettings(settings);
    table.setUserEntries(symbols);
    for (FakeSpeechEngine *engine : {&mainEngine, &secondEngine}) {
        engine->create();
        engine->setFixedMs(100);
        engine->setMsPerChar(0);
    }
}

} // namespace vellora::test
