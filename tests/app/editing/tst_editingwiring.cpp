/*
 * Drives EditingWiring and BookmarkWiring inside EditingRig. It covers edit-menu items reaching
 * their tools, undo and redo over conversions, the editor's own shortcut keys under each skin, and
 * replace-all across a paged GB18030 document. It also covers stored fonts and colours, and
 * bookmarks that survive a restart. Each test builds the rig over a QTemporaryDir that also holds
 * the bookmark files, acts through menu actions, buttons found by object name or key events, and
 * checks the editor text, settings and WindowState.
 */
#include "EditingRig.h"

#include "core/bookmarks/BookmarkController.h"
#include "core/bookmarks/BookmarkFile.h"
#include "core/common/GbkCodec.h"
#include "core/documents/DocumentController.h"
#include "core/documents/PageView.h"
#include "core/editing/EditingCommands.h"
#include "core/editing/ReplaceAll.h"
#include "core/reading/control/ReadingController.h"
#include "gui/bookmarks/BookmarkWindow.h"
#include "gui/editing/EditorColourWindow.h"
#include "gui/editing/FindReplaceWindow.h"
#include "gui/reading/EditorReadingView.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// A GB18030 file of more than three pages; every line names its number and holds "的".
QString writePagedFile(const QString &folder)
{
    QString text;
    for (int line = 0; text.size() < 1'800'000; ++line)
        text += QStringLiteral("第%1行：我的书和他的笔。\r\n").arg(line);
    const QString path = folder + QStringLiteral("/长文.txt");
    QFile file(path);
    // The text is encoded with GbkCodec before writing; on failure the path is empty, which the
    // callers check.
    if (!file.open(QIODevice::WriteOnly) || file.write(GbkCodec::encode(text)) < 0)
        return {};
    return path;
}

// Returns characters start to start + length of the page the editor currently shows.
QString shown(const EditingRig &rig, int start, int length)
{
    return rig.editorText().mid(start, length);
}

} // namespace

class EditingWiringTest : public QObject {
    Q_OBJECT
private slots:
    void menuItemsReachTheirTools_data();
    void menuItemsReachTheirTools();
    void conversionRoundTripUndoesStepByStep();
    void editorKeysRunTheirCommands_data();
    void editorKeysRunTheirCommands();
    void replaceAllChangesEveryPageAndUndoRestoresTheShownPage();
    void chosenFormatIsStoredAndApplied();
    void bookmarkOnPageThreeLeadsBackAfterRestart();
};

void EditingWiringTest::menuItemsReachTheirTools_data()
{
    // Each row gives the item's object name, the starting text, the selection start and length,
    // and the expected text.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("after");
    QTest::newRow("删除全部空行") << "删除全部空行" << "a\n\n\n\nb" << 0 << 0 << "a\nb";
    // With the "A" at position 1 selected, every a and A is removed regardless of case, leaving
    // "b".
    QTest::newRow("删除选中的同类字符") << "删除选中的同类字符" << "aAbA" << 1 << 1 << "b";
    // Positions 2 to 4 cover "b\nc", so only the newline inside the selection goes; the one at
    // position 5 stays.
    QTest::newRow("删除选中段落中的换行符") << "删除选中段落中的换行符" << "a\nb\nc\nd" << 2 << 3 << "a\nbc\nd";
    QTest::newRow("首行缩进") << "首行缩进" << "a\nb" << 0 << 0 << "    a\n    b";
    QTest::newRow("段后插入空行") << "段后插入空行" << "a\nb" << 0 << 0 << "a\n\nb";
    // Only the two selected characters change; the unselected C is left alone.
    QTest::newRow("选中字符大写转小写") << "选中字符大写转小写" << "ABC" << 0 << 2 << "abC";
    QTest::newRow("选中字符小写转大写") << "选中字符小写转大写" << "abc" << 1 << 2 << "aBC";
    // The full-width space becomes an ordinary space.
    QTest::newRow("选中字符全角转半角") << "选中字符全角转半角" << "ＡＢ　１" << 0 << 4 << "AB 1";
    QTest::newRow("选中字符半角转全角") << "选中字符半角转全角" << "A1 x" << 0 << 3 << "Ａ１　x";
    // The conversions work on the whole text, whatever is selected.
    QTest::newRow("简体转繁体") << "简体转繁体" << "头发和干部" << 0 << 1 << "頭髮和幹部";
    QTest::newRow("繁体转简体") << "繁体转简体" << "頭髮乾淨" << 0 << 0 << "头发干净";
    // The whole text is selected, and 删除 removes it.
    QTest::newRow("全选 then 删除") << "删除" << "abc" << 0 << 3 << "";
}

