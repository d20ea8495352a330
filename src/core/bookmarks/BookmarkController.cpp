/*
 * Keeps the bookmark rows of the shown document in memory, loaded lazily from a per-document file
 * the first time they are needed. Every edit emits rowsChanged and selectionChanged so the window
 * can redraw. Adding, clearing and moves that change the order write the file at once; renames and
 * deletions only set the unsaved flag until save(), windowClosed(), a document change or
 * destruction writes them. A file that exists but could not be read is never overwritten.
 */
#include "core/bookmarks/BookmarkController.h"

#include "core/bookmarks/BookmarkFile.h"

#include <algorithm>

namespace vellora {

namespace {

// The caption shown until the first load names the document.
const QString WindowTitle = QStringLiteral("书签");

// The first `count` characters; a character outside the basic plane is never
// cut in two.
QString firstCharacters(const QString &text, int count)
{
    // Counts characters rather than UTF-16 units: for "a😀b" with count 2, end goes 1, then 3
    // across the surrogate pair, giving "a😀".
    qsizetype end = 0;
    for (int taken = 0; taken < count && end < text.size(); ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

} // namespace

BookmarkController::BookmarkController(const QString &dataDir, QObject *parent)
    : QObject(parent), m_dataDir(dataDir), m_caption(WindowTitle)
{
}

BookmarkController::~BookmarkController()
{
    // The write's result is not checked here; an unreadable file is still skipped.
    if (m_unsaved && m_fileWritable)
        BookmarkFile::write(m_filePath, m_rows);
}

QString BookmarkController::openForAdding()
{
    if (!m_loaded)
        load();
    // Remembered now because add() may come later, after the editor's selection has moved.
    m_rememberedStart = m_document->selectionStart();
    m_rememberedLength = m_document->selectionLength();
    setCaption(BookmarkFile::FilePrefix + m_document->fileName());
    return BookmarkFile::storableName(firstCharacters(m_document->selectedText(), ProposedNameLength));
}

void BookmarkController::documentChanged()
{
    // Before the window was ever opened there is no list to refill; the next openForAdding() loads
    // the new document's list.
    if (!m_loaded)
        return;
    // The list left behind may hold a rename not saved yet; it belongs to its own
    // file.
    if (m_unsaved)
        save();
    // save() must run before load(), which replaces m_filePath and the rows.
    emit hideRequested();
    load();
}

void BookmarkController::load()
{
    const QString fileName = m_document->fileName();
    m_filePath = BookmarkFile::pathFor(m_dataDir, fileName);
    BookmarkFile::ReadResult read = BookmarkFile::read(m_filePath);
    // An unreadable file still loads as the rows read, but blocks every later save.
    m_fileWritable = !read.unreadable;
    m_rows = read.rows;
    m_selected = -1;
    m_loaded = true;
    setUnsaved(false);
    // A list refilled for another document names that one, file or not.
    setCaption(BookmarkFile::FilePrefix + fileName);
    emit rowsChanged();
    emit selectionChanged(m_selected);
    if (read.unreadable)
        emit failed(QStringLiteral("书签文件无法读取：") + m_filePath + QStringLiteral("（") + read.error
                    + QStringLiteral("）"));
}

bool BookmarkController::add(const QString &name)
{
    const QString stored = BookmarkFile::storableName(name);
    // Checked before loading, so an empty name never triggers a load.
    if (stored.isEmpty())
        return false;
    if (!m_loaded)
        load();
    m_rows.append({stored, m_document->currentPage(), m_rememberedStart, m_rememberedLength});
    emit rowsChanged();
    // The selection is sent again after the rows, so the window reselects the same row.
    if (m_selected >= 0)
        emit selectionChanged(m_selected);
    save();
    return true;
}

void BookmarkController::renameStarted()
{
    // The flag is set as soon as editing begins, which enables "保存修改"; without a selected row it
    // stays as it was.
    if (m_selected >= 0)
        setUnsaved(true);
}

void BookmarkController::rename(int row, const QString &name)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QString stored = BookmarkFile::storableName(name);
    // A name left empty would drop the bookmark at the next save; the old one
    // stays.
    if (!stored.isEmpty() && stored != m_rows[row].name) {
        m_rows[row].name = stored;
        setUnsaved(true);
    }
    // Both signals are sent even when the name is kept, so the window shows the stored name again
    // in place of what was typed.
    emit rowsChanged();
    emit selectionChanged(m_selected);
}

void BookmarkController::removeSelected()
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return;
    m_rows.removeAt(m_selected);
    // With rows 0..2 and row 2 selected, removal leaves min(2, 1) = 1; removing the only row
    // leaves -1. Nothing is written here.
    m_selected = std::min<int>(m_selected, int(m_rows.size()) - 1);
    setUnsaved(true);
    emit rowsChanged();
    emit selectionChanged(m_selected);
}

void BookmarkController::removeAll()
{
    if (!m_loaded)
        load();
    m_rows.clear();
    m_selected = -1;
    emit rowsChanged();
    emit selectionChanged(m_selected);
    // Written even when the list was already empty; save() still refuses an unreadable file.
    save();
}

void BookmarkController::moveRow(int from, int to)
{
    if (from < 0 || from >= m_rows.size() || to < 0 || to >= m_rows.size())
        return;
    m_rows.move(from, to);
    // The selection follows the moved row; a drop onto its own index writes nothing.
    m_selected = to;
    emit rowsChanged();
    emit selectionChanged(m_selected);
    if (from != to)
        save();
}

void BookmarkController::selectRow(int row)
{
    // Any out-of-range row means no selection, and re-selecting the same row emits nothing.
    const int selected = row >= 0 && row < m_rows.size() ? row : -1;
    if (selected == m_selected)
        return;
    m_selected = selected;
    emit selectionChanged(m_selected);
}

void BookmarkController::goToSelected()
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return;
    const Bookmark &row = m_rows[m_selected];
    BookmarkTarget target;
    // Page 0 tells the navigation not to turn the page: a row on page 3 viewed from page 3, with
    // start 10 and length 0, gives {0, 10, 1}.
    target.page = row.page != m_document->currentPage() ? row.page : 0;
    target.start = row.start;
    // A zero-length selection still selects one character.
    target.length = row.length == 0 ? 1 : row.length;
    m_navigation->goTo(target);
}

bool BookmarkController::save()
{
    if (!m_loaded)
        return false;
    if (!m_fileWritable) {
        emit failed(QStringLiteral("书签文件无法读取，未覆盖：") + m_filePath);
        // The flag stays set on either failure, so "保存修改" remains enabled and a later close or
        // document change tries again.
        setUnsaved(true);
        return false;
    }
    const FileWriteResult written = BookmarkFile::write(m_filePath, m_rows);
    if (!written) {
        emit failed(QStringLiteral("书签文件无法保存：") + m_filePath + QStringLiteral("（") + written.error
                    + QStringLiteral("）"));
        setUnsaved(true);
        return false;
    }
    setUnsaved(false);
    return true;
}

void BookmarkController::windowClosed()
{
    if (m_unsaved)
        save();
}

void BookmarkController::setUnsaved(bool unsaved)
{
    // Both setters emit only on a real change.
    if (unsaved == m_unsaved)
        return;
    m_unsaved = unsaved;
    emit unsavedChanged(m_unsaved);
}

void BookmarkController::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(m_caption);
}

} // namespace vellora
