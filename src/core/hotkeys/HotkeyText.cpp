/*
 * Converts hotkeys between three forms: box text ("Ctrl+ ←"), a KeyCombination with modifier flags
 * and a key name ("Left"), and Qt key codes from key presses. The modifier bits are Ctrl 1, Shift
 * 2 and Alt 4; they index the prefix table, and keyNames maps box key names to combination key
 * names in both directions. parse and format convert between box text and KeyCombination.
 * HotkeyTyping builds box text from successive keyDown and keyUp calls, keeping what has been
 * typed so far in m_text.
 */
#include "core/hotkeys/HotkeyText.h"

#include <QHash>

#include <array>

namespace vellora::hotkey_text {

namespace {

// Index: the modifier bits.
const std::array<QString, 8> &prefixes()
{
    // The order matters because the index is the modifier bits: index 5 is Ctrl+Alt+ and index 6
    // is Shift+Alt+. Modifiers are always listed in the order Ctrl, Shift, Alt.
    static const std::array<QString, 8> table = {
        QString(),
        QStringLiteral("Ctrl+"),
        QStringLiteral("Shift+"),
        QStringLiteral("Ctrl+Shift+"),
        QStringLiteral("Alt+"),
        QStringLiteral("Ctrl+Alt+"),
        QStringLiteral("Shift+Alt+"),
        QStringLiteral("Ctrl+Shift+Alt+"),
    };
    return table;
}

struct KeyNames {
    QHash<QString, QString> toCombination; // "←" → "Left"
    QHash<QString, QString> toText;        // "Left" → "←"
    // Combination names in insertion order: F1..F16, digits, letters, then the remaining keys.
    QList<QString> combinationOrder;
};

const KeyNames &keyNames()
{
    static const KeyNames names = [] {
        KeyNames n;
        // Both text names and combination names are unique across all entries, so neither hash
        // overwrites an entry.
        auto add = [&n](const QString &text, const QString &combination) {
            n.toCombination.insert(text, combination);
            n.toText.insert(combination, text);
            n.combinationOrder.append(combination);
        };
        for (int f = 1; f <= 16; ++f)
            add(QStringLiteral("F%1").arg(f), QStringLiteral("F%1").arg(f));
        for (char16_t c = u'0'; c <= u'9'; ++c)
            add(QString(QChar(c)), QString(QChar(c)));
        for (char16_t c = u'A'; c <= u'Z'; ++c)
            add(QString(QChar(c)), QString(QChar(c)));
        add(QStringLiteral("空格"), QStringLiteral("Space"));
        for (const char *same : {"PageUp", "PageDown", "End", "Home", "Insert", "Delete"})
            add(QString::fromLatin1(same), QString::fromLatin1(same));
        add(QStringLiteral("←"), QStringLiteral("Left"));
        add(QStringLiteral("↑"), QStringLiteral("Up"));
        add(QStringLiteral("→"), QStringLiteral("Right"));
        add(QStringLiteral("↓"), QStringLiteral("Down"));
        // These are the only keypad keys with names; keyNameOf gives "*" and "+" only when the
        // keypad modifier is set.
        add(QStringLiteral("*"), QStringLiteral("KP_Multiply"));
        add(QStringLiteral("+"), QStringLiteral("KP_Add"));
        for (const char *same : {";", "=", ",", "-", ".", "/", "`", "[", "\\", "]", "'"})
            add(QString::fromLatin1(same), QString::fromLatin1(same));
        return n;
    }();
    return names;
}

} // namespace

int modifierBits(const KeyCombination &combination)
{
    // For example, Ctrl with Alt gives 1 | 4 = 5, which is the index of "Ctrl+Alt+".
    return (combination.ctrl ? 1 : 0) | (combination.shift ? 2 : 0) | (combination.alt ? 4 : 0);
}

QString prefix(int bits)
{
    // Zero bits and values outside 1..7 give no prefix, so a bare key is formatted without one.
    return bits > 0 && bits < 8 ? prefixes()[std::size_t(bits)] : QString();
}

int bitsOfPrefix(const QString &text)
{
    // Unknown prefix text gives 0 bits, so "Foo+ Z" parses as plain Z.
    for (int bits = 1; bits < 8; ++bits)
        if (prefixes()[std::size_t(bits)] == text)
            return bits;
    return 0;
}

QString combinationKey(const QString &textKey)
{
    // An unknown name gives an empty string, which parse and format treat as no key.
    return keyNames().toCombination.value(textKey);
}

QString textKey(const QString &combinationKey)
{
    return keyNames().toText.value(combinationKey);
}

QList<QString> combinationKeys()
{
    return keyNames().combinationOrder;
}

KeyCombination parse(const QString &text)
{
    if (text == None || text == QStringLiteral(" "))
        return {};
    // The text is split on single spaces: "Ctrl+Shift+ ←" gives ["Ctrl+Shift+", "←"], which means
    // bits 3 and key Left. Any third part is ignored, and "Ctrl+ " leaves an empty key.
    const QStringList parts = text.split(u' ');
    int bits = 0;
    QString key;
    if (parts.size() >= 2) {
        bits = bitsOfPrefix(parts.at(0));
        key = parts.at(1);
    } else {
        key = parts.at(0);
    }
    KeyCombination combination;
    combination.key = combinationKey(key);
    // A key name not in keyNames makes the whole text no hotkey, even when the prefix is valid.
    if (combination.key.isEmpty())
        return {};
    combination.ctrl = (bits & 1) != 0;
    combination.shift = (bits & 2) != 0;
    combination.alt = (bits & 4) != 0;
    return combination;
}

QString format(const KeyCombination &combination)
{
    // This is the reverse of parse: Ctrl with Left gives "Ctrl+ ←", and a key with no box name
    // gives None whatever the modifiers.
    const QString key = textKey(combination.key);
    if (key.isEmpty())
        return None;
    const int bits = modifierBits(combination);
    return bits ? prefix(bits) + u' ' + key : key;
}

QString keyNameOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // Only the keypad's * and + have names; its digits and other keys have none.
        if (qtKey == Qt::Key_Asterisk)
            return QStringLiteral("*");
        if (qtKey == Qt::Key_Plus)
            return QStringLiteral("+");
        return {};
    }
    // Typed function keys are limited to F1..F12, although keyNames also accepts F13..F16 typed as
    // text.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
    // Qt's codes for 0-9 and A-Z equal their ASCII codes, so the code itself is the character;
    // letters always come out in upper case.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return QString(QChar(char16_t(qtKey)));
    switch (qtKey) {
    case Qt::Key_Space: return QStringLiteral("空格");
    case Qt::Key_PageUp: return QStringLiteral("PageUp");
    case Qt::Key_PageDown: return QStringLiteral("PageDown");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_Left: return QStringLiteral("←");
    case Qt::Key_Up: return QStringLiteral("↑");
    case Qt::Key_Right: return QStringLiteral("→");
    case Qt::Key_Down: return QStringLiteral("↓");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    // The keys of the main block report the symbol they type, shifted or not; a
    // hotkey names the key (Shift+- is "Shift+ -", not "_"), as on a US layout.
    case Qt::Key_Exclam: return QStringLiteral("1");
    case Qt::Key_At: return QStringLiteral("2");
    case Qt::Key_NumberSign: return QStringLiteral("3");
    case Qt::Key_Dollar: return QStringLiteral("4");
    case Qt::Key_Percent: return QStringLiteral("5");
    case Qt::Key_AsciiCircum: return QStringLiteral("6");
    case Qt::Key_Ampersand: return QStringLiteral("7");
    // The keypad * was handled above, so Asterisk here is Shift+8 on the main block and names the
    // 8 key.
    case Qt::Key_Asterisk: return QStringLiteral("8");
    case Qt::Key_ParenLeft: return QStringLiteral("9");
    case Qt::Key_ParenRight: return QStringLiteral("0");
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return QStringLiteral(";");
    case Qt::Key_Equal:
    case Qt::Key_Plus: return QStringLiteral("=");
    case Qt::Key_Comma:
    case Qt::Key_Less: return QStringLiteral(",");
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return QStringLiteral("-");
    case Qt::Key_Period:
    case Qt::Key_Greater: return QStringLiteral(".");
    case Qt::Key_Slash:
    case Qt::Key_Question: return QStringLiteral("/");
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return QStringLiteral("`");
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return QStringLiteral("[");
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return QStringLiteral("\\");
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return QStringLiteral("]");
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return QStringLiteral("'");
    // Any other key, including a modifier key pressed on its own, gives an empty name.
    default: return {};
    }
}

} // namespace vellora::hotkey_text

