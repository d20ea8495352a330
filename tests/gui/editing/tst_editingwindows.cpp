/*
 * Drives the program's editing windows through Qt Test: the find-and-replace window over a
 * plain-text editor, the context menu of its boxes, the text tools, the colour window, the editing
 * menu, the caret edit commands, format application and the font dialog. FindRig builds the find
 * chain the way the program does: the QPlainTextEdit is wrapped by PlainTextEditorPort,
 * FindReplace searches through that port and reports to a status line, ReplaceAll works on top of
 * FindReplace, and FindReplaceWindow drives both. The tests click real buttons found by object
 * name, then check the editor's text, cursor, undo stack and the window title. Each slot builds
 * its own objects, so no state carries from one test to the next.
 */
#include "core/commands/CommandTable.h"
#include "core/editing/FindReplace.h"
#include "core/editing/ReplaceAll.h"
#include "core/editing/TextToolCommands.h"
#include "gui/editing/EditingMenu.h"
#include "gui/editing/EditorColourWindow.h"
#include "gui/editing/EditorFontDialog.h"
#include "gui/editing/EditorFormatView.h"
#include "gui/editing/FindReplaceWindow.h"
#include "gui/editing/PlainTextEditorPort.h"

#include <QAction>
#include <QFontDialog>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace vellora;

namespace {

// Keeps only the newest message, so a test can compare the last text FindReplace reported.
struct RecordingStatus : StatusLine {
    QString last;
    void showStatus(const QString &text) override { last = text; }
};

// The main editor with the find window over it, wired as the program does.
struct FindRig {
    // Field order matters because members are built in declaration order: port takes the editor,
    // replaceAll takes find, and the window takes both find and replaceAll, so each one must come
    // after what it is handed.
    QPlainTextEdit editor;
    PlainTextEditorPort port{&editor};
    RecordingStatus status;
    FindReplace find;
    ReplaceAll replaceAll{find};
    FindReplaceWindow window{find, replaceAll};

    // The text is set before FindReplace is given the port, and the port and status line are
    // attached only here, after every member exists.
    explicit FindRig(const QString &text)
    {
        editor.setPlainText(text);
        find.setEditor(port);
        find.setStatusLine(status);
    }
    // findChild matches the object name, so this relies on each button's object name being its
    // caption; findWindowHasItsControls also checks that the shown text matches. It returns null
    // when no button has that name.
    QPushButton *button(const QString &caption) { return window.findChild<QPushButton *>(caption); }
    QPlainTextEdit *box(const QString &name) { return window.findChild<QPlainTextEdit *>(name); }
    // Start and length count characters; a length of 0 just places the caret at start.
    void selectInEditor(int start, int length) { port.select(start, length); }
    QString selected() const { return editor.textCursor().selectedText(); }
};

// findChild searches recursively, so actions that belong to a submenu parented under this menu are
// found as well; the result is null when nothing matches.
QAction *menuAction(QMenu *menu, const QString &name)
{
    return menu->findChild<QAction *>(name);
}

} // namespace

class EditingWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void findWindowHasItsControls();
    void openingTakesTheEditorSelection();
    void buttonsSearchTheEditorAndTheCaptionFollows();
    void findNextAcrossLineBreaks();
    void replaceIsOneUndoStep();
    void replaceAllDisablesItsButtonWhileRunning();
    void boxMenuActsOnItsBox();
    void textToolsOnTheEditorAreOneUndoStep();
    void colourWindowPreviewsAndConfirms();
    void menuItemsForwardTheirCommands();
    void editCommandsSelectAroundTheCaret();
    void appliedFormatReachesTheEditorWithoutAnEdit();
    void fontDialogStartsFromTheStoredFormat();
};

// The window's title and its fixed 519 by 186 size are checked, and both text boxes and all four
// buttons must exist with their captions.
void EditingWindowsTest::findWindowHasItsControls()
{
    FindRig rig(QString{});
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("查找和替换"));
    QCOMPARE(rig.window.size(), QSize(519, 186));
    QVERIFY(rig.box(QStringLiteral("超级编辑框1")));
    QVERIFY(rig.box(QStringLiteral("超级编辑框2")));
    for (const QString &caption : {QStringLiteral("查找上一个"), QStringLiteral("查找下一个"), QStringLiteral("替换"),
                                  QStringLiteral("替换全部")})
        QVERIFY2(rig.button(caption) && rig.button(caption)->text() == caption, qPrintable(caption));
}

