/*
 * Tests how RoleWiring ties the role panel to the reading controller, voice wiring, document
 * controller and settings. Rig builds documents, voices, reading and roles in dependency order,
 * using its own temporary data directory unless another is passed.
 * savedFromTheRolePageAndOpenedAgain passes a second one, so the reopening Rig can learn the roles
 * only from the saved file. Tests find per-row widgets by object name plus the
 * RolePanel::RowProperty row number. They type names the way an input method delivers text, then
 * check editor text, widget values, settings and the file's bytes on disk.
 */
#include "app/DocumentsWiring.h"
#include "app/ReadingWiring.h"
#include "app/RoleWiring.h"
#include "app/VoiceWiring.h"
#include "core/common/GbkCodec.h"
#include "core/documents/DocumentController.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/roles/RoleBook.h"
#include "core/shell/FailureNotifier.h"
#include "fakes/RecordingNotifier.h"
#include "fakes/gui/MainWindowRig.h"
#include "gui/reading/RolePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

struct Rig : MainWindowRig {
    QTemporaryDir dataDir;
    // Receives VoiceWiring's notifications, keeping them out of any real notification path.
    RecordingNotifier notifier;
    FailureNotifier failures;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<VoiceWiring> voices;
    std::unique_ptr<ReadingWiring> reading;
    std::unique_ptr<RoleWiring> roles;

    // An empty dir means the Rig's own dataDir. reading is connected to voices and documents
    // before RoleWiring takes its controller, and settings are applied last, after all wiring
    // exists.
    explicit Rig(const QString &dir = {})
    {
        const QString data = dir.isEmpty() ? dataDir.path() : dir;
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        voices = std::make_unique<VoiceWiring>(window, settings, mainEngine, secondEngine, &notifier);
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, commands, table, mainEngine,
                                                  secondEngine);
        reading->connectVoices(*voices);
        reading->connectDocuments(*documents);
        roles = std::make_unique<RoleWiring>(window, settings, data, reading->controller(), *voices,
                                             documents->controller(), failures);
        reading->resetProgress();
        reading->applySettings();
        voices->applySettings();
    }

    // Each row repeats the same object names, so the row number in RowProperty picks the widget.
    // Rows are numbered from 1, as rowsAreMadeFromTheStoredCount shows for 1 to 6. Returns nullptr
    // when no widget matches.
    template <typename W>
    W *rowControl(const QString &name, int row) const
    {
        for (W *widget : roles->panel()->findChildren<W *>(name))
            if (widget->property(RolePanel::RowProperty).toInt() == row)
                return widget;
        return nullptr;
    }
    QSlider *slider(const QString &name) const { return window.findChild<QSlider *>(name); }
    // selectAll first, so the typed text replaces the old name instead of being added to it.
    void typeName(int row, const QString &name)
    {
        QLineEdit *box = rowControl<QLineEdit>(QStringLiteral("角色名称框"), row);
        box->selectAll();
        // Typed as an input method gives Chinese text: one key event with the text.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, name);
        QApplication::sendEvent(box, &typed);
    }
};

} // namespace

class RoleWiringTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAreMadeFromTheStoredCount();
    void quickInputInsertsTheRoleMarker_data();
    void quickInputInsertsTheRoleMarker();
    void ctrlEntersTheSelectedNameOnlyWhenAllowed();
    void mainControlsFollowTheRolePage();
    void savedFromTheRolePageAndOpenedAgain();
    void stopWritesTheRolesIntoTheUnchangedFileOnly();
};

void RoleWiringTest::rowsAreMadeFromTheStoredCount()
{
    Rig rig;
    // The stored count gives six rows. Each row has the default name 角色 plus its number, a quick
    // key showing that name, volume 100 and rate 0. Only row 1 is checked.
    QCOMPARE(rig.roles->panel()->findChildren<QRadioButton *>(QStringLiteral("角色单选框")).size(), 6);
    for (int row = 1; row <= 6; ++row) {
        QLineEdit *name = rig.rowControl<QLineEdit>(QStringLiteral("角色名称框"), row);
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("角色") + QString::number(row));
        QCOMPARE(rig.rowControl<QPushButton>(QStringLiteral("超级快速输入键"), row)->text(), name->text());
        QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色音量框"), row)->text(), QStringLiteral("100"));
        QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色语速框"), row)->text(), QStringLiteral("0"));
        QCOMPARE(rig.rowControl<QRadioButton>(QStringLiteral("角色单选框"), row)->isChecked(), row == 1);
    }
}

