/*
 * Drives the reading window through ReadingWindowRig and checks, by looking widgets up by object
 * name, that the panel's keys, mode list, repeat box and scroll options, and the editor's double
 * click, start, pause, stop and restart reading as expected. Each test builds a fresh Rig, fills
 * the editor, and calls resetProgress so that the progress bar matches the new text. It then
 * advances the rig's fake clock so that the fake main engine speaks sentences, and spokenTexts
 * records what was spoken in order. Settings are written in memory and read back by key to check
 * what the panel stores. The status label is compared as a whole string wherever the position,
 * selection or pass count matters.
 */
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/ReadingNavigator.h"
#include "fakes/gui/ReadingWindowRig.h"
#include "gui/reading/EditorReadingView.h"
#include "gui/reading/ReadingMenus.h"
#include "gui/reading/ReadingPanelWidget.h"

#include <QAction>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

// Qt Test runs each private slot as a test, and each slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestReadingPanel : public QObject {
    Q_OBJECT
private slots:
    void startKeyReadsWithMovingHighlight();
    void pauseKeyTipFollowsPause();
    void modeBoxAndRepeatBoxWriteTheirKeys();
    void nextKeyStopsAndMouseOverPanelRestarts();
    void mouseOverAnyPartOfThePanelRestarts_data();
    void mouseOverAnyPartOfThePanelRestarts();
    void pasteOverTheWholeTextReadsItFromTheStart();
    void typingWhileReadingReadsTheTextAsItIsNow();
    void largerFontGivesLargerLineHeightAndCentresAccordingly();
    void statusLineFollowsSelection();
    void scrollSettingsWriteKeysAndMirrorMenu();
    void doubleClickReadsFromCaretAndRightClickMenuFollowsReading();
    void doubleClickReadsFromTheSentenceUnderTheClick_data();
    void doubleClickReadsFromTheSentenceUnderTheClick();
    void selectionHiddenOnlyWhileEditorLacksFocus();
    void noticeCaptionGoesToWindowState();
    void closingModeListFocusesRefreshKey();
    void statusLineTellsPassOnlyWhileRepeatRuns();
};

namespace {
// Each test owns its own Rig, so the settings, the clock and both engines start fresh for every
// test.
struct Rig : ReadingWindowRig {
    // Single-sentence reading keeps a count of its own, so choosing that mode shows it.
    Rig()
    {
        // The value 4 is written before the window is shown, so the repeat box reads it as soon as
        // mode 1 is chosen in modeBoxAndRepeatBoxWriteTheirKeys.
        settings.setInMemory(QStringLiteral("单句朗读次"), QStringLiteral("4"));
        window.show();
    }
    // findChild searches the whole window recursively and returns null when no child has that
    // name, which is why callers QVERIFY the pointers before using them.
    template<typename T> T *find(const QString &name) { return window.findChild<T *>(name); }
    // Only the first extra selection is taken as the reading highlight, so a word mark appended
    // after it does not change the result; {-1, -1} means there is no highlight, as after reading
    // ends.
    QPair<int, int> highlight() const
    {
        const QList<QTextEdit::ExtraSelection> selections = window.editor()->extraSelections();
        if (selections.isEmpty())
            return {-1, -1};
        return {selections.first().cursor.selectionStart(), selections.first().cursor.selectionEnd()};
    }
};
} // namespace

