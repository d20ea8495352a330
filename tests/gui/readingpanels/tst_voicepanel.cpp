/*
 * Checks the main voice panel over VoicePanelModel: its controls and captions, sliders that store
 * and apply rate and volume, a voice box grouped by language under heading rows, a filter box, and
 * the refresh and download keys. The box shows voices in groups, but the stored value 音库 is the
 * voice's index in the engine's list, not its row. Several tests therefore pick a row and read
 * that index back. The Fixture only sets and starts the fake engine and shows the panel. Each test
 * then calls startUp or refreshVoices itself, after putting in any stored values.
 */
#include "core/reading/voices/HelpPages.h"
#include "core/reading/voices/VoicePanelModel.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/FindControl.h"
#include "fakes/RecordingNotifier.h"
#include "fakes/TestDataDir.h"
#include "gui/reading/VoicePanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

const QStringList Voices{QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("English - America"),
                         QStringLiteral("English - Great Britain")};

struct Fixture : TestDataDir {
    FakeClock clock;
    FakeSpeechEngine engine{clock};
    RecordingNotifier notifier;
    VoicePanelModel model{engine, settings, notifier};
    VoicePanel panel{model};
    QList<QUrl> opened;

    // Tests pass their own voice list to reorder the engine's voices, or an empty list to make
    // refresh fail.
    explicit Fixture(const QStringList &voices = Voices)
    {
        engine.setVoices(voices);
        engine.create();
        // Opened URLs are only recorded.
        panel.setUrlOpener([this](const QUrl &url) { opened << url; });
        panel.show();
    }
    template<typename T> T *find(const char *name) const { return findControl<T>(panel, name); }
};

// The box's rows; a heading (not selectable) in brackets.
QStringList rows(const QComboBox *box)
{
    QStringList texts;
    const auto *model = box->model();
    for (int row = 0; row < box->count(); ++row) {
        // A row counts as a heading when its item lacks ItemIsEnabled. Headings are wrapped in
        // brackets so expected lists can tell them apart.
        const bool selectable = model->flags(model->index(row, 0)) & Qt::ItemIsEnabled;
        texts << (selectable ? box->itemText(row) : QLatin1Char('[') + box->itemText(row) + QLatin1Char(']'));
    }
    return texts;
}

// The voices the box offers, without the headings.
QStringList voiceRows(const QComboBox *box)
{
    QStringList voices = rows(box);
    // Drops every bracketed row, leaving the voices in box order.
    voices.removeIf([](const QString &row) { return row.startsWith(QLatin1Char('[')); });
    return voices;
}

} // namespace

class VoicePanelTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndTexts();
    void startUpShowsStoredValues();
    void movingTheSliders();
    void choosingAVoiceWithTheKeyboard();
    void refreshWithoutVoicesShowsTheMessage();
    void voicesGroupedByLanguageChineseAndEnglishFirst();
    void storedVoiceIndexKeepsItsMeaning();
    void typingFiltersTheList();
    void downloadKeyOpensItsPage();
    void voiceBoxHint();
    void closingTheListFocusesRefreshKey();
};

void VoicePanelTest::controlsAndTexts()
{
    Fixture f;
    QCOMPARE(f.find<QPushButton>("刷新语音库键")->text(), QStringLiteral("刷新语音库"));
    QCOMPARE(f.find<QPushButton>("下载语音库键")->text(), QStringLiteral("下载语音库"));
    auto *rate = f.find<QSlider>("语速多功能条");
    auto *volume = f.find<QSlider>("音量多功能条");
    // The rate slider runs from 0 to 20 and its label shows the value minus 10, so the middle
    // position 10 reads 0.
    QCOMPARE(rate->minimum(), 0);
    QCOMPARE(rate->maximum(), 20);
    QCOMPARE(rate->value(), 10);
    QCOMPARE(volume->maximum(), 100);
    QCOMPARE(volume->value(), 100);
    QCOMPARE(rate->singleStep(), 1);
    QStringList captions;
    for (QLabel *label : f.panel.findChildren<QLabel *>())
        captions << label->text();
    QVERIFY(captions.contains(QStringLiteral("语 音 库：")));
    QVERIFY(captions.contains(QStringLiteral("调节语速：")));
    QVERIFY(captions.contains(QStringLiteral("调节音量：")));
    QCOMPARE(f.find<QLabel>("语速标签")->text(), QStringLiteral("0"));
    QCOMPARE(f.find<QLabel>("音量标签")->text(), QStringLiteral("100"));
}

