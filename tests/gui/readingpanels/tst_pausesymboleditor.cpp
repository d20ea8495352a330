/*
 * Exercises the pause-symbol editor against PauseSymbolEditorModel and its PauseSymbolTable. It
 * checks the symbol box, the two-column list of pauses and symbols, the confirm, apply and
 * clear/restore buttons, two check boxes and two help labels. Typing then confirming rebuilds the
 * list from the box, and choosing a row edits that row's pause. Apply writes the table to a file
 * under the test data directory, which the tests read back as raw bytes. Each Fixture loads the
 * model before showing the editor, so the editor opens on the default six symbols.
 */
#include "core/reading/voices/HelpPages.h"
#include "core/reading/segmentation/PauseSymbolEditorModel.h"
#include "fakes/FindControl.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"
#include "gui/reading/PauseSymbolEditor.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Types text as a user would, one key press per character (also for Chinese text).
void typeText(QWidget *widget, const QString &text)
{
    // Sends a press and a release with Key_unknown and the character as the event text, so the
    // widget inserts the character from the text alone. sendEvent delivers both before the next
    // character.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

// The model gets the table, the data directory path and settings, and the editor is built on the
// model, so member order matters.
struct Fixture : TestDataDir {
    PauseSymbolTable table;
    PauseSymbolEditorModel model{table, dir.path(), settings};
    PauseSymbolEditor editor{model};
    QList<QUrl> opened;

    Fixture()
    {
        editor.setUrlOpener([this](const QUrl &url) { opened << url; });
        // Loads the table and fills the editor before it is shown.
        model.loadAndShow();
        editor.resize(600, 500);
        editor.show();
    }
    template<typename T> T *find(const char *name) const { return findControl<T>(editor, name); }
    QLineEdit *box() const { return find<QLineEdit>("停顿符号框"); }
    QTableWidget *list() const { return find<QTableWidget>("停顿符号列表框"); }
    QPushButton *confirm() const { return find<QPushButton>("按钮确认"); }
    QPushButton *apply() const { return find<QPushButton>("按钮应用设置"); }
    QPushButton *toggle() const { return find<QPushButton>("按钮清空停顿符号"); }
    // Raw bytes of the file the table is saved to in the data directory.
    QByteArray fileBytes() const { return readFileBytes(PauseSymbolTable::filePath(dir.path())); }
    void clickCell(int row, int column) const
    {
        QTableWidget *t = list();
        // Clicks the centre of the cell's rectangle on the viewport, which is the widget that
        // receives the item view's mouse events.
        const QRect rect = t->visualItemRect(t->item(row, column));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

} // namespace

class PauseSymbolEditorTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheTableWithItsTexts();
    void typingAndConfirmingDropsRepeats();
    void choosingARowEditsItsPauseAndApplyWritesIt();
    void toggleClearsAndRestores();
    void lineBreakCheckBox();
    void includeTailCheckBox();
    void helpLabelsOpenTheirPages();
};

void PauseSymbolEditorTest::showsTheTableWithItsTexts()
{
    Fixture f;
    QCOMPARE(f.editor.title(), QStringLiteral("句子停顿符号设置"));
    // By default the box holds six symbols, each row has pause 0, and neither confirm nor apply is
    // enabled until something changes.
    QCOMPARE(f.box()->text(), QStringLiteral("。、；？！…"));
    QCOMPARE(f.list()->rowCount(), 6);
    QCOMPARE(f.list()->horizontalHeaderItem(0)->text(), QStringLiteral("停顿时间（秒）"));
    QCOMPARE(f.list()->horizontalHeaderItem(1)->text(), QStringLiteral("停顿符号"));
    QCOMPARE(f.list()->item(0, 0)->text(), QStringLiteral("0"));
    QCOMPARE(f.list()->item(0, 1)->text(), QStringLiteral("。"));
    QCOMPARE(f.confirm()->text(), QStringLiteral("确认输入"));
    QCOMPARE(f.apply()->text(), QStringLiteral("应用设置"));
    QCOMPARE(f.toggle()->text(), QStringLiteral("清空停顿符号"));
    QVERIFY(!f.confirm()->isEnabled());
    QVERIFY(!f.apply()->isEnabled());
    QCOMPARE(f.find<QCheckBox>("选择框允许换行符")->text(), QStringLiteral("回车/换行符"));
    QCOMPARE(f.find<QCheckBox>("选择框朗读时包含尾部符号")->text(),
             QStringLiteral("朗读时包含尾部符号（如果不包含有些语音库语气助词无法体现；包含有些语音库会读出符号）"));
    QStringList labels;
    for (QLabel *label : f.editor.findChildren<QLabel *>())
        labels << label->text();
    QVERIFY(labels.contains(QStringLiteral("句子停顿符号：")));
    QVERIFY(labels.contains(QStringLiteral("1.请直接在上面的编辑框中输入，用于句子停顿的符号。然后确认输入！")));
    QVERIFY(labels.contains(
        QStringLiteral("2.第一步如有修改，请先确认输入！再单击以下列表中的数字，为符号设定对应的停顿时间。")));
    // Two help labels show only <, and helpLabelsOpenTheirPages clicks them.
    QCOMPARE(labels.count(QStringLiteral("<")), 2);
}

void PauseSymbolEditorTest::typingAndConfirmingDropsRepeats()
{
    Fixture f;
    f.box()->clear();
    // The repeated symbol is typed on purpose.
    typeText(f.box(), QStringLiteral("。。、"));
    QVERIFY(f.confirm()->isEnabled());
    QTest::mouseClick(f.confirm(), Qt::LeftButton);
    // Confirming drops the repeat, keeps the first-seen order, rebuilds the list with two rows and
    // enables apply.
    QCOMPARE(f.box()->text(), QStringLiteral("。、"));
    QCOMPARE(f.list()->rowCount(), 2);
    QCOMPARE(f.list()->item(1, 1)->text(), QStringLiteral("、"));
    QVERIFY(!f.confirm()->isEnabled());
    QVERIFY(f.apply()->isEnabled());

    // Apply writes the file and disables itself again. The file holds one CRLF-ended line per
    // symbol, each with pause 0, and the table holds two user entries.
    QTest::mouseClick(f.apply(), Qt::LeftButton);
    QVERIFY(!f.apply()->isEnabled());
    QCOMPARE(f.fileBytes(), QByteArray("+\\+\xA1\xA3+\\+0+\\+<//>\r\n+\\+\xA1\xA2+\\+0+\\+<//>\r\n"));
    QCOMPARE(f.table.userEntries().size(), 2);
}

void PauseSymbolEditorTest::choosingARowEditsItsPauseAndApplyWritesIt()
{
    Fixture f;
    f.clickCell(0, 1); // a click anywhere in the row edits the pause cell
    // Choosing a row enables apply before any pause is changed.
    QVERIFY(f.apply()->isEnabled());
    // The open cell editor is a line edit inside the list's viewport.
    QLineEdit *cellEditor = f.list()->viewport()->findChild<QLineEdit *>();
    QVERIFY(cellEditor);
    QVERIFY(cellEditor->isVisible());
    // Selecting all first makes the typed 1.5 replace the old 0.
    cellEditor->selectAll();
    typeText(cellEditor, QStringLiteral("1.5"));
    QTest::keyClick(cellEditor, Qt::Key_Return);
    // The item view commits an edit through a queued call.
    QTRY_COMPARE(f.model.rows().at(0).pauseTime, QStringLiteral("1.5"));

    // Apply pushes the edited pause into the table, the file's first line and the list's pause
    // cell.
    QTest::mouseClick(f.apply(), Qt::LeftButton);
    QCOMPARE(f.table.pauseOf(QStringLiteral("。")), QStringLiteral("1.5"));
    QVERIFY(f.fileBytes().startsWith("+\\+\xA1\xA3+\\+1.5+\\+<//>\r\n"));
    QCOMPARE(f.list()->item(0, 0)->text(), QStringLiteral("1.5"));
}

void PauseSymbolEditorTest::toggleClearsAndRestores()
{
    Fixture f;
    // The first click empties the box, the list and the file, unchecks the line-break box and
    // relabels the button to restore.
    QTest::mouseClick(f.toggle(), Qt::LeftButton);
    QCOMPARE(f.toggle()->text(), QStringLiteral("恢复停顿符号"));
    QVERIFY(f.box()->text().isEmpty());
    QCOMPARE(f.list()->rowCount(), 0);
    QCOMPARE(f.fileBytes(), QByteArray());
    QCOMPARE(f.table.chunkSize(), 10240);
    QVERIFY(!f.find<QCheckBox>("选择框允许换行符")->isChecked());

    // The second click brings back the six defaults and writes the default file bytes.
    QTest::mouseClick(f.toggle(), Qt::LeftButton);
    QCOMPARE(f.toggle()->text(), QStringLiteral("清空停顿符号"));
    QCOMPARE(f.box()->text(), QStringLiteral("。、；？！…"));
    QCOMPARE(f.list()->rowCount(), 6);
    QCOMPARE(f.fileBytes(), PauseSymbolTable::defaultFileBytes());
}

void PauseSymbolEditorTest::lineBreakCheckBox()
{
    Fixture f;
    auto *lineBreak = f.find<QCheckBox>("选择框允许换行符");
    // Checking the box appends 回 to the symbol text and adds a seventh row, the table keys the
    // entry by a newline with pause 0, and 真 is stored.
    QTest::mouseClick(lineBreak, Qt::LeftButton);
    QVERIFY(lineBreak->isChecked());
    QCOMPARE(f.box()->text(), QStringLiteral("。、；？！…回"));
    QCOMPARE(f.list()->rowCount(), 7);
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("真"));
    QCOMPARE(f.table.pauseOf(QStringLiteral("\n")), QStringLiteral("0"));

    // Unchecking removes 回 from the box and stores 假.
    QTest::mouseClick(lineBreak, Qt::LeftButton);
    QVERIFY(!lineBreak->isChecked());
    QCOMPARE(f.box()->text(), QStringLiteral("。、；？！…"));
    QCOMPARE(f.store.read(QStringLiteral("a允许换行符")), QStringLiteral("假"));
}

