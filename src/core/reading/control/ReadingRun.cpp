#include "core/reading/control/ReadingRun.h"

#include "core/reading/control/ReadingEditor.h"

namespace vellora {

namespace {

// "朗读": the whole text, going on from the reading position.
class WholeTextRun final : public ReadingRun {
public:
    void start(ReadingLoop &loop, PassStart) override { loop.readOn(std::nullopt); }
    bool readsOnAfterPageTurn() const override { return true; }
};

// "单句朗读": one sentence per start; a repeat speaks the same sentence again.
class SingleSentenceRun final : public ReadingRun {
public:
    void start(ReadingLoop &loop, PassStart how) override
    {
        // The text may end while the next sentence is sought: that pass is over.
        if (how == PassStart::Afresh) {
            // An empty sentence is not worth a start of its own; stopping at it would
            // also keep a text that begins with a music marker from ever reaching it.
            if (loop.positionNextSentence())
                return;
            while (loop.positionedSentenceEmpty())
                if (loop.positionFollowingSentence())
                    return;
        }
        loop.readSentenceAlone();
    }
    // Sentences are only positioned; the start speaks the one it wants.
    void sentencePositioned(ReadingLoop &) override {}
};

// "从光标位置开始朗读": from the caret to the end; every pass begins at the caret.
class FromCaretRun final : public ReadingRun {
public:
    void start(ReadingLoop &loop, PassStart) override
    {
        m_caret = loop.editor().selectionStart();
        loop.readOn(m_caret);
    }
    void prepareNextPass(ReadingLoop &loop) override { loop.placeAt(m_caret, 0); }
    void textEdited(const TextEdit &edit) override { m_caret = edit.map(m_caret); }
    bool readsOnAfterPageTurn() const override { return true; }

private:
    int m_caret = 0;
};

// "只朗读选中文本": the selection only, selected again for every pass.
class SelectionRun final : public ReadingRun {
public:
    QString refusal(const ReadingLoop &loop) const override
    {
        return loop.editor().selectionLength() == 0 ? QString::fromUtf8(NoSelectionNotice) : QString();
    }
    void start(ReadingLoop &loop, PassStart) override
    {
        m_start = loop.editor().selectionStart();
        m_end = m_start + loop.editor().selectionLength();
        loop.readOn(m_start);
    }
    void prepareNextPass(ReadingLoop &loop) override { loop.placeAt(m_start, m_end - m_start); }
    // What is typed into the selection is read with it.
    void textEdited(const TextEdit &edit) override
    {
        m_start = edit.map(m_start);
        m_end = edit.mapEnd(m_end);
    }
    int limit(int) const override { return m_end; }
    ChunkEnd endRule() const override { return ChunkEnd::SelectionEnd; }

private:
    int m_start = 0;
    int m_end = 0;
};

} // namespace

ReadingRuns::ReadingRuns()
{
    m_byMode[std::size_t(ReadMode::Normal)] = std::make_unique<WholeTextRun>();
    m_byMode[std::size_t(ReadMode::SingleSentence)] = std::make_unique<SingleSentenceRun>();
    m_byMode[std::size_t(ReadMode::FromCursor)] = std::make_unique<FromCaretRun>();
    m_byMode[std::size_t(ReadMode::SelectionOnly)] = std::make_unique<SelectionRun>();
}

ReadingRuns::~ReadingRuns() = default;

} // namespace vellora
