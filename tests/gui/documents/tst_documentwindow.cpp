/*
 * Drives the real MainWindow with the document controller, page bar and file commands wired in as
 * the program wires them, using fake file dialogs whose answers the tests set by hand. The tests
 * check the page bar's layout and paging, the editor's text and line-break handling, the file
 * menu, shortcuts in both window styles, drag and drop, and importing. The Window helper builds
 * its members in declaration order, so the view, controller and commands exist before its
 * constructor attaches the command handlers, puts the bar under the editor and shows the window.
 * Each test uses files in a fresh temporary folder made in init.
 */
#include "app/DocumentCommandHandlers.h"
#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "core/documents/EditorText.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeDocumentView.h"
#include "fakes/TestFiles.h"
#include "fakes/ThreePageTexts.h"
#include "gui/documents/DocumentCommands.h"
#include "gui/documents/FileDialogs.h"
#include "gui/documents/PageBar.h"
#include "gui/documents/WindowDocumentView.h"
#include "gui/shell/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The real window with the documents wired in, and file choosers that answer by hand.
struct Window {
    // Declaration order matters here: view needs bar, controller needs view, dialogs, state and
    // settings, and commands needs the registry and controller.
    MainWindow window;
    PageBar *bar = new PageBar(window.editorPanel());
    WindowDocumentView view{window, *bar};
    FakeDocumentDialogs dialogs;
    WindowState state;
    Settings settings;
    DocumentController controller{view, dialogs, state, settings};
    // The commands read this through the lambda on each call, so a test can switch to the plain
    // style after construction by assigning it.
    bool plain = false;
    CommandRegistry registry{commandTable()};
    DocumentCommands commands{window, *bar, controller, registry, [this] { return plain; }};

    Window()
    {
        attachDocumentCommands(registry, controller);
        // The bar starts hidden and goes in at index 1 of the panel's column, which
        // pageBarSitsUnderTheEditor expects to be right after the editor.
        bar->hide();
        window.editorPanelLayout()->insertWidget(1, bar);
        window.follow(state);
        window.show();
    }
    template <typename T> T *find(const QString &name) { return window.findChild<T *>(name); }
    QPushButton *button(const QString &name) { return find<QPushButton>(name); }
    QString label() { return find<QLabel>(QStringLiteral("超级页"))->text(); }
    // Only a release is sent, with no press, because the skinned style acts on key releases
    // reaching the editor; keyReleasesIgnoredInPlainStyle checks that the plain style ignores
    // them.
    void keyRelease(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(window.editor(), &release);
    }
    void drop(const QStringList &paths)
    {
        // The mime data is deleted only after both events have been sent, since the enter and drop
        // events each refer to it.
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        // A drop reaches only the widget that accepted the drag's entry.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
        delete data;
    }
};

} // namespace

class DocumentWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pageBarSitsUnderTheEditor();
    void pageBarFollowsThePages();
    void pageBoxGoesOnEnter();
    void editorTextKeepsLineBreaksAndSpaces();
    void typedLineBreaksAreSavedAsCrLf_data();
    void typedLineBreaksAreSavedAsCrLf();
    void fileMenuShowsTheMark();
    void fileItemsButtonAndKeysRunTheFileCommands();
    void ctrlShortcutsInSkinnedStyle();
    void keyReleasesIgnoredInPlainStyle();
    void ctrlSSavesOnceInEitherStyle_data();
    void ctrlSSavesOnceInEitherStyle();
    void ctrlSWhicheverKeyIsLetGoFirst_data();
    void ctrlSWhicheverKeyIsLetGoFirst();
    void droppingFiles();
    void importReadsPlainAndRichText();

