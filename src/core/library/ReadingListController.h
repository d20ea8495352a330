#pragma once

#include "core/library/ReadingList.h"
#include "core/library/ReadingListPorts.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

class Settings;

// The reading list's commands and its file lang-txt.ini in the data folder: loads it
// once, rewrites it whole (atomically) after every change and whenever the open
// document's progress is to be kept. The list view and the category box follow the
// signals; they forward the user's clicks here.
class ReadingListController : public QObject {
    Q_OBJECT
public:
    ReadingListController(Settings &settings, const QString &dataDir, QObject *parent = nullptr);

    // The other parts, each "nothing there" until set.
    void setDocument(ListDocument &document) { m_document = &document; }
    void setDialogs(ListDialogs &dialogs) { m_dialogs = &dialogs; }
    void setShell(ListShell &shell) { m_shell = &shell; }

    const ReadingList &list() const { return m_list; }
    ListDocument &document() { return *m_document; }
    QString filePath() const { return m_filePath; }

    // Reads the file and shows the category whose index the settings keep.
    void load();
    // SaveReadingList: the document's progress into its entry, then the whole file.
    void save();

    // ShowCategory (choosing an item of the category box).
    void showCategory(int index);
    // Selects a row of the shown category (-1: none); the status line tells its progress.
    void selectRow(int row);
    // The user selected a row: as selectRow, then the single-click option may load it.
    void rowSelectedByUser(int row);
    // A drag released: the row moves to the target's place and stays selected.
    void moveRow(int from, int to);

    // --- commands ---
    void addFiles();                      // "添加文件", button "添加"
    void addPaths(const QStringList &paths); // the files chosen or dropped: entered once each
    void deleteSelected();                // "删除", button "删除"
    void deleteSelectedWithFile();        // "删除（包括文件）"
    void deleteShownCategory();           // "删除分类"
    void clearList();                     // "清空列表"
    void removeMissingFiles();            // "删除所有无效文件"
    void addFolderCategory();             // "新增本地目录分类"
    void addCategory();                   // "新增分类"
    void renameShownCategory();           // "修改分类名称"
    void openSelectedForEditing();        // "用记事本单独打开文件"
    void showSelectedInFolder();          // "打开文件所在目录"
    void loadSelectedEntry();             // "载入文件"
    void refreshFolder();                 // "刷新-重新载入目录下的所有文件"
    void scanFolder(const QString &folder);
    bool singleClickLoads() const;
    void setSingleClickLoads(bool on);    // "允许单击载入选中文件"

    // --- for the documents ---
    // The entry of a path in the shown category, appended when there is none, selected.
    // False when the path cannot be stored in the list's format.
    bool selectEntryFor(const QString &path);
    // The row of the open document in the shown category, or -1.
    int rowOfOpenDocument() const;

    // The status text of a row: file name, progress and path.
    QString statusTextFor(int row) const;

signals:
    void categoriesChanged();   // names or count
    void categoryShown(int index);
    void rowsChanged();         // rows of the shown category added, removed or moved
    void rowUpdated(int row);   // one row's record changed
    void selectionChanged(int row);
    void statusMessage(const QString &text);
    // Something the user must hear of: a file that could not be read or written,
    // an entry refused.
    void failed(const QString &title, const QString &message);

private:
    void refuse(const QString &message);
    void enterPaths(const QStringList &paths, bool tellRefused);
    void storeShownIndex();

    Settings &m_settings;
    QString m_filePath;
    ReadingList m_list;
    ListDocument m_noDocument;
    ListDocument *m_document = &m_noDocument;
    ListDialogs m_noDialogs;
    ListDialogs *m_dialogs = &m_noDialogs;
    ListShell m_noShell;
    ListShell *m_shell = &m_noShell;
    // A file that is there but could not be read is never replaced by what we hold.
    bool m_fileWritable = true;
    bool m_writeFailureTold = false;
};

} // namespace vellora
