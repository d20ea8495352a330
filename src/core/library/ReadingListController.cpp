/*
 * Connects ReadingList to its file, the settings and the document, dialog and shell ports. Each
 * command changes m_list, emits the signals the views follow, and usually calls save(). save()
 * first copies the open document's progress into its entry, then rewrites the whole file. load()
 * replaces the constructor's single default category with the file's categories and shows the
 * remembered one. The ports point at member default objects until the setters replace them, so the
 * pointers are never null.
 */
#include "core/library/ReadingListController.h"

#include "core/common/AtomicFile.h"
#include "core/common/ProgramVersion.h"
#include "core/library/ReadingListRecord.h"
#include "core/shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vellora {

namespace {

// Cuts the file name off the end and keeps the trailing separator: "C:/books/a.txt" gives
// "C:/books/".
QString folderOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    return path.left(path.size() - name.size());
}

QString unfitMessage(const QStringList &texts)
{
    return QStringLiteral("以下文件名或路径含有“++”、“<//>”、换行符或首尾的“+”，朗读列表的文件格式无法保存，"
                          "未加入列表（请先给文件或文件夹改名）：\n")
           + texts.join(QLatin1Char('\n'));
}

} // namespace

ReadingListController::ReadingListController(Settings &settings, const QString &dataDir, QObject *parent)
    : QObject(parent), m_settings(settings), m_filePath(QDir(dataDir).filePath(ReadingListFile::FileName))
{
}

void ReadingListController::load()
{
    QString text;
    const QFileInfo info(m_filePath);
    // A missing file is not an error: text stays empty, parse gives the single default category,
    // and the first save creates the file.
    if (info.exists()) {
        QFile file(m_filePath);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            // What is in it is unknown: it stays as it is, and this run's list is not kept.
            m_fileWritable = false;
            emit failed(programTitle() + QStringLiteral(" 提示"),
                        QStringLiteral("朗读列表文件无法读取：") + m_filePath
                            + QStringLiteral("\n本次运行从空列表开始，对列表的更改不会写入该文件。"));
        } else {
            text = ReadingListFile::decode(file.readAll());
        }
    }
    m_list.reset(ReadingListFile::parse(text));
    emit categoriesChanged();
    // The value under ReadingListCategoryCount is the shown index, as storeShownIndex writes it;
    // an index the loaded list lacks falls back to 0 in showCategory.
    showCategory(m_settings.get(keys::ReadingListCategoryCount));
}

void ReadingListController::save()
{
    const DocumentProgress progress = m_document->progress();
    if (!progress.path.isEmpty()) {
        // The row is looked up before storeProgress, so rowUpdated is emitted only when the entry
        // sits in the shown category; an entry updated in another category has no visible row.
        const int row = m_list.findRow(progress.path);
        if (m_list.storeProgress(progress)) {
            m_document->setStoredPosition(progress.position);
            if (row >= 0)
                emit rowUpdated(row);
        }
    }
    // Progress still goes into memory when the file may not be written; only the write is skipped.
    if (!m_fileWritable)
        return;
    const QByteArray bytes = ReadingListFile::encode(ReadingListFile::format(m_list.categories(), m_list.shownIndex()));
    const FileWriteResult written = AtomicFileWriter::writeFile(m_filePath, {bytes});
    // The flag is cleared after a successful write, so a failure that comes after a recovery is
    // reported again.
    if (!written && !m_writeFailureTold) {
        // Told once: the list is saved at every stop and page turn.
        m_writeFailureTold = true;
        emit failed(programTitle() + QStringLiteral(" 保存失败"),
                    QStringLiteral("朗读列表无法保存到 ") + m_filePath + QStringLiteral("：") + written.error);
    } else if (written) {
        m_writeFailureTold = false;
    }
}

void ReadingListController::storeShownIndex()
{
    m_settings.set(keys::ReadingListCategoryCount, m_list.shownIndex());
}

void ReadingListController::showCategory(int index)
{
    m_list.showCategory(index);
    storeShownIndex();
    emit categoryShown(m_list.shownIndex());
    emit rowsChanged();
    emit selectionChanged(-1);
}

QString ReadingListController::statusTextFor(int row) const
{
    // Rows outside the shown category's range give an empty text instead of indexing past rows().
    if (row < 0 || row >= m_list.rowCount())
        return {};
    const QString &record = m_list.rows()[row];
    return QStringLiteral("文件：") + m_list.rowFileName(row) + QStringLiteral(" [ ")
           + ReadingListRecord::progressText(record) + QStringLiteral(" ] （按回车键，即可朗读此文件！）文件路径：")
           + m_list.rowPath(row);
}

void ReadingListController::selectRow(int row)
{
    m_list.select(row);
    emit selectionChanged(m_list.selectedRow());
    if (m_list.selectedRow() >= 0)
        emit statusMessage(statusTextFor(m_list.selectedRow()));
}

