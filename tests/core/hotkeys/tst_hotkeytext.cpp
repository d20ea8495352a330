/*
 * Tests the conversion between hotkey text and KeyCombination, and the typing state that turns key
 * events in a box into the text it shows. parse_data lists texts with their expected results,
 * including many that give an empty combination. formatRoundTrip sends every combinable key under
 * all eight modifier sets through format and back through parse. typing replays key-down and
 * key-up sequences on one HotkeyTyping and compares what each step returns, where no returned
 * value is written as "-".
 */
#include "core/hotkeys/HotkeyText.h"

#include <QTest>

using namespace vellora;

namespace {

// The flags come in the order ctrl, shift, alt, as in the KeyCombination initializer.
KeyCombination combo(bool ctrl, bool shift, bool alt, const char *key)
{
    return KeyCombination{ctrl, shift, alt, QString::fromUtf8(key)};
}

// One key event in a box and what the box shows after it ("-": left as it was).
struct Step {
    // True for a press; a release is replayed through keyUp, which takes no key or modifiers, so
    // those fields are ignored on release steps.
    bool down;
    int key;
    // The modifier state reported with the event, which may or may not yet include the key itself.
    Qt::KeyboardModifiers modifiers;
    QString shown;
};

} // namespace

// Needed so QFETCH can carry these types in data columns.
Q_DECLARE_METATYPE(vellora::KeyCombination)
Q_DECLARE_METATYPE(QList<Step>)

class TestHotkeyText : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void formatRoundTrip();
    void typing_data();
    void typing();
};

void TestHotkeyText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<KeyCombination>("expected");

    QTest::newRow("alt letter") << "Alt+ Z" << combo(false, false, true, "Z");
    QTest::newRow("ctrl shift") << "Ctrl+Shift+ Z" << combo(true, true, false, "Z");
    QTest::newRow("all three") << "Ctrl+Shift+Alt+ F12" << combo(true, true, true, "F12");
    QTest::newRow("shift alt") << "Shift+Alt+ 9" << combo(false, true, true, "9");
    QTest::newRow("key alone") << "F11" << combo(false, false, false, "F11");
    // Function keys are accepted up to F16; F17 parses as none.
    QTest::newRow("F16 is a key") << "F16" << combo(false, false, false, "F16");
    QTest::newRow("F17 is none") << "F17" << KeyCombination{};
    QTest::newRow("none") << "无" << KeyCombination{};
    QTest::newRow("a blank") << " " << KeyCombination{};
    QTest::newRow("empty") << "" << KeyCombination{};
    // Arrows and "空格" are shown as symbols and stored under key names, for example "←" becomes
    // Left.
    QTest::newRow("arrow") << "Ctrl+ ←" << combo(true, false, false, "Left");
    QTest::newRow("down arrow") << "Ctrl+ ↓" << combo(true, false, false, "Down");
    QTest::newRow("space") << "Ctrl+ 空格" << combo(true, false, false, "Space");
    // A plain "+" or "*" is the keypad key, not the shifted character.
    QTest::newRow("keypad plus") << "Ctrl+ +" << combo(true, false, false, "KP_Add");
    QTest::newRow("keypad times") << "Alt+ *" << combo(false, false, true, "KP_Multiply");
    QTest::newRow("minus") << "Shift+ -" << combo(false, true, false, "-");
    QTest::newRow("backslash") << "Alt+ \\" << combo(false, false, true, "\\");
    // The description's order of modifiers only; any other prefix counts as none.
    QTest::newRow("unknown prefix") << "Shift+Ctrl+ Z" << combo(false, false, false, "Z");
    QTest::newRow("parts after the key ignored") << "Alt+ Q W" << combo(false, false, true, "Q");
    // The key is read from right after the single blank, so a second blank leaves no key.
    QTest::newRow("two blanks: no key") << "Alt+  Z" << KeyCombination{};
    QTest::newRow("prefix alone is no key") << "Ctrl+" << KeyCombination{};
    // Letter keys are upper case only.
    QTest::newRow("lower case is no key") << "Alt+ z" << KeyCombination{};
    QTest::newRow("unknown key") << "Ctrl+ Esc" << KeyCombination{};
}

