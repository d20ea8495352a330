/*
 * Checks conversion between RgbColour and the Windows integer colour value, and how
 * EditorFormatSettings reads, writes and resets the font, colour and word-wrap entries in
 * Settings. Each settings test starts from an in-memory Settings filled with the registered
 * defaults, changes some entries, and reads them back as text. createEditorFormatTest builds the
 * class for the shared editing test executable.
 */
#include "core/editing/EditorFormatSettings.h"
#include "core/editing/WindowsColour.h"
#include "core/shell/Settings.h"

#include <QTest>

using namespace vellora;

class EditorFormatTest : public QObject {
    Q_OBJECT
private slots:
    void windowsColourValues_data();
    void windowsColourValues();
    void bitsAboveTheColourAreIgnored();
    void loadsTheStoredValues_data();
    void loadsTheStoredValues();
    void storesFontAndColours();
    void restoresDefaults();
};

namespace {

// Copies each registered default into memory only. If a key is not registered, QVERIFY fails and
// returns from this helper, not from the calling test.
void loadDefaults(Settings &settings)
{
    for (const char *key : {"编辑器字体名称", "编辑器字体大小", "编辑器字体字形", "编辑器文本颜色", "编辑器背景颜色",
                            "编辑器高亮文本", "换行"}) {
        const SettingDefinition *definition = findSetting(QString::fromUtf8(key));
        QVERIFY(definition);
        settings.setInMemory(definition->key, definition->defaultValue);
    }
}

} // namespace

void EditorFormatTest::windowsColourValues_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // The low byte is red, the next green and the next blue. So 0x336699 gives red 0x99, green
    // 0x66 and blue 0x33, and 65280 (0xFF00) is pure green.
    QTest::newRow("0 black") << 0 << 0 << 0 << 0;
    QTest::newRow("16777215 white") << 16777215 << 255 << 255 << 255;
    QTest::newRow("16711680 blue") << 16711680 << 0 << 0 << 255;
    QTest::newRow("255 red") << 255 << 255 << 0 << 0;
    QTest::newRow("65280 green") << 65280 << 0 << 255 << 0;
    QTest::newRow("0x00336699") << 0x336699 << 0x99 << 0x66 << 0x33;
}

void EditorFormatTest::windowsColourValues()
{
    QFETCH(int, value);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const RgbColour colour = RgbColour::fromWindowsValue(value);
    QCOMPARE(colour, (RgbColour{red, green, blue}));
    // For every row, converting back must give the same integer.
    QCOMPARE(colour.toWindowsValue(), value);
}

// Only the low 24 bits count: 0x01FF0000 reads as pure blue, and -1, with all bits set, reads as
// white.
void EditorFormatTest::bitsAboveTheColourAreIgnored()
{
    QCOMPARE(RgbColour::fromWindowsValue(0x01FF0000), (RgbColour{0, 0, 255}));
    QCOMPARE(RgbColour::fromWindowsValue(-1), (RgbColour{255, 255, 255}));
}

void EditorFormatTest::loadsTheStoredValues_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("wrap");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("wordWrap");
    // Only the exact text 真 makes the style bold, and only 假 turns word wrap off. Any other stored
    // text, as in the third row, gives regular and wrapped.
    QTest::newRow("defaults") << QString() << QStringLiteral("真") << false << true;
    QTest::newRow("真 is bold, 假 no wrap") << QStringLiteral("真") << QStringLiteral("假") << true << false;
    QTest::newRow("other texts") << QStringLiteral("粗体") << QStringLiteral("0") << false << true;
}

