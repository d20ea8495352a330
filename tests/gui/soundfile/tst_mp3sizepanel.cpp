/*
 * Tests Mp3SizePanel against an Mp3SizeModel over default settings in a temporary data directory.
 * The combo box picks one of three presets or a custom entry. The line edit shows the chosen
 * options: read-only and frameless for presets, editable for custom. Typing in custom mode goes
 * through the model into the settings, which store the options in their own form. Clicking the
 * label opens a local help page through a replaceable URL opener.
 */
#include "core/soundfile/Mp3SizeModel.h"
#include "gui/soundfile/Mp3SizePanel.h"

#include "fakes/FindControl.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vellora;
using vellora::test::findControl;

class TestMp3SizePanel : public QObject {
    Q_OBJECT
private slots:
    void showsTheStoredChoice();
    void choosingAndTypingReachTheSettings();
    void labelOpensItsHelpPage();
};

void TestMp3SizePanel::showsTheStoredChoice()
{
    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    Mp3SizeModel model(data.settings);
    Mp3SizePanel panel(model);
    // Loading after the panel is built shows that the panel follows the model's later change; the
    // next test loads first.
    model.load();
    auto *size = findControl<QComboBox>(panel, "组合框mp3大小");
    auto *options = findControl<QLineEdit>(panel, "编辑框mp3");
    QCOMPARE(size->count(), 4);
    QCOMPARE(size->itemText(3), QStringLiteral("自义定设置"));
    QCOMPARE(size->currentIndex(), 1);
    QCOMPARE(options->text(), QStringLiteral("-b 128 --resample 16"));
    QVERIFY(options->isReadOnly());
    QVERIFY(!options->hasFrame());
    QCOMPARE(findControl<QLabel>(panel, "透明标签12")->text(), QStringLiteral("生成mp3文件大小："));
}

void TestMp3SizePanel::choosingAndTypingReachTheSettings()
{
    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    Mp3SizeModel model(data.settings);
    model.load();
    Mp3SizePanel panel(model);
    auto *size = findControl<QComboBox>(panel, "组合框mp3大小");
    auto *options = findControl<QLineEdit>(panel, "编辑框mp3");

    // Typing into a preset's box changes nothing.
    QTest::keyClicks(options, QStringLiteral("x"));
    QCOMPARE(options->text(), QStringLiteral("-b 128 --resample 16"));

    size->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, so the test emits it as a user's pick would.
    emit size->activated(3);
    QVERIFY(!options->isReadOnly());
    QVERIFY(options->hasFrame());
    QCOMPARE(options->text(), QStringLiteral("-b 120 --resample 16"));
    options->selectAll();
    QTest::keyClicks(options, QStringLiteral("-V 2"));
    QCOMPARE(model.options(), QStringLiteral("-V 2"));
    // The typed -V 2 is stored as +V#2, the form the settings keep.
    QCOMPARE(data.settings.get(keys::Mp3CustomBitrate), QStringLiteral("+V#2"));
    QCOMPARE(options->cursorPosition(), 4); // the box is not rewritten under the typing

    size->setCurrentIndex(0);
    emit size->activated(0);
    // Back on the first preset, the box shows that preset's fixed options again, not the custom
    // text.
    QCOMPARE(options->text(), QStringLiteral("-b 16 --resample 16"));
    QVERIFY(options->isReadOnly());
    QCOMPARE(data.settings.get(keys::Mp3Size), 0);
    QCOMPARE(data.settings.get(keys::Mp3Bitrate), QStringLiteral("+b#16#++resample#16"));
}

void TestMp3SizePanel::labelOpensItsHelpPage()
{
    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    Mp3SizeModel model(data.settings);
    Mp3SizePanel panel(model);
    QList<QUrl> opened;
    // The opener records URLs instead of opening them.
    panel.setUrlOpener([&opened](const QUrl &url) { opened.append(url); });
    auto *label = findControl<QLabel>(panel, "透明标签12");
    // Only a left click opens the page.
    QTest::mouseClick(label, Qt::RightButton);
    QVERIFY(opened.isEmpty());
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().isLocalFile());
    QVERIFY2(QFile::exists(opened.first().toLocalFile()), qPrintable(opened.first().toString()));
    QVERIFY(opened.first().toLocalFile().endsWith(QStringLiteral("/mp3-size.html")));
}

QTEST_MAIN(TestMp3SizePanel)
#include "tst_mp3sizepanel.moc"
