/*
 * Splits a role header off decoded document text and writes a header back in front of a file's
 * text on disk. rewriteFile reuses splitOff and DecodeTextFile, so its check of the file matches
 * what opening produced. It then rebuilds the file, re-encodes it and writes it atomically.
 */
#include "core/documents/RoleHeader.h"

#include "core/documents/DocumentFile.h"
#include "core/documents/TextFileDecoder.h"

#include <QFileInfo>

namespace vellora {

QByteArray RoleHeader::splitOff(QByteArray &text)
{
    const qsizetype first = text.indexOf(RoleHeaderSeparator);
    if (first < 0)
        return {};
    QByteArray header = text.first(first);
    const qsizetype second = text.indexOf(RoleHeaderSeparator, first + RoleHeaderSeparator.size());
    // Truncating before removing keeps `second` valid, since it indexes the unshortened text. For
    // "H<sep>T<sep>U" the result is header "H" and text "T".
    if (second >= 0)
        text.truncate(second);
    // In place: no second copy of a large text.
    text.remove(0, first + RoleHeaderSeparator.size());
    return header;
}

RoleHeader::Rewrite RoleHeader::rewriteFile(const QString &path, QByteArrayView header, const QByteArray &knownText,
                                            TextEncoding encoding)
{
    if (!QFileInfo(path).isFile())
        return Rewrite::Unreadable;
    const std::optional<QByteArray> bytes = DocumentFile::tryRead(path);
    if (!bytes)
        return Rewrite::Unreadable;
    QByteArray text = DecodeTextFile(*bytes);
    // Only a copy is split, because the file's tail after a second separator must survive the
    // rewrite.
    QByteArray opened = text;
    splitOff(opened);
    if (opened != knownText)
        return Rewrite::FileChanged;
    // The text after the first separator is kept whole, a second separator included.
    if (const qsizetype first = text.indexOf(RoleHeaderSeparator); first >= 0)
        text.remove(0, first + RoleHeaderSeparator.size());

    QByteArray whole;
    whole.reserve(header.size() + RoleHeaderSeparator.size() + text.size());
    whole.append(header).append(RoleHeaderSeparator).append(text);
    if (encoding != TextEncoding::Gb18030)
        whole = EncodeTextFile(whole, encoding);
    if (whole == *bytes)
        return Rewrite::AlreadyThere;
    return DocumentFile::writeAtomically(path, {whole}) ? Rewrite::Written : Rewrite::WriteFailed;
}

} // namespace vellora