void EditorFormatTest::loadsTheStoredValues()
{
    QFETCH(QString, style);
    QFETCH(QString, wrap);
    QFETCH(bool, bold);
    QFETCH(bool, wordWrap);
    Settings settings;
    loadDefaults(settings);
    settings.setInMemory(QStringLiteral("编辑器字体字形"), style);
    settings.setInMemory(QStringLiteral("换行"), wrap);
    const EditorFormatSettings format = EditorFormatSettings::load(settings);
    // The font name, the size and the three colours stay at their defaults, whatever the style and
    // wrap texts are.
    QCOMPARE(format.fontName, QStringLiteral("宋体"));
    QCOMPARE(format.fontSize, 12);
    QCOMPARE(format.bold, bold);
    QCOMPARE(format.wordWrap, wordWrap);
    QCOMPARE(format.text, (RgbColour{0, 0, 0}));
    QCOMPARE(format.background, (RgbColour{255, 255, 255}));
    QCOMPARE(format.highlight, (RgbColour{0, 0, 255}));
}

void EditorFormatTest::storesFontAndColours()
{
    Settings settings;
    loadDefaults(settings);
    EditorFormatSettings::storeFont(settings, QStringLiteral("黑体"), 16, true, RgbColour{255, 0, 0});
    // Colours are stored as red + green×256 + blue×65536, in the order text, highlight,
    // background. So {0,128,0} gives 32768 and {255,255,0} gives 65535.
    EditorFormatSettings::storeColours(settings, RgbColour{0, 128, 0}, RgbColour{255, 255, 0}, RgbColour{0, 0, 0});
    EditorFormatSettings::storeWordWrap(settings, false);
    QCOMPARE(settings.text(QStringLiteral("编辑器字体名称")), QStringLiteral("黑体"));
    QCOMPARE(settings.text(QStringLiteral("编辑器字体大小")), QStringLiteral("16"));
    QCOMPARE(settings.text(QStringLiteral("编辑器字体字形")), QStringLiteral("真"));
    QCOMPARE(settings.text(QStringLiteral("编辑器文本颜色")), QStringLiteral("32768"));
    QCOMPARE(settings.text(QStringLiteral("编辑器高亮文本")), QStringLiteral("65535"));
    QCOMPARE(settings.text(QStringLiteral("编辑器背景颜色")), QStringLiteral("0"));
    QCOMPARE(settings.text(QStringLiteral("换行")), QStringLiteral("假"));
    // Storing again with bold false writes 假, so the style entry is written in both directions.
    EditorFormatSettings::storeFont(settings, QStringLiteral("黑体"), 16, false, RgbColour{});
    QCOMPARE(settings.text(QStringLiteral("编辑器字体字形")), QStringLiteral("假"));
}

void EditorFormatTest::restoresDefaults()
{
    Settings settings;
    loadDefaults(settings);
    EditorFormatSettings::storeFont(settings, QStringLiteral("黑体"), 16, true, RgbColour{255, 0, 0});
    EditorFormatSettings::storeColours(settings, RgbColour{0, 128, 0}, RgbColour{255, 255, 0}, RgbColour{0, 0, 0});
    EditorFormatSettings::storeWordWrap(settings, false);
    // restoreDefaults puts back the font and colour entries, with an empty style text, but leaves
    // the stored 假 for word wrap.
    EditorFormatSettings::restoreDefaults(settings);
    const QList<QPair<QString, QString>> expected{
        {QStringLiteral("编辑器字体名称"), QStringLiteral("宋体")},
        {QStringLiteral("编辑器字体大小"), QStringLiteral("12")},
        {QStringLiteral("编辑器字体字形"), QString()},
        {QStringLiteral("编辑器文本颜色"), QStringLiteral("0")},
        {QStringLiteral("编辑器背景颜色"), QStringLiteral("16777215")},
        {QStringLiteral("编辑器高亮文本"), QStringLiteral("16711680")},
        // Word wrap is not part of it.
        {QStringLiteral("换行"), QStringLiteral("假")},
    };
    for (const auto &[key, value] : expected)
        QCOMPARE(settings.text(key), value);
}

// main owns the returned object through a unique_ptr.
QObject *createEditorFormatTest()
{
    return new EditorFormatTest;
}

#include "tst_editorformat.moc"
