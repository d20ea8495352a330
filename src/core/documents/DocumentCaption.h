#pragma once

#include <QString>

namespace vellora {

// The texts of the main window's caption for the documents.
class DocumentCaption {
public:
    static QString none();                              // no document
    static QString loaded(const QString &fileName);     // a ".txt" document
    static QString forFile(const QString &path, const QString &fileName); // by existence and extension
    static QString largeImport();                       // while a large text is put in
};

} // namespace vellora
