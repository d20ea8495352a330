/*
 * Builds and reads the "++"-separated record lines of the reading list. New and saved entries are
 * put together by concatenation. Fields are read back either by splitting the whole line or by
 * scanning to one index. Two helpers check that a text can stand in a field and turn a caret into
 * a percentage.
 */
#include "core/library/ReadingListRecord.h"

namespace vellora::ReadingListRecord {

QStringList fields(const QString &record)
{
    return record.split(FieldSeparator);
}

QString newEntry(const QString &fileName, const QString &path)
{
    // The trailing "++++++" before the terminator makes the empty page and position fields, so a
    // new entry also splits into six fields: "", name, path, "", "", "<//>".
    return FieldSeparator + fileName + FieldSeparator + path + QStringLiteral("++++++") + Terminator;
}

QString saved(int percent, const QString &fileName, const QString &path, int page, int position)
{
    // For example, saved(42, "a.txt", "C:/a", 3, 120) gives "42%++a.txt++C:/a++3++120++<//>".
    return QString::number(percent) + QStringLiteral("%") + FieldSeparator + fileName + FieldSeparator + path
           + FieldSeparator + QString::number(page) + FieldSeparator + QString::number(position) + FieldSeparator
           + Terminator;
}

namespace {

// Field `index` (0-based) without splitting the whole line: the list asks for paths of
// every row on each save and scan.
QString field(const QString &record, int index)
{
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        // For index 2 the loop skips two separators; a line with fewer separators yields an empty
        // string.
        const qsizetype next = record.indexOf(FieldSeparator, start);
        if (next < 0)
            return {};
        start = next + FieldSeparator.size();
    }
    const qsizetype end = record.indexOf(FieldSeparator, start);
    return record.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

QString fileName(const QString &record)
{
    return field(record, 1);
}

QString path(const QString &record)
{
    return field(record, 2);
}

QString progressText(const QString &record)
{
    const QStringList parts = fields(record);
    // A new entry also has six fields, so it gets "已读进度：" with "0%", because its percent field is
    // empty.
    if (parts.size() != 6)
        return QStringLiteral("0%");
    QString text = QStringLiteral("已读进度：");
    bool isNumber = false;
    const int page = parts[3].toInt(&isNumber);
    // An empty page field fails toInt, and page 0 is treated the same way, so neither shows a page
    // part.
    if (isNumber && page != 0)
        text += QStringLiteral("第") + parts[3] + QStringLiteral("页 = ");
    text += parts[0].isEmpty() ? QStringLiteral("0%") : parts[0];
    return text;
}

bool fitsInField(const QString &text)
{
    // A '+' at either end would join the "++" beside it into "+++", which splits one
    // character off at the wrong place.
    return !text.contains(FieldSeparator) && !text.contains(Terminator) && !text.contains(QLatin1Char('\r'))
           && !text.contains(QLatin1Char('\n')) && !text.startsWith(QLatin1Char('+'))
           && !text.endsWith(QLatin1Char('+'));
}

int percentRead(int caret, int maximum)
{
    if (maximum <= 0 || caret <= 0)
        return 0;
    // The 64-bit product keeps large carets from overflowing int; for example, caret 333 with
    // maximum 1000 gives 33.
    return int(100LL * caret / maximum);
}

} // namespace vellora::ReadingListRecord
