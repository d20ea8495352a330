#pragma once

#include "core/library/ReadingList.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vellora {

// What the reading list asks of the open document. The default is "no document".
class ListDocument {
public:
    virtual ~ListDocument() = default;
    virtual QString path() const { return {}; }
    virtual QString category() const { return {}; }
    virtual void setCategory(const QString &) {}
    // Where reading stands now: percentage, page and position (path empty: no document).
    virtual DocumentProgress progress() const { return {}; }
    // The position just stored in the document's entry.
    virtual void setStoredPosition(int) {}
    // Clears the document ("新建").
    virtual void newDocument() {}
    // Clears the document, takes the selected entry's record and loads its file at the
    // stored page and position. Reading is not started.
    virtual void loadSelectedEntry() {}
    virtual bool readingInProgress() const { return false; }
};

// The dialogs of the list's commands. The default chooses nothing and refuses.
class ListDialogs {
public:
    virtual ~ListDialogs() = default;
    virtual QStringList chooseFiles(const QString &) { return {}; }
    virtual QString chooseFolder() { return {}; }
    // The name for a new or renamed category; none when cancelled.
    virtual std::optional<QString> askCategoryName(const QString &) { return std::nullopt; }
    virtual bool confirmCategoryDeletion() { return false; }
};

// What the system does with a file on the user's behalf.
class ListShell {
public:
    virtual ~ListShell() = default;
    // The system's editor for the file.
    virtual void openForEditing(const QString &) {}
    // The file's folder in the file manager (the file itself when it is there).
    virtual void showInFolder(const QString &) {}
    // Removes the file from the disk; false when it could not be removed.
    virtual bool deleteFile(const QString &) { return false; }
};

} // namespace vellora
