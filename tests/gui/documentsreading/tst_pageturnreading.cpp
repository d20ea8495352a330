#include "app/ReadingDocumentLink.h"
#include "core/documents/DocumentController.h"
#include "core/documents/EditorText.h"
#include "core/documents/PageLayout.h"
#include "core/reading/control/ReadingController.h"
#include "fakes/FakeDocumentView.h"
#include "fakes/TestFiles.h"
#include "fakes/ThreePageTexts.h"
#include "fakes/gui/ReadingWindowRig.h"
#include "gui/documents/PageBar.h"
#include "gui/documents/WindowDocumentView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// How many editor positions page 1 of the three-page sentences holds.
int pageOneLength()
{
    const QByteArray whole = threePageSentences();
    const QList<qsizetype> bounds = PageLayout::split(whole);
    return int(EditorText::fromDocumentBytes(QByteArrayView(whole).first(bounds[1])).size());
}

// The reading control and the documents on one real window (offscreen), joined the
// way the program joins them, with a fake engine and a hand-driven clock.
struct Rig : ReadingWindowRig {
    PageBar *bar = nullptr;
    std::unique_ptr<WindowDocumentView> view;
    FakeDocumentDialogs dialogs;
    // The reading list's record: where reading stopped on page 1.
    FakeReadingList list;
    std::unique_ptr<DocumentController> docs;
    std::unique_ptr<ReadingDocumentLink> link;
    int listSaves = 0;

    Rig()
    {
        bar = new PageBar(window.editorPanel());
        window.editorPanelLayout()->insertWidget(1, bar);
        view = std::make_unique<WindowDocumentView>(window, *bar);
        docs = std::make_unique<DocumentController>(*view, dialogs, windowState, settings);
        list.recordPage = QStringLiteral("1");
        docs->setReadingList(list);
        join();
        window.show();
    }

    void join()
    {
        link = std::make_unique<ReadingDocumentLink>(ui->controller(), *docs);
        QObject::connect(&ui->controller(), &ReadingController::progressSettled, [this] { ++listSaves; });
        QObject::connect(docs.get(), &DocumentController::progressSettled, [this] { ++listSaves; });
    }
};

} // namespace

class PageTurnReadingTest : public QObject {
    Q_OBJECT
private slots:
    void readingContinuesOnTheNextPage();
    void pageChangeBetweenPassesEndsTheRun();
    void readingFromTheCaretGoesOnAtThePageEnd();
    void emptyDocumentIsTold_data();
    void emptyDocumentIsTold();
    void saveResultStaysOnTheStatusLine_data();
    void saveResultStaysOnTheStatusLine();
};

void PageTurnReadingTest::readingContinuesOnTheNextPage()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("novel.txt");
    QVERIFY(writeFileBytes(file, threePageSentences()));
    Rig rig;
    // Page 1 ends after its last "今天天气很好。" line; begin two sentences before it.
    rig.list.recordPosition = QString::number(pageOneLength() - 16);
    rig.docs->openPath(file);
    QCOMPARE(rig.docs->document().currentPage, 1);
    ReadingController &reading = rig.ui->controller();
    QCOMPARE(reading.progressValue(), pageOneLength() - 16);

    reading.startReading();
    QVERIFY(reading.isReading());
    for (int step = 0; step < 10 && rig.mainEngine.spokenTexts().size() < 5; ++step)
        rig.clock.advance(100);

    QCOMPARE(rig.docs->document().currentPage, 2);
    QCOMPARE(rig.docs->document().storedPage, QStringLiteral("2"));
    QVERIFY(reading.isReading());
    QVERIFY(!rig.window.findChild<QPushButton *>(QStringLiteral("朗读播放键"))->isEnabled());
    QCOMPARE(rig.window.findChild<QLabel *>(QStringLiteral("超级页"))->text(), QStringLiteral("页：2/3"));
    const QStringList spoken = rig.mainEngine.spokenTexts();
    QVERIFY2(spoken.size() >= 4, qPrintable(spoken.join('|')));
    for (const QString &text : spoken)
        QCOMPARE(text, QStringLiteral("今天天气很好。"));
    // Reading on page 2 began at its top, and the reading list was saved at the turn.
    QVERIFY(reading.progressValue() > 0 && reading.progressValue() < 40);
    QVERIFY(rig.listSaves >= 2);
}

