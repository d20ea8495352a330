// Reading other programs' text as the program joins it: the selection read from the
// floating icon or the hotkey into the editor, captured text kept and filed in the
// reading list, the clipboard reader, and which selected addresses may be opened.
#include "CaptureRig.h"
#include "core/capture/ClipboardReader.h"
#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "core/library/ReadingListController.h"
#include "core/reading/control/ReadingCommands.h"
#include "core/reading/control/ReadingController.h"
#include "gui/capture/EditorSearchMenu.h"
#include "gui/capture/FloatingIcon.h"
#include "gui/capture/FollowPad.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

class CaptureWiringTest : public QObject {
    Q_OBJECT
private slots:
    // Clears the clipboard before each test, so text left by an earlier test never reaches a
    // clipboard reader started in the next.
    void init() { QGuiApplication::clipboard()->clear(); }
    void selectionIsReadFromEditor_data();
    void selectionIsReadFromEditor();
    void capturedTextIsKeptAndFiled();
    void clipboardReaderReadsCopiedText();
    void hiddenClipboardTextIsSpokenPastTheEditorInPieces();
    void pastedTextIsKeptAsTheOpenDocument();
    void soundFileWindowHoldsThePadAndTheIconMenu();
    void selectedAddressOpensOnlyWebPages_data();
    void selectedAddressOpensOnlyWebPages();
    void searchMenuOpensTheServiceWithTheSelection();
    void followPadComesWithRightClicksElsewhere();
};

// Runs the same check twice: once through the floating icon's button, and once through the
// registered command.
void CaptureWiringTest::selectionIsReadFromEditor_data()
{
    QTest::addColumn<bool>("fromIcon");
    QTest::newRow("floating icon's read button") << true;
    QTest::newRow("selection.read command") << false;
}

void CaptureWiringTest::selectionIsReadFromEditor()
{
    QFETCH(bool, fromIcon);
    Rig rig;
    rig.settings.set(keys::ShowFloatingIcon, true);
    rig.capture->startUp();
    QVERIFY(rig.commands.isEnabled(command_ids::SelectionRead));

    if (fromIcon) {
        QVERIFY(rig.capture->floatingIcon());
        // Found by object name; if the button is renamed, read is null and the test fails on the
        // next check.
        auto *read = rig.capture->floatingIcon()->findChild<QToolButton *>(QStringLiteral("朗读按钮"));
        QVERIFY(read);
        read->click();
    } else {
        QCOMPARE(rig.commands.trigger(command_ids::SelectionRead), CommandRegistry::Outcome::Ran);
    }
    // One request goes to the selection source, and reading starts only when answer() delivers the
    // text.
    QCOMPARE(rig.selection->requests, 1);
    QVERIFY(!rig.reading().isReading()); // nothing before the owner answers
    rig.selection->answer(QStringLiteral("你好。"));

    QCOMPARE(rig.editorText(), QStringLiteral("你好。"));
    QVERIFY(rig.reading().isReading());
    QVERIFY(rig.capture->floatingIcon()->readingMark());
    QVERIFY(rig.capturedFiles().isEmpty()); // keeping captures is off by default
}

void CaptureWiringTest::capturedTextIsKeptAndFiled()
{
    Rig rig;
    // With keeping on, the answered text becomes a file in the capture folder, an entry in the
    // reading list and the open document.
    rig.settings.set(keys::SaveCapturedText, true);
    rig.capture->startUp();
    QCOMPARE(rig.commands.trigger(command_ids::SelectionRead), CommandRegistry::Outcome::Ran);
    rig.selection->answer(QStringLiteral("你好。"));

    const QStringList files = rig.capturedFiles();
    QCOMPARE(files.size(), 1);
    // The file name starts with the captured text itself.
    QVERIFY(files.first().startsWith(QStringLiteral("你好")));
    const QString path = rig.captureFolder() + QLatin1Char('/') + files.first();
    QVERIFY(rig.library->list().list().findRow(path) >= 0);
    QVERIFY(rig.reading().isReading());
    // The editor shows that file's text: it is now the open document, unedited.
    QCOMPARE(rig.documents->controller().document().path, path);
    QVERIFY(!rig.documents->controller().document().hasUnsavedEdits());
}

