/*
 * Builds the caption strings; each one except the large-import notice starts with the program
 * title.
 */
#include "core/documents/DocumentCaption.h"
#include "core/common/ProgramVersion.h"

namespace vellora {

QString DocumentCaption::none()
{
    return programTitle();
}

QString DocumentCaption::loaded(const QString &fileName)
{
    return programTitle() + QStringLiteral("  [ ") + fileName + QStringLiteral(" ]");
}

QString DocumentCaption::forFile(const QString &path, const QString &fileName, bool missing)
{
    // A missing file is reported as missing whatever its extension.
    if (missing)
        return programTitle() + QStringLiteral("  [ 找不到文件：") + fileName + QStringLiteral(" ]");
    // The extension test ignores case, so "A.TXT" counts, and it looks at the path rather than the
    // given file name.
    if (path.right(4).toLower() == QStringLiteral(".txt"))
        return loaded(fileName);
    return programTitle() + QStringLiteral("  不支持非txt格式的文件  [ ") + fileName + QStringLiteral(" ]");
}

QString DocumentCaption::largeImport()
{
    return QStringLiteral("文件较大！正在读入中，请等待。。。");
}

} // namespace vellora