void EditingWiringTest::menuItemsReachTheirTools()
{
    QFETCH(QString, item);
    QFETCH(QString, before);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, after);
    QTemporaryDir data;
    EditingRig rig(data.path());
    rig.editor()->setPlainText(before);
    rig.select(selectionStart, selectionLength);
    QAction *action = rig.editMenuItem(item);
    QVERIFY2(action, qPrintable(item));
    // The action runs synchronously, so the text is compared right after the trigger.
    action->trigger();
    QCOMPARE(rig.editorText(), after);
    // The editor's change reached the document: a text not on disk.
    QVERIFY(rig.windowState.documentModified());
}

void EditingWiringTest::conversionRoundTripUndoesStepByStep()
{
    QTemporaryDir data;
    EditingRig rig(data.path());
    rig.editor()->setPlainText(QStringLiteral("头发"));
    // Each conversion is its own undo step: two undos walk back through both, and 重复 reapplies the
    // first.
    rig.editMenuItem(QStringLiteral("简体转繁体"))->trigger();
    QCOMPARE(rig.editorText(), QStringLiteral("頭髮"));
    rig.editMenuItem(QStringLiteral("繁体转简体"))->trigger();
    QCOMPARE(rig.editorText(), QStringLiteral("头发"));
    rig.editMenuItem(QStringLiteral("撤消"))->trigger();
    QCOMPARE(rig.editorText(), QStringLiteral("頭髮"));
    rig.editMenuItem(QStringLiteral("撤消"))->trigger();
    QCOMPARE(rig.editorText(), QStringLiteral("头发"));
    rig.editMenuItem(QStringLiteral("重复"))->trigger();
    QCOMPARE(rig.editorText(), QStringLiteral("頭髮"));
}

void EditingWiringTest::editorKeysRunTheirCommands_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected"); // "find" (window open with the selection), "next", "previous", "bookmark", ""
    QTest::addColumn<bool>("modifierLetGoFirst");
    const QString skinned = QStringLiteral("abc");
    const QString plain = QStringLiteral("普通可调节边框窗口");
    // An empty set of modifiers.
    const Qt::KeyboardModifiers none;
    QTest::newRow("Ctrl+F") << skinned << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << "find" << false;
    QTest::newRow("Ctrl+R") << skinned << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier) << "find" << false;
    QTest::newRow("Ctrl+Shift+F") << skinned << int(Qt::Key_F)
                                  << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << "" << false;
    QTest::newRow("F3") << skinned << int(Qt::Key_F3) << none << "next" << false;
    QTest::newRow("Shift+F3") << skinned << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "previous" << false;
    QTest::newRow("F5") << skinned << int(Qt::Key_F5) << none << "bookmark" << false;
    QTest::newRow("Ctrl+Alt+F5") << skinned << int(Qt::Key_F5)
                                 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << "bookmark" << false;
    // The modifier let go a moment before the key still counts.
    QTest::newRow("Ctrl let go before F") << skinned << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                          << "find" << true;
    // With modifierLetGoFirst the key is released with no modifier, as if the modifier came up
    // first.
    QTest::newRow("Shift let go before F3") << skinned << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                            << "previous" << true;
    QTest::newRow("F6") << skinned << int(Qt::Key_F6) << none << "" << false;
    // The plain style's menu bar carries the keys; the editor leaves them alone.
    QTest::newRow("plain Ctrl+F") << plain << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << false;
    QTest::newRow("plain F5") << plain << int(Qt::Key_F5) << none << "" << false;
}