void CaptureWiringTest::clipboardReaderReadsCopiedText()
{
    Rig rig;
    QGuiApplication::clipboard()->setText(QStringLiteral("关着时不读。"));
    // The reader is not on yet, so the text already on the clipboard is not read.
    QVERIFY(rig.editorText().isEmpty());

    rig.settings.set(keys::ReadClipboard, true);
    rig.capture->startUp();
    QVERIFY(rig.capture->clipboardReader().isOn());
    QGuiApplication::clipboard()->setText(QStringLiteral("剪贴板的文字。"));
    // Polled, since the reader reacts to the clipboard change only after events are processed.
    QTRY_COMPARE(rig.editorText(), QStringLiteral("剪贴板的文字。"));
    QVERIFY(rig.reading().isReading());
}

void CaptureWiringTest::selectedAddressOpensOnlyWebPages_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("opened"); // "" = nothing opened
    QTest::newRow("https") << QStringLiteral("https://example.org/a?b=1") << QStringLiteral("https://example.org/a?b=1");
    QTest::newRow("no scheme") << QStringLiteral("example.org/x") << QStringLiteral("http://example.org/x");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QString();
    QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << QString();
    QTest::newRow("program") << QStringLiteral("/usr/bin/xterm") << QString();
    QTest::newRow("nothing selected") << QString() << QString();
}

void CaptureWiringTest::selectedAddressOpensOnlyWebPages()
{
    QFETCH(QString, selected);
    QFETCH(QString, opened);
    Rig rig;
    rig.capture->startUp();
    rig.window.editor()->setPlainText(selected);
    rig.window.editor()->selectAll();

    rig.capture->editorSearchMenu().openUrlAction()->trigger();
    if (opened.isEmpty()) {
        QVERIFY(rig.urls.opened.isEmpty());
        // When nothing opens, the status label must carry a message.
        QVERIFY(!rig.window.statusLabel()->text().isEmpty());
    } else {
        QCOMPARE(rig.urls.opened, QList<QUrl>{QUrl(opened)});
    }
}

void CaptureWiringTest::searchMenuOpensTheServiceWithTheSelection()
{
    Rig rig;
    rig.capture->startUp();
    // The space, ampersand and equals sign must be percent-encoded, as a%20b%26c%3Dd, so the whole
    // selection stays one value in the service's query.
    rig.window.editor()->setPlainText(QStringLiteral("a b&c=d"));
    rig.window.editor()->selectAll();
    const QList<QAction *> items = rig.capture->editorSearchMenu().searchMenu()->actions();
    QVERIFY(!items.isEmpty());
    items.first()->trigger(); // 百度

    QCOMPARE(rig.urls.opened.size(), 1);
    const QByteArray url = rig.urls.opened.first().toEncoded();
    QVERIFY2(url.startsWith("https://") && url.contains("a%20b%26c%3Dd"), url.constData());
}

void CaptureWiringTest::followPadComesWithRightClicksElsewhere()
{
    Rig rig;
    rig.settings.set(keys::ShowFloatingIcon, true);
    rig.capture->startUp();
    // Showing the icon starts the mouse watcher.
    QVERIFY(rig.mouse->watching);
    FloatingIcon *icon = rig.capture->floatingIcon();
    QVERIFY(icon);

    // A right click on our own icon opens its menu, not the pad.
    rig.mouse->press(3, icon->frameGeometry().center());
    QVERIFY(!rig.capture->followPad() || rig.capture->followPad()->isHidden());

    // The point is 150 pixels right of and below the icon's bottom-right corner, so the click
    // lands outside the icon.
    const QPoint elsewhere = icon->frameGeometry().bottomRight() + QPoint(150, 150);
    rig.mouse->press(3, elsewhere);
    QVERIFY(rig.capture->followPad());
    QVERIFY(rig.capture->followPad()->isVisible());
    // The pad appears near the click: its position lies within 80 pixels of the pressed point,
    // counting x and y together.
    QVERIFY((rig.capture->followPad()->pos() - elsewhere).manhattanLength() < 80);

    // A left click hides the pad again.
    rig.mouse->press(1, elsewhere);
    QVERIFY(rig.capture->followPad()->isHidden());

    // Unticked: right clicks bring nothing, and the mouse is no longer watched.
    rig.trayMenu.findChild<QAction *>(QStringLiteral("单击鼠标右键-朗读小图标自动跟踪出现"))->trigger();
    QVERIFY(!rig.mouse->watching);
    rig.mouse->press(3, elsewhere);
    QVERIFY(rig.capture->followPad()->isHidden());
}

