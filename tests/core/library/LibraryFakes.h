/*
 * Fakes for the two ports the reading-list controller calls out through: the open document, whose
 * progress it saves and into which it loads entries, and the dialogs it asks for files, a folder,
 * a category name and confirmation. Each fake counts or records the calls tests check, and returns
 * answers the test sets beforehand.
 */
#pragma once

#include "core/library/ReadingListController.h"
#include "core/library/ReadingListPorts.h"
#include "core/library/ReadingListRecord.h"

#include <QStringList>

namespace vellora::test {

// The open document as the reading list sees it: loading the selected entry takes
// its record the way the documents do.
struct FakeListDocument final : ListDocument {
    // Must be set before loadSelectedEntry runs, since that reads the controller's selection
    // through it.
    ReadingListController *list = nullptr;
    DocumentProgress now;       // path empty: no document
    QString storedPosition;
    bool reading = false;
    int loads = 0;
    int newDocuments = 0;

    QString path() const override { return now.path; }
    QString category() const override { return now.category; }
    void setCategory(const QString &category) override { now.category = category; }
    DocumentProgress progress() const override { return now; }
    // Stored as text, so it stays empty until the controller first sets a position.
    void setStoredPosition(int position) override { storedPosition = QString::number(position); }
    void newDocument() override
    {
        ++newDocuments;
        // Clearing now makes path() empty, which tests read as no open document.
        now = {};
    }
    void loadSelectedEntry() override
    {
        ++loads;
        // Cleared first, so a record with fewer than five fields leaves no document open.
        now = {};
        const QStringList fields = ReadingListRecord::fields(list->list().selectedRecord());
        if (fields.size() > 4) {
            // Fields 1 to 4 are the file name, path, page and position; an empty page or position
            // field reads as 0.
            now.fileName = fields[1];
            now.path = fields[2];
            now.page = fields[3].toInt();
            now.position = fields[4].toInt();
            // The document takes the name of the category shown at load time.
            now.category = list->list().shown().name;
        }
    }
    bool readingInProgress() const override { return reading; }
};

struct FakeListDialogs final : ListDialogs {
    QStringList files;
    QString folder;
    // No value means the dialog was cancelled; an empty string is a name the user entered.
    std::optional<QString> name;
    bool confirm = true;
    QString askedDefault;
    int confirmations = 0;

    QStringList chooseFiles(const QString &) override { return files; }
    QString chooseFolder() override { return folder; }
    std::optional<QString> askCategoryName(const QString &initial) override
    {
        // Kept so tests can check which name was suggested.
        askedDefault = initial;
        return name;
    }
    bool confirmCategoryDeletion() override
    {
        ++confirmations;
        return confirm;
    }
};

} // namespace vellora::test