void EditingWindowsTest::openingTakesTheEditorSelection()
{
    // An empty selection at 0 leaves the find box as it was. Selecting 2 characters from position
    // 2 in "今天天气很好" takes "天气" into the box when the window opens again.
    FindRig rig(QStringLiteral("今天天气很好"));
    rig.window.setFindText(QStringLiteral("旧的"));
    rig.selectInEditor(0, 0);
    rig.window.open();
    QVERIFY(rig.window.isVisible());
    QCOMPARE(rig.window.findText(), QStringLiteral("旧的")); // nothing selected: the box keeps its text
    rig.selectInEditor(2, 2);
    rig.window.open();
    QCOMPARE(rig.window.findText(), QStringLiteral("天气"));
}

void EditingWindowsTest::buttonsSearchTheEditorAndTheCaptionFollows()
{
    // Find previous from the match at 6 lands on 0 and passes over "AB" at 3, so the search
    // matches case. A third search finds nothing, so the title reports that and the selection
    // stays where it was.
    FindRig rig(QStringLiteral("ab AB ab"));
    rig.window.setFindText(QStringLiteral("ab"));
    QTest::mouseClick(rig.button(QStringLiteral("查找下一个")), Qt::LeftButton);
    QCOMPARE(rig.editor.textCursor().selectionStart(), 6);
    QCOMPARE(rig.selected(), QStringLiteral("ab"));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("查找和替换 - 向下查找"));
    QCOMPARE(rig.status.last, QStringLiteral("查找和替换 - 向下查找！"));

    QTest::mouseClick(rig.button(QStringLiteral("查找上一个")), Qt::LeftButton);
    QCOMPARE(rig.editor.textCursor().selectionStart(), 0);
    // When searching upward, the window title ends in "！", the same ending the status line used
    // for the downward search.
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("查找和替换 - 向上查找！"));

    QTest::mouseClick(rig.button(QStringLiteral("查找上一个")), Qt::LeftButton);
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("查找和替换 - 向上找不到您要查找的文本！"));
    QCOMPARE(rig.selected(), QStringLiteral("ab")); // the selection stays
    rig.selectInEditor(8, 0);
    QTest::mouseClick(rig.button(QStringLiteral("查找上一个")), Qt::LeftButton);
    QCOMPARE(rig.editor.textCursor().position(), 8); // locked until a find next
}

void EditingWindowsTest::findNextAcrossLineBreaks()
{
    // Positions are x=0, newline=1, 一=2, 行=3, newline=4, 一=5, 行=6, so the three-character find
    // text "行\n一" matches from 3 to 6. This shows a newline in the find text matches the line
    // break between the editor's blocks.
    FindRig rig(QStringLiteral("x\n一行\n一行"));
    rig.window.setFindText(QStringLiteral("行\n一"));
    rig.window.findNext();
    QCOMPARE(rig.editor.textCursor().selectionStart(), 3);
    QCOMPARE(rig.editor.textCursor().selectionEnd(), 6);
}

void EditingWindowsTest::replaceIsOneUndoStep()
{
    // Box "超级编辑框2" holds the replacement text. One click on the replace button both finds the
    // first "cat" at 2..5 and replaces it. A single undo then restores the whole line, so the
    // replace was one edit.
    FindRig rig(QStringLiteral("a cat cat"));
    rig.window.setFindText(QStringLiteral("cat"));
    rig.box(QStringLiteral("超级编辑框2"))->setPlainText(QStringLiteral("大\n猫"));
    QTest::mouseClick(rig.button(QStringLiteral("替换")), Qt::LeftButton);
    QCOMPARE(rig.port.text(), QStringLiteral("a 大\n猫 cat"));
    // The caret went back by the length of the find text; nothing is selected.
    QCOMPARE(rig.editor.textCursor().position(), 2);
    QVERIFY(!rig.editor.textCursor().hasSelection());
    rig.editor.undo();
    QCOMPARE(rig.editor.toPlainText(), QStringLiteral("a cat cat"));
}

