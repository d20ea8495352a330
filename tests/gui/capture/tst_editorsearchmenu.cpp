/*
 * Qt Test cases for EditorSearchMenu, which attaches to an existing QMenu and a QPlainTextEdit. It
 * appends a search submenu and an open-address action after the menu's existing items. Triggering
 * one reads the editor's current selection and emits searchRequested with a service name and the
 * text, or openUrlRequested with the text. Each test builds a Fixture, selects a range and checks
 * the emitted arguments with QSignalSpy.
 */
#include "gui/capture/EditorSearchMenu.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

using namespace vellora;

namespace {

struct Fixture {
    QPlainTextEdit editor;
    QMenu menu;
    QAction *before = nullptr;
    // Declared last, so it is destroyed before the menu and editor it was built over.
    std::unique_ptr<EditorSearchMenu> items;

    explicit Fixture(const QString &text)
    {
        editor.setPlainText(text);
        // The menu gets one action before EditorSearchMenu is built, so the tests can show that
        // the new items go after it.
        before = menu.addAction(QStringLiteral("粘贴并朗读"));
        items = std::make_unique<EditorSearchMenu>(menu, editor);
    }
    // The anchor goes to from and the cursor to to, so a to smaller than from makes a backwards
    // selection.
    void select(int from, int to)
    {
        QTextCursor cursor(editor.document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    QAction *searchItem(const QString &caption) const
    {
        for (QAction *action : items->searchMenu()->actions())
            if (action->text() == caption)
                return action;
        // qFatal ends the test run, so no return is needed after the loop.
        qFatal("missing menu item");
    }
};

} // namespace

class TestEditorSearchMenu : public QObject {
    Q_OBJECT
private slots:
    void itemsAreAddedAfterWhatTheMenuHad();
    void searches_data();
    void searches();
    void openSelectedAddress_data();
    void openSelectedAddress();
};

void TestEditorSearchMenu::itemsAreAddedAfterWhatTheMenuHad()
{
    Fixture f(QString{});
    const QList<QAction *> actions = f.menu.actions();
    // The existing action, the submenu's own action and the open-address action, in that order.
    QCOMPARE(actions.size(), 3);
    QCOMPARE(actions.at(0), f.before);
    QCOMPARE(actions.at(1)->menu(), f.items->searchMenu());
    QCOMPARE(actions.at(1)->text(), QStringLiteral("搜索翻译"));
    QCOMPARE(actions.at(2), f.items->openUrlAction());
    QCOMPARE(actions.at(2)->text(), QStringLiteral("打开选中网址"));
    QStringList captions;
    for (const QAction *action : f.items->searchMenu()->actions())
        captions << action->text();
    QCOMPARE(captions,
             (QStringList{QStringLiteral("百度搜索--选中文本"), QStringLiteral("谷歌搜索--选中文本"),
                          QStringLiteral("谷歌翻译选中文本"), QStringLiteral("有道翻译选中文本")}));
}

void TestEditorSearchMenu::searches_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");

    // Text: "第一行\n second & = line"
    QTest::newRow("baidu") << "百度搜索--选中文本"
                           << "百度" << 0 << 3 << "第一行";
    // Positions 20 back to 12 cover "& = line" in document order, so a backwards selection still
    // yields forward text.
    QTest::newRow("google, backwards selection") << "谷歌搜索--选中文本"
                                                 << "谷歌" << 20 << 12 << "& = line";
    // Positions 1 to 11 cross the line break, which must arrive as a plain \n in the emitted text.
    QTest::newRow("google translation across lines") << "谷歌翻译选中文本"
                                                     << "谷歌翻译" << 1 << 11 << "一行\n second";
    // An empty selection still emits once, with an empty string.
    QTest::newRow("youdao, nothing selected") << "有道翻译选中文本"
                                              << "有道翻译" << 4 << 4 << "";
}

void TestEditorSearchMenu::searches()
{
    QFETCH(QString, caption);
    QFETCH(QString, service);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    Fixture f(QStringLiteral("第一行\n second & = line"));
    f.select(from, to);
    QSignalSpy search(f.items.get(), &EditorSearchMenu::searchRequested);
    QSignalSpy open(f.items.get(), &EditorSearchMenu::openUrlRequested);
    f.searchItem(caption)->trigger();
    QCOMPARE(search.count(), 1);
    QCOMPARE(search.at(0).at(0).toString(), service);
    QCOMPARE(search.at(0).at(1).toString(), text);
    // A search item never fires the open-address signal.
    QCOMPARE(open.count(), 0);
}

void TestEditorSearchMenu::openSelectedAddress_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    // The address starts at position 3 and runs 21 characters, ending at 24.
    QTest::newRow("address") << 3 << 24 << "https://example.org/a";
    // With nothing selected the action still emits once, with an empty string.
    QTest::newRow("nothing selected") << 5 << 5 << "";
}

void TestEditorSearchMenu::openSelectedAddress()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    Fixture f(QStringLiteral("见: https://example.org/a 。"));
    f.select(from, to);
    QSignalSpy open(f.items.get(), &EditorSearchMenu::openUrlRequested);
    f.items->openUrlAction()->trigger();
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(0).toString(), text);
}

QTEST_MAIN(TestEditorSearchMenu)
#include "tst_editorsearchmenu.moc"
