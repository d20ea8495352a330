/*
 * Checks FindReplace against a FakeEditor and a FakeStatusLine. It covers find next and find
 * previous, the caption and status texts they produce, the state that silences find previous after
 * an upward miss, single and whole-text replacement, and the key bindings of EditingCommands. A
 * Fixture sets the editor's text and selection before linking it to FindReplace. Each test then
 * reads the editor fields, the caption and the list of shown statuses. The rows expect
 * case-sensitive search without wrap-around, and an empty find text never matches.
 */
#include "FakeEditor.h"
#include "core/editing/EditingCommands.h"
#include "core/editing/FindReplace.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// After a downward hit the caption is DownFound, but the status line gets the same text with ！
// added. The upward texts are the same in both places.
const QString DownFound = QStringLiteral("查找和替换 - 向下查找");
const QString DownNotFound = QStringLiteral("查找和替换 - 向下找不到您要查找的文本！");
const QString UpFound = QStringLiteral("查找和替换 - 向上查找！");
const QString UpNotFound = QStringLiteral("查找和替换 - 向上找不到您要查找的文本！");

// Sets the text and selection first, then links both fakes to FindReplace.
struct Fixture {
    FakeEditor editor;
    FakeStatusLine status;
    FindReplace find;

    explicit Fixture(const QString &text, int start = 0, int length = 0)
    {
        editor.content = text;
        editor.select(start, length);
        find.setEditor(editor);
        find.setStatusLine(status);
    }
    // Returns an empty string when nothing has been shown, so it can be called before any report.
    QString lastStatus() const { return status.shown.isEmpty() ? QString() : status.shown.last(); }
};

} // namespace

class FindReplaceTest : public QObject {
    Q_OBJECT
private slots:
    void findNext_data();
    void findNext();
    void findPrevious_data();
    void findPrevious();
    void upwardsNotFoundLocksFindPreviousUntilFindNext();
    void captionStartsPlainAndIsSignalled();
    void findBoxTakesTheSelection();
    void replace_data();
    void replace();
    void repeatedReplaceWalksThroughTheText();
    void replaceAllInEditor_data();
    void replaceAllInEditor();
    void keyReleases_data();
    void keyReleases();
};

void FindReplaceTest::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<int>("expectedStart"); // -1: not found
    QTest::newRow("from the caret") << QStringLiteral("abc abc") << 0 << QStringLiteral("bc") << 1;
    // The search starts one position after the caret.
    QTest::newRow("caret on a match") << QStringLiteral("abc abc") << 0 << QStringLiteral("abc") << 4;
    QTest::newRow("case-sensitive") << QStringLiteral("ABC abc") << 0 << QStringLiteral("bc") << 5;
    QTest::newRow("Chinese") << QStringLiteral("今天天气很好，天气") << 1 << QStringLiteral("天气") << 2;
    // With the caret at 5, the search starts at 6, past the last abc at 4, so nothing is found
    // rather than wrapping back to 0.
    QTest::newRow("no wrap-around") << QStringLiteral("abc abc") << 5 << QStringLiteral("abc") << -1;
    // A find text with a line break matches across lines: a\nb starts at 0 and at 4, and from
    // caret 1 the one at 4 is taken.
    QTest::newRow("across a line break") << QStringLiteral("a\nb a\nb") << 1 << QStringLiteral("a\nb") << 4;
    QTest::newRow("not there") << QStringLiteral("abc") << 0 << QStringLiteral("x") << -1;
    QTest::newRow("empty find text") << QStringLiteral("abc") << 0 << QString() << -1;
}

