/*
 * Tests the text tools in two layers. The TextTools functions are plain string transforms, each
 * checked against data rows that cover line-break styles, full-width characters and empty input.
 * TextToolCommands applies a tool to a FakeEditor. Whole-text tools replace all the content as one
 * undo step and leave a caret with nothing selected. Selection tools change only the selected text
 * and keep the result selected, and a tool with nothing to do returns false and leaves content,
 * undo steps and selection as they were.
 */
#include "FakeEditor.h"
#include "core/common/ChineseConverter.h"
#include "core/editing/TextToolCommands.h"
#include "core/editing/TextTools.h"

#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

using Tool = TextToolCommands::Tool;

// Marks what it converted, so the test sees which direction ran on which text.
struct MarkingConverter final : ChineseConverter {
    // Wraps the text in "T(" and ")", so an expected value such as "T(Ab\n\naB)" shows the
    // direction and that the whole text went through in a single call.
    QString toTraditional(const QString &text) const override { return QStringLiteral("T(") + text + u')'; }
    QString toSimplified(const QString &text) const override { return QStringLiteral("S(") + text + u')'; }
};

} // namespace

class TextToolsTest : public QObject {
    Q_OBJECT
private slots:
    void deleteEmptyLines_data();
    void deleteEmptyLines();
    void deleteOccurrences_data();
    void deleteOccurrences();
    void deleteLineBreaks_data();
    void deleteLineBreaks();
    void indentFirstLines_data();
    void indentFirstLines();
    void insertEmptyLineAfterParagraphs_data();
    void insertEmptyLineAfterParagraphs();
    void latinCase_data();
    void latinCase();
    void width_data();
    void width();

    void wholeTextToolsReplaceTheWholeTextAsOneStep_data();
    void wholeTextToolsReplaceTheWholeTextAsOneStep();
    void selectionToolsChangeOnlyTheSelection_data();
    void selectionToolsChangeOnlyTheSelection();
    void toolsWithNothingToDoLeaveTheEditorAlone_data();
    void toolsWithNothingToDoLeaveTheEditorAlone();
};

void TextToolsTest::deleteEmptyLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A run of empty lines collapses to one break of the same style: four CRLFs between a and b
    // leave one.
    QTest::newRow("runs of CRLF") << QStringLiteral("a\r\n\r\n\r\n\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("editor breaks") << QStringLiteral("a\n\n\nb\n\nc") << QStringLiteral("a\nb\nc");
    // A lone CR counts as a line break of its own.
    QTest::newRow("lone CR") << QStringLiteral("a\r\rb") << QStringLiteral("a\rb");
    // A line holding only ASCII spaces is not empty and stays, as does one holding a full-width
    // space in the next row.
    QTest::newRow("spaces make a line") << QStringLiteral("a\r\n  \r\nb") << QStringLiteral("a\r\n  \r\nb");
    QTest::newRow("full-width space makes a line")
        << QStringLiteral("a\r\n　\r\n\r\nb") << QStringLiteral("a\r\n　\r\nb");
    // Empty lines at the start are removed completely, with no break left before the first text.
    QTest::newRow("empty lines at the start go") << QStringLiteral("\r\n\r\na\r\nb") << QStringLiteral("a\r\nb");
    // Only the trailing empty lines go; the break that ends the last text line is kept.
    QTest::newRow("the final break stays") << QStringLiteral("a\r\nb\r\n\r\n\r\n") << QStringLiteral("a\r\nb\r\n");
    // A text of nothing but breaks becomes the empty string.
    QTest::newRow("only breaks") << QStringLiteral("\n\n\n") << QString();
    QTest::newRow("nothing to do") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("empty") << QString() << QString();
}

void TextToolsTest::deleteEmptyLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextTools::deleteEmptyLines(text), expected);
}

void TextToolsTest::deleteOccurrences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // Matching ignores Latin case, so pattern "A" removes every "a" and "A": "Banana And apple"
    // becomes "Bnn nd pple".
    QTest::newRow("letter, both cases") << QStringLiteral("Banana And apple") << QStringLiteral("A")
                                        << QStringLiteral("Bnn nd pple");
    // A pattern may span several characters, including its trailing space, and still match in any
    // case.
    QTest::newRow("word, any case") << QStringLiteral("The cat, THE dog") << QStringLiteral("the ")
                                    << QStringLiteral("cat, dog");
    // Every "的" is removed wherever it stands, and the other characters keep their order.
    QTest::newRow("Chinese") << QStringLiteral("的的确确的") << QStringLiteral("的") << QStringLiteral("确确");
    QTest::newRow("full-width space") << QStringLiteral("　　正文　") << QStringLiteral("　") << QStringLiteral("正文");
    // An empty pattern leaves the text unchanged.
    QTest::newRow("empty pattern") << QStringLiteral("abc") << QString() << QStringLiteral("abc");
}