void EditingWiringTest::editorKeysRunTheirCommands()
{
    QFETCH(QString, skin);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    QFETCH(bool, modifierLetGoFirst);
    QTemporaryDir data;
    EditingRig rig(data.path());
    // plainStyle reads the skin setting on each call, so changing it after the rig is built still
    // applies to key handling.
    rig.settings.set(keys::SkinName, skin);
    rig.editor()->setPlainText(QStringLiteral("甲乙甲乙甲"));
    rig.select(2, 1); // the middle "甲"
    QTest::keyPress(rig.editor(), Qt::Key(key), modifiers);
    QTest::keyRelease(rig.editor(), Qt::Key(key), modifierLetGoFirst ? Qt::NoModifier : modifiers);

    const auto *findWindow = rig.window.findChild<FindReplaceWindow *>();
    const bool findOpen = findWindow && findWindow->isVisible();
    // next and previous also open the find window, which takes the selection as its find text.
    QCOMPARE(findOpen, expected == "find" || expected == "next" || expected == "previous");
    QCOMPARE(rig.bookmarks->window().isVisible(), expected == "bookmark");
    if (findOpen)
        QCOMPARE(rig.window.findChild<FindReplaceWindow *>()->findText(), QStringLiteral("甲"));
    // In 甲乙甲乙甲, 甲 sits at 0, 2 and 4. Next from 2 selects 4, previous selects 0, and every other
    // row leaves the selection at 2.
    if (expected == "next")
        QCOMPARE(rig.editor()->textCursor().selectionStart(), 4);
    else if (expected == "previous")
        QCOMPARE(rig.editor()->textCursor().selectionStart(), 0);
    else
        QCOMPARE(rig.editor()->textCursor().selectionStart(), 2);
    if (expected == "bookmark")
        QCOMPARE(rig.bookmarks->window().nameBox()->text(), QStringLiteral("甲"));
}

void EditingWiringTest::replaceAllChangesEveryPageAndUndoRestoresTheShownPage()
{
    QTemporaryDir data;
    const QString path = writePagedFile(data.path());
    QVERIFY(!path.isEmpty());
    EditingRig rig(data.path());
    DocumentController &documents = rig.documents->controller();
    documents.openPath(path);
    // writePagedFile's size is expected to give at least three pages.
    QVERIFY(documents.document().pageCount() >= 3);
    documents.pageView().goToPage(2);
    const QString pageBefore = rig.editorText();
    // Occurrences are counted in the document's whole encoded text, as GBK bytes, so every page
    // counts and not just the one shown.
    const QByteArray de = GbkCodec::encode(QStringLiteral("的"));
    const qsizetype occurrences = documents.document().wholeText.count(de);

    rig.select(0, 0);
    rig.editMenuItem(QStringLiteral("替换"))->trigger();
    FindReplaceWindow *find = rig.window.findChild<FindReplaceWindow *>();
    QVERIFY(find && find->isVisible());
    find->setFindText(QStringLiteral("的"));
    // The replacement text goes in the plain-text box named 超级编辑框2.
    find->findChild<QPlainTextEdit *>(QStringLiteral("超级编辑框2"))->setPlainText(QStringLiteral("之"));
    // Replace-all finishes asynchronously; the spy waits up to 30 s for finished, whose arguments
    // are the count and a flag.
    QSignalSpy finished(&rig.editing->replaceAll(), &ReplaceAll::finished);
    find->findChild<QPushButton *>(QStringLiteral("替换全部"))->click();
    QVERIFY(finished.wait(30000));
    // The count must equal all occurrences on all pages, and the second argument must be true.
    QCOMPARE(finished.at(0).at(0).value<qsizetype>(), occurrences);
    QCOMPARE(finished.at(0).at(1).toBool(), true);

    QCOMPARE(documents.document().wholeText.count(de), 0);
    QCOMPARE(documents.document().wholeText.count(GbkCodec::encode(QStringLiteral("之"))), occurrences);
    // The shown page stays page 2, and its text is the old page with every 的 changed to 之.
    QCOMPARE(documents.document().currentPage, 2);
    QCOMPARE(rig.editorText(), QString(pageBefore).replace(u'的', u'之'));
    QVERIFY(rig.windowState.documentModified());
    // The button is enabled again once the replacement finishes.
    QVERIFY(find->findChild<QPushButton *>(QStringLiteral("替换全部"))->isEnabled());
    // Every page: the last one too.
    documents.pageView().goToPage(documents.document().pageCount());
    QVERIFY(!rig.editorText().contains(u'的'));
    QVERIFY(rig.editorText().contains(QStringLiteral("我之书和他之笔")));

    // Back on page 2, one undo step brings the page shown back as it was.
    documents.pageView().goToPage(2);
    rig.select(0, 0);
    find->setFindText(QStringLiteral("之"));
    find->findChild<QPlainTextEdit *>(QStringLiteral("超级编辑框2"))->setPlainText(QStringLiteral("的"));
    find->findChild<QPushButton *>(QStringLiteral("替换全部"))->click();
    // Replacing back restores pageBefore. One undo then brings back the 之 version, so a whole
    // replace-all is a single undo step on the shown page.
    QVERIFY(finished.wait(30000));
    QCOMPARE(rig.editorText(), pageBefore);
    rig.editMenuItem(QStringLiteral("撤消"))->trigger();
    QCOMPARE(rig.editorText(), QString(pageBefore).replace(u'的', u'之'));
}