void EditingWindowsTest::replaceAllDisablesItsButtonWhileRunning()
{
    // The lambda ignores the busy flag and instead records the replace-all button's state at each
    // busyChanged signal. The expected {false, true} means two signals: the button is off when the
    // run starts and back on when it ends. One undo then restores all three replacements.
    FindRig rig(QStringLiteral("的的a的"));
    rig.window.setFindText(QStringLiteral("的"));
    rig.box(QStringLiteral("超级编辑框2"))->setPlainText(QStringLiteral("之"));
    QList<bool> enabledWhileBusy;
    QObject::connect(&rig.replaceAll, &ReplaceAll::busyChanged, &rig.window,
                     [&](bool) { enabledWhileBusy << rig.button(QStringLiteral("替换全部"))->isEnabled(); });
    QTest::mouseClick(rig.button(QStringLiteral("替换全部")), Qt::LeftButton);
    QCOMPARE(rig.editor.toPlainText(), QStringLiteral("之之a之"));
    QCOMPARE(enabledWhileBusy, (QList<bool>{false, true}));
    rig.editor.undo();
    QCOMPARE(rig.editor.toPlainText(), QStringLiteral("的的a的"));
}

void EditingWindowsTest::boxMenuActsOnItsBox()
{
    FindRig rig(QString{});
    // The menu is built for the replace box only. After select-all and delete, only that box is
    // empty while the find box keeps its text. Undo from a new menu restores the replace box.
    QPlainTextEdit *findBox = rig.box(QStringLiteral("超级编辑框1"));
    QPlainTextEdit *replaceBox = rig.box(QStringLiteral("超级编辑框2"));
    findBox->setPlainText(QStringLiteral("查找的"));
    replaceBox->setPlainText(QStringLiteral("替换的"));
    // The window hands back a new menu that the caller owns; unique_ptr deletes it, and each reset
    // frees the previous one.
    std::unique_ptr<QMenu> menu(rig.window.createBoxMenu(replaceBox));
    QCOMPARE(menu->objectName(), QStringLiteral("找与替菜单"));
    QStringList captions;
    for (QAction *action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions, QStringList({"撤销", "重做", "-", "剪切", "复制", "粘贴", "删除", "-", "全选"}));
    menuAction(menu.get(), QStringLiteral("全选"))->trigger();
    // A new menu is taken after each action, so each check sees items made against the box's
    // current selection and undo state.
    menu.reset(rig.window.createBoxMenu(replaceBox));
    QVERIFY(menuAction(menu.get(), QStringLiteral("删除"))->isEnabled());
    menuAction(menu.get(), QStringLiteral("删除"))->trigger();
    QCOMPARE(replaceBox->toPlainText(), QString());
    QCOMPARE(findBox->toPlainText(), QStringLiteral("查找的"));
    menu.reset(rig.window.createBoxMenu(replaceBox));
    menuAction(menu.get(), QStringLiteral("撤销"))->trigger();
    QCOMPARE(replaceBox->toPlainText(), QStringLiteral("替换的"));
}

void EditingWindowsTest::textToolsOnTheEditorAreOneUndoStep()
{
    // Each tool run goes through the port and returns true on success. "a\nb" becomes "a\n\nb",
    // which has 3 blocks. Indenting then adds four spaces to every line, the empty one included.
    // One undo removes only the indent, so each tool run is one undo step.
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("a\nb"));
    PlainTextEditorPort port(&editor);
    TextToolCommands tools(port);
    QVERIFY(tools.run(TextToolCommands::Tool::EmptyLineAfterParagraphs));
    QCOMPARE(port.text(), QStringLiteral("a\n\nb"));
    QCOMPARE(editor.blockCount(), 3);
    QVERIFY(tools.run(TextToolCommands::Tool::IndentFirstLines));
    QCOMPARE(port.text(), QStringLiteral("    a\n    \n    b"));
    editor.undo();
    QCOMPARE(port.text(), QStringLiteral("a\n\nb"));
    // A selection tool leaves the changed text selected.
    port.select(3, 1);
    QVERIFY(tools.run(TextToolCommands::Tool::SelectionToFullWidth));
    QCOMPARE(port.text(), QStringLiteral("a\n\nｂ"));
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("ｂ"));
}

