#pragma once

#include <QString>

namespace vellora {

// What a task reads, told by how its content begins.
enum class TaskContentKind {
    ReadingList, // "@朗读列表中的文件~": the documents of the reading list, from the first
    File,        // "@指定朗读文件为：" and a full path: that text file
    Text,        // anything else: the content itself
};

namespace TaskContent {

inline const QString ReadingListMark = QStringLiteral("@朗读列表中的文件~");
inline const QString FileMark = QStringLiteral("@指定朗读文件为：");

TaskContentKind kindOf(const QString &content);
// The path of a file task ("" for the other kinds).
QString filePath(const QString &content);
QString forFile(const QString &path);
// What the hint label and the status line say once a task of that kind ran.
QString doneMessage(TaskContentKind kind);
// A file task whose file is gone reads nothing and says so instead.
QString missingFileMessage(const QString &path);

} // namespace TaskContent

} // namespace vellora