void ReadingListController::rowSelectedByUser(int row)
{
    // Choosing the already selected row does nothing, so a repeated click neither refreshes the
    // status line nor loads the file again.
    if (row == m_list.selectedRow() && row >= 0)
        return;
    selectRow(row);
    const int selected = m_list.selectedRow();
    if (selected < 0 || !singleClickLoads())
        return;
    // Single-click loading skips the document already open and never starts while reading is in
    // progress.
    if (m_list.rowPath(selected) != m_document->path() && !m_document->readingInProgress())
        loadSelectedEntry();
}

void ReadingListController::moveRow(int from, int to)
{
    // Unlike ReadingList::moveRow, from == to passes this check, so dropping a row on itself still
    // selects it and saves.
    if (from < 0 || from >= m_list.rowCount() || to < 0 || to >= m_list.rowCount())
        return;
    m_list.moveRow(from, to);
    m_list.select(to);
    emit rowsChanged();
    emit selectionChanged(to);
    save();
}

void ReadingListController::refuse(const QString &message)
{
    emit failed(programTitle() + QStringLiteral(" 提示"), message);
}

void ReadingListController::enterPaths(const QStringList &paths, bool tellRefused)
{
    // The set of the shown rows' paths makes each duplicate test a lookup and also catches repeats
    // within `paths` itself. Paths whose path or file name cannot be stored are collected for one
    // message. The last path handled, whether new or already listed, ends up selected: for ["a",
    // "b"] with "a" listed and "b" new, b's appended row is selected. rowsChanged is emitted only
    // when something was appended.
    QSet<QString> listed;
    listed.reserve(m_list.rowCount() + paths.size());
    for (int row = 0; row < m_list.rowCount(); ++row)
        listed.insert(m_list.rowPath(row));
    QStringList refused;
    int last = -1;
    bool added = false;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QString name = QFileInfo(path).fileName();
        if (!ReadingListRecord::fitsInField(path) || !ReadingListRecord::fitsInField(name)) {
            refused << path;
            continue;
        }
        if (listed.contains(path)) {
            last = m_list.findRow(path);
            continue;
        }
        last = m_list.appendEntry(name, path);
        listed.insert(path);
        added = true;
    }
    if (added)
        emit rowsChanged();
    if (last >= 0)
        selectRow(last);
    if (tellRefused && !refused.isEmpty())
        refuse(unfitMessage(refused));
}

void ReadingListController::addPaths(const QStringList &paths)
{
    enterPaths(paths, true);
}

void ReadingListController::addFiles()
{
    const QStringList files = m_dialogs->chooseFiles(m_settings.get(keys::OpenFolder));
    if (!files.isEmpty()) {
        // The first chosen file's folder becomes the start folder of the next dialog.
        m_settings.set(keys::OpenFolder, folderOf(files.first()));
        addPaths(files);
    }
    // Saved even when the dialog was cancelled, which also stores the open document's progress.
    save();
}

bool ReadingListController::selectEntryFor(const QString &path)
{
    // This check is repeated here because enterPaths, with tellRefused false, drops an unfit path
    // without a message, while this caller must report it and return false.
    if (!ReadingListRecord::fitsInField(path) || !ReadingListRecord::fitsInField(QFileInfo(path).fileName())) {
        refuse(unfitMessage({path}));
        return false;
    }
    enterPaths({path}, false);
    return true;
}

int ReadingListController::rowOfOpenDocument() const
{
    const QString path = m_document->path();
    return path.isEmpty() ? -1 : m_list.findRow(path);
}

void ReadingListController::deleteSelected()
{
    const int row = m_list.selectedRow();
    if (row < 0)
        return;
    if (m_list.rowPath(row) == m_document->path())
        m_document->newDocument();
    m_list.removeRow(row);
    emit rowsChanged();
    save();
    // The row that moved into the deleted one's place is selected, or the one before it when the
    // last row went; on a list left empty, row - 1 is -1 and the selection is cleared.
    selectRow(row < m_list.rowCount() ? row : row - 1);
}

void ReadingListController::deleteSelectedWithFile()
{
    const int row = m_list.selectedRow();
    if (row < 0)
        return;
    const QString path = m_list.rowPath(row);
    // A file that is already gone still lets its entry be removed; only a failed deletion of an
    // existing file keeps the entry.
    if (QFileInfo::exists(path) && !m_shell->deleteFile(path)) {
        refuse(QStringLiteral("无法删除文件：") + path);
        return;
    }
    deleteSelected();
}

void ReadingListController::deleteShownCategory()
{
    if (m_list.shownIndex() == 0) {
        emit statusMessage(QStringLiteral("默认朗读列表，不可删除！"));
        return;
    }
    if (!m_dialogs->confirmCategoryDeletion())
        return;
    // A document loaded from this category is given an empty category name, so it no longer names
    // a category that is gone.
    if (m_document->category() == m_list.shown().name)
        m_document->setCategory(QString());
    // The earlier index is taken before removal. removeShownCategory already shows it, but the
    // controller's showCategory also stores the index in the settings and emits the view signals.
    const int before = m_list.shownIndex() - 1;
    m_list.removeShownCategory();
    emit categoriesChanged();
    showCategory(before);
    save();
}

