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

    explicit Fixture(const QStringList &voices = Voices)
    {
        engine.setVoices(voices);
        engine.create();
        panel.setUrlOpener([this](const QUrl &url) { opened << url; });
        panel.show();
    }
    template<typename T> T *find(const char *name) const { return findControl<T>(panel, name); }
};

} // namespace

class VoicePanelTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAndTexts();
    void startUpShowsStoredValues();
    void movingTheSliders();
    void choosingAVoiceWithTheKeyboard();
    void refreshWithoutVoicesShowsTheMessage();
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
    f.model.startUp();
    auto *box = f.find<QComboBox>("语音库列表组合框");
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->currentIndex(), 2);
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
    QTest::keyClick(rate, Qt::Key_Home);
    QCOMPARE(rate->value(), 0);
    QCOMPARE(f.find<QLabel>("语速标签")->text(), QStringLiteral("-10"));
    QCOMPARE(f.store.read(QStringLiteral("语速")), QStringLiteral("-10"));
    QCOMPARE(f.engine.rate(), -10);
    QTest::keyClick(rate, Qt::Key_End);
    QCOMPARE(f.find<QLabel>("语速标签")->text(), QStringLiteral("10"));

    auto *volume = f.find<QSlider>("音量多功能条");
    QTest::keyClick(volume, Qt::Key_Left);
    QCOMPARE(volume->value(), 99);
    QCOMPARE(f.find<QLabel>("音量标签")->text(), QStringLiteral("99"));
    QCOMPARE(f.store.read(QStringLiteral("音量")), QStringLiteral("99"));
    QCOMPARE(f.engine.volume(), 99);
}

void VoicePanelTest::choosingAVoiceWithTheKeyboard()
{
    Fixture f;
    f.model.refreshVoices();
    QSignalSpy status(&f.model, &VoicePanelModel::statusMessage);
    auto *box = f.find<QComboBox>("语音库列表组合框");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(f.store.read(QStringLiteral("音库")), QStringLiteral("1"));
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("  语音库：English - America"));
}

void VoicePanelTest::refreshWithoutVoicesShowsTheMessage()
{
    Fixture f(QStringList{});
    QTest::mouseClick(f.find<QPushButton>("刷新语音库键"), Qt::LeftButton);
    QCOMPARE(f.notifier.titles, QStringList{QStringLiteral("语音引擎无法正常工作!")});
    QCOMPARE(f.notifier.urls, QStringList{SpeechEngineRepairPageUrl});
    QCOMPARE(f.find<QComboBox>("语音库列表组合框")->count(), 0);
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
    QCoreApplication::sendEvent(f.find<QComboBox>("语音库列表组合框"), &enter);
    QCOMPARE(hint.count(), 1);
    QCOMPARE(hint.at(0).at(0).toString(), QStringLiteral("  单击本下拉菜单选择用来朗读的语音库!"));
}

void VoicePanelTest::closingTheListFocusesRefreshKey()
{
    Fixture f;
    f.model.refreshVoices();
    f.panel.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.panel));
    auto *box = f.find<QComboBox>("语音库列表组合框");
    box->setFocus();
    box->showPopup();
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
    QTRY_VERIFY(f.find<QPushButton>("刷新语音库键")->hasFocus());
    QCOMPARE(f.store.read(QStringLiteral("音库"), QStringLiteral("<none>")), QStringLiteral("<none>"));
}

QTEST_MAIN(VoicePanelTest)
#include "tst_voicepanel.moc"
