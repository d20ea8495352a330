#include "core/documents/RoleHeader.h"

namespace vellora {

QByteArray RoleHeader::splitOff(QByteArray &text)
{
    const qsizetype first = text.indexOf(RoleHeaderSeparator);
    if (first < 0)
        return {};
    QByteArray header = text.first(first);
    const qsizetype second = text.indexOf(RoleHeaderSeparator, first + RoleHeaderSeparator.size());
    if (second >= 0)
        text.truncate(second);
    // In place: no second copy of a large text.
    text.remove(0, first + RoleHeaderSeparator.size());
    return header;
}

} // namespace vellora
