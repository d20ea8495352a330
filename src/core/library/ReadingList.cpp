/*
 * Keeps the shelf's categories as lists of raw record lines and applies the edit rules to the
 * shown one. Every row operation acts on m_categories[m_shown], and the selection index is kept in
 * step when rows are removed or cleared. Fields are read through ReadingListRecord, so this code
 * never splits a line itself. storeProgress is the only member that may write into a category
 * other than the shown one.
 */
#include "core/library/ReadingList.h"

#include "core/library/ReadingListRecord.h"

namespace vellora {

ReadingList::ReadingList()
{
    // The list always holds at least one category, and reset keeps that rule, so
    // m_categories[m_shown] with m_shown 0 is valid from construction on.
    m_categories.append({ReadingListFile::defaultCategoryName(), QString(), {}});
}

void ReadingList::reset(QList<ReadingListCategory> categories)
{
    if (categories.isEmpty())
        categories.append({ReadingListFile::defaultCategoryName(), QString(), {}});
    m_categories = std::move(categories);
    m_shown = 0;
    m_selected = -1;
}

QStringList ReadingList::categoryNames() const
{
    QStringList names;
    names.reserve(m_categories.size());
    for (const ReadingListCategory &category : m_categories)
        names << category.name;
    return names;
}

void ReadingList::showCategory(int index)
{
    // Changing category drops the selection, since the old row index would point into another
    // category's records.
    m_shown = (index >= 0 && index < categoryCount()) ? index : 0;
    m_selected = -1;
}

QString ReadingList::rowPath(int row) const
{
    return (row >= 0 && row < rowCount()) ? ReadingListRecord::path(rows()[row]) : QString();
}

QString ReadingList::rowFileName(int row) const
{
    return (row >= 0 && row < rowCount()) ? ReadingListRecord::fileName(rows()[row]) : QString();
}

int ReadingList::findRow(const QString &path) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (rowPath(row) == path)
            return row;
    }
    return -1;
}

int ReadingList::appendEntry(const QString &fileName, const QString &path)
{
    // No duplicate check is made here; the controller's enterPaths looks the path up before
    // calling this.
    m_categories[m_shown].records.append(ReadingListRecord::newEntry(fileName, path));
    return rowCount() - 1;
}

void ReadingList::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_categories[m_shown].records.removeAt(row);
    // Keeps the selection on the same record: removing row 2 while row 5 is selected leaves it
    // selected as row 4, and removing the selected row clears it.
    if (m_selected == row)
        m_selected = -1;
    else if (m_selected > row)
        --m_selected;
}

void ReadingList::clearRows()
{
    m_categories[m_shown].records.clear();
    m_selected = -1;
}

void ReadingList::moveRow(int from, int to)
{
    if (from < 0 || from >= rowCount() || to < 0 || to >= rowCount() || from == to)
        return;
    m_categories[m_shown].records.move(from, to);
}

void ReadingList::select(int row)
{
    m_selected = (row >= 0 && row < rowCount()) ? row : -1;
}

QString ReadingList::selectedRecord() const
{
    return m_selected >= 0 ? rows()[m_selected] : QString();
}

int ReadingList::addCategory(const QString &name, const QString &directory)
{
    if (!canAddCategory())
        return -1;
    m_categories.append({name, directory, {}});
    return categoryCount() - 1;
}

void ReadingList::renameShownCategory(const QString &name)
{
    m_categories[m_shown].name = name;
}

bool ReadingList::removeShownCategory()
{
    // Index 0 is the default category and is never removed; because m_shown is then at least 1,
    // m_shown - 1 is always a valid index.
    if (m_shown == 0)
        return false;
    m_categories.removeAt(m_shown);
    showCategory(m_shown - 1);
    return true;
}

bool ReadingList::storeProgress(const DocumentProgress &progress)
{
    if (progress.path.isEmpty())
        return false;
    const QString record = ReadingListRecord::saved(progress.percent, progress.fileName, progress.path,
                                                    progress.page, progress.position);
    const int row = findRow(progress.path);
    // A row in the shown category wins first. If the path is not there and the shown category is
    // the one the document came from, its entry was removed, so nothing is written. Otherwise only
    // the first category with that name is searched, and a later one with the same name is never
    // tried.
    if (row >= 0) {
        m_categories[m_shown].records[row] = record;
        return true;
    }
    if (shown().name == progress.category)
        return false;
    for (int i = 0; i < categoryCount(); ++i) {
        if (i == m_shown || m_categories[i].name != progress.category)
            continue;
        // The entry's own path field, not any line that merely contains the path: a
        // path inside a longer one must not take another file's progress.
        QStringList &records = m_categories[i].records;
        for (QString &line : records) {
            if (ReadingListRecord::path(line) == progress.path) {
                line = record;
                return true;
            }
        }
        return false;
    }
    return false;
}

} // namespace vellora
