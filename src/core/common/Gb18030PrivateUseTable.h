#pragma once

#include <QByteArrayView>

#include <optional>

namespace vellora {

// GBK put 24 characters into the private use area (U+E78D…U+E864) before Unicode had
// them. GB 18030-2022 moved 18 of them to their standard code points and gave the
// private-use ones the four-byte codes the standard ones had; the other 6 kept their
// two-byte codes, and their standard counterparts (CJK Extension B) have four-byte codes.
//
// The C library follows it only halfway: it has no code at all for the 24 private-use
// characters and reads the 6 kept two-byte codes as Extension B, so those texts do not
// come back as they were saved. This table holds the standard codes of all 48 characters
// so that the conversion can take them from here whatever the C library does.
class Gb18030PrivateUseTable {
public:
    // The GB18030 code of one of the 48 characters, or nothing for any other character.
    static std::optional<QByteArrayView> bytesFor(char32_t codePoint);
    // The character of a whole two- or four-byte GB18030 code, or nothing when the code
    // is not one of the 48.
    static std::optional<char32_t> codePointFor(QByteArrayView code);
    // Whether a byte can start one of the 48 codes; every other lead byte can be passed
    // on without a look-up.
    static bool canLead(unsigned char byte);
};

} // namespace vellora
