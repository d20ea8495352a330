#pragma once

#include "core/library/ReadingListFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// Where the open document stands, as its entry records it.
struct DocumentProgress {
    QString path;
    QString fileName;
    QString category; // the category it was loaded from
    int percent = 0;
    int page = 0;     // 0 when not paged
    int position = 0; // the reading position (the progress value)
};

// The shelf in memory: the categories in box order, the one shown in the list view and
// its selected row. Rows are the shown category's records; the other categories keep
// theirs as they were last saved. Holds the rules; knows no file, window or document.
class ReadingList {
public:
    static constexpr int MaxCategories = 1000;

    ReadingList();

    // Replaces everything with the categories read from a file; nothing is shown yet.
    void reset(QList<ReadingListCategory> categories);
    const QList<ReadingListCategory> &categories() const { return m_categories; }
    int categoryCount() const { return int(m_categories.size()); }
    QStringList categoryNames() const;

    // The category in the list view; an index that names none shows the first.
    void showCategory(int index);
    int shownIndex() const { return m_shown; }
    const ReadingListCategory &shown() const { return m_categories[m_shown]; }

    // --- rows of the shown category ---
    const QStringList &rows() const { return m_categories[m_shown].records; }
    int rowCount() const { return int(rows().size()); }
    QString rowPath(int row) const;
    QString rowFileName(int row) const;
    // The first row whose path equals `path` exactly, or -1.
    int findRow(const QString &path) const;
    // A new entry at the end; returns its row.
    int appendEntry(const QString &fileName, const QString &path);
    void removeRow(int row);
    void clearRows();
    // Moves the row at `from` so that it ends up at index `to`; the rows between shift
    // by one towards its old place.
    void moveRow(int from, int to);

    int selectedRow() const { return m_selected; }
    // -1 or beyond the rows: nothing selected.
    void select(int row);
    QString selectedRecord() const;

    // --- categories ---
    // False when the list already holds the most categories it may.
    bool canAddCategory() const { return categoryCount() < MaxCategories; }
    // Appends a category (not shown); returns its index, or -1 when refused.
    int addCategory(const QString &name, const QString &directory);
    void renameShownCategory(const QString &name);
    // The shown category goes; the one before it is shown. The first one stays.
    bool removeShownCategory();

    // The open document's progress into its entry: its row when the shown category is
    // its category or holds its path, else its line in the category it was loaded from.
    // Returns whether an entry took it.
    bool storeProgress(const DocumentProgress &progress);

private:
    QList<ReadingListCategory> m_categories;
    int m_shown = 0;
    int m_selected = -1;
};

} // namespace vellora
