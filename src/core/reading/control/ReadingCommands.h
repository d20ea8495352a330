#pragma once

#include <QString>

namespace vellora {

class ReadingController;

// The operations that run one reading in a temporary way: from the caret, only the
// selection, the clipboard's text, a given text.
class ReadingCommands {
public:
    explicit ReadingCommands(ReadingController &reading) : m_reading(reading) {}

    // Mode "从光标位置开始朗读" for this run; the mode before comes back with the stop.
    void readFromCursor();
    // Mode "只朗读选中文本" for this run.
    void readSelectionOnly();
    // Reads the clipboard's text as a new document; nothing when it holds no text.
    void pasteAndRead();
    // Reads text as a new document (scheduled "@朗读指定内容").
    void readText(const QString &text);

private:
    void switchTemporarily(int index, bool withHandling);
    void readAsNewDocument(const QString &text);

    ReadingController &m_reading;
};

} // namespace vellora
