#include "core/common/CharsetConversion.h"

#include "core/common/Gb18030PrivateUseTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace vellora {

namespace {

enum class Policy { Fail, Replace };

// What happens to input that cannot be converted: the whole conversion fails, or each
// bad sequence becomes `replacement` (in the target set) and `badUnit` input bytes are
// skipped.
struct OnError {
    Policy policy = Policy::Fail;
    QByteArrayView replacement;
    int badUnit = 1;
};

// The converted bytes, appended piece by piece. The first guess is the input size,
// which fits every conversion of Chinese text between these sets, so large files rarely
// reallocate.
class Output {
public:
    Output(QByteArray &bytes, qsizetype expected) : m_bytes(bytes)
    {
        m_bytes.clear();
        m_bytes.resize(std::max<qsizetype>(expected, 64));
    }
    char *end() { return m_bytes.data() + m_used; }
    size_t spare() const { return size_t(m_bytes.size() - m_used); }
    void setEnd(const char *end) { m_used = end - m_bytes.constData(); }
    void grow(qsizetype atLeast = 0)
    {
        m_bytes.resize(std::max<qsizetype>(m_bytes.size() * 3 / 2, m_used + std::max<qsizetype>(atLeast, 64)));
    }
    void append(QByteArrayView piece)
    {
        if (qsizetype(spare()) < piece.size())
            grow(piece.size());
        std::memcpy(end(), piece.data(), size_t(piece.size()));
        m_used += piece.size();
    }
    void finish()
    {
        m_bytes.resize(m_used);
        m_bytes.squeeze();
    }
    void fail() { m_bytes = QByteArray(); }

private:
    QByteArray &m_bytes;
    qsizetype m_used = 0;
};

class Iconv {
public:
    Iconv(const char *from, const char *to) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Iconv(const Iconv &) = delete;
    Iconv &operator=(const Iconv &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts one piece of input, from the initial state, onto the end of `out`.
    bool append(QByteArrayView in, Output &out, const OnError &onError)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *inPtr = const_cast<char *>(in.data());
        size_t inLeft = size_t(in.size());
        while (true) {
            char *outPtr = out.end();
            size_t outLeft = out.spare();
            const size_t result = iconv(m_cd, inLeft ? &inPtr : nullptr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            out.setEnd(outPtr);
            if (result != size_t(-1) && inLeft == 0)
                return true;
            if (result == size_t(-1) && error == E2BIG) {
                out.grow();
                continue;
            }
            if (onError.policy == Policy::Fail)
                return false;
            // EILSEQ or EINVAL (a truncated sequence at the end): replace and go on.
            out.append(onError.replacement);
            const size_t skip = std::min<size_t>(size_t(onError.badUnit), inLeft);
            inPtr += skip;
            inLeft -= skip;
            if (inLeft == 0)
                return true;
        }
    }

private:
    iconv_t m_cd;
};

bool isGb18030(const char *name)
{
    return qstricmp(name, "GB18030") == 0;
}

bool isUtf8(const char *name)
{
    return qstricmp(name, "UTF-8") == 0;
}

unsigned char byteAt(QByteArrayView bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The character of a well-formed three- or four-byte UTF-8 sequence at `i`; the lead
// bytes are those of the table's characters (E9, EE, EF, F0), so shorter forms never matter.
std::optional<char32_t> utf8CharacterAt(QByteArrayView in, qsizetype i, qsizetype &length)
{
    const unsigned char lead = byteAt(in, i);
    length = lead >= 0xF0 ? 4 : 3;
    if (i + length > in.size())
        return std::nullopt;
    char32_t c = lead & (length == 4 ? 0x07 : 0x0F);
    for (qsizetype k = 1; k < length; ++k) {
        const unsigned char next = byteAt(in, i + k);
        if (!isContinuation(next))
            return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    // An overlong form is not UTF-8: the C library rejects it, as it should.
    if (length == 4 && c < 0x10000)
        return std::nullopt;
    return c;
}

// Characters of the table only: all of them are U+0800 or above.
void appendUtf8(Output &out, char32_t c)
{
    char bytes[4];
    qsizetype n = 0;
    if (c < 0x10000) {
        bytes[n++] = char(0xE0 | (c >> 12));
    } else {
        bytes[n++] = char(0xF0 | (c >> 18));
        bytes[n++] = char(0x80 | ((c >> 12) & 0x3F));
    }
    bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
    bytes[n++] = char(0x80 | (c & 0x3F));
    out.append(QByteArrayView(bytes, n));
}

// UTF-8 to GB18030: the C library converts everything between the characters of the
// private-use table, whose codes come from the table.
bool utf8ToGb18030(QByteArrayView in, Output &out, const OnError &onError)
{
    Iconv iconv("UTF-8", "GB18030");
    if (!iconv.valid())
        return false;
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const unsigned char byte = byteAt(in, i);
        if (byte != 0xE9 && byte != 0xEE && byte != 0xEF && byte != 0xF0)
            continue;
        qsizetype length = 0;
        const std::optional<char32_t> c = utf8CharacterAt(in, i, length);
        const std::optional<QByteArrayView> code = c ? Gb18030PrivateUseTable::bytesFor(*c) : std::nullopt;
        if (!code)
            continue;
        if (!iconv.append(in.sliced(pieceStart, i - pieceStart), out, onError))
            return false;
        out.append(*code);
        pieceStart = i + length;
        i = pieceStart - 1;
    }
    return iconv.append(in.sliced(pieceStart), out, onError);
}

// The length of the well-formed GB18030 multi-byte code at `i` (2 or 4), or 0.
qsizetype gb18030CodeLengthAt(QByteArrayView in, qsizetype i)
{
    const auto at = [&](qsizetype k) { return i + k < in.size() ? byteAt(in, i + k) : static_cast<unsigned char>(0); };
    const auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    const auto isLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    if (!isLead(at(0)))
        return 0;
    if (isDigit(at(1)))
        return isLead(at(2)) && isDigit(at(3)) ? 4 : 0;
    const unsigned char trail = at(1);
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE) ? 2 : 0;
}

// GB18030 to UTF-8, the same way round.
bool gb18030ToUtf8(QByteArrayView in, Output &out, const OnError &onError)
{
    Iconv iconv("GB18030", "UTF-8");
    if (!iconv.valid())
        return false;
    qsizetype pieceStart = 0;
    qsizetype i = 0;
    while (i < in.size()) {
        const qsizetype length = gb18030CodeLengthAt(in, i);
        if (length == 0) {
            ++i;
            continue;
        }
        const std::optional<char32_t> c = Gb18030PrivateUseTable::canLead(byteAt(in, i))
                                              ? Gb18030PrivateUseTable::codePointFor(in.sliced(i, length))
                                              : std::nullopt;
        if (c) {
            if (!iconv.append(in.sliced(pieceStart, i - pieceStart), out, onError))
                return false;
            appendUtf8(out, *c);
            pieceStart = i + length;
        }
        i += length;
    }
    return iconv.append(in.sliced(pieceStart), out, onError);
}

bool plain(QByteArrayView in, const char *from, const char *to, Output &out, const OnError &onError)
{
    Iconv iconv(from, to);
    return iconv.valid() && iconv.append(in, out, onError);
}

// Runs one conversion step into `result`: all of its output, or nothing when it fails.
template <typename Step>
bool produce(QByteArray &result, qsizetype expectedSize, Step step)
{
    Output out(result, expectedSize);
    if (!step(out)) {
        out.fail();
        return false;
    }
    out.finish();
    return true;
}

QByteArray replacementAsUtf8(QByteArrayView replacement, const char *set);

// GB18030 on one side: the other side goes through UTF-8, where the private-use table
// is applied. The C library's UTF-8 holds every character, so the second step of each
// direction only fails where the target set lacks a character.
bool toGb18030(QByteArrayView in, const char *from, QByteArray &result, const OnError &onError)
{
    if (isUtf8(from))
        return produce(result, in.size(), [&](Output &out) { return utf8ToGb18030(in, out, onError); });
    const QByteArray utf8Replacement = replacementAsUtf8(onError.replacement, "GB18030");
    QByteArray utf8;
    if (!produce(utf8, in.size(), [&](Output &out) {
            return plain(in, from, "UTF-8", out, {onError.policy, utf8Replacement, onError.badUnit});
        }))
        return false;
    return produce(result, utf8.size(), [&](Output &out) {
        return utf8ToGb18030(utf8, out, {onError.policy, onError.replacement, 1});
    });
}

bool fromGb18030(QByteArrayView in, const char *to, QByteArray &result, const OnError &onError)
{
    if (isUtf8(to))
        return produce(result, in.size(), [&](Output &out) { return gb18030ToUtf8(in, out, onError); });
    const QByteArray utf8Replacement = replacementAsUtf8(onError.replacement, to);
    QByteArray utf8;
    if (!produce(utf8, in.size(), [&](Output &out) {
            return gb18030ToUtf8(in, out, {onError.policy, utf8Replacement, onError.badUnit});
        }))
        return false;
    return produce(result, utf8.size(), [&](Output &out) {
        return plain(utf8, "UTF-8", to, out, {onError.policy, onError.replacement, 1});
    });
}

bool convertInto(QByteArrayView in, const char *from, const char *to, QByteArray &result, const OnError &onError)
{
    result.clear();
    if (isGb18030(to) && !isGb18030(from))
        return toGb18030(in, from, result, onError);
    if (isGb18030(from) && !isGb18030(to))
        return fromGb18030(in, to, result, onError);
    return produce(result, in.size(), [&](Output &out) { return plain(in, from, to, out, onError); });
}

// The replacement of a lenient conversion, given in `set`, as UTF-8.
QByteArray replacementAsUtf8(QByteArrayView replacement, const char *set)
{
    QByteArray utf8;
    if (replacement.isEmpty() || convertInto(replacement, set, "UTF-8", utf8, OnError{}))
        return utf8;
    return QByteArray("?");
}

} // namespace

bool CharsetConversion::convert(QByteArrayView in, const char *from, const char *to, QByteArray &out)
{
    return convertInto(in, from, to, out, OnError{});
}

QByteArray CharsetConversion::convertLenient(QByteArrayView in, const char *from, const char *to,
                                             QByteArrayView replacement, int badUnit)
{
    QByteArray out;
    convertInto(in, from, to, out, {Policy::Replace, replacement, std::max(1, badUnit)});
    return out;
}

} // namespace vellora
