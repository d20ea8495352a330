/*
 * Tests replace-all over document bytes in the GB18030 encoding, at three levels.
 * Gb18030Replace::replaceAll matches only whole characters, reports a count, and gives nothing
 * once its atomic cancel flag is set. ReplaceAllJob runs that search in the background and reports
 * progress and the result through signals. ReplaceAll drives either a bare editor, where the run
 * finishes inside run() as one undo step, or a paged document through DocumentPages, where it
 * finishes later on all pages. DocumentPages::replaceWholeText puts a result in only while the
 * whole text still equals the one wholeTextForEdit handed out.
 */
#include "FakeEditor.h"
#include "core/documents/DocumentController.h"
#include "core/documents/EditorText.h"
#include "core/editing/DocumentPages.h"
#include "core/editing/FindReplace.h"
#include "core/editing/Gb18030Replace.h"
#include "core/editing/ReplaceAll.h"
#include "core/editing/ReplaceAllJob.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeDocumentView.h"
#include "fakes/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Every input and expected value is turned into document bytes, so the tests compare bytes as the
// document holds them rather than UTF-16 text.
QByteArray gb(const QString &text)
{
    return EditorText::toDocumentBytes(text);
}

// A document of three pages or more, "的" on every line, opened from a file.
struct PagedFixture {
    QTemporaryDir dir;
    FakeDocumentView view;
    FakeDocumentDialogs dialogs;
    WindowState state;
    Settings settings;
    // Members are built in declaration order, so the view, dialogs, state and settings that the
    // controller takes by reference already exist when it is built.
    DocumentController controller{view, dialogs, state, settings};
    DocumentPages pages{controller};
    FakeEditor editor; // unused by a paged run
    FindReplace find;
    ReplaceAll replaceAll{find};

    PagedFixture()
    {
        // Set before openPath below, so the view is already tied to the controller when the first
        // page is shown.
        view.reportsTo = &controller;
        find.setEditor(editor);
        replaceAll.setDocument(pages);
        QByteArray text;
        const QByteArray line = gb(QStringLiteral("我的书和他的笔，都是好的。abc\r\n"));
        // Appends whole lines until the size reaches three thresholds; the text ends on a line
        // break and exceeds 3 * PageThreshold by less than one line. Each line holds three "的", so
        // the count checked later is three per line.
        while (text.size() < 3 * PageThreshold)
            text += line;
        const QString path = dir.filePath(QStringLiteral("长文.txt"));
        // A constructor cannot use QVERIFY, so a failed write aborts the whole test run instead.
        if (!writeFileBytes(path, text))
            qFatal("cannot write the test document");
        // The document opens on page 1, which pagedRunKeepsEditsOfTheShownPage relies on.
        controller.openPath(path);
    }
    const CurrentDocument &doc() const { return controller.document(); }
};

} // namespace

class ReplaceAllTest : public QObject {
    Q_OBJECT
private slots:
    void replacesOnCharacterBoundaries_data();
    void replacesOnCharacterBoundaries();
    void cancelledRunGivesNothing();
    void jobReportsProgressAndResult();
    void unpagedTextIsReplacedInTheEditor();
    void pagedDocumentChangesOnAllPages();
    void pagedRunKeepsEditsOfTheShownPage();
    void resultForAnOutdatedTextIsRefused();
};

