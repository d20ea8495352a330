#pragma once

#include <QString>

namespace vellora {

// What the reading control asks of other parts of the program. Each port is a narrow
// interface whose default answers "nothing there", so reading never checks whether a
// part exists; the program puts the real ones in (src/app), tests their fakes.
// Notifications the other way are signals of ReadingController.

// The document being read.
class ReadingDocument {
public:
    virtual ~ReadingDocument() = default;
    virtual QString fileName() const { return {}; }
    virtual bool hasPath() const { return false; }
    // The document's path was given but no file is there ("找不到文件").
    virtual bool fileMissing() const { return false; }
    // The reading-list category it was loaded from, "" when none.
    virtual QString category() const { return {}; }
    // Replaces the shown document with a new empty one (reading's own per-document
    // reset is done by the reading control whether or not a document part exists).
    virtual void startNewDocument() {}
};

// The page view of a large document.
class PageTurner {
public:
    virtual ~PageTurner() = default;
    // The page shown is not the last one.
    virtual bool hasLaterPage() const { return false; }
    // The automatic turn while reading: shows the next page; reading is told to go on
    // (or to end) through ReadingController::pageTurned().
    virtual void turnToNextPage() {}
    // The page shown is page 2 or later.
    virtual bool hasEarlierPage() const { return false; }
    virtual void turnToPreviousPage() {}
};

// The reading voice: applied to the engines before each sentence and notice.
class VoiceApplier {
public:
    virtual ~VoiceApplier() = default;
    // ApplyReadingVoice: the stored voice, rate and volume onto the engine.
    virtual void applyReadingVoice() {}
    // Forget the names last applied, so the next application is made afresh.
    virtual void forgetAppliedVoices() {}
    virtual QString readingVoiceName() const { return {}; }
    // ApplyBackgroundVoice: the second voice of mixed reading, with its rate and
    // volume, onto the engine it is spoken on.
    virtual void applyBackgroundVoice() {}
    virtual QString backgroundVoiceName() const { return {}; }
    // The voice applied last went onto the SecondEngine.
    virtual bool secondEngineSelected() const { return false; }
    // Simplified to traditional Chinese, for the voice that needs it.
    virtual QString toTraditional(const QString &text) const { return text; }
};

// What reading does when it reaches a music segment.
enum class MusicStep {
    ReadOn, // go on with the next sentence now
    Wait,   // the music part says later how reading goes on (ReadingController's
            // readOnAfterMusic, endPassAfterMusic or finishHeldEnd)
};

// The music markers in the text and the background playlist, as far as reading waits
// for them. What they do at a start, a pause or a stop of reading follows the reading
// control's signals (passStarted, pausedChanged, runStopped, positionMovedByHand).
class ReadingMusic {
public:
    virtual ~ReadingMusic() = default;
    // A music segment (its text from the opening tag on) was reached while reading;
    // normalSingleSentence: normal reading in "单句朗读". The music part never calls
    // back into reading from inside this call.
    virtual MusicStep handleMusicSegment(const QString &, bool /*normalSingleSentence*/) { return MusicStep::ReadOn; }
    // The text ended: true when the music part holds the end until its music is over
    // (it then asks for finishHeldEnd, never from inside this call), false when
    // reading stops now.
    virtual bool holdsEndOfText() { return false; }
};

// Other windows that keep reading from starting.
class ReadingGate {
public:
    virtual ~ReadingGate() = default;
    // The sound-file generation window is open: starting to read does nothing.
    virtual bool generationWindowOpen() const { return false; }
};

} // namespace vellora