void EditingWiringTest::chosenFormatIsStoredAndApplied()
{
    QTemporaryDir data;
    EditingRig rig(data.path());
    rig.editor()->setPlainText(QStringLiteral("一句。二句。"));
    // The modified flag is cleared, so the later check sees only what the format changes do.
    rig.windowState.setDocumentModified(false);
    // The undo step count is recorded, to show that the colour change adds no step.
    const int undoSteps = rig.editor()->document()->availableUndoSteps();

    rig.editMenuItem(QStringLiteral("字体颜色设置"))->trigger();
    EditorColourWindow &colours = rig.editing->colourWindow();
    QVERIFY(colours.isVisible());
    QCOMPARE(colours.highlightColour(), QColor(0, 0, 255)); // the stored 16711680
    colours.findChild<ColourPicker *>(QStringLiteral("文本颜色选择器"))->pick(QColor(0, 128, 0));
    colours.findChild<ColourPicker *>(QStringLiteral("高亮颜色选择器"))->pick(QColor(255, 0, 0));
    colours.findChild<ColourPicker *>(QStringLiteral("背景颜色选择器"))->pick(QColor(255, 255, 0));
    colours.findChild<QPushButton *>(QStringLiteral("确定"))->click();

    // Colours are stored as one integer, red + green × 256 + blue × 65536. Green 128 gives 32768,
    // red gives 255, and yellow gives 255 + 255 × 256 = 65535; likewise the default 16711680 = 255
    // × 65536 is blue.
    QCOMPARE(rig.settings.text(keys::EditorTextColour), QStringLiteral("32768"));
    QCOMPARE(rig.settings.text(keys::EditorHighlightColour), QStringLiteral("255"));
    QCOMPARE(rig.settings.text(keys::EditorBackgroundColour), QStringLiteral("65535"));
    QCOMPARE(rig.editor()->palette().color(QPalette::Active, QPalette::Text), QColor(0, 128, 0));
    QCOMPARE(rig.editor()->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 0));
    // The sentence read is highlighted in the new colour.
    QCOMPARE(rig.ui->editorView().highlightColour(), QColor(255, 0, 0));
    // The look changed, not the text.
    QVERIFY(!rig.windowState.documentModified());
    QCOMPARE(rig.editor()->document()->availableUndoSteps(), undoSteps);

    // The font choice is name, point size, bold and colour; bold is stored as 真 under
    // EditorFontStyle, and the colour becomes the editor's text colour.
    rig.editing->storeFontChoice({QStringLiteral("黑体"), 16, true, RgbColour{0, 0, 255}});
    QCOMPARE(rig.settings.text(keys::EditorFontName), QStringLiteral("黑体"));
    QCOMPARE(rig.settings.text(keys::EditorFontStyle), QStringLiteral("真"));
    QCOMPARE(rig.editor()->font().pointSize(), 16);
    QVERIFY(rig.editor()->font().bold());
    QCOMPARE(rig.editor()->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));

    // Word wrap follows its item; the defaults come back with their item, in the open window too.
    QAction *wrap = rig.editMenuItem(QStringLiteral("自动换行"));
    QVERIFY(wrap->isChecked());
    // Unchecking the item stores 假 and switches the editor to NoWrap.
    wrap->trigger();
    QVERIFY(!wrap->isChecked());
    QCOMPARE(rig.settings.text(keys::WrapLines), QStringLiteral("假"));
    QCOMPARE(rig.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Restoring defaults also resets the colour window that is already open, the reading
    // highlight, the white background and size 12, but leaves wrapping as it was.
    rig.editMenuItem(QStringLiteral("恢复默认字体和字体颜色"))->trigger();
    QCOMPARE(colours.highlightColour(), QColor(0, 0, 255));
    QCOMPARE(rig.ui->editorView().highlightColour(), QColor(0, 0, 255));
    QCOMPARE(rig.editor()->palette().color(QPalette::Active, QPalette::Base), QColor(255, 255, 255));
    QCOMPARE(rig.editor()->font().pointSize(), 12);
    QCOMPARE(rig.editor()->lineWrapMode(), QPlainTextEdit::NoWrap); // wrap is not a font or colour
}

