/*
 * Implements the reading list's dialog port with Qt's standard modal dialogs, each returning the
 * user's choice, and its shell port through QDesktopServices and QFile, which hand paths to the
 * desktop or remove files.
 */
#include "gui/library/ReadingListDialogs.h"

#include "core/common/ProgramVersion.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace vellora {

QStringList ReadingListDialogs::chooseFiles(const QString &initialFolder)
{
    // Gives an empty list when the dialog is cancelled.
    return QFileDialog::getOpenFileNames(m_parent, QStringLiteral("请选择文件(可多选)"), initialFolder,
                                         QStringLiteral("txt 文件 (*.txt);;所有文件(*.*) (*)"));
}

QString ReadingListDialogs::chooseFolder()
{
    return QFileDialog::getExistingDirectory(m_parent, QStringLiteral("请选择文件夹："));
}

std::optional<QString> ReadingListDialogs::askCategoryName(const QString &initial)
{
    bool ok = false;
    const QString name = QInputDialog::getText(m_parent, QStringLiteral("输入..."),
                                               QStringLiteral("输入新分类列表名称："), QLineEdit::Normal, initial, &ok);
    // Cancel gives nullopt, while an accepted empty name comes back as an empty string.
    if (!ok)
        return std::nullopt;
    return name;
}

bool ReadingListDialogs::confirmCategoryDeletion()
{
    QMessageBox box(QMessageBox::Information, programTitle(),
                    QStringLiteral("删除当前分类，当前分类中的文件列表也将被全部删除！\r\n 是否要删除当前分类?"),
                    QMessageBox::Yes | QMessageBox::No, m_parent);
    return box.exec() == QMessageBox::Yes;
}

void DesktopFileShell::openForEditing(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopFileShell::showInFolder(const QString &path)
{
    // File managers differ in how they select a file; its folder is what all of them open.
    const QFileInfo info(path);
    // A missing file falls back to the folder part of the path as given, made absolute. For
    // example, a missing "/a/b/c.txt" opens "/a/b".
    const QString folder = info.exists() ? info.absolutePath() : QFileInfo(info.path()).absoluteFilePath();
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool DesktopFileShell::deleteFile(const QString &path)
{
    // Returns false when the file could not be removed.
    return QFile::remove(path);
}

} // namespace vellora
