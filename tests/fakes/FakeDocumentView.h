#pragma once

#include "core/documents/DocumentController.h"
#include "core/documents/DocumentPorts.h"
#include "core/documents/DocumentView.h"

#include <QStringList>

namespace vellora::test {

// The window as the documents see it, kept in memory. Setting the editor text reports
// a text change to the controller the way the real editor does, whoever set it.
class FakeDocumentView : public DocumentView {
public:
    DocumentController *reportsTo = nullptr;

    QString text;
    QString status;
    bool pageBarVisible = false;
    PageButtonNumbers buttons;
    QString pageLabel = QStringLiteral("页：0/0");
    int pageBoxItems = 0;
    QString pageBox;
    int caretAtStartCount = 0;

    void setEditorText(const QString &t) override
    {
        text = t;
        if (reportsTo)
            reportsTo->editorTextChanged();
    }
    QString editorText() const override { return text; }
    void moveCaretToStart() override { ++caretAtStartCount; }
    void showStatus(const QString &s) override { status = s; }
    void setPageBarVisible(bool v) override { pageBarVisible = v; }
    void setPageButtons(const PageButtonNumbers &b) override { buttons = b; }
    void setPageLabel(const QString &t) override { pageLabel = t; }
    void setPageBoxItems(int n) override
    {
        pageBoxItems = n;
        pageBox = n > 0 ? QStringLiteral("1") : QString();
    }
    void setPageBoxText(const QString &t) override { pageBox = t; }
    QString pageBoxText() const override { return pageBox; }
};

// File choosers that answer with prepared paths and record the folders they were given.
class FakeDocumentDialogs : public DocumentDialogs {
public:
    QString openAnswer;
    QString saveAnswer;
    std::optional<ImportedText> importAnswer;
    QStringList foldersShown;
    int saveDialogs = 0;

    QString chooseFileToOpen(const QString &folder) override
    {
        foldersShown << folder;
        return openAnswer;
    }
    QString chooseFileToSave(const QString &folder) override
    {
        foldersShown << folder;
        ++saveDialogs;
        return saveAnswer;
    }
    std::optional<ImportedText> importWithEditor(const QString &folder) override
    {
        foldersShown << folder;
        return importAnswer;
    }
};

// The reading list: every selected path in order, and a record to hand out.
class FakeReadingList : public DocumentReadingList {
public:
    QStringList selected;
    QString recordPage;
    QString recordPosition;

    void selectEntryFor(const QString &path) override { selected << path; }
    void readSelectedRecord(CurrentDocument &document) override
    {
        document.storedPage = recordPage;
        document.storedPosition = recordPosition;
    }
};

} // namespace vellora::test
