// Document bytes of any kind through the encoding detection and conversion.
#include "FuzzCheck.h"

#include "core/documents/TextFileDecoder.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

using namespace vellora;
using vellora::fuzz::check;

namespace {

bool startsWith(const QByteArray &bytes, const char *mark)
{
    return bytes.startsWith(QByteArrayView(mark));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedTextFile decoded = DecodeTextFileAndEncoding(bytes);
    check(DecodeTextFile(bytes) == decoded.text, "the text alone is the same text");

    const bool utf16Le = startsWith(bytes, "\xFF\xFE");
    const bool utf16Be = startsWith(bytes, "\xFE\xFF");
    const bool big5 = startsWith(bytes, "\xA1\x6D");
    // Decoding never throws the whole text away: only a byte-order mark with
    // nothing (or half a UTF-16 unit) after it makes an empty document.
    const qsizetype markLength = utf16Le || utf16Be ? 2 : startsWith(bytes, "\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype unit = utf16Le || utf16Be ? 2 : 1;
    if (bytes.size() >= markLength + unit)
        check(!decoded.text.isEmpty(), "a text with content never decodes to nothing");

    if (utf16Le)
        check(decoded.encoding == TextEncoding::Utf16Le, "FF FE is UTF-16LE");
    else if (utf16Be)
        check(decoded.encoding == TextEncoding::Utf16Be, "FE FF is UTF-16BE");
    else if (!big5 && decoded.encoding == TextEncoding::Gb18030)
        // Bytes taken as GBK/GB18030 (or ASCII) are kept exactly as they came.
        check(decoded.text == bytes, "GB18030 bytes stay as they are");

    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        check(decoded.encoding == TextEncoding::Gb18030 && decoded.text == bytes, "ASCII stays ASCII");
    return 0;
}