void ReplaceAllTest::replacesOnCharacterBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("frequent character") << QStringLiteral("我的书的") << QStringLiteral("的") << QStringLiteral("之")
                                        << QStringLiteral("我之书之") << 2;
    // "爸新" is B0D6 D0C2: the bytes D6D0 of "中" lie across the two characters.
    QTest::newRow("not across two characters")
        << QStringLiteral("爸新中") << QStringLiteral("中") << QStringLiteral("X") << QStringLiteral("爸新X") << 1;
    // "😀" is 94 39 FC 36: the bytes of "6" and "9" lie inside it.
    QTest::newRow("not inside a four-byte character")
        << QStringLiteral("😀69") << QStringLiteral("6") << QStringLiteral("六") << QStringLiteral("😀六9") << 1;
    // The find text may be a bare line break: each "\n" is one match, giving 2.
    QTest::newRow("line breaks") << QStringLiteral("a\nb\nc") << QStringLiteral("\n") << QStringLiteral("，")
                                 << QStringLiteral("a，b，c") << 2;
    // Matches are found in the input and not in the output, so a replacement that holds the find
    // text still gives exactly 2 and cannot loop.
    QTest::newRow("longer replacement holding the find text")
        << QStringLiteral("aXa") << QStringLiteral("a") << QStringLiteral("aa") << QStringLiteral("aaXaa") << 2;
    // A null replacement becomes empty bytes, so each of the three matches is deleted.
    QTest::newRow("deleting") << QStringLiteral("的的a的") << QStringLiteral("的") << QString() << QStringLiteral("a")
                              << 3;
    QTest::newRow("case-sensitive") << QStringLiteral("Aa") << QStringLiteral("a") << QStringLiteral("b")
                                    << QStringLiteral("Ab") << 1;
    QTest::newRow("none") << QStringLiteral("abc") << QStringLiteral("的") << QStringLiteral("x")
                          << QStringLiteral("abc") << 0;
    // An empty find text gives a result with 0 replacements and the text unchanged, rather than a
    // match at every position.
    QTest::newRow("empty find") << QStringLiteral("abc") << QString() << QStringLiteral("x") << QStringLiteral("abc")
                                << 0;
}

void ReplaceAllTest::replacesOnCharacterBoundaries()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QFETCH(int, count);
    // The result is checked for presence before use; cancelledRunGivesNothing shows it is empty
    // after a cancel.
    const auto result = Gb18030Replace::replaceAll(gb(text), gb(find), gb(replacement));
    QVERIFY(result);
    QCOMPARE(result->count, count);
    QCOMPARE(result->text, gb(expected));
}

void ReplaceAllTest::cancelledRunGivesNothing()
{
    // The flag is already set before the call, so the run stops without producing a result however
    // long the text is.
    const QByteArray text = gb(QString(3'000'000, u'的'));
    std::atomic_bool cancel{true};
    QVERIFY(!Gb18030Replace::replaceAll(text, gb(QStringLiteral("的")), "x", &cancel));
}

void ReplaceAllTest::jobReportsProgressAndResult()
{
    // 1,500,000 matches plus a tail character that must survive, so both the count and the
    // unchanged end of the text are checked.
    const QByteArray text = gb(QString(1'500'000, u'的') + QStringLiteral("尾"));
    ReplaceAllJob job(text, gb(QStringLiteral("的")), "d");
    QSignalSpy progress(&job, &ReplaceAllJob::progressChanged);
    QSignalSpy finished(&job, &ReplaceAllJob::finished);
    job.start();
    QVERIFY(finished.wait(20000));
    // The finished signal carries the new bytes as its first argument and the count as its second.
    QCOMPARE(finished.at(0).at(1).value<qsizetype>(), 1'500'000);
    QCOMPARE(finished.at(0).at(0).toByteArray(), QByteArray(1'500'000, 'd') + gb(QStringLiteral("尾")));
    QVERIFY(!progress.isEmpty());
    // The last progress value is 100, so progress ends complete before or with the result.
    QCOMPARE(progress.last().at(0).toInt(), 100);
}

void ReplaceAllTest::unpagedTextIsReplacedInTheEditor()
{
    FakeEditor editor;
    editor.content = QStringLiteral("的的a");
    FindReplace find;
    find.setEditor(editor);
    // Without setDocument the run works on the editor directly. The finished signal is checked
    // right after run() returns, with no wait.
    ReplaceAll replaceAll(find); // no document: not paged
    QSignalSpy busy(&replaceAll, &ReplaceAll::busyChanged);
    QSignalSpy finished(&replaceAll, &ReplaceAll::finished);
    replaceAll.run(QStringLiteral("的"), QStringLiteral("之"));
    QCOMPARE(editor.content, QStringLiteral("之之a"));
    QCOMPARE(editor.undoSteps, 1);
    // busyChanged still fires true and then false, even though the run finishes inside run().
    QCOMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).value<qsizetype>(), 2);
}