void VoicePanelTest::startUpShowsStoredValues()
{
    Fixture f;
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("2"));
    f.settings.setInMemory(QStringLiteral("语速"), QStringLiteral("-3"));
    f.settings.setInMemory(QStringLiteral("音量"), QStringLiteral("70"));
    // startUp runs after the stored values are in: voice 2 is selected, rate -3 sits at slider 7,
    // and volume is 70.
    f.model.startUp();
    auto *box = f.find<QComboBox>("语音库列表组合框");
    QCOMPARE(voiceRows(box), Voices);
    QCOMPARE(box->currentText(), Voices.at(2));
    QCOMPARE(f.find<QSlider>("语速多功能条")->value(), 7);
    QCOMPARE(f.find<QLabel>("语速标签")->text(), QStringLiteral("-3"));
    QCOMPARE(f.find<QSlider>("音量多功能条")->value(), 70);
    QCOMPARE(f.find<QLabel>("音量标签")->text(), QStringLiteral("70"));
}

void VoicePanelTest::movingTheSliders()
{
    Fixture f;
    auto *rate = f.find<QSlider>("语速多功能条");
    rate->setFocus();
    // Home moves the rate slider to 0, which stores -10 and sets the engine rate.
    QTest::keyClick(rate, Qt::Key_Home);
    QCOMPARE(rate->value(), 0);
    QCOMPARE(f.find<QLabel>("语速标签")->text(), QStringLiteral("-10"));
    QCOMPARE(f.store.read(QStringLiteral("语速")), QStringLiteral("-10"));
    QCOMPARE(f.engine.rate(), -10);
    QTest::keyClick(rate, Qt::Key_End);
    QCOMPARE(f.find<QLabel>("语速标签")->text(), QStringLiteral("10"));

    auto *volume = f.find<QSlider>("音量多功能条");
    // One Left step lowers volume from 100 to 99, which is stored and applied to the engine.
    QTest::keyClick(volume, Qt::Key_Left);
    QCOMPARE(volume->value(), 99);
    QCOMPARE(f.find<QLabel>("音量标签")->text(), QStringLiteral("99"));
    QCOMPARE(f.store.read(QStringLiteral("音量")), QStringLiteral("99"));
    QCOMPARE(f.engine.volume(), 99);
}

void VoicePanelTest::choosingAVoiceWithTheKeyboard()
{
    Fixture f;
    // Refresh picks the engine's first voice, Mandarin, shown below the 中文 heading.
    f.model.refreshVoices();
    // The spy starts after refresh, so it holds only messages caused by the key press.
    QSignalSpy status(&f.model, &VoicePanelModel::statusMessage);
    auto *box = f.find<QComboBox>("语音库列表组合框");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down); // over the heading "English"
    QCOMPARE(box->currentText(), QStringLiteral("English - America"));
    // 1 is America's place in the engine's list.
    QCOMPARE(f.store.read(QStringLiteral("音库")), QStringLiteral("1"));
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("  语音库：English - America"));
}

void VoicePanelTest::refreshWithoutVoicesShowsTheMessage()
{
    // With no voices, refresh reports one failure through the notifier with the repair page, and
    // the box stays empty.
    Fixture f(QStringList{});
    QTest::mouseClick(f.find<QPushButton>("刷新语音库键"), Qt::LeftButton);
    QCOMPARE(f.notifier.titles, QStringList{QStringLiteral("语音引擎无法正常工作!")});
    QCOMPARE(f.notifier.urls, QStringList{SpeechEngineRepairPageUrl});
    QCOMPARE(f.find<QComboBox>("语音库列表组合框")->count(), 0);
}

void VoicePanelTest::voicesGroupedByLanguageChineseAndEnglishFirst()
{
    // The engine's order scatters the languages.
    Fixture f({QStringLiteral("Afrikaans"), QStringLiteral("English - America"), QStringLiteral("German"),
               QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("English - Scotland"),
               QStringLiteral("Chinese Cantonese 粤语")});
    f.model.refreshVoices();
    auto *box = f.find<QComboBox>("语音库列表组合框");
    // The Chinese group comes first, then English, then the other languages. Within a group voices
    // keep the engine's order, so Mandarin comes before Cantonese.
    QCOMPARE(rows(box), (QStringList{QStringLiteral("[—— 中文 ——]"), QStringLiteral("Chinese Mandarin 中文普通话"),
                                     QStringLiteral("Chinese Cantonese 粤语"), QStringLiteral("[—— English ——]"),
                                     QStringLiteral("English - America"), QStringLiteral("English - Scotland"),
                                     QStringLiteral("[—— Afrikaans ——]"), QStringLiteral("Afrikaans"),
                                     QStringLiteral("[—— German ——]"), QStringLiteral("German")}));
    // Refresh chooses the list's first voice, wherever its group is shown.
    QCOMPARE(box->currentText(), QStringLiteral("Afrikaans"));
}

