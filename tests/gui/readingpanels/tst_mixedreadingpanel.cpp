/*
 * Drives the mixed-reading panel through clicks, slider moves and typing. After each step it
 * checks what MixedReadingPanelModel wrote to settings, how the panel's controls look, and the
 * note label that names the background voice and the language it reads. Each test builds a Fixture
 * that fills settings with defaults plus any stored pairs, gives the fake engine three voices and
 * starts it. It then shows the panel and runs startUp, so the panel first shows what the model
 * read at start-up. A recording URL opener lets the download key be checked without opening
 * anything.
 */
#include "core/reading/mixed/MixedReadingPanelModel.h"
#include "core/reading/voices/HelpPages.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/FindControl.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"
#include "gui/reading/MixedReadingPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// These are the fake engine's voice names. The tests refer to them by position, and that position
// is also the number stored for the background voice.
const QStringList Voices{QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("English - America"),
                         QStringLiteral("English - Great Britain")};
// This note is shown while mixed reading is off, whatever voice is chosen.
const QString CoveredNote = QStringLiteral("注意：用这个语音库来读：英文，前台的语音库就只能读中文。\n\n"
                                           "      用这个语音库来读：中文，前台的语音库就只能读英文。");

// Builds the expected note for a chosen voice: a fixed opening, the voice name on its own line,
// then the sentence for Chinese when readsChinese is true and the one for English otherwise.
QString noteFor(const QString &voice, bool readsChinese)
{
    return QStringLiteral("注意：你以设定使用：\n") + voice
           + (readsChinese ? QStringLiteral("\n语音库来读所有的中文内容。前台的语音库就只能读英文。")
                           : QStringLiteral("\n语音库来读所有的英文内容。前台的语音库就只能读中文。"));
}

// Drops the alpha byte so a colour compares equal to a plain 0xRRGGBB literal; for example, an
// opaque 0xFF800000 becomes 0x800000.
QRgb textColour(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

// Members are built in declaration order: the engine needs the clock, the model needs the engine
// and settings, and the panel needs the model.
struct Fixture : TestDataDir {
    FakeClock clock;
    FakeSpeechEngine engine{clock};
    MixedReadingPanelModel model{engine, settings};
    MixedReadingPanel panel{model};
    QList<QUrl> opened;

    // stored: settings put in before start-up, as ini.ini would hold them.
    explicit Fixture(const QList<QPair<QString, QString>> &stored = {})
    {
        setDefaultSettings(settings);
        for (const auto &[key, value] : stored)
            settings.setInMemory(key, value);
        engine.setVoices(Voices);
        engine.create();
        // Clicked URLs are only recorded in opened, so a test can compare them.
        panel.setUrlOpener([this](const QUrl &url) { opened << url; });
        panel.resize(500, 500);
        panel.show();
        model.startUp();
        // Runs pending events, such as layout after show, so the geometries the tests read are
        // final.
        QCoreApplication::processEvents();
    }
    template<typename T> T *find(const char *name) const { return findControl<T>(panel, name); }
    // Reads back the text that settings hold for a key.
    QString stored(const auto &key) const { return settings.text(key); }
};

} // namespace

class TestMixedReadingPanel : public QObject {
    Q_OBJECT
private slots:
    void coverBlocksTheGroupWhileMixedReadingIsOff();
    void radioButtonsStoreTheirLanguageAndColours_data();
    void radioButtonsStoreTheirLanguageAndColours();
    void voiceChoiceIsStoredAndNoted();
    void slidersAndNumberOptionsAreStored();
    void thresholdTextIsReadAsANumber_data();
    void thresholdTextIsReadAsANumber();
    void startUpShowsTheStoredSettings();
    void refreshAndDownloadKeys();
};