void TestReadingPanel::startKeyReadsWithMovingHighlight()
{
    Rig rig;
    // Two sentences of three characters each make a text of 6 characters, so the sentences span
    // 0..3 and 3..6 and the progress maximum is 6.
    rig.window.editor()->setPlainText(QStringLiteral("你好。世界。"));
    // resetProgress must follow setPlainText, so that the progress bar is measured against the new
    // text.
    rig.ui->resetProgress();
    auto *start = rig.find<QPushButton>(QStringLiteral("朗读播放键"));
    auto *stop = rig.find<QPushButton>(QStringLiteral("朗读停止键"));
    auto *pause = rig.find<QPushButton>(QStringLiteral("朗读暂停键"));
    auto *progress = rig.find<QSlider>(QStringLiteral("进度条"));
    QVERIFY(start && stop && pause && progress);
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(progress->maximum(), 6);

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!start->isEnabled());
    QVERIFY(stop->isEnabled());
    QVERIFY(pause->isEnabled());
    // The role page tab is disabled only while reading runs; the check after runUntilIdle shows it
    // enabled again.
    QVERIFY(!rig.window.tabs()->isTabEnabled(MainWindow::RolePage));
    QCOMPARE(rig.highlight(), qMakePair(0, 3));
    const QList<QTextEdit::ExtraSelection> selections = rig.window.editor()->extraSelections();
    QCOMPARE(selections.first().format.foreground().color(), QColor(0, 0, 255)); // 16711680 is blue

    // After 100 ms on the fake clock the first sentence is done, so the highlight moves to 3..6
    // and the progress value follows to its start, 3.
    rig.clock.advance(100);
    QCOMPARE(rig.highlight(), qMakePair(3, 6));
    QCOMPARE(progress->value(), 3);
    // The highlight is neither an edit nor an undo step.
    QVERIFY(!rig.window.editor()->document()->isModified());
    QVERIFY(!rig.window.editor()->document()->isUndoAvailable());

    // runUntilIdle fires every pending timer, so both sentences finish, reading ends and the
    // highlight is removed.
    rig.clock.runUntilIdle();
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    QCOMPARE(rig.highlight(), qMakePair(-1, -1));
    QVERIFY(rig.window.tabs()->isTabEnabled(MainWindow::RolePage));
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("你好。"), QStringLiteral("世界。")}));
}

void TestReadingPanel::pauseKeyTipFollowsPause()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("你好。世界。"));
    rig.ui->resetProgress();
    auto *pause = rig.find<QPushButton>(QStringLiteral("朗读暂停键"));
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("暂停朗读"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("恢复朗读"));
    QVERIFY(rig.mainEngine.isPaused());
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("暂停朗读"));
    // Pausing once more just before stopping shows that stop resets both the tip and the engine's
    // pause state.
    QTest::mouseClick(pause, Qt::LeftButton);
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读停止键")), Qt::LeftButton);
    QCOMPARE(pause->toolTip(), QStringLiteral("暂停朗读"));
    QVERIFY(!rig.mainEngine.isPaused());
}

void TestReadingPanel::modeBoxAndRepeatBoxWriteTheirKeys()
{
    Rig rig;
    auto *mode = rig.find<QComboBox>(QStringLiteral("朗读模式组合框"));
    auto *repeat = rig.find<QLineEdit>(QStringLiteral("次编辑框"));
    QVERIFY(mode && repeat);
    QCOMPARE(mode->count(), 4);
    QCOMPARE(mode->itemText(2), QStringLiteral("从光标位置开始朗读"));
    // Mode 0 is the default, and its repeat count shows as 1.
    QCOMPARE(repeat->text(), QStringLiteral("1"));
    mode->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which is the signal for a user's choice, so it is
    // emitted by hand to make the panel react as if a user had chosen.
    emit mode->activated(1);
    QCOMPARE(repeat->text(), QStringLiteral("4"));
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("1"));
    repeat->selectAll();
    // Typing replaces the selected text, so the box holds 9; because mode 1 is active, it is
    // stored under the single-sentence count key and not under the general one.
    QTest::keyClicks(repeat, QStringLiteral("9"));
    QCOMPARE(rig.settings.text(QStringLiteral("单句朗读次")), QStringLiteral("9"));
}

