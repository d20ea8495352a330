#include "platform/opencc/OpenccConverter.h"

#include <opencc.h>

namespace vellora {

namespace {
// opencc_open's failure value, (opencc_t)-1.
bool openFailed(opencc_t converter)
{
    return converter == reinterpret_cast<opencc_t>(-1) || converter == nullptr;
}
} // namespace

OpenccConverter::OpenccConverter()
{
    opencc_t converter = opencc_open(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD);
    if (!openFailed(converter))
        m_converter = converter;
}

OpenccConverter::~OpenccConverter()
{
    if (m_converter)
        opencc_close(static_cast<opencc_t>(m_converter));
}

QString OpenccConverter::toTraditional(const QString &text) const
{
    if (!m_converter || text.isEmpty())
        return text;
    const QByteArray utf8 = text.toUtf8();
    char *converted = opencc_convert_utf8(static_cast<opencc_t>(m_converter), utf8.constData(), size_t(utf8.size()));
    if (!converted)
        return text;
    QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

} // namespace vellora
