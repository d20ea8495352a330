#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <functional>
#include <optional>

namespace vellora {

// "替换全部" on the whole text of a paged document, which is held as GB18030 bytes. Matches
// count only where they begin on a character boundary: the bytes of "中" also occur across
// the boundary of two other characters, which a plain byte search would cut apart. The
// result is the same as replacing on the decoded characters.
class Gb18030Replace {
public:
    struct Result {
        QByteArray text;
        qsizetype count = 0;
    };
    // Called now and then with the share done (0..100).
    using Progress = std::function<void(int percent)>;

    // Empty `find` replaces nothing. Returns nothing when `cancel` was set.
    static std::optional<Result> replaceAll(QByteArrayView text, QByteArrayView find, QByteArrayView replacement,
                                            const std::atomic_bool *cancel = nullptr, const Progress &progress = {});

    // The length of the GB18030 character starting at `at` (1, 2 or 4); an invalid byte
    // counts as one, as the decoder skips it.
    static qsizetype characterLength(QByteArrayView text, qsizetype at);
};

} // namespace vellora