private:
    // Replaced in init, which QtTest calls before each test function, so files such as a.txt never
    // carry over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void DocumentWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void DocumentWindowTest::pageBarSitsUnderTheEditor()
{
    Window w;
    QVBoxLayout *column = w.window.editorPanelLayout();
    QCOMPARE(column->indexOf(w.window.editor()) + 1, column->indexOf(w.bar));
    // With no document open the bar stays hidden; pageBarFollowsThePages shows it appearing for a
    // paged file.
    QVERIFY(!w.bar->isVisible());
    QCOMPARE(w.bar->objectName(), QStringLiteral("图片框翻页"));
    QCOMPARE(w.button("超级上")->text(), QStringLiteral("<<"));
    QCOMPARE(w.button("超级下")->text(), QStringLiteral(">>"));
    QCOMPARE(w.button("超级go")->text(), QStringLiteral("Go"));
    QVERIFY(w.find<QComboBox>("编辑框页")->isEditable());
    QCOMPARE(w.label(), QStringLiteral("页：0/0"));

    // Five 30 x 18 number buttons, 32 px from the left, one pixel apart.
    w.bar->show();
    // Activating the layout sets the geometry now rather than on a later event loop turn, so the
    // button rectangles can be read at once.
    w.bar->layout()->activate();
    for (int slot = 1; slot <= 5; ++slot) {
        const QRect r = w.button(QStringLiteral("超级%1").arg(slot))->geometry();
        QCOMPARE(r.size(), QSize(30, 18));
        // Each 30-pixel button plus a one-pixel gap advances 31, so slot 3 starts at 32 + 2 * 31 =
        // 94.
        QCOMPARE(r.x(), 32 + (slot - 1) * 31);
    }
}

void DocumentWindowTest::pageBarFollowsThePages()
{
    const QString file = m_dir->filePath("big.txt");
    QVERIFY(writeFileBytes(file, threePageText()));
    Window w;
    // Three pages give the label 1/3; only the first three of the five number buttons carry
    // numbers and are enabled, and the current page's button uses white text while the others use
    // black.
    w.controller.openPath(file);
    QVERIFY(w.bar->isVisible());
    QCOMPARE(w.label(), QStringLiteral("页：1/3"));
    const QStringList expected{"1", "2", "3", "", ""};
    for (int slot = 1; slot <= 5; ++slot) {
        QPushButton *b = w.button(QStringLiteral("超级%1").arg(slot));
        QCOMPARE(b->text(), expected[slot - 1]);
        QCOMPARE(b->isEnabled(), slot <= 3);
    }
    QVERIFY(w.button("超级1")->styleSheet().contains("color: white"));
    QVERIFY(w.button("超级2")->styleSheet().contains("color: black"));

    QTest::mouseClick(w.button("超级下"), Qt::LeftButton);
    QCOMPARE(w.label(), QStringLiteral("页：2/3"));
    QCOMPARE(w.controller.document().currentPage, 2);
    QTest::mouseClick(w.button("超级3"), Qt::LeftButton);
    QCOMPARE(w.label(), QStringLiteral("页：3/3"));
    QVERIFY(w.button("超级3")->styleSheet().contains("color: white"));
    QTest::mouseClick(w.button("超级上"), Qt::LeftButton);
    QCOMPARE(w.label(), QStringLiteral("页：2/3"));
    // Only one page is ever in the editor.
    QVERIFY(w.window.editor()->document()->characterCount() < 1100000);

    // A new document hides the bar again and blanks the number buttons.
    w.controller.newDocument();
    QVERIFY(!w.bar->isVisible());
    QCOMPARE(w.button("超级1")->text(), QString());
}

void DocumentWindowTest::pageBoxGoesOnEnter()
{
    const QString file = m_dir->filePath("big.txt");
    QVERIFY(writeFileBytes(file, threePageText()));
    Window w;
    w.controller.openPath(file);
    auto *box = w.find<QComboBox>("编辑框页");
    // The page box holds one entry per page; Return in its line edit jumps to a page just as the
    // Go button does.
    QCOMPARE(box->count(), 3);
    box->lineEdit()->setText("3");
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCOMPARE(w.label(), QStringLiteral("页：3/3"));
    box->lineEdit()->setText("2");
    QTest::mouseClick(w.button("超级go"), Qt::LeftButton);
    QCOMPARE(w.label(), QStringLiteral("页：2/3"));
}

