#pragma once

#include <QString>

namespace vellora {

class ReadingController;
class ReadingEditor;
class ReadingPanel;
class WindowState;

// Where a text pasted and read is kept (a capture file, when the user wants one). The
// default keeps nothing.
class PastedTextKeeper {
public:
    virtual ~PastedTextKeeper() = default;
    virtual void keep(const QString &) {}
};

// The operations that run one reading in a temporary way: from the caret, only the
// selection, the clipboard's text, a given text.
class ReadingCommands {
public:
    ReadingCommands(ReadingController &reading, ReadingEditor &editor, ReadingPanel &panel, WindowState &window)
        : m_reading(reading), m_editor(editor), m_panel(panel), m_window(window)
    {
    }

    // Mode "从光标位置开始朗读" for this run; the mode before comes back with the stop.
    void readFromCursor();
    // A double click at position: as readFromCursor, from the start of the sentence
    // that holds position.
    void readFromSentenceAt(int position);
    // Mode "只朗读选中文本" for this run.
    void readSelectionOnly();
    void setPastedTextKeeper(PastedTextKeeper &keeper) { m_keeper = &keeper; }
    void clearPastedTextKeeper() { m_keeper = &m_keepNothing; }
    // Reads the clipboard's text as a new document; nothing when it holds no text.
    void pasteAndRead();
    // The same with a text already taken (the clipboard reader's, a dropped text): it
    // is kept before reading starts.
    void readPasted(const QString &text);
    // Reads text as a new document (scheduled "@朗读指定内容"), as a task run.
    void readText(const QString &text);

private:
    void readOneRunIn(int index, bool withHandling);
    void readAsNewDocument(const QString &text, bool keep);

    ReadingController &m_reading;
    ReadingEditor &m_editor;
    ReadingPanel &m_panel;
    WindowState &m_window;
    PastedTextKeeper m_keepNothing;
    PastedTextKeeper *m_keeper = &m_keepNothing;
};

} // namespace vellora