void TestMixedReadingPanel::coverBlocksTheGroupWhileMixedReadingIsOff()
{
    Fixture f;
    auto *group = f.find<QGroupBox>("后台语音库分组框");
    auto *cover = f.find<QLabel>("透明标签禁止");
    auto *note = f.find<QLabel>("透明标签5");
    auto *mixed = f.find<QCheckBox>("选择框允许中英混读");

    // Off by default: the cover lies exactly over the group.
    QVERIFY(!mixed->isChecked());
    // With mixed reading off by default, the cover label takes the group box's exact rectangle and
    // the group is disabled.
    QCOMPARE(cover->geometry(), group->geometry());
    QVERIFY(cover->isVisible());
    QVERIFY(!group->isEnabled());
    QCOMPARE(note->text(), CoveredNote);

    // Clicking the check box stores 真, collapses the cover to an empty rectangle at the origin and
    // enables the group. The note then names voice 0 reading English, which are the defaults.
    QTest::mouseClick(mixed, Qt::LeftButton, {}, QPoint(5, mixed->height() / 2));
    QCOMPARE(f.stored(keys::MixedLanguageReading), QStringLiteral("真"));
    QCOMPARE(cover->geometry(), QRect(0, 0, 0, 0));
    QVERIFY(group->isEnabled());
    QCOMPARE(note->text(), noteFor(Voices.at(0), false));

    // The cover follows the group when the page is resized.
    QTest::mouseClick(mixed, Qt::LeftButton, {}, QPoint(5, mixed->height() / 2));
    QCOMPARE(f.stored(keys::MixedLanguageReading), QStringLiteral("假"));
    // With mixed reading off again, a larger panel moves the group, and once events run the cover
    // matches the group's new rectangle.
    f.panel.resize(700, 600);
    QCoreApplication::processEvents();
    QCOMPARE(cover->geometry(), group->geometry());
    QCOMPARE(note->text(), CoveredNote);
}

// One row per radio button, giving the flags expected for reads-Chinese and reads-English after
// the click and each button's expected text colour. The chosen button gets 0x800000 for Chinese or
// 0x0000FF for English, and the other button gets 0xC0C0C0 in both rows.
void TestMixedReadingPanel::radioButtonsStoreTheirLanguageAndColours_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("readsChinese");
    QTest::addColumn<QString>("readsEnglish");
    QTest::addColumn<QRgb>("chineseColour");
    QTest::addColumn<QRgb>("englishColour");
    QTest::newRow("chinese") << true << QStringLiteral("真") << QStringLiteral("假") << QRgb(0x800000) << QRgb(0xC0C0C0);
    QTest::newRow("english") << false << QStringLiteral("假") << QStringLiteral("真") << QRgb(0xC0C0C0) << QRgb(0x0000FF);
}

void TestMixedReadingPanel::radioButtonsStoreTheirLanguageAndColours()
{
    // The Fixture below is given raw key names, with mixed reading on so the group and its radio
    // buttons are enabled.
    QFETCH(bool, chinese);
    QFETCH(QString, readsChinese);
    QFETCH(QString, readsEnglish);
    QFETCH(QRgb, chineseColour);
    QFETCH(QRgb, englishColour);

    // Start from the other choice, so the click really changes it.
    Fixture f({{QStringLiteral("开启中英文混读"), QStringLiteral("真")},
               {QStringLiteral("后台语音设为读中文"), chinese ? QStringLiteral("假") : QStringLiteral("真")},
               {QStringLiteral("后台语音设为读英文"), chinese ? QStringLiteral("真") : QStringLiteral("假")}});
    auto *chineseRadio = f.find<QRadioButton>("单选框设为读中文");
    auto *englishRadio = f.find<QRadioButton>("单选框设为读英文");
    // Before the click the other button is checked, so the Chinese button shows 0xC0C0C0 when
    // Chinese is the target and 0x800000 otherwise.
    QCOMPARE(chineseRadio->isChecked(), !chinese);
    QCOMPARE(textColour(chineseRadio), chinese ? QRgb(0xC0C0C0) : QRgb(0x800000));

    // Clicks 5 px in from the button's top-left corner.
    QTest::mouseClick(chinese ? chineseRadio : englishRadio, Qt::LeftButton, {}, QPoint(5, 5));
    // Both flags are written, one as 真 and one as 假, so the background voice is stored with
    // exactly one language.
    QCOMPARE(f.stored(keys::SecondVoiceReadsChinese), readsChinese);
    QCOMPARE(f.stored(keys::SecondVoiceReadsEnglish), readsEnglish);
    QCOMPARE(chineseRadio->isChecked(), chinese);
    QCOMPARE(englishRadio->isChecked(), !chinese);
    QCOMPARE(textColour(chineseRadio), chineseColour);
    QCOMPARE(textColour(englishRadio), englishColour);
    QCOMPARE(f.find<QLabel>("透明标签5")->text(), noteFor(Voices.at(0), chinese));
    // After the choice, focus moves to the download key.
    QCOMPARE(f.panel.focusWidget(), f.find<QPushButton>("下载语音库键1"));
}

