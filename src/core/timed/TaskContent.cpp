/*
 * Tells a task's content kind by its leading mark, with plain text as the fallback, and builds the
 * messages shown once a task ran or found its file missing.
 */
#include "core/timed/TaskContent.h"

namespace vellora::TaskContent {

TaskContentKind kindOf(const QString &content)
{
    if (content.startsWith(ReadingListMark))
        return TaskContentKind::ReadingList;
    if (content.startsWith(FileMark))
        return TaskContentKind::File;
    return TaskContentKind::Text;
}

QString filePath(const QString &content)
{
    // Strips the file mark; content of the other kinds gives an empty path.
    return kindOf(content) == TaskContentKind::File ? content.mid(FileMark.size()) : QString();
}

QString forFile(const QString &path)
{
    return FileMark + path;
}

QString doneMessage(TaskContentKind kind)
{
    switch (kind) {
    case TaskContentKind::ReadingList:
        return QStringLiteral("已执行朗读任务：@朗读列表中的文件！");
    case TaskContentKind::File:
        return QStringLiteral("已执行朗读任务：@朗读指定文件！");
    case TaskContentKind::Text:
        // Text shares the message after the switch.
        break;
    }
    return QStringLiteral("已执行朗读任务：@朗读指定内容！");
}

QString missingFileMessage(const QString &path)
{
    return QStringLiteral("朗读任务没有执行：要朗读的文件不存在：") + path;
}

} // namespace vellora::TaskContent
