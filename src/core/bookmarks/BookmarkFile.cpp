/*
 * Maps a document's file name to its bookmark file in the data directory, and reads, writes and
 * removes that file. Rows become text through format and come back through parse, and storableName
 * keeps a name from clashing with the "++" field separator or the "<//>" record end. read decodes
 * the bytes with GbkCodec before parse, and write encodes format's text before handing it to
 * AtomicFileWriter. Text with no rows means there is no file, so write then calls remove.
 * removeStaleTemporaries finds leftover temporaries of bookmark files by their name pattern and
 * has AtomicFileWriter delete them.
 */
#include "core/bookmarks/BookmarkFile.h"

#include "core/common/GbkCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellora::BookmarkFile {

namespace {

const QString FieldSeparator = QStringLiteral("++");
const QString RecordEnd = QStringLiteral("<//>");

// Room for the longest name a file system takes (255 bytes) less the temporary
// that an atomic write puts beside the file (".<name>.vellora-tmp-XXXXXX").
constexpr qsizetype MaxNameBytes = 200;
// Hex characters of the SHA-1 digest kept in a shortened name; together with the "-" before them
// they take 17 of the 200 bytes.
constexpr qsizetype DigestLength = 16;

bool allowedInName(char32_t c)
{
    // C0 controls and DEL are refused. Any other character not listed below passes, and that
    // includes every non-ASCII character.
    if (c < 0x20 || c == 0x7F)
        return false;
    switch (c) {
    case '/':
    case '\\':
    case '<':
    case '>':
    case ':':
    case '"':
    case '|':
    case '?':
    case '*': return false;
    default: return true;
    }
}

// A page, start or length: a non-negative decimal number.
bool numberField(const QString &field, int &value)
{
    bool ok = false;
    value = field.toInt(&ok);
    // toInt fails on an empty or non-numeric field, and a negative number is refused as well, so a
    // field of "-1" skips the whole row.
    return ok && value >= 0;
}

} // namespace

QString fileNameFor(const QString &documentFileName)
{
    // lastIndexOf gives -1 when there is no "/", so the whole name is kept; a "\" is not treated
    // as a separator here and becomes "_" below.
    const QString lastComponent = documentFileName.mid(documentFileName.lastIndexOf(QLatin1Char('/')) + 1);
    QString name;
    name.reserve(lastComponent.size());
    for (qsizetype i = 0; i < lastComponent.size(); ++i) {
        const QChar c = lastComponent[i];
        // A proper surrogate pair is one character and is copied whole; a lone surrogate becomes
        // "_" like any refused character.
        if (c.isHighSurrogate() && i + 1 < lastComponent.size() && lastComponent[i + 1].isLowSurrogate()) {
            name += c;
            name += lastComponent[++i];
        } else if (c.isSurrogate() || !allowedInName(c.unicode())) {
            name += QLatin1Char('_');
        } else {
            name += c;
        }
    }
    // Windows drops trailing dots and spaces, which would make ".." name the
    // folder itself.
    for (qsizetype i = name.size() - 1; i >= 0 && (name[i] == QLatin1Char('.') || name[i] == QLatin1Char(' ')); --i)
        name[i] = QLatin1Char('_');

    QString fileName = FilePrefix + name;
    if (fileName.toUtf8().size() <= MaxNameBytes)
        return fileName;
    // The digest is taken from the unsanitized last component, so two long names that sanitize
    // alike, such as ones differing only by "?" and "*", still differ once shortened.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(lastComponent.toUtf8(), QCryptographicHash::Sha1).toHex().left(DigestLength));
    // 183 bytes are left for the kept start: 200 less the "-" and the 16 digest characters, with
    // the "书签-" prefix counted among them.
    const qsizetype room = MaxNameBytes - 1 - DigestLength;
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < fileName.size();) {
        // A surrogate pair is measured and kept as one unit, so the cut never splits a character;
        // a 4-byte character that would end at byte 185 is left out, and the result stays at or
        // under 200 bytes.
        const qsizetype width = fileName[i].isHighSurrogate() && i + 1 < fileName.size() ? 2 : 1;
        const qsizetype more = fileName.mid(i, width).toUtf8().size();
        if (bytes + more > room)
            break;
        cut += fileName.mid(i, width);
        bytes += more;
        i += width;
    }
    return cut + QLatin1Char('-') + digest;
}