void RoleWiringTest::quickInputInsertsTheRoleMarker_data()
{
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("expected");
    // Worked example: with the caret at 2 in "旁白。你好。", "张三：" goes in after "旁白". Selecting 0 to 2
    // replaces "旁白" instead.
    QTest::newRow("at the caret") << 2 << 0 << QStringLiteral("旁白张三：。你好。");
    QTest::newRow("over the selection") << 0 << 2 << QStringLiteral("张三：。你好。");
}

void RoleWiringTest::quickInputInsertsTheRoleMarker()
{
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, expected);
    Rig rig;
    rig.window.tabs()->setCurrentIndex(MainWindow::RolePage);
    rig.typeName(2, QStringLiteral("张三"));
    QPushButton *key = rig.rowControl<QPushButton>(QStringLiteral("超级快速输入键"), 2);
    // The quick key's text follows the name typed into its row.
    QCOMPARE(key->text(), QStringLiteral("张三"));
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(QStringLiteral("旁白。你好。"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(selectionStart);
    cursor.setPosition(selectionStart + selectionLength, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QTest::mouseClick(key, Qt::LeftButton);
    QCOMPARE(editor->toPlainText(), expected);
}

void RoleWiringTest::ctrlEntersTheSelectedNameOnlyWhenAllowed()
{
    Rig rig;
    rig.window.tabs()->setCurrentIndex(MainWindow::RolePage);
    rig.typeName(3, QStringLiteral("李四"));
    rig.rowControl<QRadioButton>(QStringLiteral("角色单选框"), 3)->click();
    QPlainTextEdit *editor = rig.window.editor();
    editor->setPlainText(QString());
    // With the option off, releasing Ctrl inserts nothing.
    QTest::keyRelease(editor, Qt::Key_Control);
    QCOMPARE(editor->toPlainText(), QString());

    rig.roles->book().setCtrlEntersName(true);
    QTest::keyRelease(editor, Qt::Key_Control);
    // With the option on, the selected row's name (row 3) is entered, followed by "：".
    QCOMPARE(editor->toPlainText(), QStringLiteral("李四："));
    // Only while the role page is shown.
    rig.window.tabs()->setCurrentIndex(MainWindow::ReadingPage);
    QTest::keyRelease(editor, Qt::Key_Control);
    // Unchanged text shows that the release on the reading page inserted nothing more.
    QCOMPARE(editor->toPlainText(), QStringLiteral("李四："));
}

void RoleWiringTest::mainControlsFollowTheRolePage()
{
    Rig rig;
    QSlider *volume = rig.slider(QStringLiteral("音量多功能条"));
    QSlider *rate = rig.slider(QStringLiteral("语速多功能条"));
    QVERIFY(volume && rate);
    // RoleVolume stored as 0 shows as 50. RoleRate 4 shows as 14, because the slider is the rate
    // plus 10 (see the last check).
    rig.settings.set(keys::RoleVolume, 0);
    rig.settings.set(keys::RoleRate, 4);
    rig.window.tabs()->setCurrentIndex(MainWindow::RolePage);
    // Showing the role page switches the controller to role reading.
    QCOMPARE(rig.reading->controller().kind(), ReadingKind::Role);
    // The reading keys and the voice controls are on the role page while it is shown.
    QWidget *rolePage = rig.window.tabs()->widget(MainWindow::RolePage);
    QVERIFY(rolePage->isAncestorOf(rig.window.findChild<QWidget *>(QStringLiteral("朗读播放键"))));
    QVERIFY(rolePage->isAncestorOf(volume));
    // The role page's last values are shown; an unset volume shows 50.
    QCOMPARE(volume->value(), 50);
    QCOMPARE(rate->value(), 14);
    // Showing them changed no role.
    QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色音量框"), 1)->text(), QStringLiteral("100"));

    rig.rowControl<QRadioButton>(QStringLiteral("角色单选框"), 2)->click();
    QCOMPARE(rig.roles->book().selectedRole(), 2);
    // Slider values go to the selected row: volume 30 gives "30", and rate slider 7 gives 7 - 10 =
    // "-3".
    volume->setValue(30);
    rate->setValue(7);
    QComboBox *voices = rig.window.findChild<QComboBox *>(QStringLiteral("语音库列表组合框"));
    const int english = voices->findText(QStringLiteral("English - Great Britain"));
    QVERIFY(english >= 0);
    voices->setCurrentIndex(english);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // test emits it as a user's pick would.
    emit voices->activated(english);
    QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色音量框"), 2)->text(), QStringLiteral("30"));
    QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色语速框"), 2)->text(), QStringLiteral("-3"));
    QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色语音库框"), 2)->text(), QStringLiteral("English - Great Britain"));
    QCOMPARE(rig.rowControl<QLineEdit>(QStringLiteral("角色音量框"), 1)->text(), QStringLiteral("100"));
    // RoleVolume keeps the role page's last volume for the next time the page is shown.
    QCOMPARE(rig.settings.get(keys::RoleVolume), 30);
    // The reading voice's own settings are untouched, and come back on the first page.
    rig.window.tabs()->setCurrentIndex(MainWindow::ReadingPage);
    QCOMPARE(rig.reading->controller().kind(), ReadingKind::Normal);
    QVERIFY(rig.window.tabs()->widget(MainWindow::ReadingPage)->isAncestorOf(volume));
    QCOMPARE(volume->value(), rig.settings.get(keys::Volume));
    QCOMPARE(rate->value(), rig.settings.get(keys::Rate) + 10);
}

void RoleWiringTest::savedFromTheRolePageAndOpenedAgain()
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("对话.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(GbkCodec::encode(QStringLiteral("张三：你好。")));
    }
    QByteArray header;
    {
        Rig rig;
        rig.window.tabs()->setCurrentIndex(MainWindow::RolePage);
        rig.documents->controller().openPath(path);
        rig.typeName(1, QStringLiteral("张三"));
        rig.roles->book().setVoice(1, QStringLiteral("English - Great Britain"));
        QVERIFY(rig.documents->controller().saveDocument());
        header = rig.roles->book().table().toBytes();
    }
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Saved layout: the role table's bytes, the separator string, then the unchanged GBK text.
    QCOMPARE(saved.readAll(), header + "<#~-~(^_^)~-~#>" + GbkCodec::encode(QStringLiteral("张三：你好。")));

    QTemporaryDir freshData;
    // A different data directory, so the role name and voice can come only from the file's header.
    Rig fresh(freshData.path());
    fresh.documents->controller().openPath(path);
    // The editor shows only the text; the header is not part of it.
    QCOMPARE(fresh.window.editor()->toPlainText(), QStringLiteral("张三：你好。"));
    QCOMPARE(fresh.rowControl<QLineEdit>(QStringLiteral("角色名称框"), 1)->text(), QStringLiteral("张三"));
    QCOMPARE(fresh.rowControl<QLineEdit>(QStringLiteral("角色语音库框"), 1)->text(),
             QStringLiteral("English - Great Britain"));
}

void RoleWiringTest::stopWritesTheRolesIntoTheUnchangedFileOnly()
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("对话.txt"));
    // A QVERIFY failure inside the lambda returns from the lambda only.
    const auto write = [&path](const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // An unreadable file reads as empty bytes.
    const auto onDisk = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray text = GbkCodec::encode(QStringLiteral("甲：一。"));
    write(text);
    Rig rig;
    rig.documents->controller().openPath(path);
    rig.typeName(1, QStringLiteral("甲"));
    ReadingController &reading = rig.reading->controller();

    // On the normal reading page a stop leaves the file alone.
    reading.stopReading();
    QCOMPARE(onDisk(), text);

    rig.window.tabs()->setCurrentIndex(MainWindow::RolePage);
    // On the role page a stop writes the role table and the separator in front of the unchanged
    // text.
    reading.stopReading();
    QCOMPARE(onDisk(), rig.roles->book().table().toBytes() + "<#~-~(^_^)~-~#>" + text);

    // Another program changed the file: the next stop does not put the old text back.
    const QByteArray changed = GbkCodec::encode(QStringLiteral("甲：改过了。"));
    write(changed);
    // The roles change too, yet the changed file is left as it is.
    rig.typeName(2, QStringLiteral("乙"));
    reading.stopReading();
    QCOMPARE(onDisk(), changed);

    // Saving roles switched off: nothing is written.
    write(text);
    // Clicking the checkbox turns AutoSaveRoleVoices off, as the next line confirms.
    rig.window.findChild<QCheckBox *>(QStringLiteral("选择框自动保存角色信息"))->click();
    QVERIFY(!rig.settings.get(keys::AutoSaveRoleVoices));
    reading.stopReading();
    QCOMPARE(onDisk(), text);
}

QTEST_MAIN(RoleWiringTest)
#include "tst_rolewiring.moc"