void TestReadingPanel::nextKeyStopsAndMouseOverPanelRestarts()
{
    Rig rig;
    // Three sentences of two characters each span 0..2, 2..4 and 4..6.
    rig.window.editor()->setPlainText(QStringLiteral("一。二。三。"));
    rig.ui->resetProgress();
    auto *start = rig.find<QPushButton>(QStringLiteral("朗读播放键"));
    QTest::mouseClick(start, Qt::LeftButton);
    rig.clock.advance(50);
    // Pressing the next key while reading stops reading, moves the highlight to the second
    // sentence (2..4) and leaves a restart pending.
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读下一句键")), Qt::LeftButton);
    QVERIFY(start->isEnabled()); // reading stopped
    QCOMPARE(rig.highlight(), qMakePair(2, 4));
    QVERIFY(rig.ui->navigator().restartPending());

    // Moving on over the key itself does not restart: the key passes its move on to
    // the panel, but the mouse has not left the key yet.
    auto *next = rig.find<QPushButton>(QStringLiteral("朗读下一句键"));
    // The position is given in the key's own coordinates, with its global point mapped from them,
    // as a real move over the key would have.
    QMouseEvent onKey(QEvent::MouseMove, QPointF(5, 5), next->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(next, &onKey);
    QVERIFY(start->isEnabled());
    QVERIFY(rig.ui->navigator().restartPending());

    // A move sent straight to the panel, not through a key, carries out the pending restart at the
    // second sentence.
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(rig.ui->panel(), &move);
    QVERIFY(!start->isEnabled()); // reading again, from the new sentence
    // One millisecond lets the engine take the sentence, so the last spoken text is the second
    // sentence.
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts().last(), QStringLiteral("二。"));
}

namespace {
// A move without buttons, delivered as the window system delivers it: to the widget
// under the mouse, handed on to its parents while nobody takes it.
void moveMouseOver(QWidget *widget)
{
    // The centre of the widget, in its own coordinates, keeps the move inside even the smallest
    // part of the panel.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Types text key by key (QTest's key clicks know only ASCII).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key_unknown with the character as the event text makes the editor insert that text,
        // which also covers Chinese characters.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// The progress bar name is answered with the panel's progressBar() instead of by a search. Any
// other name is matched against object names, or against label texts, and the first match in
// findChildren order wins. The result is null when nothing matches.
QWidget *panelPart(ReadingPanelWidget *panel, const QString &name)
{
    if (name == QStringLiteral("进度条"))
        return panel->progressBar();
    for (QWidget *child : panel->findChildren<QWidget *>()) {
        if (child->objectName() == name)
            return child;
        if (auto *label = qobject_cast<QLabel *>(child); label && label->text() == name)
            return label;
    }
    return nullptr;
}
} // namespace

void TestReadingPanel::mouseOverAnyPartOfThePanelRestarts_data()
{
    QTest::addColumn<QString>("part");
    // Each row names a part either by its label text or by its object name, as panelPart resolves
    // them, and the row name is that text itself.
    for (const char *part : {"朗读模式：", "次", "朗读状态图", "朗读模式组合框", "次编辑框", "朗读播放键", "进度条"})
        QTest::newRow(part) << QString::fromUtf8(part);
}

void TestReadingPanel::mouseOverAnyPartOfThePanelRestarts()
{
    QFETCH(QString, part);
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("一。二。三。"));
    rig.ui->resetProgress();
    // The part is looked up before reading starts, so a name that matches nothing fails the row
    // before any reading is done.
    QWidget *target = panelPart(rig.ui->panel(), part);
    QVERIFY(target);
    auto *start = rig.find<QPushButton>(QStringLiteral("朗读播放键"));
    QTest::mouseClick(start, Qt::LeftButton);
    rig.clock.advance(50);
    auto *next = rig.find<QPushButton>(QStringLiteral("朗读下一句键"));
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(rig.ui->navigator().restartPending());

    // Neither step key restarts while the mouse is on it ...
    moveMouseOver(next);
    moveMouseOver(rig.find<QPushButton>(QStringLiteral("朗读上一句键")));
    QVERIFY(rig.ui->navigator().restartPending());
    // ... every other part of the panel does.
    moveMouseOver(target);
    // Reaching the target clears the pending restart and starts reading again, and the next
    // millisecond shows that it starts from the second sentence.
    QVERIFY(!rig.ui->navigator().restartPending());
    QVERIFY(rig.ui->controller().isReading());
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts().last(), QStringLiteral("二。"));
}