QString folderIn(const QString &dataDir)
{
    return QDir(dataDir).filePath(FolderName);
}

QString pathFor(const QString &dataDir, const QString &documentFileName)
{
    return QDir(folderIn(dataDir)).filePath(fileNameFor(documentFileName));
}

QString storableName(const QString &name)
{
    QString stored = name;
    // A CR LF first turns into a single space, so a Windows line break does not become two spaces.
    stored.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar &c : stored) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('+'))
            c = QChar(0xFF0B);
    }
    stored.replace(RecordEnd, QStringLiteral("<／/>"));
    return stored;
}

QList<Bookmark> parse(const QString &text)
{
    QList<Bookmark> rows;
    QStringList pieces = text.split(RecordEnd);
    // split always yields at least one piece, so removeLast has something to drop even for empty
    // text, which then gives no rows.
    pieces.removeLast(); // what follows the last record end is no record
    for (const QString &piece : pieces) {
        // fields[0] is what comes before the first "++"; on every line but the first, that is the
        // CR LF of the line before. For example, "\r\n++名++3++10++5++" gives six fields, and the
        // last one is empty.
        const QStringList fields = piece.split(FieldSeparator);
        if (fields.size() <= 4 || fields[1].isEmpty())
            continue;
        Bookmark row;
        row.name = fields[1];
        if (!numberField(fields[2], row.page) || !numberField(fields[3], row.start)
            || !numberField(fields[4], row.length))
            continue;
        rows.append(row);
    }
    return rows;
}

QString format(const QList<Bookmark> &rows)
{
    QString text;
    for (const Bookmark &row : rows) {
        if (row.name.isEmpty())
            continue;
        // The "++" before "<//>" produces the empty sixth field, and the CR LF lands in field 0 of
        // the next piece; parse ignores both.
        text += FieldSeparator + storableName(row.name) + FieldSeparator + QString::number(row.page) + FieldSeparator
                + QString::number(row.start) + FieldSeparator + QString::number(row.length) + FieldSeparator + RecordEnd
                + QStringLiteral("\r\n");
    }
    return text;
}

ReadResult read(const QString &path)
{
    ReadResult result;
    QFile file(path);
    // A missing file returns the default result: no rows, and unreadable stays false.
    if (!file.exists())
        return result;
    if (!file.open(QIODevice::ReadOnly)) {
        result.unreadable = true;
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    // The device's error is checked after readAll, so a failed read is reported as unreadable
    // instead of parsing whatever was read.
    if (file.error() != QFileDevice::NoError) {
        result.unreadable = true;
        result.error = file.errorString();
        return result;
    }
    result.rows = parse(GbkCodec::decode(bytes));
    return result;
}

FileWriteResult write(const QString &path, const QList<Bookmark> &rows)
{
    const QString text = format(rows);
    // When no row has a name there is nothing to write, so the file is removed instead of being
    // left empty.
    if (text.isEmpty())
        return remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("无法建立文件夹 ") + folder};
    const QByteArray bytes = GbkCodec::encode(text);
    return AtomicFileWriter::writeFile(path, {bytes});
}

FileWriteResult remove(const QString &path)
{
    QFile file(path);
    // exists() is false for a link whose target is gone; isSymLink catches that case, so such a
    // link is still removed.
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return {true, {}};
    if (!file.remove())
        return {false, file.errorString()};
    return {true, {}};
}

int removeStaleTemporaries(const QString &dataDir)
{
    const QDir folder(folderIn(dataDir));
    if (!folder.exists())
        return 0;
    static const QString mark = QStringLiteral(".vellora-tmp-");
    QStringList targets;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The last occurrence of the mark is used, and at <= 1 refuses a name with no target
        // between the leading dot and the mark.
        const qsizetype at = name.lastIndexOf(mark);
        if (!name.startsWith(QLatin1Char('.')) || at <= 1)
            continue;
        // For example, ".书签-a.txt.vellora-tmp-Q1w2E3" yields the target "书签-a.txt". Only targets
        // with the bookmark prefix are kept, and each only once.
        const QString target = name.mid(1, at - 1);
        if (target.startsWith(FilePrefix) && !targets.contains(target))
            targets << target;
    }
    // The count is whatever AtomicFileWriter reports for those targets; with no targets it is not
    // called at all.
    return targets.isEmpty() ? 0 : AtomicFileWriter::removeStaleTemporaries(folder.path(), targets);
}

} // namespace vellora::BookmarkFile