void DocumentWindowTest::editorTextKeepsLineBreaksAndSpaces()
{
    Window w;
    // The text holds a non-breaking space, an empty line and a trailing break, and the round trip
    // must keep them all; the editor's count is one above the text length because QTextDocument
    // always keeps a final paragraph separator.
    const QString text = QStringLiteral("第一行\n\u00A0second\n\nlast\n");
    w.view.setEditorText(text);
    QCOMPARE(w.view.editorText(), text);
    QCOMPARE(w.window.editor()->document()->characterCount() - 1, text.size());
}

void DocumentWindowTest::typedLineBreaksAreSavedAsCrLf_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::NoModifier);
    QTest::newRow("Shift+Enter") << int(Qt::ShiftModifier); // the editor's line separator
}

void DocumentWindowTest::typedLineBreaksAreSavedAsCrLf()
{
    QFETCH(int, modifiers);
    const QString file = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(file, "ab"));
    Window w;
    w.controller.openPath(file);
    QTextCursor caret = w.window.editor()->textCursor();
    // The caret goes between a and b so the typed break splits them.
    caret.setPosition(1);
    w.window.editor()->setTextCursor(caret);
    // Shift+Enter puts a line separator in the editor rather than a paragraph break, yet
    // editorText must still show a single newline and the save must write CR LF for both rows.
    QTest::keyClick(w.window.editor(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(w.view.editorText(), QStringLiteral("a\nb"));
    QVERIFY(w.controller.saveDocument());
    QCOMPARE(readFileBytes(file), QByteArray("a\r\nb"));
}

void DocumentWindowTest::fileMenuShowsTheMark()
{
    Window w;
    QCOMPARE(w.window.fileMenu()->title(), QStringLiteral("文件"));
    // Typing marks the document as changed, which shows as a star after the menu title; a new
    // document clears the star.
    QTest::keyClicks(w.window.editor(), "abc");
    QCOMPARE(w.window.fileMenu()->title(), QStringLiteral("文件*"));
    w.controller.newDocument();
    QCOMPARE(w.window.fileMenu()->title(), QStringLiteral("文件"));
    QStringList items;
    for (QAction *a : w.window.fileMenu()->actions())
        if (!a->isSeparator())
            items << a->text();
    // Only the first five non-separator items are checked, so items after them can change without
    // failing this test.
    QCOMPARE(items.mid(0, 5), (QStringList{"新建", "打开...", "关闭当前文件", "保存", "另存为..."}));
}

void DocumentWindowTest::fileItemsButtonAndKeysRunTheFileCommands()
{
    const QString file = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(file, "abc"));
    Window w;
    QMenu *menu = w.window.fileMenu();
    QStringList items;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            items << a->objectName() + QLatin1Char(' ') + a->shortcut().toString();
    QCOMPARE(items, (QStringList{"新建 Ctrl+N", "打开... Ctrl+O", "关闭当前文件 Ctrl+F4", "保存 Ctrl+S", "另存为... "}));

    // The button's left click and the menu item open alike.
    w.dialogs.openAnswer = file;
    QTest::mouseClick(w.button(QStringLiteral("导入外部文本键")), Qt::LeftButton);
    QCOMPARE(w.view.editorText(), QStringLiteral("abc"));
    menu->findChild<QAction *>(QStringLiteral("关闭当前文件"))->trigger();
    QCOMPARE(w.view.editorText(), QString());
    menu->findChild<QAction *>(QStringLiteral("打开..."))->trigger();
    QCOMPARE(w.view.editorText(), QStringLiteral("abc"));

    // The right click imports through the editor's own dialog.
    w.dialogs.importAnswer = DocumentDialogs::ImportedText{QStringLiteral("imported"), QStringLiteral("r.rtf")};
    QTest::mouseClick(w.button(QStringLiteral("导入外部文本键")), Qt::RightButton);
    QCOMPARE(w.view.editorText(), QStringLiteral("imported"));

    // A disabled save: neither its item nor Ctrl+S writes.
    w.controller.openPath(file);
    w.view.setEditorText("changed");
    // Disabling the command in the registry must grey out the menu action and block both its
    // trigger and the Ctrl+S release; after re-enabling it, the same release saves.
    w.registry.setEnabled(command_ids::FileSave, false);
    QAction *save = menu->findChild<QAction *>(QStringLiteral("保存"));
    QVERIFY(!save->isEnabled());
    save->trigger();
    w.keyRelease(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFileBytes(file), QByteArray("abc"));
    w.registry.setEnabled(command_ids::FileSave, true);
    w.keyRelease(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFileBytes(file), QByteArray("changed"));
}

