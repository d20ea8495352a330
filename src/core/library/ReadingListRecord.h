#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// One entry of the reading list as its line of lang-txt.ini holds it (without "\r\n"):
// percent "++" file name "++" path "++" page "++" position "++<//>". A new entry has
// empty percent, page and position.
namespace ReadingListRecord {

inline const QString FieldSeparator = QStringLiteral("++");
inline const QString Terminator = QStringLiteral("<//>");

QStringList fields(const QString &record);
QString newEntry(const QString &fileName, const QString &path);
QString saved(int percent, const QString &fileName, const QString &path, int page, int position);

QString fileName(const QString &record);
QString path(const QString &record);

// "已读进度：" with "第N页 = " for a paged entry and the percentage ("0%" when none),
// or "0%" for a record not in the six-field form.
QString progressText(const QString &record);

// Whether a text can stand in a field without splitting the line into other fields
// or records when the file is read back.
bool fitsInField(const QString &text);

// The integer part of 100 * caret / maximum, as the percentage field stores it.
int percentRead(int caret, int maximum);

} // namespace ReadingListRecord

} // namespace vellora
