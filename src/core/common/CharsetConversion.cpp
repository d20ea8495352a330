#include "core/common/CharsetConversion.h"

#include "core/common/Gb18030PrivateUseTable.h"

#include <QChar>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <optional>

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

// The Unicode forms that meet GB18030 directly; any other set goes through UTF-8.
enum class UnicodeForm { Utf8, Utf16Le, Utf16Be };

std::optional<UnicodeForm> unicodeFormNamed(const char *name)
{
    if (qstricmp(name, "UTF-8") == 0)
        return UnicodeForm::Utf8;
    if (qstricmp(name, "UTF-16LE") == 0)
        return UnicodeForm::Utf16Le;
    if (qstricmp(name, "UTF-16BE") == 0)
        return UnicodeForm::Utf16Be;
    return std::nullopt;
}

const char *nameOf(UnicodeForm form)
{
    switch (form) {
    case UnicodeForm::Utf8:
        return "UTF-8";
    case UnicodeForm::Utf16Le:
        return "UTF-16LE";
    case UnicodeForm::Utf16Be:
        return "UTF-16BE";
    }
    return "UTF-8";
}

unsigned char byteAt(QByteArrayView bytes, qsizetype i)
{
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

// Long input goes to the C library in pieces of about this size, so that a strict
// conversion of bytes that are wrong early on fails early.
constexpr qsizetype PieceSize = 64 * 1024;

// Reading and writing characters in a Unicode form, as far as the table needs it.
class UnicodeText {
public:
    explicit UnicodeText(UnicodeForm form) : m_form(form) {}

    qsizetype unitSize() const { return m_form == UnicodeForm::Utf8 ? 1 : 2; }

    // The first character of the table that starts in [from, limit), with its code and
    // length; `limit` when there is none (most text: checked cheaply).
    qsizetype findTableCharacter(QByteArrayView in, qsizetype from, qsizetype limit, QByteArrayView &code,
                                 qsizetype &length) const
    {
        const auto found = [&](std::optional<char32_t> c) {
            const std::optional<QByteArrayView> bytes = c ? Gb18030PrivateUseTable::bytesFor(*c) : std::nullopt;
            if (bytes)
                code = *bytes;
            return bytes.has_value();
        };
        if (m_form == UnicodeForm::Utf8) {
            for (qsizetype i = from; i < limit; ++i) {
                if (static_cast<unsigned char>(in[i]) >= 0xE9 && found(utf8CandidateAt(in, i, length)))
                    return i;
            }
        } else {
            for (qsizetype i = from; i < limit; i += 2) {
                if (found(utf16CandidateAt(in, i, length)))
                    return i;
            }
        }
        return limit;
    }

    // Where a piece that should end at `limit` can end: at the start of a character.
    qsizetype pieceEnd(QByteArrayView in, qsizetype pieceStart, qsizetype limit) const
    {
        qsizetype end = limit;
        if (m_form == UnicodeForm::Utf8) {
            while (end > pieceStart && (byteAt(in, end) & 0xC0) == 0x80)
                --end;
        } else if (QChar::isLowSurrogate(utf16UnitAt(in, end))) {
            end -= 2;
        }
        return end > pieceStart ? end : limit;
    }

    void append(Output &out, char32_t c) const
    {
        if (m_form == UnicodeForm::Utf8)
            return appendUtf8(out, c);
        char16_t units[2];
        const qsizetype count = QChar::requiresSurrogates(c) ? 2 : 1;
        if (count == 2) {
            units[0] = QChar::highSurrogate(c);
            units[1] = QChar::lowSurrogate(c);
        } else {
            units[0] = char16_t(c);
        }
        for (qsizetype k = 0; k < count; ++k) {
            const char high = char(units[k] >> 8);
            const char low = char(units[k] & 0xFF);
            const char bytes[2] = {m_form == UnicodeForm::Utf16Le ? low : high, m_form == UnicodeForm::Utf16Le ? high : low};
            out.append(QByteArrayView(bytes, 2));
        }
    }

private:
    std::optional<char32_t> utf16CandidateAt(QByteArrayView in, qsizetype i, qsizetype &length) const
    {
        const char16_t unit = utf16UnitAt(in, i);
        length = 2;
        if ((unit >= 0x9FB4 && unit <= 0x9FBB) || (unit >= 0xE78D && unit <= 0xE864) || (unit >= 0xFE10 && unit <= 0xFE19))
            return unit;
        // The table's supplementary characters are U+20087…U+241FE.
        if (unit < 0xD840 || unit > 0xD850 || i + 4 > in.size())
            return std::nullopt;
        const char16_t low = utf16UnitAt(in, i + 2);
        if (!QChar::isLowSurrogate(low))
            return std::nullopt;
        length = 4;
        return QChar::surrogateToUcs4(unit, low);
    }

    char16_t utf16UnitAt(QByteArrayView in, qsizetype i) const
    {
        const char16_t first = byteAt(in, i);
        const char16_t second = byteAt(in, i + 1);
        return m_form == UnicodeForm::Utf16Le ? char16_t(first | (second << 8)) : char16_t((first << 8) | second);
    }

    // Only the first two bytes the table's characters can have are decoded further:
    // U+9FB4… is E9 BE, U+E78D…U+E864 EE 9E…A1, U+FE10… EF B8, U+20087…U+241FE F0 A0…A4.
    static bool mayStartTableCharacter(unsigned char lead, unsigned char second)
    {
        switch (lead) {
        case 0xE9:
            return second == 0xBE;
        case 0xEE:
            return second >= 0x9E && second <= 0xA1;
        case 0xEF:
            return second == 0xB8;
        case 0xF0:
            return second >= 0xA0 && second <= 0xA4;
        default:
            return false;
        }
    }

    static std::optional<char32_t> utf8CandidateAt(QByteArrayView in, qsizetype i, qsizetype &length)
    {
        const unsigned char lead = byteAt(in, i);
        length = 1;
        if (lead < 0xE9 || !mayStartTableCharacter(lead, byteAt(in, i + 1)))
            return std::nullopt;
        const qsizetype size = lead == 0xF0 ? 4 : 3;
        if (i + size > in.size())
            return std::nullopt;
        char32_t c = lead & (size == 4 ? 0x07 : 0x0F);
        for (qsizetype k = 1; k < size; ++k) {
            const unsigned char next = byteAt(in, i + k);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // An overlong form is not UTF-8: the C library rejects it, as it should.
        if (size == 4 && c < 0x10000)
            return std::nullopt;
        length = size;
        return c;
    }

    // The table's characters are all U+0800 or above.
    static void appendUtf8(Output &out, char32_t c)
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

    UnicodeForm m_form;
};

// Unicode to GB18030: the C library converts everything between the characters of the
// private-use table, whose codes come from the table.
bool unicodeToGb18030(QByteArrayView in, UnicodeForm form, Output &out, const OnError &onError)
{
    Iconv iconv(nameOf(form), "GB18030");
    if (!iconv.valid())
        return false;
    const UnicodeText text(form);
    // Whole units only; a trailing odd byte of UTF-16 goes to the C library, which tells.
    const qsizetype scanEnd = in.size() - in.size() % text.unitSize();
    qsizetype pieceStart = 0;
    while (true) {
        const qsizetype limit = std::min(scanEnd, pieceStart + PieceSize);
        QByteArrayView code;
        qsizetype length = 0;
        const qsizetype found = text.findTableCharacter(in, pieceStart, limit, code, length);
        if (found < limit) {
            if (!iconv.append(in.sliced(pieceStart, found - pieceStart), out, onError))
                return false;
            out.append(code);
            pieceStart = found + length;
            continue;
        }
        if (limit == scanEnd)
            break;
        const qsizetype end = text.pieceEnd(in, pieceStart, limit);
        if (!iconv.append(in.sliced(pieceStart, end - pieceStart), out, onError))
            return false;
        pieceStart = end;
    }
    return iconv.append(in.sliced(pieceStart), out, onError);
}

// The length of the well-formed GB18030 multi-byte code at `i` (2 or 4), or 0.
qsizetype gb18030CodeLengthAt(QByteArrayView in, qsizetype i)
{
    const auto isDigit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    const auto isLead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    if (!isLead(byteAt(in, i)))
        return 0;
    if (isDigit(byteAt(in, i + 1)))
        return isLead(byteAt(in, i + 2)) && isDigit(byteAt(in, i + 3)) ? 4 : 0;
    const unsigned char trail = byteAt(in, i + 1);
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE) ? 2 : 0;
}

// GB18030 to Unicode, the same way round.
bool gb18030ToUnicode(QByteArrayView in, UnicodeForm form, Output &out, const OnError &onError)
{
    Iconv iconv("GB18030", nameOf(form));
    if (!iconv.valid())
        return false;
    const UnicodeText text(form);
    qsizetype pieceStart = 0;
    qsizetype i = 0;
    while (i < in.size()) {
        const qsizetype length = gb18030CodeLengthAt(in, i);
        const std::optional<char32_t> c = length > 0 && Gb18030PrivateUseTable::canLead(byteAt(in, i))
                                              ? Gb18030PrivateUseTable::codePointFor(in.sliced(i, length))
                                              : std::nullopt;
        if (c || i - pieceStart >= PieceSize) {
            if (!iconv.append(in.sliced(pieceStart, i - pieceStart), out, onError))
                return false;
            pieceStart = i;
        }
        if (c) {
            text.append(out, *c);
            pieceStart = i + length;
        }
        i += std::max<qsizetype>(length, 1);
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

// GB18030 on one side: UTF-8 and UTF-16 meet it directly, any other set through UTF-8.
// The C library's UTF-8 holds every character, so the second step of the way through
// UTF-8 only fails where the target set lacks a character.
bool toGb18030(QByteArrayView in, const char *from, QByteArray &result, const OnError &onError)
{
    if (const std::optional<UnicodeForm> form = unicodeFormNamed(from))
        return produce(result, in.size(), [&](Output &out) { return unicodeToGb18030(in, *form, out, onError); });
    const QByteArray utf8Replacement = replacementAsUtf8(onError.replacement, "GB18030");
    QByteArray utf8;
    if (!produce(utf8, in.size(), [&](Output &out) {
            return plain(in, from, "UTF-8", out, {onError.policy, utf8Replacement, onError.badUnit});
        }))
        return false;
    return produce(result, utf8.size(), [&](Output &out) {
        return unicodeToGb18030(utf8, UnicodeForm::Utf8, out, {onError.policy, onError.replacement, 1});
    });
}

bool fromGb18030(QByteArrayView in, const char *to, QByteArray &result, const OnError &onError)
{
    if (const std::optional<UnicodeForm> form = unicodeFormNamed(to))
        return produce(result, in.size(), [&](Output &out) { return gb18030ToUnicode(in, *form, out, onError); });
    const QByteArray utf8Replacement = replacementAsUtf8(onError.replacement, to);
    QByteArray utf8;
    if (!produce(utf8, in.size(), [&](Output &out) {
            return gb18030ToUnicode(in, UnicodeForm::Utf8, out, {onError.policy, utf8Replacement, onError.badUnit});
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