void DocumentWindowTest::ctrlShortcutsInSkinnedStyle()
{
    const QString file = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(file, "abc"));
    Window w;
    w.controller.openPath(file);
    w.view.setEditorText("changed");

    // Extra modifiers must not match: Ctrl+Shift+S and Ctrl+Alt+F4 do nothing, while plain Ctrl+S
    // saves and Ctrl+F4 closes, leaving no text and no path.
    w.keyRelease(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(readFileBytes(file), QByteArray("abc"));
    w.keyRelease(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFileBytes(file), QByteArray("changed"));

    w.keyRelease(Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(w.view.editorText(), QStringLiteral("changed"));
    w.keyRelease(Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(w.view.editorText(), QString());
    QVERIFY(w.controller.document().path.isEmpty());

    // Ctrl+O opens the file the fake dialog names, which now holds the text saved above; Ctrl+N
    // then clears the editor.
    w.dialogs.openAnswer = file;
    w.keyRelease(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(w.view.editorText(), QStringLiteral("changed"));
    w.keyRelease(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.view.editorText(), QString());
}

void DocumentWindowTest::keyReleasesIgnoredInPlainStyle()
{
    const QString file = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(file, "abc"));
    Window w;
    // With plain set, the commands treat the window as plain style, so the Ctrl+N release leaves
    // the opened text alone.
    w.plain = true;
    w.controller.openPath(file);
    w.keyRelease(Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(w.view.editorText(), QStringLiteral("abc"));
}

void DocumentWindowTest::ctrlSSavesOnceInEitherStyle_data()
{
    QTest::addColumn<bool>("plain");
    QTest::newRow("plain style: the menu's shortcut") << true;
    QTest::newRow("skinned style: the editor's key release") << false;
}

void DocumentWindowTest::ctrlSSavesOnceInEitherStyle()
{
    QFETCH(bool, plain);
    const QString file = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(file, "abc"));
    Window w;
    w.plain = plain;
    int saves = 0;
    QObject::connect(&w.controller, &DocumentController::progressSettled, [&saves] { ++saves; });
    w.controller.openPath(file);
    // The count is zeroed after opening so that only the signals caused by the key click are
    // counted.
    saves = 0;
    // The window must be active and the editor focused so that a window shortcut can fire;
    // keyClick sends both a press and a release, so a count of one shows the shortcut and the
    // release handler do not both save.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.window.editor()->setFocus();
    w.view.setEditorText("typed");
    QTest::keyClick(w.window.editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 1);
    QCOMPARE(readFileBytes(file), QByteArray("typed"));
    QCOMPARE(w.window.editor()->toPlainText(), QStringLiteral("typed"));
}

void DocumentWindowTest::ctrlSWhicheverKeyIsLetGoFirst_data()
{
    QTest::addColumn<int>("pressModifiers");
    QTest::addColumn<int>("releaseModifiers");
    QTest::addColumn<bool>("saved");
    // Saving must happen whether Ctrl is let go before or after S, but never when Shift was also
    // held or when S was pressed without Ctrl.
    QTest::newRow("Ctrl let go after S") << int(Qt::ControlModifier) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl let go before S") << int(Qt::ControlModifier) << int(Qt::NoModifier) << true;
    QTest::newRow("Ctrl+Shift, Ctrl let go first")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Shift, both let go first")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::NoModifier) << false;
    QTest::newRow("S alone") << int(Qt::NoModifier) << int(Qt::NoModifier) << false;
}

// The key events as the X server delivers them in the skinned style.
void DocumentWindowTest::ctrlSWhicheverKeyIsLetGoFirst()
{
    QFETCH(int, pressModifiers);
    QFETCH(int, releaseModifiers);
    QFETCH(bool, saved);
    const QString file = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(file, "abc"));
    Window w;
    w.controller.openPath(file);
    w.view.setEditorText("typed");
    // Only the press with no modifier carries the text "s", so only that row would type a
    // character into the editor.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::KeyboardModifiers(pressModifiers),
                    pressModifiers == Qt::NoModifier ? QStringLiteral("s") : QString());
    QApplication::sendEvent(w.window.editor(), &press);
    // The Ctrl release still carries the press modifiers, and in the "Ctrl let go before S" row
    // the S release has none, yet that row still expects a save.
    if (pressModifiers & Qt::ControlModifier) {
        QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::KeyboardModifiers(pressModifiers));
        QApplication::sendEvent(w.window.editor(), &ctrlUp);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::KeyboardModifiers(releaseModifiers));
    QApplication::sendEvent(w.window.editor(), &release);
    QCOMPARE(readFileBytes(file), saved ? QByteArray("typed") : QByteArray("abc"));
    // A later release of S alone does nothing more.
    w.view.setEditorText("later");
    QKeyEvent releaseAlone(QEvent::KeyRelease, Qt::Key_S, Qt::NoModifier);
    QApplication::sendEvent(w.window.editor(), &releaseAlone);
    QCOMPARE(readFileBytes(file), saved ? QByteArray("typed") : QByteArray("abc"));
}

