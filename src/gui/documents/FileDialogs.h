#pragma once

#include "core/documents/DocumentView.h"

class QWidget;

namespace vellora {

// The open and save dialogs ("txt 文本文件", *.txt) and the editor's own import, which
// reads a plain text file (any encoding the documents know) or a rich text (HTML) file.
class FileDialogs : public DocumentDialogs {
public:
    explicit FileDialogs(QWidget *parent);

    QString chooseFileToOpen(const QString &initialFolder) override;
    QString chooseFileToSave(const QString &initialFolder) override;
    std::optional<ImportedText> importWithEditor(const QString &initialFolder) override;

    // The text the editor shows for a file: HTML as its plain text, anything else decoded.
    static QString readForEditor(const QString &path);

private:
    QWidget *m_parent;
};

} // namespace vellora