void TextToolsTest::deleteOccurrences()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(TextTools::deleteOccurrences(text, pattern), expected);
}

void TextToolsTest::deleteLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // CRLF is removed as a pair, the final break included.
    QTest::newRow("CRLF") << QStringLiteral("一段\r\n文字\r\n") << QStringLiteral("一段文字");
    QTest::newRow("editor breaks") << QStringLiteral("\nab\n\ncd") << QStringLiteral("abcd");
    // Only the break goes, so the spaces on both sides join into two spaces.
    QTest::newRow("spaces stay") << QStringLiteral("a \r\n b") << QStringLiteral("a  b");
}

void TextToolsTest::deleteLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextTools::deleteLineBreaks(text), expected);
}

void TextToolsTest::indentFirstLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The indent is four ASCII spaces put before each line, and no line is added.
    QTest::newRow("no line is added") << QStringLiteral("a\r\nb") << QStringLiteral("    a\r\n    b");
    QTest::newRow("editor breaks") << QStringLiteral("a\nb") << QStringLiteral("    a\n    b");
    // An empty line is indented too and becomes four spaces.
    QTest::newRow("empty lines too") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("    a\r\n    \r\n    b");
    // No indent comes after the final break, because no line follows it.
    QTest::newRow("not after the final break") << QStringLiteral("a\r\n") << QStringLiteral("    a\r\n");
    QTest::newRow("leading empty line") << QStringLiteral("\nb") << QStringLiteral("    \n    b");
    // The four spaces go before an existing full-width indent, which stays.
    QTest::newRow("existing indent kept") << QStringLiteral("　　a") << QStringLiteral("    　　a");
    QTest::newRow("empty") << QString() << QString();
}

void TextToolsTest::indentFirstLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextTools::indentFirstLines(text), expected);
}

void TextToolsTest::insertEmptyLineAfterParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CRLF") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\n\r\nb");
    // Each break is doubled in its own style, the final one included.
    QTest::newRow("editor breaks") << QStringLiteral("a\nb\n") << QStringLiteral("a\n\nb\n\n");
    // An empty line's break is doubled as well, so two CRLFs become four.
    QTest::newRow("empty lines doubled too") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a\r\n\r\n\r\n\r\nb");
    QTest::newRow("no break") << QStringLiteral("ab") << QStringLiteral("ab");
}

void TextToolsTest::insertEmptyLineAfterParagraphs()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(TextTools::insertEmptyLineAfterParagraphs(text), expected);
}

void TextToolsTest::latinCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::newRow("ASCII with Chinese") << QStringLiteral("Qt 六 Hello!") << QStringLiteral("qt 六 hello!")
                                        << QStringLiteral("QT 六 HELLO!");
    // Accented Latin letters change case too, not only ASCII letters.
    QTest::newRow("accented Latin") << QStringLiteral("Été") << QStringLiteral("été") << QStringLiteral("ÉTÉ");
    // Full-width Latin letters change case and stay full-width.
    QTest::newRow("full-width Latin") << QStringLiteral("Ａｂ") << QStringLiteral("ａｂ") << QStringLiteral("ＡＢ");
    // Greek letters are left alone, so the case tools touch Latin letters only.
    QTest::newRow("Greek stays") << QStringLiteral("Ωω") << QStringLiteral("Ωω") << QStringLiteral("Ωω");
}

void TextToolsTest::latinCase()
{
    QFETCH(QString, text);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QCOMPARE(TextTools::latinToLower(text), lower);
    QCOMPARE(TextTools::latinToUpper(text), upper);
}

void TextToolsTest::width_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("half");
    // The same row is checked in both directions, so each pair here converts both ways and back
    // again.
    QTest::newRow("letters, digits, signs") << QStringLiteral("ＡＢｃ１２３！～") << QStringLiteral("ABc123!~");
    // The ideographic space U+3000 pairs with the ASCII space.
    QTest::newRow("space U+3000") << QStringLiteral("ａ　ｂ") << QStringLiteral("a b");
    // Chinese characters and line breaks stay in both directions, while the full-width comma
    // becomes "," and back.
    QTest::newRow("Chinese and line breaks stay") << QStringLiteral("中文，\r\n") << QStringLiteral("中文,\r\n");
}

void TextToolsTest::width()
{
    QFETCH(QString, full);
    QFETCH(QString, half);
    QCOMPARE(TextTools::toHalfWidth(full), half);
    QCOMPARE(TextTools::toFullWidth(half), full);
}