void TestHotkeyText::parse()
{
    QFETCH(QString, text);
    QFETCH(KeyCombination, expected);
    const KeyCombination parsed = hotkey_text::parse(text);
    // Fields are compared one by one so that a failure shows which one differs.
    QCOMPARE(parsed.key, expected.key);
    QCOMPARE(parsed.ctrl, expected.ctrl);
    QCOMPARE(parsed.shift, expected.shift);
    QCOMPARE(parsed.alt, expected.alt);
}

void TestHotkeyText::formatRoundTrip()
{
    // Every key under every modifier set comes back as the same text.
    for (const QString &key : hotkey_text::combinationKeys()) {
        // Bit 1 is ctrl, 2 is shift and 4 is alt; for example bits 5 is Ctrl+Alt and bits 0 is the
        // key alone.
        for (int bits = 0; bits < 8; ++bits) {
            const KeyCombination combination{bool(bits & 1), bool(bits & 2), bool(bits & 4), key};
            const QString text = hotkey_text::format(combination);
            QVERIFY2(hotkey_text::parse(text) == combination, qPrintable(text));
        }
    }
    // An empty combination formats as "无".
    QCOMPARE(hotkey_text::format(KeyCombination{}), QStringLiteral("无"));
    // format writes arrows back as symbols: Right comes out as "→".
    QCOMPARE(hotkey_text::format(combo(true, true, false, "Right")), QStringLiteral("Ctrl+Shift+ →"));
}

