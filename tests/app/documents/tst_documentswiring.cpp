/*
 * Checks DocumentsWiring attached to a real MainWindow: where its controls sit, how file and read
 * arguments from the command line open documents, what a save writes under the role setting, and
 * how the caption and modified mark travel through WindowState. Each test builds a Rig, whose
 * constructor makes the window follow the state before the wiring exists. init gives every test a
 * fresh temporary folder for its files.
 */
#include "app/DocumentsWiring.h"
#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/TestFiles.h"
#include "gui/documents/PageBar.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The documents in a window that follows the program's window state.
struct Rig {
    MainWindow window;
    Settings settings;
    WindowState state;
    // Members are built in declaration order, so commands exists before the constructor body
    // creates the wiring from window, settings, state and commands.
    CommandRegistry commands{commandTable()};
    std::unique_ptr<DocumentsWiring> documents;

    Rig()
    {
        // The window follows the state before the wiring is created, so captions the wiring sets
        // reach the window title from the first document on.
        window.follow(state);
        documents = std::make_unique<DocumentsWiring>(window, settings, state, commands);
    }
};

} // namespace

class DocumentsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void placesItsControls();
    void fileArgumentOpensAsIfDropped();
    void readArgumentOpensAndReads();
    void withoutRoleReadingTheTextIsSavedAlone();
    void captionAndMarkGoToTheWindowState();

private:
    // Recreated by init before every test, so each test's files start in an empty folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void DocumentsWiringTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void DocumentsWiringTest::placesItsControls()
{
    Rig rig;
    MainWindow &window = rig.window;
    DocumentsWiring &documents = *rig.documents;
    QMenu tray;
    documents.addTrayItems(&tray);
    window.show();

    QVBoxLayout *column = window.editorPanelLayout();
    // The page bar must sit directly below the editor in the editor panel column, and it stays
    // hidden with no paged document open.
    QCOMPARE(column->indexOf(&documents.pageBar()), column->indexOf(window.editor()) + 1);
    QVERIFY(!documents.pageBar().isVisible());
    // The button is found by its object name, which must stay 导入外部文本键.
    auto *import = window.findChild<QPushButton *>(QStringLiteral("导入外部文本键"));
    QVERIFY(import && import->isVisible());
    QVERIFY(window.tabs()->widget(MainWindow::ReadingPage)->isAncestorOf(import));
    // addTrayItems appends its item as the tray menu's last action.
    QCOMPARE(tray.actions().last()->text(), QStringLiteral("导入外部文本并朗读"));
}

void DocumentsWiringTest::fileArgumentOpensAsIfDropped()
{
    const QString path = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(path, "\xE7\xAC\xAC\xE4\xB8\x80"));
    Rig rig;
    bool read = false;
    QObject::connect(rig.documents.get(), &DocumentsWiring::readAloudRequested, [&read] { read = true; });
    // The first argument lists files to open as if dropped; the second names a file to open and
    // read aloud, and an empty one means no reading.
    rig.documents->openFromCommandLine({path}, QString());
    QCOMPARE(rig.window.editor()->toPlainText(), QStringLiteral("第一"));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Vellora 5.9  [ a.txt ]"));
    // The opened file's folder is stored under 初始目录 with a trailing slash.
    QCOMPARE(rig.settings.text(QStringLiteral("初始目录")), m_dir->path() + "/");
    QVERIFY(!read);
}

void DocumentsWiringTest::readArgumentOpensAndReads()
{
    const QString path = m_dir->filePath("b.txt");
    QVERIFY(writeFileBytes(path, "text"));
    Rig rig;
    QString shownWhenReading;
    int requests = 0;
    // The slot records the editor text at the moment reading is requested, which shows the text is
    // loaded before the request.
    QObject::connect(rig.documents.get(), &DocumentsWiring::readAloudRequested, [&] {
        shownWhenReading = rig.window.editor()->toPlainText();
        ++requests;
    });
    rig.documents->openFromCommandLine({}, path);
    QCOMPARE(shownWhenReading, QStringLiteral("text"));
    QCOMPARE(requests, 1);
}

// Role reading is not part of the program yet: whichever tab is shown and whatever
// "自动保存角色语音库信息" says, a save writes the text alone, never an empty role table.
void DocumentsWiringTest::withoutRoleReadingTheTextIsSavedAlone()
{
    const QString path = m_dir->filePath("c.txt");
    QVERIFY(writeFileBytes(path, "old"));
    Rig rig;
    rig.settings.setInMemory(QStringLiteral("自动保存角色语音库信息"), QStringLiteral("真"));
    DocumentController &docs = rig.documents->controller();
    docs.openPath(path);
    rig.window.editor()->setPlainText(QStringLiteral("new"));

    // Saving from both tabs shows that the current page does not change what is written.
    for (const MainWindow::Page page : {MainWindow::ReadingPage, MainWindow::RolePage}) {
        rig.window.tabs()->setCurrentIndex(page);
        QVERIFY(docs.saveDocument());
        // Each save replaces the file with exactly the editor text.
        QCOMPARE(readFileBytes(path), QByteArray("new"));
    }
}

// The window shows the caption and the mark through the window state; the documents
// never write them into widgets.
void DocumentsWiringTest::captionAndMarkGoToTheWindowState()
{
    const QString path = m_dir->filePath("d.txt");
    QVERIFY(writeFileBytes(path, "text"));
    Rig rig;
    rig.documents->openFromCommandLine({path}, QString());
    QCOMPARE(rig.state.caption(), QStringLiteral("Vellora 5.9  [ d.txt ]"));
    QCOMPARE(rig.window.windowTitle(), rig.state.caption());
    QVERIFY(!rig.state.documentModified());
    // Typing one character sets the modified flag in the state, which the window shows as * after
    // the file menu title.
    QTest::keyClicks(rig.window.editor(), "x");
    QVERIFY(rig.state.documentModified());
    QCOMPARE(rig.window.fileMenu()->title(), QStringLiteral("文件*"));
    // Saving clears the flag, and the mark with it.
    QVERIFY(rig.documents->controller().saveDocument());
    QCOMPARE(rig.window.fileMenu()->title(), QStringLiteral("文件"));
    // Opening a missing file puts a not-found caption with the file name into the title.
    rig.documents->controller().openPath(m_dir->filePath("gone.txt"));
    QCOMPARE(rig.window.windowTitle(), QStringLiteral("Vellora 5.9  [ 找不到文件：gone.txt ]"));
}

QTEST_MAIN(DocumentsWiringTest)
#include "tst_documentswiring.moc"