void TestReadingPanel::pasteOverTheWholeTextReadsItFromTheStart()
{
    Rig rig;
    QPlainTextEdit *editor = rig.window.editor();
    // Two sentences of four characters each make 8 characters; a progress value of 4 is the start
    // of the second sentence.
    editor->setPlainText(QStringLiteral("第一句。第二句。"));
    rig.ui->resetProgress();
    rig.ui->controller().setProgressValue(4);

    // Select all and paste a shorter text.
    editor->selectAll();
    // Inserting over the full selection replaces all 8 characters with 3, so the maximum drops to
    // 3 and the progress goes back to 0, while the caret sits at 3 of 3.
    editor->insertPlainText(QStringLiteral("新的。"));
    QCOMPARE(rig.ui->panel()->progressBar()->maximum(), 3);
    QCOMPARE(rig.ui->controller().progressValue(), 0);
    QCOMPARE(rig.window.statusLabel()->text(),
             QStringLiteral("  选中文本：0  文本位置：3 / 3 = 100%   第1行  当前文件名：  "));
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("新的。")});

    // Pasted into an empty editor, the text is measured as it is, never against 1.
    editor->clear();
    // Eleven characters put the caret at 11, so the status line reads 11 / 11 = 100%.
    editor->insertPlainText(QStringLiteral("一二三四五六七八九十。"));
    QCOMPARE(rig.window.statusLabel()->text(),
             QStringLiteral("  选中文本：0  文本位置：11 / 11 = 100%   第1行  当前文件名：  "));
}

void TestReadingPanel::typingWhileReadingReadsTheTextAsItIsNow()
{
    Rig rig;
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(QStringLiteral("第一句。第二句。第三句。"));
    rig.ui->resetProgress();
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    rig.clock.advance(1);

    // While 「第一句。」 is spoken, the second sentence is rewritten and one typed before it.
    QTextCursor cursor(editor->document());
    // Positions 4..7 cover the three characters of the second sentence before its full stop, so
    // the typed text replaces them and the sentence keeps its stop.
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    typeText(editor, QStringLiteral("改过的句子"));
    // Four moves to the right put the caret just after the first sentence, where the new sentence
    // goes in before the rewritten one.
    editor->moveCursor(QTextCursor::Start);
    for (int i = 0; i < 4; ++i)
        editor->moveCursor(QTextCursor::Right);
    typeText(editor, QStringLiteral("插入。"));
    QVERIFY(rig.ui->controller().isReading());
    // The highlight stays on the sentence being spoken, 0..4, because every edit lies after it.
    QCOMPARE(rig.highlight(), qMakePair(0, 4));
    rig.clock.runUntilIdle();
    // Later sentences are taken from the text as it is now: the inserted sentence, then the
    // rewritten one, then the third.
    QCOMPARE(rig.mainEngine.spokenTexts(),
             (QStringList{QStringLiteral("第一句。"), QStringLiteral("插入。"), QStringLiteral("改过的句子。"),
                          QStringLiteral("第三句。")}));
}

void TestReadingPanel::largerFontGivesLargerLineHeightAndCentresAccordingly()
{
    Rig rig;
    // The centring style is chosen before followReading runs, so the check below uses the centre
    // style.
    rig.settings.setInMemory(QStringLiteral("被朗读文本自动居中位置显示"), QStringLiteral("真"));
    QPlainTextEdit *editor = rig.window.editor();
    // Without wrapping and with a fixed 400x300 size, each text line is one row, so the row count
    // depends only on the line height.
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->setFixedSize(400, 300);
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("第%1行。\n").arg(i);
    editor->setPlainText(text);
    rig.ui->resetProgress();
    // The events are processed so that the layout settles before the heights are measured.
    QApplication::processEvents();

    QFont font = editor->font();
    font.setPixelSize(12);
    editor->setFont(font);
    const int smallHeight = rig.ui->editorView().lineHeight();
    const int smallRows = rig.ui->controller().scroller().rows();
    font.setPixelSize(24);
    editor->setFont(font);
    QApplication::processEvents();
    const int largeHeight = rig.ui->editorView().lineHeight();
    const int largeRows = rig.ui->controller().scroller().rows();
    QVERIFY2(largeHeight > smallHeight, qPrintable(QStringLiteral("%1 vs %2").arg(largeHeight).arg(smallHeight)));
    QVERIFY(largeRows < smallRows);

    // The centre style shows the sentence's line (rows - span) / 2 rows below the top.
    const int start = int(text.indexOf(QStringLiteral("第100行")));
    rig.ui->controller().setProgressValue(start);
    rig.ui->editorView().select(start, 5);
    rig.ui->controller().followReading();
    QCOMPARE(rig.ui->editorView().firstVisibleLine(), 100 - largeRows / 2);
}

