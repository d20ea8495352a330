#pragma once

#include "core/reading/control/ReadMode.h"
#include "core/reading/position/TextEdit.h"
#include "core/reading/segmentation/SentenceList.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace vellora {

class ReadingEditor;
class SpeechEngine;

// Said (and shown as the caption) when "只朗读选中文本" starts without a selection.
inline constexpr const char NoSelectionNotice[] =
    "^-^ 只朗读选中文本，只能朗读编辑器选中的文本，您没有选中任何文本，无法执行朗读！";

// How a pass begins: afresh, or as the repeat of the pass that just ended.
enum class PassStart { Afresh, Repeat };

// What a run asks of the reading loop that drives it.
class ReadingLoop {
public:
    // The editor being read; its selection tells where some runs begin.
    virtual const ReadingEditor &editor() const = 0;
    // The reading position (the progress bar's value) and the mode box's mode.
    virtual int readingPosition() const = 0;
    virtual ReadMode mode() const = 0;
    // Reads sentence after sentence from `from` to the run's limit. Without `from` the
    // reading goes on from the reading position, and begins again (or on the next
    // page) when the last run reached the end.
    virtual void readOn(std::optional<int> from) = 0;
    // Positions (and highlights) the sentence after the reading position; true when
    // the text ended there instead and with it the pass.
    virtual bool positionNextSentence() = 0;
    // The positioned sentence holds nothing (it lies between a symbol and the opening
    // tag of a music marker).
    virtual bool positionedSentenceEmpty() const = 0;
    // Positions the sentence after the positioned one; true when the text ended there
    // instead and with it the pass.
    virtual bool positionFollowingSentence() = 0;
    // Speaks the positioned sentence on its own; its end ends the pass.
    virtual void readSentenceAlone() = 0;
    // Speaks the positioned sentence as one of continuous reading; its end leads on.
    virtual void speakSentence() = 0;
    // The reading position goes to start and the editor selects length positions there.
    virtual void placeAt(int start, int length) = 0;

protected:
    ~ReadingLoop() = default;
};

// One way of reading a run, chosen from the mode when a run starts. The reading loop
// drives it at the run's turning points: a pass begins, a sentence is positioned
// while reading, a pass ends and another follows, the page being read is replaced.
class ReadingRun {
public:
    virtual ~ReadingRun() = default;

    // A notice to say instead of starting, empty when the run can start.
    virtual QString refusal(const ReadingLoop &) const { return {}; }
    // A refusal is spoken as a notice; a run that says false only shows it (caption
    // and status line).
    virtual bool speaksRefusal() const { return true; }
    virtual void start(ReadingLoop &loop, PassStart how) = 0;
    // A sentence was positioned while reading.
    virtual void sentencePositioned(ReadingLoop &loop) { loop.speakSentence(); }
    // A pass ended and another one follows: where it begins.
    virtual void prepareNextPass(ReadingLoop &) {}
    // The last sentence before the run's limit was read: true when the run went on
    // reading from elsewhere (role reading's next line) instead of ending the pass.
    virtual bool readsOnAtLimit(ReadingLoop &) { return false; }
    // A run that speaks its sentences with voices of its own puts the voice of the next
    // sentence on the engines and returns its name; none leaves the reading voice.
    virtual std::optional<QString> applyOwnVoice(SpeechEngine &, SpeechEngine &) { return std::nullopt; }
    // Where a step back to the line before begins, for a run that steps by lines.
    virtual std::optional<int> previousLineStart(const ReadingLoop &) const { return std::nullopt; }

    // The text changed: the places the run keeps move with it.
    virtual void textEdited(const TextEdit &) {}

    // Where the run ends, and which final boundary its last chunk gets.
    virtual int limit(int textLength) const { return textLength; }
    virtual ChunkEnd endRule() const { return ChunkEnd::TextEnd; }
    // After the automatic page turn the run goes on at the top of the new page; a run
    // that does not read on to the end of the document ends there instead.
    virtual bool readsOnAfterPageTurn() const { return false; }
};

// The ways of reading of the mode box, one of each.
class ReadingRuns {
public:
    ReadingRuns();
    ~ReadingRuns();
    ReadingRuns(const ReadingRuns &) = delete;
    ReadingRuns &operator=(const ReadingRuns &) = delete;

    ReadingRun &forMode(ReadMode mode) { return *m_byMode.at(std::size_t(mode)); }

private:
    std::array<std::unique_ptr<ReadingRun>, ReadModeCount> m_byMode;
};

} // namespace vellora