void DocumentWindowTest::droppingFiles()
{
    const QString a = m_dir->filePath("a.txt");
    QVERIFY(writeFileBytes(a, "dropped a"));
    Window w;
    // Dropping three paths, two of them not existing, must leave the editor empty; dropping the
    // one existing path opens it and names the file in the title.
    w.drop({a, m_dir->filePath("b.txt"), m_dir->filePath("c.txt")});
    QCOMPARE(w.view.editorText(), QString());
    w.drop({a});
    QCOMPARE(w.view.editorText(), QStringLiteral("dropped a"));
    QCOMPARE(w.window.windowTitle(), QStringLiteral("Vellora 5.9  [ a.txt ]"));
}

void DocumentWindowTest::importReadsPlainAndRichText()
{
    const QString html = m_dir->filePath("r.html");
    // HTML paragraphs must come back as lines joined by a newline; the second file's raw bytes
    // must read back as the compared text, so readForEditor has to work out the encoding from the
    // bytes alone.
    QVERIFY(writeFileBytes(html, "<html><body><p>\xE7\xAC\xAC\xE4\xB8\x80</p><p>two</p></body></html>"));
    QCOMPARE(FileDialogs::readForEditor(html), QStringLiteral("第一\ntwo"));
    const QString utf16 = m_dir->filePath("u.txt");
    QVERIFY(writeFileBytes(utf16, QByteArray("\xFF\xFE\x2D\x4E\x0D\x00\x0A\x00\x41\x00", 10)));
    QCOMPARE(FileDialogs::readForEditor(utf16), QStringLiteral("中\nA"));
}

QTEST_MAIN(DocumentWindowTest)
#include "tst_documentwindow.moc"
