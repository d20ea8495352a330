/*
 * Builds the text of the first-start notice from fixed paragraphs, with the program title inserted
 * into the first one.
 */
#include "core/shell/FirstRunNotice.h"
#include "core/common/ProgramVersion.h"

#include <QStringList>

namespace vellora {

QString firstRunNoticeText()
{
    // The header describes nine paragraphs; adding or removing an entry here also changes that
    // count.
    const QStringList paragraphs = {
        QStringLiteral("欢迎使用 ") + programTitle() + QStringLiteral("，感谢您选择本软件！"),
        QStringLiteral("请注意：本软件自身不带任何语音，它只是驱动系统中已经安装的语音引擎来朗读文本。"),
        QStringLiteral("在 Linux 上，本软件使用 espeak-ng 语音引擎及其语音库；没有安装语音库时，什么也读不出来。"),
        QStringLiteral("因此，朗读之前请先安装语音库。在 Debian 或 Ubuntu 上，可在终端中执行：sudo apt install espeak-ng-data"),
        QStringLiteral("安装完成后，点击“刷新语音库”或重新启动本软件，新的语音就会出现在语音库列表中；点击“下载语音库”可查看更多获取语音的方法。"),
        QStringLiteral("中文请选用“中文”（普通话）语音，英文请选用英语语音；开启中英文混读后，可以分别为中文和英文指定不同的语音。"),
        QStringLiteral("更多语音和变声（男声、女声等）可在 espeak-ng 项目主页了解：https://github.com/espeak-ng/espeak-ng"),
        QStringLiteral("语音库安装好以后，把文本输入、粘贴、拖入或打开到这个编辑框中，点击“开始朗读”即可。"),
        QStringLiteral("本须知只在第一次启动时显示，您可以直接删除这些文字。祝您使用愉快！"),
    };
    // Paragraphs are separated by one empty line, with no separator after the last one.
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace vellora