void TestHotkeyText::typing_data()
{
    QTest::addColumn<QList<Step>>("steps");
    const auto C = Qt::ControlModifier;
    const auto S = Qt::ShiftModifier;
    const auto A = Qt::AltModifier;
    const auto none = Qt::NoModifier;
    // Stands for a step that returns no value, so the box keeps what it showed.
    const QString kept = QStringLiteral("-");

    // The bare "Ctrl+ " is never shown: it may be the start of Ctrl+C.
    QTest::newRow("ctrl shift Z, state with the key") << QList<Step>{
        {true, Qt::Key_Control, C, kept},
        {true, Qt::Key_Shift, C | S, QStringLiteral("Ctrl+Shift+ ")},
        {true, Qt::Key_Z, C | S, QStringLiteral("Ctrl+Shift+ Z")},
        {false, Qt::Key_Z, C | S, QStringLiteral("Ctrl+Shift+ Z")},
        {false, Qt::Key_Shift, C, QStringLiteral("Ctrl+Shift+ Z")},
        {false, Qt::Key_Control, none, QStringLiteral("Ctrl+Shift+ Z")},
    };
    // Here each press reports the modifiers held before it, so the shown text must come from the
    // pressed key as well as from the reported state.
    QTest::newRow("ctrl shift Z, state before the key") << QList<Step>{
        {true, Qt::Key_Control, none, kept},
        {true, Qt::Key_Shift, C, QStringLiteral("Ctrl+Shift+ ")},
        {true, Qt::Key_Z, C | S, QStringLiteral("Ctrl+Shift+ Z")},
        {false, Qt::Key_Z, C | S, QStringLiteral("Ctrl+Shift+ Z")},
    };
    // Modifiers are shown in the fixed order Ctrl, Shift, Alt whatever order they were pressed in.
    QTest::newRow("alt then ctrl") << QList<Step>{
        {true, Qt::Key_Alt, none, QStringLiteral("Alt+ ")},
        {true, Qt::Key_Control, A, QStringLiteral("Ctrl+Alt+ ")},
        {true, Qt::Key_Delete, C | A, QStringLiteral("Ctrl+Alt+ Delete")},
    };
    // Releasing a lone modifier without a key leaves "无".
    QTest::newRow("alt alone leaves none") << QList<Step>{
        {true, Qt::Key_Alt, A, QStringLiteral("Alt+ ")},
        {false, Qt::Key_Alt, none, QStringLiteral("无")},
    };
    QTest::newRow("ctrl alone leaves none") << QList<Step>{
        {true, Qt::Key_Control, C, kept},
        {false, Qt::Key_Control, none, QStringLiteral("无")},
    };
    // Ctrl then C never changes the box at any step, so copying from the box does not overwrite
    // it.
    QTest::newRow("ctrl C leaves the box") << QList<Step>{
        {true, Qt::Key_Control, C, kept},
        {true, Qt::Key_C, C, kept},
        {false, Qt::Key_C, C, kept},
        {false, Qt::Key_Control, none, kept},
    };
    // Once every key is up, a new press starts over instead of adding to the last combination.
    QTest::newRow("a key after a combination stands alone") << QList<Step>{
        {true, Qt::Key_Alt, A, QStringLiteral("Alt+ ")},
        {true, Qt::Key_Z, A, QStringLiteral("Alt+ Z")},
        {false, Qt::Key_Z, A, QStringLiteral("Alt+ Z")},
        {false, Qt::Key_Alt, none, QStringLiteral("Alt+ Z")},
        {true, Qt::Key_F1, none, QStringLiteral("F1")},
        {false, Qt::Key_F1, none, QStringLiteral("F1")},
    };
    // The shifted underscore is shown by its unshifted key, "-".
    QTest::newRow("shifted symbol names its key") << QList<Step>{
        {true, Qt::Key_Shift, S, QStringLiteral("Shift+ ")},
        {true, Qt::Key_Underscore, S, QStringLiteral("Shift+ -")},
        {false, Qt::Key_Underscore, S, QStringLiteral("Shift+ -")},
    };
    // Without the keypad flag, shift with asterisk is the 8 key; with the flag, as in the next
    // row, it is the keypad's "*".
    QTest::newRow("shift 8 is not the keypad's star") << QList<Step>{
        {true, Qt::Key_Asterisk, S, QStringLiteral("Shift+ 8")},
    };
    QTest::newRow("keypad star and arrows") << QList<Step>{
        {true, Qt::Key_Asterisk, C | Qt::KeypadModifier, QStringLiteral("Ctrl+ *")},
        {false, Qt::Key_Asterisk, C | Qt::KeypadModifier, QStringLiteral("Ctrl+ *")},
        {true, Qt::Key_Left, C, QStringLiteral("Ctrl+ ←")},
        {true, Qt::Key_Space, A, QStringLiteral("Alt+ 空格")},
    };
    // A key that cannot be part of a combination leaves the modifier prefix, and its release shows
    // "无".
    QTest::newRow("F13 cannot be typed") << QList<Step>{
        {true, Qt::Key_Alt, A, QStringLiteral("Alt+ ")},
        {true, Qt::Key_F13, A, QStringLiteral("Alt+ ")},
        {false, Qt::Key_F13, A, QStringLiteral("无")},
    };
}

void TestHotkeyText::typing()
{
    QFETCH(QList<Step>, steps);
    // One object across all steps, so its state carries from each event to the next.
    HotkeyTyping typing;
    for (int i = 0; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        // An empty optional means the box keeps its text, matched against "-" in the data.
        const std::optional<QString> shown = step.down ? typing.keyDown(step.key, step.modifiers) : typing.keyUp();
        // The failure message names the step's index and what it returned.
        QVERIFY2(shown.value_or(QStringLiteral("-")) == step.shown,
                 qPrintable(QStringLiteral("step %1: %2").arg(i).arg(shown.value_or(QStringLiteral("-")))));
    }
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestHotkeyText)
#include "tst_hotkeytext.moc"
