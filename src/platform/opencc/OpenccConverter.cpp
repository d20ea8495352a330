#include "platform/opencc/OpenccConverter.h"

#include <opencc.h>

namespace vellora {

namespace {

void *openConfiguration(const char *configuration)
{
    opencc_t converter = opencc_open(configuration);
    // opencc_open's failure value is (opencc_t)-1.
    if (converter == reinterpret_cast<opencc_t>(-1) || converter == nullptr)
        return nullptr;
    return converter;
}

QString convertPiece(opencc_t converter, QStringView piece)
{
    if (piece.isEmpty())
        return QString();
    const QByteArray utf8 = piece.toUtf8();
    char *converted = opencc_convert_utf8(converter, utf8.constData(), size_t(utf8.size()));
    if (!converted)
        return piece.toString();
    QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

QString convert(void *converter, const QString &text)
{
    if (!converter || text.isEmpty())
        return text;
    // OpenCC hands back a NUL-terminated string: the text is converted between its NUL
    // characters, which a document may hold, so that nothing after one is lost.
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype nul = text.indexOf(QChar(u'\0'), from);
        const qsizetype end = nul < 0 ? text.size() : nul;
        result.append(convertPiece(static_cast<opencc_t>(converter), QStringView(text).sliced(from, end - from)));
        if (nul < 0)
            break;
        result.append(QChar(u'\0'));
        from = nul + 1;
    }
    return result;
}

} // namespace

OpenccConverter::OpenccConverter()
    : m_toTraditional(openConfiguration(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD)),
      m_toSimplified(openConfiguration(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP))
{
}

OpenccConverter::~OpenccConverter()
{
    for (void *converter : {m_toTraditional, m_toSimplified}) {
        if (converter)
            opencc_close(static_cast<opencc_t>(converter));
    }
}

QString OpenccConverter::toTraditional(const QString &text) const
{
    return convert(m_toTraditional, text);
}

QString OpenccConverter::toSimplified(const QString &text) const
{
    return convert(m_toSimplified, text);
}

} // namespace vellora