void EditingWiringTest::bookmarkOnPageThreeLeadsBackAfterRestart()
{
    QTemporaryDir data;
    const QString path = writePagedFile(data.path());
    QVERIFY(!path.isEmpty());
    QString bookmarked;
    {
        EditingRig rig(data.path());
        rig.documents->controller().openPath(path);
        rig.documents->controller().pageView().goToPage(3);
        // Selects 8 characters from position 40 of page 3.
        rig.select(40, 8);
        bookmarked = rig.selectedText();
        QVERIFY(rig.editMenuItem(QStringLiteral("添加到书签")));
        rig.editMenuItem(QStringLiteral("添加到书签"))->trigger();
        BookmarkWindow &window = rig.bookmarks->window();
        QVERIFY(window.isVisible());
        QCOMPARE(window.nameBox()->text(), bookmarked);
        // 按钮添加 adds one row, recording page 3.
        window.findChild<QPushButton *>(QStringLiteral("按钮添加"))->click();
        QCOMPARE(rig.bookmarks->controller().rows().size(), 1);
        QCOMPARE(rig.bookmarks->controller().rows().first().page, 3);
    }
    // The bookmark file is kept in the data folder at the path BookmarkFile::pathFor derives from
    // 长文.txt.
    QVERIFY(QFile::exists(BookmarkFile::pathFor(data.path(), QStringLiteral("长文.txt"))));

    EditingRig rig(data.path());
    DocumentController &documents = rig.documents->controller();
    documents.openPath(path);
    // A freshly opened document starts on page 1, so reaching page 3 below comes only from the
    // bookmark.
    QCOMPARE(documents.document().currentPage, 1);
    rig.commands.trigger(command_ids::BookmarksOpen);
    BookmarkController &bookmarks = rig.bookmarks->controller();
    QCOMPARE(bookmarks.rows().size(), 1);
    bookmarks.selectRow(0);
    // 按钮定位 goes to page 3 and reselects the same 8 characters at position 40.
    rig.bookmarks->window().findChild<QPushButton *>(QStringLiteral("按钮定位"))->click();
    QCOMPARE(documents.document().currentPage, 3);
    QCOMPARE(rig.editor()->textCursor().selectionStart(), 40);
    QCOMPARE(rig.selectedText(), bookmarked);
    QCOMPARE(shown(rig, 40, 8), bookmarked);
    // The reading progress follows the bookmarked position, 40.
    QCOMPARE(rig.ui->controller().progressValue(), 40);

    // A rename not saved yet is kept at exit.
    bookmarks.renameStarted();
    bookmarks.rename(0, QStringLiteral("第三页"));
    QVERIFY(bookmarks.hasUnsavedChanges());
    rig.bookmarks->storeAtExit();
    QCOMPARE(BookmarkFile::read(bookmarks.filePath()).rows.first().name, QStringLiteral("第三页"));

    // Another document shown: the window hides and the list is that document's.
    rig.documents->controller().newDocument();
    QVERIFY(!rig.bookmarks->window().isVisible());
    QVERIFY(bookmarks.rows().isEmpty());
}

QTEST_MAIN(EditingWiringTest)
#include "tst_editingwiring.moc"