void ReplaceAllTest::pagedDocumentChangesOnAllPages()
{
    PagedFixture f;
    QVERIFY(f.doc().pageCount() >= 3);
    // A page other than the first is shown, so the test can check that the same page is shown
    // after the run.
    f.controller.pageView().goToPage(2);
    QCOMPARE(f.doc().currentPage, 2);
    const qsizetype before = f.doc().wholeText.count(gb(QStringLiteral("的")));
    QSignalSpy finished(&f.replaceAll, &ReplaceAll::finished);
    QSignalSpy busy(&f.replaceAll, &ReplaceAll::busyChanged);
    f.replaceAll.run(QStringLiteral("的"), QStringLiteral("之"));
    // A paged run is still busy when run() returns, so the result arrives later through the event
    // loop.
    QVERIFY(f.replaceAll.isBusy());
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.at(0).at(0).value<qsizetype>(), before);
    QCOMPARE(finished.at(0).at(1).toBool(), true);
    QVERIFY(!f.replaceAll.isBusy());
    QCOMPARE(busy.size(), 2);
    // Every page changed, the shown page is the same page, and the file is marked.
    QCOMPARE(f.doc().wholeText.count(gb(QStringLiteral("的"))), 0);
    QCOMPARE(f.doc().wholeText.count(gb(QStringLiteral("之"))), before);
    QVERIFY(f.doc().pageCount() >= 3);
    QCOMPARE(f.doc().currentPage, 2);
    QVERIFY(f.view.text.contains(QStringLiteral("我之书和他之笔")));
    QVERIFY(!f.view.text.contains(QStringLiteral("的")));
    QVERIFY(f.doc().hasUnsavedEdits());
    QVERIFY(f.state.documentModified());
    // Nothing typed into the editor was taken as the user's edit of the page.
    QCOMPARE(PageView::digestOf(f.view.text), f.doc().pageDigest);
}

void ReplaceAllTest::pagedRunKeepsEditsOfTheShownPage()
{
    PagedFixture f;
    // The edit is made on the shown page before the run, so the run must take it into the whole
    // text.
    f.view.setEditorText(QStringLiteral("手写的一行\n") + f.view.text);
    f.replaceAll.run(QStringLiteral("的"), QStringLiteral("之"));
    // The spy is created after run() and still catches the signal, because a paged run only
    // finishes later.
    QSignalSpy finished(&f.replaceAll, &ReplaceAll::finished);
    QVERIFY(finished.wait(20000));
    QVERIFY(f.view.text.startsWith(QStringLiteral("手写之一行\n")));
    QCOMPARE(f.doc().currentPage, 1);
}

void ReplaceAllTest::resultForAnOutdatedTextIsRefused()
{
    PagedFixture f;
    // This copy is taken before the edit below, so it is out of date by the time it comes back.
    const QByteArray taken = f.pages.wholeTextForEdit();
    // The user edits the shown page after the text was taken: the result is refused and
    // the edit stays.
    f.view.setEditorText(QStringLiteral("新") + f.view.text);
    QVERIFY(!f.pages.replaceWholeText(taken, QByteArray("x")));
    QVERIFY(f.view.text.startsWith(QStringLiteral("新")));
    // The whole text is still about as long as before, so the single "x" was not put in.
    QVERIFY(f.doc().wholeText.size() > 3 * PageThreshold - 100);
    // A text that is still the one taken is put in.
    const QByteArray current = f.pages.wholeTextForEdit();
    QByteArray changed = current;
    changed.replace(gb(QStringLiteral("笔")), gb(QStringLiteral("纸")));
    // The text is unchanged since it was taken, so the changed text is accepted and becomes the
    // whole text.
    QVERIFY(f.pages.replaceWholeText(current, changed));
    QCOMPARE(f.doc().wholeText, changed);
}

// Returns a new test object that the caller owns and runs.
QObject *createReplaceAllTest()
{
    return new ReplaceAllTest;
}

#include "tst_replaceall.moc"
