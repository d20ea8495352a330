#pragma once

#include <QString>

namespace vellora {

// The texts of the main window's caption for the documents.
class DocumentCaption {
public:
    static QString none();                              // no document
    static QString loaded(const QString &fileName);     // a ".txt" document
    // A load: "找不到文件" when no file was there, otherwise by the extension of path.
    static QString forFile(const QString &path, const QString &fileName, bool missing);
    static QString largeImport();                       // while a large text is put in
};

} // namespace vellora