void FindReplaceTest::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, findText);
    QFETCH(int, expectedStart);
    Fixture f(text, caret, 0);
    // Each call focuses the editor once, found or not, and the text itself never changes.
    QCOMPARE(f.find.findNext(findText), expectedStart >= 0);
    QCOMPARE(f.editor.focusCount, 1);
    if (expectedStart >= 0) {
        QCOMPARE(f.editor.start, expectedStart);
        QCOMPARE(f.editor.length, findText.size());
        QCOMPARE(f.find.caption(), DownFound);
        QCOMPARE(f.lastStatus(), QStringLiteral("查找和替换 - 向下查找！"));
    } else {
        // Nothing changes but the report.
        QCOMPARE(f.editor.start, caret);
        QCOMPARE(f.editor.length, 0);
        QCOMPARE(f.find.caption(), DownNotFound);
        QCOMPARE(f.lastStatus(), DownNotFound);
    }
    QCOMPARE(f.editor.content, text);
}

void FindReplaceTest::findPrevious_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<int>("expectedStart");
    // A match counts only if it ends at or before the selection start. In ab ab ab with the caret
    // at 7, the match at 6 ends at 8, so the one at 3 is chosen.
    QTest::newRow("last before the caret") << QStringLiteral("ab ab ab") << 7 << 0 << QStringLiteral("ab") << 3;
    // A match must end before the caret.
    QTest::newRow("not one reaching over the caret") << QStringLiteral("ab ab") << 4 << 0 << QStringLiteral("ab") << 0;
    // The bound is the selection start, so the selected match at 3 is passed over for the one at
    // 0.
    QTest::newRow("the selected match is skipped") << QStringLiteral("ab ab") << 3 << 2 << QStringLiteral("ab") << 0;
    QTest::newRow("case-sensitive") << QStringLiteral("ab AB") << 5 << 0 << QStringLiteral("ab") << 0;
    QTest::newRow("Chinese") << QStringLiteral("中文和中文") << 5 << 0 << QStringLiteral("中文") << 3;
    // In xab, with ab selected from 1, no match ends by position 1, so the search fails and the
    // selection stays as it was.
    QTest::newRow("nothing before") << QStringLiteral("xab") << 1 << 2 << QStringLiteral("ab") << -1;
    QTest::newRow("caret at start") << QStringLiteral("ab") << 0 << 0 << QStringLiteral("ab") << -1;
}

void FindReplaceTest::findPrevious()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, findText);
    QFETCH(int, expectedStart);
    Fixture f(text, selectionStart, selectionLength);
    QCOMPARE(f.find.findPrevious(findText), expectedStart >= 0);
    QCOMPARE(f.editor.focusCount, 1);
    if (expectedStart >= 0) {
        QCOMPARE(f.editor.start, expectedStart);
        QCOMPARE(f.editor.length, findText.size());
        QCOMPARE(f.find.caption(), UpFound);
        QCOMPARE(f.lastStatus(), UpFound);
    } else {
        QCOMPARE(f.editor.start, selectionStart);
        QCOMPARE(f.editor.length, selectionLength);
        QCOMPARE(f.find.caption(), UpNotFound);
        QCOMPARE(f.lastStatus(), UpNotFound);
    }
}

void FindReplaceTest::upwardsNotFoundLocksFindPreviousUntilFindNext()
{
    Fixture f(QStringLiteral("ab ab"), 1);
    QVERIFY(!f.find.findPrevious(QStringLiteral("ab")));
    QCOMPARE(f.find.caption(), UpNotFound);
    // The caret moves past a match, but find previous stays silent: nothing is reported.
    f.editor.select(5, 0);
    const qsizetype reports = f.status.shown.size();
    QVERIFY(!f.find.findPrevious(QStringLiteral("ab")));
    QCOMPARE(f.editor.start, 5);
    QCOMPARE(f.status.shown.size(), reports);
    // The silenced call does not focus the editor either; the count is still the one from the
    // first call.
    QCOMPARE(f.editor.focusCount, 1);
    // A find next (found or not) clears the state.
    QVERIFY(!f.find.findNext(QStringLiteral("ab")));
    QCOMPARE(f.find.caption(), DownNotFound);
    // With the lock gone, a search from caret 5 finds the match at 3.
    QVERIFY(f.find.findPrevious(QStringLiteral("ab")));
    QCOMPARE(f.editor.start, 3);
    QCOMPARE(f.find.caption(), UpFound);
}