// Mode "从光标位置开始朗读": the run from the caret reaches the end of page 1 and goes on
// at the top of page 2 instead of hanging in the reading state with nothing to speak.
void PageTurnReadingTest::readingFromTheCaretGoesOnAtThePageEnd()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("novel.txt");
    QVERIFY(writeFileBytes(file, threePageSentences()));
    Rig rig;
    rig.docs->openPath(file);
    ReadingController &reading = rig.ui->controller();
    reading.modes().choose(int(ReadMode::FromCursor));
    QTextCursor caret = rig.window.editor()->textCursor();
    caret.setPosition(pageOneLength() - 16);
    rig.window.editor()->setTextCursor(caret);
    reading.startReading();
    QVERIFY(reading.isReading());
    for (int step = 0; step < 10 && rig.mainEngine.spokenTexts().size() < 5; ++step)
        rig.clock.advance(100);

    QCOMPARE(rig.docs->document().currentPage, 2);
    QVERIFY(reading.isReading());
    const QStringList spoken = rig.mainEngine.spokenTexts();
    QVERIFY2(spoken.size() >= 4, qPrintable(spoken.join('|')));
    for (const QString &text : spoken)
        QCOMPARE(text, QStringLiteral("今天天气很好。"));
    QVERIFY(reading.progressValue() > 0 && reading.progressValue() < 40);
}

// A sentence read twice waits its symbol's pause between the passes. Turning to another
// page by hand in that wait ends the run: the second pass must not start on the new page.
void PageTurnReadingTest::pageChangeBetweenPassesEndsTheRun()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("novel.txt");
    QVERIFY(writeFileBytes(file, threePageSentences()));
    Rig rig;
    rig.table.setUserEntries({{QStringLiteral("。"), QStringLiteral("1")}});
    rig.docs->openPath(file);
    rig.docs->pageView().goToPage(3);
    QCOMPARE(rig.docs->document().currentPage, 3);
    ReadingController &reading = rig.ui->controller();
    reading.modes().choose(int(ReadMode::SingleSentence));
    reading.modes().editRepeatText(QStringLiteral("2"));
    reading.modes().finishRepeatEdit();
    QCOMPARE(reading.modes().repeatCount(), 2);
    reading.setProgressValue(17);
    reading.startReading();
    for (int step = 0; step < 40 && !reading.repeatTimerArmed(); ++step)
        rig.clock.advance(100);
    QVERIFY(reading.repeatTimerArmed());
    QVERIFY(!reading.isReading());

    const qsizetype spokenBefore = rig.mainEngine.spokenTexts().size();
    rig.docs->pageView().previousPage();
    QCOMPARE(rig.docs->document().currentPage, 2);
    rig.clock.advance(5000);
    QVERIFY(!reading.runInProgress());
    QCOMPARE(rig.mainEngine.spokenTexts().size(), spokenBefore);
}

void PageTurnReadingTest::emptyDocumentIsTold_data()
{
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<QString>("told");
    QTest::newRow("empty file") << true << QStringLiteral("没有可朗读内容！");
    QTest::newRow("missing file") << false << QStringLiteral("Vellora 5.9  [ 找不到文件：gone.txt ]");
}

// Reading an empty editor tells why, from what the load found at the path.
void PageTurnReadingTest::emptyDocumentIsTold()
{
    QFETCH(bool, fileThere);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString file = dir.filePath("gone.txt");
    if (fileThere)
        QVERIFY(writeFileBytes(file, {}));
    Rig rig;
    rig.docs->openPath(file);
    rig.ui->controller().startReading();
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{told});
}

void PageTurnReadingTest::saveResultStaysOnTheStatusLine_data()
{
    QTest::addColumn<bool>("folderThere");
    QTest::addColumn<QString>("told");
    QTest::newRow("saved") << true << QStringLiteral("  已保存：a.txt");
    QTest::newRow("failed") << false << QStringLiteral("  保存失败：a.txt");
}

// Typing changes the text length; the save measures it again, and what that shows on the
// status line must not take the place of the save's own result.
void PageTurnReadingTest::saveResultStaysOnTheStatusLine()
{
    QFETCH(bool, folderThere);
    QFETCH(QString, told);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("sub")));
    const QString file = dir.filePath("sub/a.txt");
    QVERIFY(writeFileBytes(file, "first line"));
    Rig rig;
    rig.docs->openPath(file);
    if (!folderThere)
        QVERIFY(QDir(dir.filePath("sub")).removeRecursively());
    QPlainTextEdit *editor = rig.window.editor();
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("，再加一句。"));

    QCOMPARE(rig.docs->saveDocument(), folderThere);
    QCoreApplication::processEvents();
    const QString status = rig.window.findChild<QLabel *>(QStringLiteral("透明状态标签"))->text();
    QVERIFY2(status.startsWith(told), qPrintable(status));
}

QTEST_MAIN(PageTurnReadingTest)
#include "tst_pageturnreading.moc"
