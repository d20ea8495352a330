#pragma once

#include "core/reading/control/ReadMode.h"

#include <QString>

namespace vellora {

// Marks what the next start of a run belongs to.
enum class PassMarker {
    None,
    Stopping,     // an internal stop (a repeat or a jump) is running: keep the run's context
    SameSentence, // single-sentence reading repeats the sentence it just spoke
};

// The reading control's state. reading mirrors the disabled start key, paused the
// pause key's "恢复朗读" tip; the reading position is the progress value (ReadingProgress).
struct ReadingState {
    bool reading = false;
    bool paused = false;
    ReadingKind kind = ReadingKind::Normal;

    int sentenceIndex = 0;   // sentences of the current list started; 0 after a cut
    int currentStart = 0;    // the sentence last started: first position ...
    int currentLength = 0;   // ... and full length (an excluded tail symbol included)
    bool currentValid = false; // a sentence has been positioned since the text was (re)set
    double currentPause = 0; // pause of the closing symbol of that sentence, in seconds
    QString sentenceText;

    int passCount = 0;       // passes finished in this run
    int cursorStart = 0;     // modes 2 and 3: where the run began
    int selectionEnd = 0;    // mode 3: where the selection ends
    bool selectionRun = false; // a run of mode 3 began and has not really stopped: selectionEnd limits it
    double repeatPause = 0;  // seconds to wait before the next pass
    PassMarker passMarker = PassMarker::None;
    QString savedMode;       // mode index before a temporary switch, "" when none
    bool musicHandled = false;
};

} // namespace vellora
