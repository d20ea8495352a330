#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// A category of the reading list: its name (may be empty), the folder it mirrors ("" for
// an ordinary category) and its entries' record lines, without their "\r\n".
struct ReadingListCategory {
    QString name;
    QString directory;
    QStringList records;

    bool mirrorsFolder() const { return !directory.isEmpty(); }
    friend bool operator==(const ReadingListCategory &, const ReadingListCategory &) = default;
};

// The text of lang-txt.ini: category lines "++{-|_}" name "++" directory "++++++<//>",
// each followed by its records; a file with no category line is the older list
// without categories, whose records all go into "默认朗读列表".
namespace ReadingListFile {

inline const QString FileName = QStringLiteral("lang-txt.ini");
inline const QString CategoryMarker = QStringLiteral("{-|_}");
QString defaultCategoryName();

// The categories of a file's text (as decoded from GB18030). Lines with four fields or
// fewer, records without a file name, and records before the first category line of
// a file that has categories are dropped. Never empty: without any category there is
// the default one.
QList<ReadingListCategory> parse(const QString &text);
// The file's text. `shown` is the category in the list view: every other category's
// non-empty records are followed by one blank line, as the list has always been written.
QString format(const QList<ReadingListCategory> &categories, int shown);

QByteArray encode(const QString &text);
QString decode(const QByteArray &bytes);

} // namespace ReadingListFile

} // namespace vellora
