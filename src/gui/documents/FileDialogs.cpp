/*
 * Wraps QFileDialog for opening, saving and importing text, with every dialog parented to
 * m_parent. Import reads the chosen file's bytes, decodes them, converts them to editor text and
 * strips HTML markup for .htm and .html files; a cancelled import gives nullopt.
 */
#include "gui/documents/FileDialogs.h"

#include "core/documents/DocumentFile.h"
#include "core/documents/EditorText.h"
#include "core/documents/TextFileDecoder.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTextDocumentFragment>

namespace vellora {

namespace {

const QString TextFilter = QStringLiteral("txt 文本文件 (*.txt)");

} // namespace

FileDialogs::FileDialogs(QWidget *parent) : m_parent(parent) {}

QString FileDialogs::chooseFileToOpen(const QString &initialFolder)
{
    // QFileDialog returns an empty string when the user cancels; the empty caption leaves the
    // dialog title to Qt.
    return QFileDialog::getOpenFileName(m_parent, QString(), initialFolder, TextFilter);
}

QString FileDialogs::chooseFileToSave(const QString &initialFolder)
{
    return QFileDialog::getSaveFileName(m_parent, QString(), initialFolder, TextFilter);
}

std::optional<DocumentDialogs::ImportedText> FileDialogs::importWithEditor(const QString &initialFolder)
{
    const QString path = QFileDialog::getOpenFileName(
        m_parent, QString(), initialFolder,
        QStringLiteral("文本文件 (*.txt *.htm *.html);;所有文件 (*)"));
    if (path.isEmpty())
        return std::nullopt;
    // The second field is the bare file name, without its folder.
    return ImportedText{readForEditor(path), QFileInfo(path).fileName()};
}

QString FileDialogs::readForEditor(const QString &path)
{
    const QString text = EditorText::fromDocumentBytes(DecodeTextFile(DocumentFile::read(path)));
    // Lowercased so "Page.HTM" gives "htm" and counts as HTML; every other suffix keeps the
    // decoded text as it is.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("htm") || suffix == QStringLiteral("html"))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

} // namespace vellora
