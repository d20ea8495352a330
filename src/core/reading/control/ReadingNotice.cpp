/*
 * Builds the fixed Chinese texts that reading shows or says when there is nothing to read, or when
 * the document's file cannot be found. An empty text is replaced by a hint chosen from the
 * document and the settings.
 */
#include "core/reading/control/ReadingNotice.h"

#include "core/common/ProgramVersion.h"
#include "core/reading/control/ReadingPorts.h"
#include "core/shell/Settings.h"

namespace vellora {

QString noticeCaption(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("^-^没有可朗读内容！") : text;
}

QString noticeWords(const QString &text, const ReadingDocument &document, const Settings &settings)
{
    if (!text.isEmpty())
        return text;
    if (document.hasPath())
        return QStringLiteral("没有可朗读内容！");
    // The order of the checks decides which hint wins. A document with a path gets the plain
    // notice before any key hint. When both settings are on, the hotkey hint, with the stored
    // hotkey's text, comes before the floating-icon hint.
    if (settings.flag(QStringLiteral("按某键朗读选中文本")))
        return QStringLiteral("请先选中一段你希望朗读的文字，再按下") + settings.text(QStringLiteral("朗读选中文本热键")) +
               QStringLiteral(",键即可朗读!");
    if (settings.flag(QStringLiteral("显示朗读浮标")))
        return QStringLiteral("请先选中一段你希望朗读的文字，再按下朗读键即可朗读!");
    return QStringLiteral("没有可朗读内容！");
}

QString fileMissingNotice(const QString &fileName)
{
    return programTitle() + QStringLiteral("  [ 找不到文件：") + fileName + QStringLiteral(" ]");
}

} // namespace vellora
