#pragma once

#include "core/hotkeys/HotkeyBackend.h"

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

#include <optional>

namespace vellora {

// The text form of a combination, as the hotkey boxes show it and rj.ini stores it: a
// modifier prefix, one space and a key name ("Ctrl+Shift+ Z"), the key name alone ("F1"),
// or "无" for none.
//
// Key names in the text and in KeyCombination::key:
//   text          KeyCombination   key
//   "F1".."F16"   "F1".."F16"      function keys
//   "0".."9"      "0".."9"         the digits of the main block
//   "A".."Z"      "A".."Z"         letters
//   "空格"        "Space"
//   "PageUp", "PageDown", "End", "Home", "Insert", "Delete" (the same)
//   "←" "↑" "→" "↓"  "Left" "Up" "Right" "Down"
//   "*"           "KP_Multiply"    the keypad's * (the main block's is Shift+8)
//   "+"           "KP_Add"         the keypad's +
//   ";" "=" "," "-" "." "/" "`" "[" "\" "]" "'" (the same): main-block keys, unshifted
// Any other name is no key: its combination is empty and never registered.
namespace hotkey_text {

inline const QString None = QStringLiteral("无");

// Modifier bits: Ctrl 1, Shift 2, Alt 4.
int modifierBits(const KeyCombination &combination);
// "Ctrl+", "Shift+", "Ctrl+Shift+", …; "" for 0 or anything above 7.
QString prefix(int bits);
// The prefix's bits; 0 for a text that is no prefix.
int bitsOfPrefix(const QString &prefix);

// The stored/shown key name ("←") as KeyCombination names it ("Left"); "" for no key.
QString combinationKey(const QString &textKey);
// The other way; "" for no key.
QString textKey(const QString &combinationKey);
// Every key name KeyCombination can carry, for the backends' key maps.
QList<QString> combinationKeys();

// "无" and " " give nothing; otherwise the text is split at its spaces: with two or more
// parts the first is the prefix (an unknown one counts as no modifier) and the second the
// key; with one part it is the key alone.
KeyCombination parse(const QString &text);
// The combination as the boxes show it: "Alt+ Z", "F11"; "无" for an empty one.
QString format(const KeyCombination &combination);

// The key name a key press gives in a box ("" for keys a hotkey cannot use, the modifiers
// among them). Shifted symbols count as their unshifted key, as the keyboard has them.
QString keyNameOf(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace hotkey_text

// Typing a combination into a hotkey box: key presses and releases in, the box's text
// out. Modifier keys build the prefix ("Ctrl+ ", then "Ctrl+Shift+ "), the next key
// completes it; releasing with only modifiers held gives "无". Ctrl+C never reaches a box:
// selection capture sends it itself.
class HotkeyTyping {
public:
    // A key went down; `modifiers` as the event reports them, with or without the
    // modifier key just pressed. The text the box shows now; none: leave it as it is.
    std::optional<QString> keyDown(int qtKey, Qt::KeyboardModifiers modifiers);
    // A key went up. The box's new text; none: leave it as it is.
    std::optional<QString> keyUp();

    // The text built so far.
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace vellora