void ReadingListController::clearList()
{
    m_list.clearRows();
    emit rowsChanged();
    emit selectionChanged(-1);
    save();
}

void ReadingListController::removeMissingFiles()
{
    // Walking from the end keeps the indexes of the rows not yet checked valid while rows are
    // removed.
    for (int row = m_list.rowCount() - 1; row >= 0; --row) {
        if (!QFileInfo::exists(m_list.rowPath(row)))
            m_list.removeRow(row);
    }
    emit rowsChanged();
    emit selectionChanged(m_list.selectedRow());
    // The selection index was already adjusted by removeRow, so the signal carries the selected
    // record's new row.
    save();
}

void ReadingListController::addFolderCategory()
{
    QString folder = m_dialogs->chooseFolder();
    if (folder.isEmpty())
        return;
    if (!m_list.canAddCategory()) {
        refuse(QStringLiteral("分类已达 %1 个，不能再新增分类。").arg(ReadingList::MaxCategories));
        return;
    }
    // Trailing slashes are dropped so that QFileInfo yields the folder's own name: "D:/books/"
    // becomes "D:/books", named "books". A lone "/" is kept by the size test.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString name = QFileInfo(folder).fileName();
    if (!ReadingListRecord::fitsInField(folder) || !ReadingListRecord::fitsInField(name)) {
        refuse(unfitMessage({folder}));
        return;
    }
    const int index = m_list.addCategory(name, folder);
    emit categoriesChanged();
    // The category is saved before it is shown and scanned, so it reaches the file even if the
    // scan finds nothing; scanFolder saves again.
    save();
    showCategory(index);
    scanFolder(folder);
}

void ReadingListController::addCategory()
{
    const std::optional<QString> name = m_dialogs->askCategoryName(QStringLiteral("新分类列表"));
    if (!name)
        return;
    if (!m_list.canAddCategory()) {
        refuse(QStringLiteral("分类已达 %1 个，不能再新增分类。").arg(ReadingList::MaxCategories));
        return;
    }
    if (!ReadingListRecord::fitsInField(*name)) {
        refuse(QStringLiteral("分类名称不能含有“++”、“<//>”、换行符或首尾的“+”：") + *name);
        return;
    }
    const int index = m_list.addCategory(*name, QString());
    emit categoriesChanged();
    save();
    showCategory(index);
}

void ReadingListController::renameShownCategory()
{
    const QString old = m_list.shown().name;
    const std::optional<QString> name = m_dialogs->askCategoryName(old);
    if (!name)
        return;
    if (!ReadingListRecord::fitsInField(*name)) {
        refuse(QStringLiteral("分类名称不能含有“++”、“<//>”、换行符或首尾的“+”：") + *name);
        return;
    }
    m_list.renameShownCategory(*name);
    // The open document stays linked to its category when it was loaded under the old name.
    if (m_document->category() == old)
        m_document->setCategory(*name);
    emit categoriesChanged();
    // categoryShown is emitted after categoriesChanged so the category box can mark the shown
    // index again once its names are refilled.
    emit categoryShown(m_list.shownIndex());
    save();
}

void ReadingListController::openSelectedForEditing()
{
    if (m_list.selectedRow() >= 0)
        m_shell->openForEditing(m_list.rowPath(m_list.selectedRow()));
}

void ReadingListController::showSelectedInFolder()
{
    if (m_list.selectedRow() >= 0)
        m_shell->showInFolder(m_list.rowPath(m_list.selectedRow()));
}

void ReadingListController::loadSelectedEntry()
{
    m_document->loadSelectedEntry();
    // The path is read after the load; a file missing on disk is only reported in the status line,
    // and its entry stays in the list.
    const QString path = m_list.rowPath(m_list.selectedRow());
    if (!path.isEmpty() && !QFileInfo::exists(path))
        emit statusMessage(QStringLiteral("找不到文件：") + path
                           + QStringLiteral("（文件已被移动或删除；可用“删除所有无效文件”清理列表）"));
}

void ReadingListController::refreshFolder()
{
    if (m_list.shown().mirrorsFolder())
        scanFolder(m_list.shown().directory);
}

void ReadingListController::scanFolder(const QString &folder)
{
    // Only this folder, no subfolders, so no link can lead the scan in a circle; a link
    // to a file counts as that file when it is a readable regular file.
    const QDir dir(folder);
    const QFileInfoList found =
        dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Readable, QDir::Name);
    QStringList paths;
    paths.reserve(found.size());
    for (const QFileInfo &info : found) {
        if (info.isFile() && info.isReadable())
            paths << info.absoluteFilePath();
    }
    // The paths go into the shown category in name order: files already listed are selected and
    // not added twice, and new ones are appended.
    enterPaths(paths, true);
    save();
}

bool ReadingListController::singleClickLoads() const
{
    // The setting is read on each call, so a change made through setSingleClickLoads applies from
    // the next click.
    return m_settings.get(keys::SingleClickLoadsFile);
}

void ReadingListController::setSingleClickLoads(bool on)
{
    m_settings.set(keys::SingleClickLoadsFile, on);
}

} // namespace vellora
