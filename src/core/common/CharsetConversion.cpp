#include "core/common/CharsetConversion.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace vellora {

namespace {

class IconvHandle {
public:
    IconvHandle(const char *from, const char *to) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Output grows on demand; the first guess is the input size, which fits every
// conversion of Chinese text between these sets, so large files rarely reallocate.
void grow(QByteArray &out, qsizetype used)
{
    out.resize(std::max<qsizetype>(out.size() * 3 / 2, used + 64));
}

enum class Policy { Fail, Replace };

bool run(QByteArrayView in, const char *from, const char *to, QByteArray &out, Policy policy,
         QByteArrayView replacement, int badUnit)
{
    out.clear();
    IconvHandle cd(from, to);
    if (!cd.valid())
        return false;
    out.resize(std::max<qsizetype>(in.size(), 64));
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = size_t(in.size());
    qsizetype used = 0;
    while (true) {
        char *outPtr = out.data() + used;
        size_t outLeft = size_t(out.size() - used);
        const size_t result = iconv(cd.get(), inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        used = out.size() - qsizetype(outLeft);
        if (result != size_t(-1) && inLeft == 0)
            break;
        if (result == size_t(-1) && error == E2BIG) {
            grow(out, used);
            continue;
        }
        if (policy == Policy::Fail) {
            out = QByteArray();
            return false;
        }
        // EILSEQ or EINVAL (a truncated sequence at the end): replace and go on.
        if (out.size() - used < replacement.size())
            grow(out, used + replacement.size());
        std::memcpy(out.data() + used, replacement.data(), size_t(replacement.size()));
        used += replacement.size();
        const size_t skip = std::min<size_t>(size_t(badUnit), inLeft);
        inPtr += skip;
        inLeft -= skip;
        if (inLeft == 0)
            break;
    }
    out.resize(used);
    out.squeeze();
    return true;
}

} // namespace

bool CharsetConversion::convert(QByteArrayView in, const char *from, const char *to, QByteArray &out)
{
    return run(in, from, to, out, Policy::Fail, {}, 1);
}

QByteArray CharsetConversion::convertLenient(QByteArrayView in, const char *from, const char *to,
                                             QByteArrayView replacement, int badUnit)
{
    QByteArray out;
    run(in, from, to, out, Policy::Replace, replacement, std::max(1, badUnit));
    return out;
}

} // namespace vellora
