/*
 * Converts between the list file's GBK bytes and categories of record lines. parse splits the text
 * at each "<//>" line end and each piece at the field separator. A piece whose second field begins
 * with CategoryMarker opens a category; the other pieces become records of the category opened
 * last. format writes each category's header line and then its records back with "\r\n" ends.
 */
#include "core/library/ReadingListFile.h"

#include "core/common/GbkCodec.h"
#include "core/library/ReadingListRecord.h"

#include <QRegularExpression>

namespace vellora::ReadingListFile {

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// Records end "<//>\r\n"; a list that went through an editor that keeps only "\n" still
// splits into the same records.
QStringList splitIntoPieces(const QString &text)
{
    static const QRegularExpression pieceEnd(QStringLiteral("<//>\r?\n"));
    return text.split(pieceEnd);
}

QString categoryLine(const ReadingListCategory &category)
{
    // parse reads this header back with fields[1] as the marker and name and fields[2] as the
    // folder; the empty fields after the folder lift the field count past parse's four-field test.
    return QStringLiteral("++") + CategoryMarker + category.name + QStringLiteral("++") + category.directory
           + QStringLiteral("++++++<//>") + LineEnd;
}

// A blank line left before a record (the one after another category's records) is no
// part of its percentage.
QString withoutLeadingLineBreaks(const QString &field)
{
    qsizetype start = 0;
    while (start < field.size() && (field[start] == QLatin1Char('\r') || field[start] == QLatin1Char('\n')))
        ++start;
    return field.mid(start);
}

} // namespace

QString defaultCategoryName()
{
    return QStringLiteral("默认朗读列表");
}

QList<ReadingListCategory> parse(const QString &text)
{
    QList<ReadingListCategory> categories;
    const QStringList pieces = text.isEmpty() ? QStringList() : splitIntoPieces(text);
    ReadingListCategory *current = nullptr;
    // A text with no category header holds records only; a default category is opened first so
    // that those records are kept.
    if (!pieces.isEmpty() && !text.contains(QStringLiteral("++") + CategoryMarker)) {
        categories.append({defaultCategoryName(), QString(), {}});
        current = &categories.last();
    }
    for (const QString &piece : pieces) {
        const QStringList fields = piece.split(ReadingListRecord::FieldSeparator);
        // Pieces of four fields or fewer are skipped, such as the empty piece after the final
        // "<//>\r\n".
        if (fields.size() <= 4)
            continue;
        if (fields[1].startsWith(CategoryMarker)) {
            categories.append({fields[1].mid(CategoryMarker.size()), fields[2], {}});
            current = &categories.last();
            continue;
        }
        // In a text that has headers, records before the first header have no category and are
        // dropped, as are records whose second field is empty.
        if (!current || fields[1].isEmpty())
            continue;
        // Only the first five fields are kept, and the record is rebuilt with the separator and
        // terminator so every stored line has the same shape.
        const QStringList kept = {withoutLeadingLineBreaks(fields[0]), fields[1], fields[2], fields[3], fields[4]};
        current->records.append(kept.join(ReadingListRecord::FieldSeparator) + QStringLiteral("++")
                                + ReadingListRecord::Terminator);
    }
    if (categories.isEmpty())
        categories.append({defaultCategoryName(), QString(), {}});
    return categories;
}

QString format(const QList<ReadingListCategory> &categories, int shown)
{
    QString text;
    for (int i = 0; i < categories.size(); ++i) {
        const ReadingListCategory &category = categories[i];
        text += categoryLine(category);
        for (const QString &record : category.records)
            text += record + LineEnd;
        // The blank line after a category that is not shown is what withoutLeadingLineBreaks
        // strips from the next record when the file is read again.
        if (i != shown && !category.records.isEmpty())
            text += LineEnd;
    }
    return text;
}

QByteArray encode(const QString &text)
{
    return GbkCodec::encode(text);
}

QString decode(const QByteArray &bytes)
{
    return GbkCodec::decode(bytes);
}

} // namespace vellora::ReadingListFile
