#pragma once

namespace vellora {

// One change of the editor text: at position, removed positions gave way to added
// ones. Positions of the old text map onto the new one through it.
struct TextEdit {
    int position = 0;
    int removed = 0;
    int added = 0;
    int oldLength = 0;

    // From the editor's own report and the text's new length. A document may count
    // its closing paragraph mark in both sizes of a change; the sizes are cut back to
    // the text itself.
    static TextEdit fromReport(int position, int removed, int added, int newLength);

    // The whole old text gave way (a new text, select-all and paste).
    bool replacesAll() const { return position == 0 && removed >= oldLength; }
    // Where an old position is now: before or at the change it stays, after the
    // removed part it moves by the difference, inside it goes to the change's start.
    int map(int old) const;
    // The same for the end of a range: inside the removed part it goes to the end of
    // what was added, so the range keeps what replaced its tail.
    int mapEnd(int old) const;
};

} // namespace vellora