// The caption starts as the bare title, and captionChanged carries each new one. In "a a", find
// next from 0 hits 2, the next from 2 finds nothing, find previous from 2 hits 0, and the last
// one, from 0, fails.
void FindReplaceTest::captionStartsPlainAndIsSignalled()
{
    Fixture f(QStringLiteral("a a"));
    QCOMPARE(f.find.caption(), QStringLiteral("查找和替换"));
    QSignalSpy captions(&f.find, &FindReplace::captionChanged);
    f.find.findNext(QStringLiteral("a"));
    f.find.findNext(QStringLiteral("a"));
    f.find.findPrevious(QStringLiteral("a"));
    f.find.findPrevious(QStringLiteral("a"));
    const QStringList expected{DownFound, DownNotFound, UpFound, UpNotFound};
    QStringList shown;
    for (const QList<QVariant> &signal : captions)
        shown << signal.at(0).toString();
    QCOMPARE(shown, expected);
    QCOMPARE(f.status.shown,
             QStringList({QStringLiteral("查找和替换 - 向下查找！"), DownNotFound, UpFound, UpNotFound}));
}

// selectionForFindBox returns the selected characters, here positions 2 to 4, and an empty string
// when the selection is empty.
void FindReplaceTest::findBoxTakesTheSelection()
{
    Fixture selected(QStringLiteral("今天天气很好"), 2, 2);
    QCOMPARE(selected.find.selectionForFindBox(), QStringLiteral("天气"));
    Fixture none(QStringLiteral("今天天气很好"), 2, 0);
    QVERIFY(none.find.selectionForFindBox().isEmpty());
}

void FindReplaceTest::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("replaceText");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");
    // The selection is the find text: it is replaced; the caret follows the new text.
    QTest::newRow("selection matches") << QStringLiteral("cat cat") << 0 << 3 << QStringLiteral("cat")
                                       << QStringLiteral("dog") << QStringLiteral("dog cat") << 3;
    // Nothing selected: the next match (from caret + 1) is replaced, the caret goes back
    // by the length of the find text.
    QTest::newRow("nothing selected") << QStringLiteral("a cat cat") << 0 << 0 << QStringLiteral("cat")
                                      << QStringLiteral("tiger") << QStringLiteral("a tiger cat") << 4;
    // A selection that differs only in case is not taken as the match. The search goes on from
    // caret + 1, replaces cat at 4, and leaves the caret at 4 + 3 - 3.
    QTest::newRow("selection differs only in case") << QStringLiteral("Cat cat") << 0 << 3 << QStringLiteral("cat")
                                                    << QStringLiteral("dog") << QStringLiteral("Cat dog") << 4;
    // Removing abc at 1 would put the caret at 1 + 0 - 3, but the row expects 0.
    QTest::newRow("shorter replacement at the start")
        << QStringLiteral("xabc") << 0 << 0 << QStringLiteral("abc") << QString() << QStringLiteral("x") << 0;
    // Without a match, the text, the caret and the undo count all stay as they were.
    QTest::newRow("no match: nothing changes")
        << QStringLiteral("abc") << 1 << 0 << QStringLiteral("x") << QStringLiteral("y") << QStringLiteral("abc") << 1;
    // An empty find box would type the replacement in at the caret.
    QTest::newRow("empty find text") << QStringLiteral("abc") << 1 << 0 << QString() << QStringLiteral("y")
                                     << QStringLiteral("abc") << 1;
}

void FindReplaceTest::replace()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, findText);
    QFETCH(QString, replaceText);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    Fixture f(text, selectionStart, selectionLength);
    f.find.replace(findText, replaceText);
    QCOMPARE(f.editor.content, expected);
    QCOMPARE(f.editor.start, expectedCaret);
    QCOMPARE(f.editor.length, 0);
    // Exactly one undo step for a replace that changes the text, and none when the text is
    // unchanged.
    QCOMPARE(f.editor.undoSteps, expected == text ? 0 : 1);
}