void TestMixedReadingPanel::voiceChoiceIsStoredAndNoted()
{
    Fixture f({{QStringLiteral("开启中英文混读"), QStringLiteral("真")}});
    auto *box = f.find<QComboBox>("语音库列表组合框1");
    QCOMPARE(box->count(), Voices.size());
    // setCurrentIndex alone does not emit activated, which fires only on a user's choice, so the
    // test emits it to act like a pick with the mouse.
    box->setCurrentIndex(2);
    emit box->activated(2);
    // The stored value is the index 2, not the voice name. The note then names that voice reading
    // English, the default.
    QCOMPARE(f.stored(keys::SecondVoice), QStringLiteral("2"));
    QCOMPARE(f.find<QLabel>("透明标签5")->text(), noteFor(Voices.at(2), false));
    // Choosing a voice moves focus to the number edit box.
    QCOMPARE(f.panel.focusWidget(), f.find<QLineEdit>("编辑框大于几的数字"));
}

void TestMixedReadingPanel::slidersAndNumberOptionsAreStored()
{
    Fixture f({{QStringLiteral("开启中英文混读"), QStringLiteral("真")}});
    f.find<QSlider>("音量多功能条1")->setValue(35);
    QCOMPARE(f.stored(keys::SecondVolume), QStringLiteral("35"));
    QCOMPARE(f.find<QLabel>("音量标签1")->text(), QStringLiteral("35"));
    // The rate slider's position is offset by 10 from the stored rate: position 4 stores and shows
    // -6, and at start-up a stored -3 puts the slider at 7.
    f.find<QSlider>("语速多功能条1")->setValue(4);
    QCOMPARE(f.stored(keys::SecondRate), QStringLiteral("-6"));
    QCOMPARE(f.find<QLabel>("语速标签1")->text(), QStringLiteral("-6"));

    // Pairs each check box with the flag it writes.
    struct Box {
        const char *name;
        SettingKey<SettingKind::Flag> key;
    };
    // Each box starts unchecked, so the first click stores 真 and the second stores 假.
    for (const Box &b : {Box{"选择框读成中文数字", keys::LongNumbersAsDigits}, Box{"选择框字母后面的数字", keys::NumbersInEnglish}}) {
        auto *check = f.find<QCheckBox>(b.name);
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(f.stored(b.key), QStringLiteral("真"));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
        QCOMPARE(f.stored(b.key), QStringLiteral("假"));
    }
}

// The stored value is the leading whole number of the text: 7.9 gives 7, 3 digits gives 3, and
// text with no leading number gives 0.
void TestMixedReadingPanel::thresholdTextIsReadAsANumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("number") << QStringLiteral("6") << QStringLiteral("6");
    QTest::newRow("fraction cut") << QStringLiteral("7.9") << QStringLiteral("7");
    QTest::newRow("no number") << QStringLiteral("abc") << QStringLiteral("0");
    QTest::newRow("leading number") << QStringLiteral("3 digits") << QStringLiteral("3");
}

