/*
 * Produces the subtitle's opening text and the editor-line preview. lineToShow takes the editor's
 * first line and drops a trailing "\r". It cuts the line to the byte limit with cutToBytes. It
 * returns the line only when it is long enough and differs from m_lastShown, and then records it
 * there.
 */
#include "core/subtitle/SubtitleTexts.h"

#include "core/common/GbkCodec.h"

namespace vellora {

namespace {
constexpr int MaxPreviewBytes = 8187;
constexpr int MinPreviewBytes = 2;

// The longest start of line whose GB18030 form fits in maxBytes; a character is never cut.
QString cutToBytes(const QString &line, int maxBytes)
{
    // A line that fits is returned as it is, without encoding each character.
    if (GbkCodec::encode(line).size() <= maxBytes)
        return line;
    int bytes = 0;
    int end = 0;
    while (end < line.size()) {
        // A high surrogate takes the next unit with it, so a pair is never cut in two.
        const int length = (line.at(end).isHighSurrogate() && end + 1 < line.size()) ? 2 : 1;
        const int charBytes = int(GbkCodec::encode(line.mid(end, length)).size());
        if (bytes + charBytes > maxBytes)
            break;
        bytes += charBytes;
        end += length;
    }
    return line.left(end);
}
} // namespace

QString subtitleOpeningText(bool reading)
{
    return reading ? QStringLiteral("- 桌面字幕 - 正在朗读中，朗读到下一句后桌面字幕才能生效！")
                   : QStringLiteral("- 桌面字幕 - ");
}

std::optional<QString> SubtitleEditorPreview::lineToShow(const QString &editorText)
{
    qsizetype lineEnd = editorText.indexOf(u'\n');
    if (lineEnd < 0)
        lineEnd = editorText.size();
    QString line = editorText.left(lineEnd);
    if (line.endsWith(u'\r'))
        line.chop(1);
    line = cutToBytes(line, MaxPreviewBytes);
    // Example: "a" is 1 byte and is not shown, while one Chinese character (2 bytes) is. A
    // rejected line leaves m_lastShown unchanged.
    if (GbkCodec::encode(line).size() < MinPreviewBytes || line == m_lastShown)
        return std::nullopt;
    m_lastShown = line;
    return line;
}

} // namespace vellora
