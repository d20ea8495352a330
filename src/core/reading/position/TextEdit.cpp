#include "core/reading/position/TextEdit.h"

#include <algorithm>

namespace vellora {

TextEdit TextEdit::fromReport(int position, int removed, int added, int newLength)
{
    TextEdit edit;
    // The difference of the two sizes is exact even when both count one mark too many.
    edit.oldLength = std::max(0, newLength - added + removed);
    edit.position = std::clamp(position, 0, std::min(edit.oldLength, newLength));
    edit.removed = std::clamp(removed, 0, edit.oldLength - edit.position);
    edit.added = std::clamp(added, 0, newLength - edit.position);
    return edit;
}

int TextEdit::map(int old) const
{
    if (old <= position)
        return old;
    if (old >= position + removed)
        return old + added - removed;
    return position;
}

int TextEdit::mapEnd(int old) const
{
    if (old <= position)
        return old;
    if (old >= position + removed)
        return old + added - removed;
    return position + added;
}

} // namespace vellora