void VoicePanelTest::storedVoiceIndexKeepsItsMeaning()
{
    // "音库" counts in the engine's list order, as settings files written before the
    // grouping did: index 3 is still the Mandarin voice, shown second in the box.
    Fixture f({QStringLiteral("Afrikaans"), QStringLiteral("English - America"), QStringLiteral("German"),
               QStringLiteral("Chinese Mandarin 中文普通话")});
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("3"));
    f.model.startUp();
    auto *box = f.find<QComboBox>("语音库列表组合框");
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(box->currentText(), QStringLiteral("Chinese Mandarin 中文普通话"));
    // model.box().current holds the engine index 3, while the box shows row 1.
    QCOMPARE(f.model.box().current, 3);

    // Choosing the German voice by mouse stores its list index, not its row.
    const int german = box->findText(QStringLiteral("German"));
    QVERIFY(german > 0);
    // setCurrentIndex does not emit activated, so the test emits it as a mouse pick would.
    box->setCurrentIndex(german);
    emit box->activated(german);
    // German is engine index 2, whatever its row.
    QCOMPARE(f.store.read(QStringLiteral("音库")), QStringLiteral("2"));
    QCOMPARE(f.model.box().current, 2);
}

void VoicePanelTest::typingFiltersTheList()
{
    Fixture f({QStringLiteral("Afrikaans"), QStringLiteral("English - America"),
               QStringLiteral("English - America - female 2"), QStringLiteral("Chinese Mandarin 中文普通话"),
               QStringLiteral("Chinese Mandarin 中文普通话 - female 2")});
    f.model.refreshVoices(); // Afrikaans chosen
    auto *box = f.find<QComboBox>("语音库列表组合框");
    auto *filter = f.find<QLineEdit>("语音库筛选框");
    // The filter ignores case, so FEMALE matches female.
    QTest::keyClicks(filter, QStringLiteral("FEMALE"));
    // The chosen voice stays shown, so the box never goes blank under a filter.
    QCOMPARE(rows(box), (QStringList{QStringLiteral("[—— 中文 ——]"), QStringLiteral("Chinese Mandarin 中文普通话 - female 2"),
                                     QStringLiteral("[—— English ——]"), QStringLiteral("English - America - female 2"),
                                     QStringLiteral("[—— Afrikaans ——]"), QStringLiteral("Afrikaans")}));
    QCOMPARE(box->currentText(), QStringLiteral("Afrikaans"));
    QVERIFY(f.store.read(QStringLiteral("音库"), QStringLiteral("<none>")) == QStringLiteral("<none>"));

    // Choosing from the narrowed list with the keyboard stores the voice's list index.
    box->setFocus();
    // Home skips the heading and picks the first voice, which is stored as its engine index 4.
    QTest::keyClick(box, Qt::Key_Home);
    QCOMPARE(box->currentText(), QStringLiteral("Chinese Mandarin 中文普通话 - female 2"));
    QCOMPARE(f.store.read(QStringLiteral("音库")), QStringLiteral("4"));

    filter->clear();
    // Clearing the filter shows all five voices again and keeps the choice.
    QCOMPARE(voiceRows(box).size(), 5);
    QCOMPARE(box->currentText(), QStringLiteral("Chinese Mandarin 中文普通话 - female 2"));

    QTest::keyClicks(filter, QStringLiteral("klingon"));
    // A filter that matches nothing leaves only the chosen voice.
    QCOMPARE(voiceRows(box), QStringList{QStringLiteral("Chinese Mandarin 中文普通话 - female 2")});
}

void VoicePanelTest::downloadKeyOpensItsPage()
{
    Fixture f;
    QTest::mouseClick(f.find<QPushButton>("下载语音库键"), Qt::LeftButton);
    QCOMPARE(f.opened, QList<QUrl>{QUrl(VoiceDownloadPageUrl)});
}

void VoicePanelTest::voiceBoxHint()
{
    Fixture f;
    QSignalSpy hint(&f.panel, &VoicePanel::statusMessage);
    QEvent enter(QEvent::Enter);
    // Entering the box emits the panel's hint once.
    QCoreApplication::sendEvent(f.find<QComboBox>("语音库列表组合框"), &enter);
    QCOMPARE(hint.count(), 1);
    QCOMPARE(hint.at(0).at(0).toString(), QStringLiteral("  单击本下拉菜单选择用来朗读的语音库!"));
}

void VoicePanelTest::closingTheListFocusesRefreshKey()
{
    Fixture f;
    f.model.refreshVoices();
    f.panel.activateWindow();
    // The window must be active for the focus checks below to hold.
    QVERIFY(QTest::qWaitForWindowActive(&f.panel));
    auto *box = f.find<QComboBox>("语音库列表组合框");
    box->setFocus();
    box->showPopup();
    // Waits for the popup to appear before closing it.
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
    // Closing the list without a choice moves focus to the refresh key and stores no voice.
    QTRY_VERIFY(f.find<QPushButton>("刷新语音库键")->hasFocus());
    QCOMPARE(f.store.read(QStringLiteral("音库"), QStringLiteral("<none>")), QStringLiteral("<none>"));
}

QTEST_MAIN(VoicePanelTest)
#include "tst_voicepanel.moc"