void TestMixedReadingPanel::thresholdTextIsReadAsANumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Fixture f({{QStringLiteral("开启中英文混读"), QStringLiteral("真")}});
    auto *edit = f.find<QLineEdit>("编辑框大于几的数字");
    // Clears the value the box shows at start-up before typing. keyClicks then types one character
    // at a time, and only the value after the last key is checked.
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(f.stored(keys::LongNumberLength), stored);
    QCOMPARE(edit->text(), typed); // what the user typed stays in the box
}

void TestMixedReadingPanel::startUpShowsTheStoredSettings()
{
    // Every control is set from a stored raw key: rate -3 shows as slider 7 with label -3, and
    // voice 1 reading Chinese appears in the note.
    Fixture f({{QStringLiteral("开启中英文混读"), QStringLiteral("真")},
               {QStringLiteral("后台语音设为读中文"), QStringLiteral("真")},
               {QStringLiteral("后台语音设为读英文"), QStringLiteral("假")},
               {QStringLiteral("后台语音库"), QStringLiteral("1")},
               {QStringLiteral("后台音量"), QStringLiteral("40")},
               {QStringLiteral("后台语速"), QStringLiteral("-3")},
               {QStringLiteral("长于x的数字读成序号"), QStringLiteral("真")},
               {QStringLiteral("长于x的数字"), QStringLiteral("6")},
               {QStringLiteral("数字读成英文"), QStringLiteral("真")}});
    QVERIFY(f.find<QCheckBox>("选择框允许中英混读")->isChecked());
    QVERIFY(f.find<QRadioButton>("单选框设为读中文")->isChecked());
    QCOMPARE(textColour(f.find<QRadioButton>("单选框设为读中文")), QRgb(0x800000));
    QCOMPARE(f.find<QComboBox>("语音库列表组合框1")->currentIndex(), 1);
    QCOMPARE(f.find<QSlider>("音量多功能条1")->value(), 40);
    QCOMPARE(f.find<QSlider>("语速多功能条1")->value(), 7);
    QCOMPARE(f.find<QLabel>("语速标签1")->text(), QStringLiteral("-3"));
    QVERIFY(f.find<QCheckBox>("选择框读成中文数字")->isChecked());
    QCOMPARE(f.find<QLineEdit>("编辑框大于几的数字")->text(), QStringLiteral("6"));
    QVERIFY(f.find<QCheckBox>("选择框字母后面的数字")->isChecked());
    QCOMPARE(f.find<QLabel>("透明标签5")->text(), noteFor(Voices.at(1), true));
    // Mixed reading is on, so the cover is collapsed.
    QCOMPARE(f.find<QLabel>("透明标签禁止")->geometry(), QRect(0, 0, 0, 0));
    // Showing the stored values wrote nothing back changed.
    QCOMPARE(f.stored(keys::SecondRate), QStringLiteral("-3"));
    QCOMPARE(f.stored(keys::SecondVoice), QStringLiteral("1"));
}

void TestMixedReadingPanel::refreshAndDownloadKeys()
{
    // Stored voice 2 is the third of three voices, so the box starts on it.
    Fixture f({{QStringLiteral("开启中英文混读"), QStringLiteral("真")}, {QStringLiteral("后台语音库"), QStringLiteral("2")}});
    auto *box = f.find<QComboBox>("语音库列表组合框1");
    QCOMPARE(box->currentIndex(), 2);
    // The engine now offers only two voices, so after refresh index 2 no longer exists. The box
    // falls back to index 0, while settings still hold 2.
    f.engine.setVoices(Voices.mid(0, 2));
    QTest::mouseClick(f.find<QPushButton>("刷新语音库键1"), Qt::LeftButton);
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentIndex(), 0);
    QCOMPARE(f.stored(keys::SecondVoice), QStringLiteral("2")); // the stored choice stays
    // The download key passes the voice download page to the URL opener.
    QTest::mouseClick(f.find<QPushButton>("下载语音库键1"), Qt::LeftButton);
    QCOMPARE(f.opened, QList<QUrl>{QUrl(VoiceDownloadPageUrl)});
}

QTEST_MAIN(TestMixedReadingPanel)
#include "tst_mixedreadingpanel.moc"
