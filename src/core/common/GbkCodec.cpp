/*
 * Converts Unicode text to and from GB18030 bytes, passing through UTF-8 in both directions.
 */
#include "core/common/GbkCodec.h"

#include "core/common/CharsetConversion.h"

namespace vellora {

QByteArray GbkCodec::encode(const QString &text)
{
    return CharsetConversion::convertLenient(text.toUtf8(), "UTF-8", "GB18030", "?", 1);
}

QString GbkCodec::decode(const QByteArray &bytes)
{
    // The replacement is given in UTF-8 because that is the output side's encoding.
    return QString::fromUtf8(CharsetConversion::convertLenient(bytes, "GB18030", "UTF-8", "\xEF\xBF\xBD", 1));
}

} // namespace vellora