void TestReadingPanel::statusLineFollowsSelection()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("一二三\n四五六七八九十"));
    rig.ui->resetProgress();
    // A reset leaves the caret at the end and reports it against the new length.
    QCOMPARE(rig.window.statusLabel()->text(),
             QStringLiteral("  选中文本：0  文本位置：11 / 11 = 100%   第2行  当前文件名：  "));
    QTextCursor cursor(rig.window.editor()->document());
    cursor.setPosition(5);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    rig.window.editor()->setTextCursor(cursor);
    QCOMPARE(rig.window.statusLabel()->text(),
             QStringLiteral("  选中文本：2  文本位置：5 / 11 = 45%   第2行  当前文件名：  "));
}

void TestReadingPanel::scrollSettingsWriteKeysAndMirrorMenu()
{
    Rig rig;
    auto *box = rig.find<QCheckBox>(QStringLiteral("自动向下滚屏框"));
    QAction *menuItem = rig.ui->menus().scrollingItem();
    QVERIFY(box && menuItem);
    QVERIFY(box->isChecked());
    QVERIFY(menuItem->isChecked());
    // Clicking the box writes the false value and unchecks the menu item, and triggering the item
    // reverses both, so the two stay mirrored from either side.
    box->click();
    QCOMPARE(rig.settings.text(QStringLiteral("允许滚屏")), QStringLiteral("假"));
    QVERIFY(!menuItem->isChecked());
    menuItem->trigger();
    QCOMPARE(rig.settings.text(QStringLiteral("允许滚屏")), QStringLiteral("真"));
    QVERIFY(box->isChecked());

    rig.find<QRadioButton>(QStringLiteral("单选框朗读内容居中显示"))->click();
    QCOMPARE(rig.settings.text(QStringLiteral("被朗读文本自动居中位置显示")), QStringLiteral("真"));
    // The spin box writes the row count to settings and also passes it to the controller's
    // scroller at once.
    rig.find<QSpinBox>(QStringLiteral("编辑框滚几行"))->setValue(4);
    QCOMPARE(rig.settings.text(QStringLiteral("滚动行数")), QStringLiteral("4"));
    QCOMPARE(rig.ui->controller().scroller().scrollRow(), 4);
    rig.find<QRadioButton>(QStringLiteral("单选框朗读内容x行显示"))->click();
    QCOMPARE(rig.settings.text(QStringLiteral("被朗读文本自动居中位置显示")), QStringLiteral("假"));
}

void TestReadingPanel::doubleClickReadsFromCaretAndRightClickMenuFollowsReading()
{
    Rig rig;
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(QStringLiteral("one. two. three."));
    // With '.' as a user pause symbol, the English text splits into sentences at each full stop.
    rig.table.setUserEntries({{QStringLiteral("."), QStringLiteral("0")}});
    rig.ui->resetProgress();
    // Before reading, the editor's context menu is the window's edit menu; while reading, it is
    // the short editor menu.
    QCOMPARE(rig.ui->menus().contextMenuForEditor(), rig.window.editMenu());

    // Double click on "two": the word is selected, reading runs from its start.
    const QRect caret = editor->cursorRect([&] {
        QTextCursor c(editor->document());
        c.setPosition(6);
        return c;
    }());
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, caret.center());
    QCoreApplication::processEvents();
    QVERIFY(rig.ui->controller().isReading());
    QCOMPARE(rig.ui->controller().mode(), ReadMode::FromCursor);
    QCOMPARE(rig.ui->menus().contextMenuForEditor(), rig.ui->menus().shortEditorMenu());
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("two.")});
    rig.clock.runUntilIdle();
    QVERIFY(!rig.ui->controller().isReading());
    QCOMPARE(rig.ui->controller().mode(), ReadMode::Normal); // the mode before comes back

    // With the option off a double click only selects.
    rig.settings.setInMemory(QStringLiteral("双击内容从光标处开始朗读"), QStringLiteral("假"));
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, caret.center());
    QCoreApplication::processEvents();
    QVERIFY(!rig.ui->controller().isReading());
}

