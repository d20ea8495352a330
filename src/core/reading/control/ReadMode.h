#pragma once

#include <QString>

namespace vellora {

// The item chosen in the mode box 朗读模式组合框, in box order; stored in "朗读模式".
enum class ReadMode { Normal = 0, SingleSentence = 1, FromCursor = 2, SelectionOnly = 3 };

// Normal reading, or role reading while the role page is shown.
enum class ReadingKind { Normal, Role };

constexpr int ReadModeCount = 4;

inline ReadMode readModeFromIndex(int index)
{
    return (index >= 0 && index < ReadModeCount) ? ReadMode(index) : ReadMode::Normal;
}

// The texts of the mode box, in index order.
inline QString readModeText(ReadMode mode)
{
    switch (mode) {
    case ReadMode::Normal: return QStringLiteral("朗读");
    case ReadMode::SingleSentence: return QStringLiteral("单句朗读");
    case ReadMode::FromCursor: return QStringLiteral("从光标位置开始朗读");
    case ReadMode::SelectionOnly: return QStringLiteral("只朗读选中文本");
    }
    return {};
}

// Every mode keeps its own repeat count under its own settings key.
inline QString repeatCountKey(ReadMode mode)
{
    return readModeText(mode) + QStringLiteral("次");
}

} // namespace vellora