void CaptureWiringTest::hiddenClipboardTextIsSpokenPastTheEditorInPieces()
{
    Rig rig;
    rig.settings.set(keys::ReadClipboard, true);
    // Hiding keeps the clipboard text out of the editor, while keeping still files it.
    rig.settings.set(keys::HideClipboardText, true);
    rig.settings.set(keys::SaveCapturedText, true);
    rig.capture->startUp();
    rig.window.editor()->setPlainText(QStringLiteral("编辑器里的文字。"));
    // Mode 2 is chosen so the test can see the reader switch it back to index 0.
    rig.reading().chooseMode(2);
    rig.mainEngine.setMsPerChar(0);
    // With no time per character and 100 ms per utterance, each spoken piece takes 100 ms of the
    // fake clock whatever its length.
    rig.mainEngine.setFixedMs(100);

    // Long enough for two pieces: the first ends with the CR at byte ChunkBytes.
    const QString first = QString(ClipboardReader::ChunkBytes - 1, QLatin1Char('a')) + QLatin1Char('\r');
    const QString second = QStringLiteral("\n剪贴板。");
    QGuiApplication::clipboard()->setText(first + second);
    QTRY_VERIFY(!rig.mainEngine.spokenTexts().isEmpty());

    QCOMPARE(rig.window.editor()->toPlainText(), QStringLiteral("编辑器里的文字。"));
    // Reading the clipboard moved the mode from 2 back to index 0.
    QCOMPARE(rig.reading().modes().index(), 0);
    QVERIFY(rig.reading().isReading()); // the stop key ends it like any reading
    QCOMPARE(rig.mainEngine.spokenTexts().size(), 1);
    QVERIFY(rig.mainEngine.spokenTexts().first().startsWith(QStringLiteral("aaaa")));

    // 150 ms runs past the 100 ms of the first piece, so the second piece is spoken.
    rig.clock.advance(150);
    QCOMPARE(rig.mainEngine.spokenTexts().size(), 2);
    QVERIFY(rig.mainEngine.spokenTexts().at(1).endsWith(QStringLiteral("剪贴板。")));
    QVERIFY(rig.reading().isReading());
    // Another 150 ms ends the second piece, and the reading with it.
    rig.clock.advance(150);
    QVERIFY(!rig.reading().isReading());

    // The text was kept and filed, but the editor's document is not that file.
    QCOMPARE(rig.capturedFiles().size(), 1);
    QVERIFY(rig.documents->controller().document().path.isEmpty());
}

void CaptureWiringTest::pastedTextIsKeptAsTheOpenDocument()
{
    Rig rig;
    rig.settings.set(keys::SaveCapturedText, true);
    rig.capture->startUp();
    QGuiApplication::clipboard()->setText(QStringLiteral("粘贴的文字。"));
    // Pasting through the reading commands puts the clipboard text in the editor and, with keeping
    // on, opens it as the kept file.
    rig.ui->commands().pasteAndRead();

    QCOMPARE(rig.editorText(), QStringLiteral("粘贴的文字。"));
    QCOMPARE(rig.capturedFiles().size(), 1);
    const QString path = rig.captureFolder() + QLatin1Char('/') + rig.capturedFiles().first();
    QCOMPARE(rig.documents->controller().document().path, path);
    QVERIFY(rig.library->list().list().findRow(path) >= 0);
    QVERIFY(rig.reading().isReading());
}

void CaptureWiringTest::soundFileWindowHoldsThePadAndTheIconMenu()
{
    Rig rig;
    rig.settings.set(keys::ShowFloatingIcon, true);
    rig.capture->startUp();
    FloatingIcon *icon = rig.capture->floatingIcon();
    QVERIFY(icon);
    const QPoint elsewhere = icon->frameGeometry().bottomRight() + QPoint(150, 150);

    // While the generation window is open, a right click elsewhere brings no pad and the icon's
    // menu request shows no tray menu.
    rig.capture->setGenerationWindowOpen(true);
    rig.mouse->press(3, elsewhere);
    QVERIFY(!rig.capture->followPad() || rig.capture->followPad()->isHidden());
    emit icon->menuRequested(elsewhere);
    QVERIFY(!rig.trayMenu.isVisible());

    rig.capture->setGenerationWindowOpen(false);
    rig.mouse->press(3, elsewhere);
    QVERIFY(rig.capture->followPad() && rig.capture->followPad()->isVisible());
    emit icon->menuRequested(elsewhere);
    QVERIFY(rig.trayMenu.isVisible());
    // Hidden so the menu opened by the request does not stay up after the test.
    rig.trayMenu.hide();
}

QTEST_MAIN(CaptureWiringTest)
#include "tst_capturewiring.moc"