void TestReadingPanel::doubleClickReadsFromTheSentenceUnderTheClick_data()
{
    QTest::addColumn<QString>("text");
    // clicked is an index into text, and readFirst is the first sentence the engine should
    // receive.
    QTest::addColumn<int>("clicked"); // the character clicked on
    QTest::addColumn<QString>("readFirst");
    const QString chinese = QStringLiteral("第一句话在这里。第二句话在这里；第三句话。");
    // In the Chinese text the second sentence spans 8..15 and ends with the semicolon at 15, and
    // the third spans 16..20, so the rows at 11, 8 and 15 all fall in the second sentence.
    QTest::newRow("middle of a Chinese sentence") << chinese << 11 << QStringLiteral("第二句话在这里；");
    QTest::newRow("its first character") << chinese << 8 << QStringLiteral("第二句话在这里；");
    QTest::newRow("its closing symbol") << chinese << 15 << QStringLiteral("第二句话在这里；");
    QTest::newRow("the last sentence") << chinese << 18 << QStringLiteral("第三句话。");
    // Index 20 lies in "the"; reading starts at "Then", without the three blanks before it.
    QTest::newRow("after blanks") << QStringLiteral("First one.   Then the second.") << 20
                                  << QStringLiteral("Then the second.");
}

void TestReadingPanel::doubleClickReadsFromTheSentenceUnderTheClick()
{
    QFETCH(QString, text);
    QFETCH(int, clicked);
    QFETCH(QString, readFirst);
    Rig rig;
    rig.settings.setInMemory(QStringLiteral("朗读时包含尾部符号"), QStringLiteral("真"));
    QList<PauseSymbol> symbols = rig.table.userEntries();
    // Adding the semicolon and '.' as pause symbols makes the Chinese text split at its semicolon
    // and the English text split at its full stops.
    symbols.append({QStringLiteral("；"), QStringLiteral("0")});
    symbols.append({QStringLiteral("."), QStringLiteral("0")});
    rig.table.setUserEntries(symbols);
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(text);
    rig.ui->resetProgress();
    QTextCursor before(editor->document());
    before.setPosition(clicked);
    QTextCursor after(editor->document());
    after.setPosition(clicked + 1);
    // The middle of the character: between the caret places before and after it.
    const QRect left = editor->cursorRect(before);
    // The point halfway between the caret rectangles before and after the character is its middle,
    // so the click cannot fall on a neighbour.
    const QPoint at((left.center().x() + editor->cursorRect(after).center().x()) / 2, left.center().y());
    QTest::mouseDClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
    QVERIFY(rig.ui->controller().isReading());
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts().value(0), readFirst);
}

