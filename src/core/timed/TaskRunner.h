#pragma once

#include <QString>

namespace vellora {

// What a due task asks of the rest of the program. The default does nothing: a task
// then only selects its row and tells its message. The program puts the real one in.
class TaskRunner {
public:
    virtual ~TaskRunner() = default;
    // The short prompt sound played before every task.
    virtual void playPrompt() {}
    // The reading list, read in order from its first document.
    virtual void readListFromTop() {}
    // The file is filed into the reading list when it is not there yet, selected, loaded
    // and read. Only called for a file that exists.
    virtual void openAndReadFile(const QString &) {}
    // A new document holding the text is read; the window's caption tells the task.
    virtual void readText(const QString &) {}
};

} // namespace vellora
