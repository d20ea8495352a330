#pragma once

#include <QString>

namespace vellora {

class ReadingController;
class ReadingEditor;
class ReadingPanel;
class WindowState;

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
    // Reads the clipboard's text as a new document; nothing when it holds no text.
    void pasteAndRead();
    // Reads text as a new document (scheduled "@朗读指定内容"), as a task run.
    void readText(const QString &text);

private:
    void readOneRunIn(int index, bool withHandling);
    void readAsNewDocument(const QString &text);

    ReadingController &m_reading;
    ReadingEditor &m_editor;
    ReadingPanel &m_panel;
    WindowState &m_window;
};

} // namespace vellora