void TestReadingPanel::selectionHiddenOnlyWhileEditorLacksFocus()
{
    Rig rig;
    // Mode 1 with a count of 1, applied through applySettings, reads a single sentence once, and
    // then reading ends by itself.
    rig.settings.setInMemory(QStringLiteral("朗读模式"), QStringLiteral("1"));
    rig.settings.setInMemory(QStringLiteral("单句朗读次"), QStringLiteral("1"));
    rig.ui->applySettings();
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(QStringLiteral("一。二。三。"));
    rig.ui->resetProgress();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    // The selection counts as visible when the active highlight brush differs from the base brush;
    // hiding it makes the two equal.
    const auto selectionVisible = [editor] {
        const QPalette palette = editor->palette();
        return palette.brush(QPalette::Active, QPalette::Highlight) != palette.brush(QPalette::Active, QPalette::Base);
    };
    QVERIFY(selectionVisible());

    // "单句朗读": its stop leaves the editor hiding its selection ...
    editor->setFocus();
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    // Starting from the key takes the focus away from the editor, and with it the selection is
    // hidden.
    QVERIFY(!editor->hasFocus());
    QVERIFY(!selectionVisible());
    rig.clock.runUntilIdle();
    QVERIFY(!rig.ui->controller().isReading());
    QVERIFY(!rig.ui->editorView().selectionShown());
    QVERIFY(!selectionVisible());

    // ... but a user who works in the editor again sees what he selects.
    editor->setFocus();
    // QTRY waits because the focus change arrives through the event loop.
    QTRY_VERIFY(editor->hasFocus());
    QVERIFY(selectionVisible());
    QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY(editor->textCursor().hasSelection());
    QVERIFY(selectionVisible());
    rig.find<QPushButton>(QStringLiteral("朗读播放键"))->setFocus();
    QTRY_VERIFY(!editor->hasFocus());
    QVERIFY(!selectionVisible());
}

void TestReadingPanel::noticeCaptionGoesToWindowState()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("你好。"));
    rig.ui->resetProgress();
    rig.find<QComboBox>(QStringLiteral("朗读模式组合框"))->setCurrentIndex(3);
    // activated is emitted by hand for mode 3, as in modeBoxAndRepeatBoxWriteTheirKeys, and the
    // editor has no selection when the start key is pressed.
    emit rig.find<QComboBox>(QStringLiteral("朗读模式组合框"))->activated(3);
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    const QString notice = QString::fromUtf8(NoSelectionNotice);
    // The window (and the skins' title label, when skins exist) follow the window state.
    QCOMPARE(rig.windowState.caption(), notice);
    QCOMPARE(rig.window.windowTitle(), notice);
}

void TestReadingPanel::closingModeListFocusesRefreshKey()
{
    Rig rig;
    // The refresh key is created as a child of the panel under the name 刷新语音库键, and the test
    // expects the focus to land on it once the list closes.
    auto *refresh = new QPushButton(QStringLiteral("刷新语音库"), rig.ui->panel());
    refresh->setObjectName(QStringLiteral("刷新语音库键"));
    refresh->show();
    rig.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    auto *mode = rig.find<QComboBox>(QStringLiteral("朗读模式组合框"));
    mode->setFocus();
    mode->showPopup();
    QTRY_VERIFY(mode->view()->isVisible());
    mode->hidePopup(); // closed without a choice
    QTRY_VERIFY(refresh->hasFocus());
    // Closing the list without a choice leaves the stored mode at 0.
    QCOMPARE(rig.settings.text(QStringLiteral("朗读模式")), QStringLiteral("0"));
}

void TestReadingPanel::statusLineTellsPassOnlyWhileRepeatRuns()
{
    Rig rig;
    // A count of 2 applied through applySettings makes the whole text be read twice.
    rig.settings.setInMemory(QStringLiteral("朗读次"), QStringLiteral("2"));
    rig.ui->applySettings();
    // Two sentences of two characters each make a text of 4 characters.
    rig.window.editor()->setPlainText(QStringLiteral("一。二。"));
    rig.ui->resetProgress();
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("朗读播放键")), Qt::LeftButton);
    // While a pass runs, the status line starts with the pass number; the 2 selected is the
    // highlighted sentence.
    QVERIFY(rig.window.statusLabel()->text().startsWith(QStringLiteral("  正在朗读第：1 遍  选中文本：2")));
    rig.clock.advance(201); // the second pass begins
    QVERIFY(rig.window.statusLabel()->text().startsWith(QStringLiteral("  正在朗读第：2 遍  选中文本：2")));
    rig.clock.runUntilIdle();
    QVERIFY(!rig.ui->controller().isReading());
    // Once reading ends, the pass part is gone; 2 selected at position 2 of 4 gives 50%.
    QCOMPARE(rig.window.statusLabel()->text(),
             QStringLiteral("  选中文本：2  文本位置：2 / 4 = 50%   第1行  当前文件名：  "));
}

QTEST_MAIN(TestReadingPanel)
#include "tst_readingpanel.moc"
