#include "core/common/GbkCodec.h"

#include <cerrno>
#include <iconv.h>

namespace vellora {
namespace {

// One conversion with its own descriptor: iconv descriptors carry state and are not
// shareable between threads, and glibc caches the loaded tables anyway.
class IconvConversion {
public:
    IconvConversion(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~IconvConversion()
    {
        if (valid())
            iconv_close(m_cd);
    }
    IconvConversion(const IconvConversion &) = delete;
    IconvConversion &operator=(const IconvConversion &) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts all of input; on an invalid or truncated sequence appends `replacement`
    // and skips one input byte.
    QByteArray run(const QByteArray &input, const QByteArray &replacement)
    {
        QByteArray out;
        if (!valid() || input.isEmpty())
            return out;
        out.reserve(input.size() * 2 + 16);
        char *in = const_cast<char *>(input.constData());
        size_t inLeft = static_cast<size_t>(input.size());
        char buffer[4096];
        while (inLeft > 0) {
            char *dst = buffer;
            size_t dstLeft = sizeof(buffer);
            const size_t rc = iconv(m_cd, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<qsizetype>(dst - buffer));
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: skip the offending byte.
            out.append(replacement);
            ++in;
            --inLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        char *dst = buffer;
        size_t dstLeft = sizeof(buffer);
        iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, static_cast<qsizetype>(dst - buffer));
        return out;
    }

private:
    iconv_t m_cd;
};

} // namespace

QByteArray GbkCodec::encode(const QString &text)
{
    IconvConversion conversion("GB18030", "UTF-8");
    return conversion.run(text.toUtf8(), QByteArrayLiteral("?"));
}

QString GbkCodec::decode(const QByteArray &bytes)
{
    IconvConversion conversion("UTF-8", "GB18030");
    return QString::fromUtf8(conversion.run(bytes, QByteArrayLiteral("\xEF\xBF\xBD")));
}

} // namespace vellora
