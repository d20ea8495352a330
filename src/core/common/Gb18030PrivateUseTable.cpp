/*
 * Maps the 24 characters that GB18030 needs beyond the C library between Unicode code points and
 * GB18030 byte codes. Each entry pairs a private-use code point with a standard one and holds a
 * two-byte and a four-byte code; one code point takes each code, as the flag decides. bytesFor and
 * codePointFor are inverse lookups over the same linear table. mayBeInTable and canLead are cheap
 * range and lead-byte checks, so most input never reaches the loop.
 */
#include "core/common/Gb18030PrivateUseTable.h"

#include <array>

namespace vellora {

namespace {

// One character pair and its two codes: the two code points never share a code.
struct Entry {
    char32_t privateUse;
    char32_t standard;
    // The codes are stored without a terminator; lookups take views of exactly 2 and 4 bytes.
    char twoByte[2];
    char fourByte[4];
    // GB 18030-2022 gave the two-byte code to the standard character; otherwise the
    // private-use character keeps it.
    bool twoByteIsStandard;
};

// clang-format off
constexpr std::array<Entry, 24> Entries{{
    {0xE78D, 0xFE10, {'\xA6', '\xD9'}, {'\x84', '\x31', '\x82', '\x36'}, true},
    {0xE78E, 0xFE12, {'\xA6', '\xDA'}, {'\x84', '\x31', '\x82', '\x38'}, true},
    {0xE78F, 0xFE11, {'\xA6', '\xDB'}, {'\x84', '\x31', '\x82', '\x37'}, true},
    {0xE790, 0xFE13, {'\xA6', '\xDC'}, {'\x84', '\x31', '\x82', '\x39'}, true},
    {0xE791, 0xFE14, {'\xA6', '\xDD'}, {'\x84', '\x31', '\x83', '\x30'}, true},
    {0xE792, 0xFE15, {'\xA6', '\xDE'}, {'\x84', '\x31', '\x83', '\x31'}, true},
    {0xE793, 0xFE16, {'\xA6', '\xDF'}, {'\x84', '\x31', '\x83', '\x32'}, true},
    {0xE794, 0xFE17, {'\xA6', '\xEC'}, {'\x84', '\x31', '\x83', '\x33'}, true},
    {0xE795, 0xFE18, {'\xA6', '\xED'}, {'\x84', '\x31', '\x83', '\x34'}, true},
    {0xE796, 0xFE19, {'\xA6', '\xF3'}, {'\x84', '\x31', '\x83', '\x35'}, true},
    {0xE816, 0x20087, {'\xFE', '\x51'}, {'\x95', '\x32', '\x90', '\x31'}, false},
    {0xE817, 0x20089, {'\xFE', '\x52'}, {'\x95', '\x32', '\x90', '\x33'}, false},
    {0xE818, 0x200CC, {'\xFE', '\x53'}, {'\x95', '\x32', '\x97', '\x30'}, false},
    {0xE81E, 0x9FB4, {'\xFE', '\x59'}, {'\x82', '\x35', '\x90', '\x37'}, true},
    {0xE826, 0x9FB5, {'\xFE', '\x61'}, {'\x82', '\x35', '\x90', '\x38'}, true},
    {0xE82B, 0x9FB6, {'\xFE', '\x66'}, {'\x82', '\x35', '\x90', '\x39'}, true},
    {0xE82C, 0x9FB7, {'\xFE', '\x67'}, {'\x82', '\x35', '\x91', '\x30'}, true},
    {0xE831, 0x215D7, {'\xFE', '\x6C'}, {'\x95', '\x36', '\xB9', '\x37'}, false},
    {0xE832, 0x9FB8, {'\xFE', '\x6D'}, {'\x82', '\x35', '\x91', '\x31'}, true},
    {0xE83B, 0x2298F, {'\xFE', '\x76'}, {'\x96', '\x30', '\xBA', '\x35'}, false},
    {0xE843, 0x9FB9, {'\xFE', '\x7E'}, {'\x82', '\x35', '\x91', '\x32'}, true},
    {0xE854, 0x9FBA, {'\xFE', '\x90'}, {'\x82', '\x35', '\x91', '\x33'}, true},
    {0xE855, 0x241FE, {'\xFE', '\x91'}, {'\x96', '\x35', '\xB6', '\x30'}, false},
    {0xE864, 0x9FBB, {'\xFE', '\xA0'}, {'\x82', '\x35', '\x91', '\x34'}, true},
}};
// clang-format on

// Every character of the table lies in one of these; most text has none of them.
bool mayBeInTable(char32_t c)
{
    // A code point inside these ranges may still be absent (for example U+E800); the loop then
    // finds no entry.
    return (c >= 0x9FB4 && c <= 0x9FBB) || (c >= 0xE78D && c <= 0xE864) || (c >= 0xFE10 && c <= 0xFE19) ||
           (c >= 0x20087 && c <= 0x241FE);
}

} // namespace

std::optional<QByteArrayView> Gb18030PrivateUseTable::bytesFor(char32_t codePoint)
{
    if (!mayBeInTable(codePoint))
        return std::nullopt;
    for (const Entry &entry : Entries) {
        const QByteArrayView twoByte(entry.twoByte, 2);
        const QByteArrayView fourByte(entry.fourByte, 4);
        // For the first entry the flag is true, so U+FE10 gets the two-byte code and U+E78D the
        // four-byte one; with the flag false the roles swap.
        if (codePoint == entry.privateUse)
            return entry.twoByteIsStandard ? fourByte : twoByte;
        if (codePoint == entry.standard)
            return entry.twoByteIsStandard ? twoByte : fourByte;
    }
    return std::nullopt;
}

std::optional<char32_t> Gb18030PrivateUseTable::codePointFor(QByteArrayView code)
{
    // An empty code, or one whose first byte leads no table code, returns nothing without
    // scanning. A code that is not exactly 2 or 4 bytes matches no entry.
    if (code.isEmpty() || !canLead(static_cast<unsigned char>(code.front())))
        return std::nullopt;
    for (const Entry &entry : Entries) {
        if (code == QByteArrayView(entry.twoByte, 2))
            return entry.twoByteIsStandard ? entry.standard : entry.privateUse;
        if (code == QByteArrayView(entry.fourByte, 4))
            return entry.twoByteIsStandard ? entry.privateUse : entry.standard;
    }
    return std::nullopt;
}

bool Gb18030PrivateUseTable::canLead(unsigned char byte)
{
    // These are the first bytes of every two- and four-byte code in Entries.
    return byte == 0x82 || byte == 0x84 || byte == 0x95 || byte == 0x96 || byte == 0xA6 || byte == 0xFE;
}

} // namespace vellora