void FindReplaceTest::repeatedReplaceWalksThroughTheText()
{
    // With the caret rule, pressing "替换" again and again takes adjacent matches one by
    // one (after the very first character, which find next never looks at).
    Fixture f(QStringLiteral("aaaa"));
    // The first call turns the a at 1 into b and leaves the caret at 2 - 1 = 1, so the next search
    // starts at 2. The three calls give abaa, abba, abbb.
    for (int i = 0; i < 3; ++i)
        f.find.replace(QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(f.editor.content, QStringLiteral("abbb"));
    // Only the a at 0 remains, and it lies before caret + 1, so this call finds and changes
    // nothing.
    f.find.replace(QStringLiteral("a"), QStringLiteral("b"));
    QCOMPARE(f.editor.content, QStringLiteral("abbb"));
    QCOMPARE(f.find.caption(), DownNotFound);
}

void FindReplaceTest::replaceAllInEditor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<QString>("replaceText");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    // Every case-sensitive match is replaced in one call, and the count is returned; Cat stays.
    QTest::newRow("every occurrence, case-sensitive") << QStringLiteral("Cat cat cat\ncat") << QStringLiteral("cat")
                                                      << QStringLiteral("狗") << QStringLiteral("Cat 狗 狗\n狗") << 3;
    // Inserted text is not searched again: in aa, replacing a with aa gives aaaa and a count of 2.
    QTest::newRow("replacement holds the find text")
        << QStringLiteral("aa") << QStringLiteral("a") << QStringLiteral("aa") << QStringLiteral("aaaa") << 2;
    QTest::newRow("none") << QStringLiteral("abc") << QStringLiteral("x") << QStringLiteral("y")
                          << QStringLiteral("abc") << 0;
    QTest::newRow("empty find text") << QStringLiteral("abc") << QString() << QStringLiteral("y")
                                     << QStringLiteral("abc") << 0;
}

void FindReplaceTest::replaceAllInEditor()
{
    QFETCH(QString, text);
    QFETCH(QString, findText);
    QFETCH(QString, replaceText);
    QFETCH(QString, expected);
    QFETCH(int, count);
    // The starting selection (1, 1) does not limit which matches are replaced; in aa the match at
    // 0, before it, is replaced as well.
    Fixture f(text, 1, 1);
    QCOMPARE(f.find.replaceAllInEditor(findText, replaceText), count);
    QCOMPARE(f.editor.content, expected);
    // All the replacements form one undo step, and with none there is no step.
    QCOMPARE(f.editor.undoSteps, count > 0 ? 1 : 0);
}

void FindReplaceTest::keyReleases_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("command"); // -1: none
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << int(EditingCommand::Find);
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << int(EditingCommand::Replace);
    QTest::newRow("F3") << int(Qt::Key_F3) << Qt::KeyboardModifiers() << int(EditingCommand::FindNext);
    QTest::newRow("Shift+F3") << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                              << int(EditingCommand::FindPrevious);
    // Modifiers must match exactly: adding Shift to Ctrl+F, or Ctrl to F3, maps to no command, and
    // F without a modifier is left as typing.
    QTest::newRow("Ctrl+Shift+F is nothing")
        << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << -1;
    QTest::newRow("F alone is typing") << int(Qt::Key_F) << Qt::KeyboardModifiers() << -1;
    QTest::newRow("Ctrl+F3 is nothing") << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::ControlModifier) << -1;
}

void FindReplaceTest::keyReleases()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, command);
    // forKeyRelease returns an optional that is empty when the key has no command; -1 stands for
    // that in the table.
    const auto found = EditingCommands::forKeyRelease(key, modifiers);
    QCOMPARE(found ? int(*found) : -1, command);
}

// main owns the returned object and deletes it after the run.
QObject *createFindReplaceTest()
{
    return new FindReplaceTest;
}

#include "tst_findreplace.moc"