void EditingWindowsTest::colourWindowPreviewsAndConfirms()
{
    // setColours takes the text, highlight and background colours in that order, as the three
    // pickers show. OK stays disabled until a pick changes something. The preview labels and the
    // preview widget's background take the picked colours.
    EditorColourWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("编辑器颜色设置"));
    QCOMPARE(window.size(), QSize(380, 174));
    window.setColours(Qt::black, Qt::blue, Qt::white);
    auto *ok = window.findChild<QPushButton *>(QStringLiteral("确定"));
    auto *textPicker = window.findChild<ColourPicker *>(QStringLiteral("文本颜色选择器"));
    auto *highlightPicker = window.findChild<ColourPicker *>(QStringLiteral("高亮颜色选择器"));
    auto *backgroundPicker = window.findChild<ColourPicker *>(QStringLiteral("背景颜色选择器"));
    QVERIFY(ok && textPicker && highlightPicker && backgroundPicker);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(textPicker->colour(), QColor(Qt::black));
    QCOMPARE(highlightPicker->colour(), QColor(Qt::blue));
    QCOMPARE(backgroundPicker->colour(), QColor(Qt::white));

    highlightPicker->pick(QColor(255, 0, 0));
    backgroundPicker->pick(QColor(255, 255, 0));
    QVERIFY(ok->isEnabled());
    auto *highlightSample = window.findChild<QLabel *>(QStringLiteral("朗读时高亮文本颜色"));
    auto *textSample = window.findChild<QLabel *>(QStringLiteral("文本颜色预览"));
    QVERIFY(highlightSample && textSample);
    QCOMPARE(highlightSample->text(), QStringLiteral("朗读时高亮文本颜色"));
    QCOMPARE(highlightSample->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(textSample->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(window.findChild<QWidget *>(QStringLiteral("预览"))->palette().color(QPalette::Window),
             QColor(255, 255, 0));

    // The accepted signal carries the text, highlight and background colours in that order.
    // Accepting disables OK again until the next change. The last check converts the picked red to
    // the Windows value 255.
    QSignalSpy accepted(&window, &EditorColourWindow::accepted);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(accepted.at(0).at(0).value<QColor>(), QColor(Qt::black));
    QCOMPARE(accepted.at(0).at(1).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(accepted.at(0).at(2).value<QColor>(), QColor(255, 255, 0));
    QVERIFY(!ok->isEnabled());
    QCOMPARE(EditorFormatView::fromQColor(accepted.at(0).at(1).value<QColor>()).toWindowsValue(), 255);
}

void EditingWindowsTest::menuItemsForwardTheirCommands()
{
    // EditingMenu adds its items to the given menu, built from a CommandRegistry on
    // commandTable(). The text tools sit in a submenu, and menuAction finds the top-level items by
    // caption.
    QMenu menu;
    menu.setObjectName(QStringLiteral("编辑"));
    CommandRegistry commands(commandTable());
    EditingMenu items(commands);
    items.addTo(&menu);
    auto *tools = menu.findChild<QMenu *>(QStringLiteral("文本编辑工具"));
    QVERIFY(tools);
    QStringList toolCaptions;
    for (QAction *action : tools->actions()) {
        if (!action->isSeparator())
            toolCaptions << action->text();
    }
    QCOMPARE(toolCaptions, QStringList({"删除全部空行", "删除选中的同类字符", "删除选中段落中的换行符", "首行缩进",
                                        "段后插入空行", "选中字符大写转小写", "选中字符小写转大写",
                                        "选中字符全角转半角", "选中字符半角转全角", "简体转繁体", "繁体转简体"}));
    const QStringList captions{"撤消", "重复", "剪切", "复制", "粘贴", "删除", "全选", "选中光标之前的内容",
                                  "选中光标之后的内容", "查找", "查找上一个", "查找下一个", "替换", "自动换行",
                                  "恢复默认字体和字体颜色", "字体颜色设置", "字体大小设置"};
    for (const QString &caption : captions)
        QVERIFY2(menuAction(&menu, caption), qPrintable(caption));

    // Every editing command records its caption when run, and WordWrap also gets an option handler
    // that receives the new checked state. Triggering the checkable WordWrap item toggles it from
    // unchecked to checked, which gives "wrap on".
    QStringList ran;
    for (const EditingCommand command : EditingCommands::all())
        commands.setHandler(EditingCommands::commandId(command),
                            [&ran, command] { ran << EditingCommands::caption(command); });
    commands.setOptionHandler(EditingCommands::commandId(EditingCommand::WordWrap),
                              [&ran](bool checked) { ran << (checked ? "wrap on" : "wrap off"); });
    menuAction(tools, QStringLiteral("繁体转简体"))->trigger();
    menuAction(&menu, QStringLiteral("查找下一个"))->trigger();
    menuAction(&menu, QStringLiteral("自动换行"))->trigger();
    QCOMPARE(ran, QStringList({"繁体转简体", "查找下一个", "wrap on"}));
    QCOMPARE(items.action(EditingCommand::FindPrevious)->shortcut(), QKeySequence(QStringLiteral("Shift+F3")));
    // Unchecking through the registry reaches the menu's QAction, so the registry's option state
    // and the menu item stay in step.
    commands.setChecked(EditingCommands::commandId(EditingCommand::WordWrap), false);
    QVERIFY(items.action(EditingCommand::WordWrap)->isCheckable());
    QVERIFY(!items.action(EditingCommand::WordWrap)->isChecked());
}

void EditingWindowsTest::editCommandsSelectAroundTheCaret()
{
    // In "前面|后面", caret 2 sits before "|" and caret 3 after it, so the two select commands take
    // "前面" and "后面". Delete, Undo and Redo then act on that selection through the port.
    // runEditCommand returns false for Find, which the port does not carry out.
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("前面|后面"));
    PlainTextEditorPort port(&editor);
    port.select(2, 0);
    QVERIFY(port.runEditCommand(EditingCommand::SelectBeforeCaret));
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("前面"));
    port.select(3, 0);
    QVERIFY(port.runEditCommand(EditingCommand::SelectAfterCaret));
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("后面"));
    QVERIFY(port.runEditCommand(EditingCommand::Delete));
    QCOMPARE(editor.toPlainText(), QStringLiteral("前面|"));
    QVERIFY(port.runEditCommand(EditingCommand::Undo));
    QCOMPARE(editor.toPlainText(), QStringLiteral("前面|后面"));
    QVERIFY(port.runEditCommand(EditingCommand::Redo));
    QCOMPARE(editor.toPlainText(), QStringLiteral("前面|"));
    QVERIFY(!port.runEditCommand(EditingCommand::Find));
}