void PauseSymbolEditorTest::includeTailCheckBox()
{
    Fixture f;
    auto *tail = f.find<QCheckBox>("选择框朗读时包含尾部符号");
    // The start state is read rather than assumed, so the test holds whichever way the setting
    // starts.
    const bool before = tail->isChecked();
    QTest::mouseClick(tail, Qt::LeftButton);
    QCOMPARE(tail->isChecked(), !before);
    QCOMPARE(f.store.read(QStringLiteral("朗读时包含尾部符号")), before ? QStringLiteral("假") : QStringLiteral("真"));
}

void PauseSymbolEditorTest::helpLabelsOpenTheirPages()
{
    Fixture f;
    QList<QLabel *> help;
    // Help labels are found by their text, <.
    for (QLabel *label : f.editor.findChildren<QLabel *>())
        if (label->text() == QStringLiteral("<"))
            help << label;
    QCOMPARE(help.size(), 2);
    for (QLabel *label : help)
        QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(f.opened.size(), 2);
    // Both open pages shipped with the program, on this machine, written in Chinese.
    QStringList pages;
    // Each URL must be a local file that opens, is marked as Chinese and mentions 停顿. The file
    // names must come in the order the labels were clicked.
    for (const QUrl &url : f.opened) {
        QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
        QFile page(url.toLocalFile());
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(url.toLocalFile()));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("lang=\"zh-CN\"")));
        QVERIFY(html.contains(QStringLiteral("停顿")));
        pages << QFileInfo(page).fileName();
    }
    QCOMPARE(pages, (QStringList{PauseSymbolsHelpPage, PauseTimesHelpPage}));
}

QTEST_MAIN(PauseSymbolEditorTest)
#include "tst_pausesymboleditor.moc"
