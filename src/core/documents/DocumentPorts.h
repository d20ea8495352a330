#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

struct CurrentDocument;

// What the documents ask of other parts of the program. Each port is a narrow interface
// whose default answers "nothing there", so the documents never check whether a part
// exists; the program puts the real ones in (src/app), tests their fakes.
// Notifications the other way are signals of DocumentController.

// The reading control and its progress over the editor text.
class DocumentReading {
public:
    virtual ~DocumentReading() = default;
    // A run is going on, the wait between two passes included.
    virtual bool runInProgress() const { return false; }
    virtual void stopReading() {}
    // The automatic page turn showed the next page: reading goes on there or ends.
    virtual void pageTurned() {}
    // Reading forgets what it knew of the old text (a new document).
    virtual void resetForNewDocument() {}
    virtual void unhighlightSentence() {}

    // Maximum := the editor's text length, value := 0.
    virtual void resetProgress() {}
    // Measures the text again, keeping the value.
    virtual void checkTextLength() {}
    virtual int progressValue() const { return 0; }
    virtual void setProgressValue(int) {}
    // Scrolls the editor so that the reading position is in view.
    virtual void followReading() {}
};

// The reading list, which remembers each opened file with its page and position.
class DocumentReadingList {
public:
    virtual ~DocumentReadingList() = default;
    // Finds the entry of the path in the shown category, or appends one, and selects it.
    virtual void selectEntryFor(const QString &) {}
    // The selected entry's record (stored page, position, category) into the document.
    virtual void readSelectedRecord(CurrentDocument &) {}
};

// Role reading, whose role table may travel in front of a document's text.
class DocumentRoles {
public:
    virtual ~DocumentRoles() = default;
    // A save writes the role table in front of the text.
    virtual bool writesHeaderOnSave() const { return false; }
    // The role table as written in front of the text (lines ending in "\r\n").
    virtual QByteArray roleTable() { return {}; }
    // A role header read from a file; returns whether role reading took it. A header
    // nobody took stays with the document and is written back on save.
    virtual bool takeHeader(const QByteArray &) { return false; }
};

} // namespace vellora