void EditingWindowsTest::appliedFormatReachesTheEditorWithoutAnEdit()
{
    // apply changes the font, colours and wrap mode without touching the document, so the modified
    // flag stays false and no undo step appears. The test checks that 255 gives red text and
    // 16711680 gives a blue background. The line height adds a quarter of the font height using
    // integer division: h=16 gives 20, h=15 gives 18.
    QPlainTextEdit editor;
    editor.setPlainText(QStringLiteral("文本"));
    editor.document()->setModified(false);
    EditorFormatSettings format;
    format.fontSize = 20;
    format.bold = true;
    format.text = RgbColour::fromWindowsValue(255);
    format.background = RgbColour::fromWindowsValue(16711680);
    format.wordWrap = false;
    EditorFormatView::apply(editor, format);
    QCOMPARE(editor.lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(editor.font().pointSize(), 20);
    QVERIFY(editor.font().bold());
    QCOMPARE(editor.palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(editor.palette().color(QPalette::Active, QPalette::Base), QColor(0, 0, 255));
    QVERIFY(!editor.document()->isModified());
    QVERIFY(!editor.document()->isUndoAvailable());
    format.wordWrap = true;
    EditorFormatView::apply(editor, format);
    QCOMPARE(editor.lineWrapMode(), QPlainTextEdit::WidgetWidth);

    const int h = QFontMetrics(editor.font()).height();
    QCOMPARE(EditorFormatView::lineHeight(editor.font()), h + h / 4);
}

void EditingWindowsTest::fontDialogStartsFromTheStoredFormat()
{
    // Only the size and text colour are set, so the font name "宋体" and bold off come from
    // EditorFormatSettings' defaults. Choosing size 18 and pure blue then gives a Windows colour
    // value of 16711680.
    EditorFormatSettings format;
    format.fontSize = 14;
    format.text = RgbColour::fromWindowsValue(255);
    EditorFontDialog dialog(format);
    // Kept as it was: the stored Windows name stays, whatever family draws it.
    EditorFontDialog::Choice kept = dialog.chosen();
    QCOMPARE(kept.fontName, QStringLiteral("宋体"));
    QCOMPARE(kept.fontSize, 14);
    QVERIFY(!kept.bold);
    QCOMPARE(kept.text.toWindowsValue(), 255);

    QFont bigger = dialog.fontChooser()->currentFont();
    bigger.setPointSize(18);
    dialog.fontChooser()->setCurrentFont(bigger);
    dialog.colourPicker()->pick(QColor(0, 0, 255));
    const EditorFontDialog::Choice changed = dialog.chosen();
    QCOMPARE(changed.fontSize, 18);
    QCOMPARE(changed.text.toWindowsValue(), 16711680);
}

QTEST_MAIN(EditingWindowsTest)
#include "tst_editingwindows.moc"