namespace vellora {

namespace {
const QString CtrlC = QStringLiteral("Ctrl+ C");
const QString CtrlAlone = QStringLiteral("Ctrl+ ");
} // namespace

std::optional<QString> HotkeyTyping::keyDown(int qtKey, Qt::KeyboardModifiers modifiers)
{
    using namespace hotkey_text;
    // The same bits as modifierBits, taken from the reported modifier state.
    const int state = (modifiers.testFlag(Qt::ControlModifier) ? 1 : 0) |
                      (modifiers.testFlag(Qt::ShiftModifier) ? 2 : 0) | (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
    // With no modifier held the text so far stays, so that a key after it stands alone.
    if (state != 0)
        m_text = prefix(state) + u' ';
    // A modifier key adds itself where the reported state does not yet hold it (some
    // platforms report the state from before the press), whatever else is held, so that
    // Ctrl then Shift gives "Ctrl+Shift+ " either way.
    const int own = qtKey == Qt::Key_Control ? 1 : qtKey == Qt::Key_Shift ? 2 : qtKey == Qt::Key_Alt ? 4 : 0;
    // For example, Ctrl is held and Shift is pressed while the state reports only Ctrl: state is 1
    // and own is 2, so the text becomes prefix(3), "Ctrl+Shift+ ".
    if (own && !(state & own))
        m_text = prefix(state | own) + u' ';
    const QString name = keyNameOf(qtKey, modifiers);
    // After a prefix the name is appended: Alt held and Z pressed gives "Alt+ " + "Z". Otherwise
    // the name replaces the text, so a bare Z typed after "Alt+ Z" gives "Z".
    m_text = m_text.endsWith(u' ') ? m_text + name : name;
    // Neither the half of Ctrl+C nor Ctrl+C itself is shown: the box keeps its text.
    if (m_text == CtrlC || m_text == CtrlAlone)
        return std::nullopt;
    return m_text;
}

std::optional<QString> HotkeyTyping::keyUp()
{
    // Released with only modifiers typed: the partial text is cleared and the box shows None.
    if (m_text.endsWith(u' ')) {
        m_text.clear();
        return hotkey_text::None;
    }
    // The box still keeps its earlier text when Ctrl+C is released.
    if (m_text == CtrlC)
        return std::nullopt;
    // A complete combination stays in m_text and is returned again, so the box keeps it after
    // release.
    return m_text;
}

} // namespace vellora