void TextToolsTest::wholeTextToolsReplaceTheWholeTextAsOneStep_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("expected");
    // Text "Ab\n\naB": a whole-text tool works on all of it whatever is selected.
    QTest::newRow("删除全部空行") << int(Tool::DeleteEmptyLines) << 0 << 1 << QStringLiteral("Ab\naB");
    // This tool uses the selected "A" as its pattern but deletes every "a" and "A" in the whole
    // text.
    QTest::newRow("删除选中的同类字符: A") << int(Tool::DeleteSelectedCharacters) << 0 << 1 << QStringLiteral("b\n\nB");
    // The caret at 5 lies inside the 18-character result, so it stays at 5.
    QTest::newRow("首行缩进") << int(Tool::IndentFirstLines) << 5 << 1 << QStringLiteral("    Ab\n    \n    aB");
    QTest::newRow("段后插入空行") << int(Tool::EmptyLineAfterParagraphs) << 0 << 0 << QStringLiteral("Ab\n\n\n\naB");
    QTest::newRow("简体转繁体") << int(Tool::ToTraditional) << 0 << 2 << QStringLiteral("T(Ab\n\naB)");
    QTest::newRow("繁体转简体") << int(Tool::ToSimplified) << 0 << 2 << QStringLiteral("S(Ab\n\naB)");
}

void TextToolsTest::wholeTextToolsReplaceTheWholeTextAsOneStep()
{
    QFETCH(int, tool);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, expected);
    FakeEditor editor;
    editor.content = QStringLiteral("Ab\n\naB");
    editor.select(selectionStart, selectionLength);
    const MarkingConverter converter;
    TextToolCommands tools(editor);
    tools.setConverter(converter);
    QVERIFY(tools.run(Tool(tool)));
    QCOMPARE(editor.content, expected);
    QCOMPARE(editor.undoSteps, 1);
    // The caret stays where it was (within the new text), nothing selected.
    QCOMPARE(editor.start, std::min(selectionStart, int(expected.size())));
    QCOMPARE(editor.length, 0);
}

void TextToolsTest::selectionToolsChangeOnlyTheSelection_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("expected");
    // Text "Ab\nＣd\nEf" with "b\nＣd" selected.
    QTest::newRow("删除选中段落中的换行符") << int(Tool::DeleteLineBreaksInSelection) << QStringLiteral("AbＣd\nEf");
    // Only "Ｃ" lies in the selection with a case to change. "A" and "Ef" are outside it and stay.
    QTest::newRow("大写转小写") << int(Tool::SelectionToLower) << QStringLiteral("Ab\nｃd\nEf");
    QTest::newRow("小写转大写") << int(Tool::SelectionToUpper) << QStringLiteral("AB\nＣD\nEf");
    QTest::newRow("全角转半角") << int(Tool::SelectionToHalfWidth) << QStringLiteral("Ab\nCd\nEf");
    QTest::newRow("半角转全角") << int(Tool::SelectionToFullWidth) << QStringLiteral("Aｂ\nＣｄ\nEf");
}

void TextToolsTest::selectionToolsChangeOnlyTheSelection()
{
    QFETCH(int, tool);
    QFETCH(QString, expected);
    FakeEditor editor;
    editor.content = QStringLiteral("Ab\nＣd\nEf");
    // Selects 4 characters from index 1: "b\nＣd".
    editor.select(1, 4);
    TextToolCommands tools(editor);
    QVERIFY(tools.run(Tool(tool)));
    QCOMPARE(editor.content, expected);
    QCOMPARE(editor.undoSteps, 1);
    // The changed text stays selected.
    QCOMPARE(editor.start, 1);
    // The new selection length can differ from 4 (removing the break leaves "bＣd", 3 characters),
    // so the expected text is cut by the editor's own length.
    QCOMPARE(editor.selectedText(), expected.mid(1, editor.length));
}

void TextToolsTest::toolsWithNothingToDoLeaveTheEditorAlone_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("selection tool, nothing selected") << int(Tool::SelectionToUpper) << QStringLiteral("abc") << 0;
    QTest::newRow("删除选中的同类字符, nothing selected")
        << int(Tool::DeleteSelectedCharacters) << QStringLiteral("abc") << 0;
    QTest::newRow("删除全部空行, no empty line") << int(Tool::DeleteEmptyLines) << QStringLiteral("a\nb") << 1;
    // No converter was set, so the conversion tool has nothing to run.
    QTest::newRow("conversion without a converter") << int(Tool::ToTraditional) << QStringLiteral("头发") << 0;
}

void TextToolsTest::toolsWithNothingToDoLeaveTheEditorAlone()
{
    QFETCH(int, tool);
    QFETCH(QString, text);
    QFETCH(int, selectionLength);
    FakeEditor editor;
    editor.content = text;
    editor.select(0, selectionLength);
    TextToolCommands tools(editor);
    QVERIFY(!tools.run(Tool(tool)));
    QCOMPARE(editor.content, text);
    QCOMPARE(editor.undoSteps, 0);
    // The selection length is unchanged as well as the content.
    QCOMPARE(editor.length, selectionLength);
}

QObject *createTextToolsTest()
{
    return new TextToolsTest;
}

#include "tst_texttools.moc"
