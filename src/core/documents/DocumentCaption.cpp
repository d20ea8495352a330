#include "core/documents/DocumentCaption.h"

#include <QFileInfo>

namespace vellora {

QString DocumentCaption::none()
{
    return QStringLiteral("Vellora 5.9");
}

QString DocumentCaption::loaded(const QString &fileName)
{
    return QStringLiteral("Vellora 5.9  [ ") + fileName + QStringLiteral(" ]");
}

QString DocumentCaption::forFile(const QString &path, const QString &fileName)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("Vellora 5.9  [ 找不到文件：") + fileName + QStringLiteral(" ]");
    if (path.right(4).toLower() == QStringLiteral(".txt"))
        return loaded(fileName);
    return QStringLiteral("Vellora 5.9  不支持非txt格式的文件  [ ") + fileName + QStringLiteral(" ]");
}

QString DocumentCaption::largeImport()
{
    return QStringLiteral("文件较大！正在读入中，请等待。。。");
}

} // namespace vellora
