/*
 * Tests two classes. VoicePanelModel fills the voice box from the main speech engine and saves the
 * chosen voice, rate and volume. ReadingVoice applies the saved choice to the main or second
 * engine and updates the shared VoiceState. Fixture gives both engines one voice list on one fake
 * clock, clears the calls made while creating them, seeds the settings in memory only, and points
 * the panel at a FakeRolePage. While role.shown is true, changes go to the role page and its own
 * keys instead of the reading voice's.
 */
#include "core/reading/voices/ReadingVoice.h"
#include "core/reading/voices/HelpPages.h"
#include "core/reading/voices/VoicePanelModel.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/RecordingNotifier.h"
#include "fakes/TestDataDir.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// rate and volume start at 99, a value no test sets, so a change shows that the panel wrote it.
struct FakeRolePage final : RoleVoiceTarget {
    bool shown = false;
    QString voice;
    int rate = 99;
    int volume = 99;
    bool rolePageShown() const override { return shown; }
    void setSelectedRoleVoice(const QString &v) override { voice = v; }
    void setSelectedRoleRate(int r) override { rate = r; }
    void setSelectedRoleVolume(int v) override { volume = v; }
};

// Index 1 is the Chinese voice, and indices 0 and 2 are English.
const QStringList ThreeVoices{QStringLiteral("English - America"), QStringLiteral("Chinese Mandarin 中文普通话"),
                              QStringLiteral("English - Great Britain")};

struct Fixture : TestDataDir {
    FakeClock clock;
    FakeSpeechEngine main{clock};
    FakeSpeechEngine second{clock};
    RecordingNotifier notifier;
    FakeRolePage role;
    VoiceState state;
    VoicePanelModel panel{main, settings, notifier};
    // panel and voice are declared last, so the engines, notifier, page and state they use exist
    // before them.
    ReadingVoice voice{main, second, settings, panel.box(), state};

    explicit Fixture(const QStringList &voices = ThreeVoices)
    {
        main.setVoices(voices);
        second.setVoices(voices);
        main.create();
        second.create();
        // Calls made while creating the engines are cleared, so each test sees only its own.
        main.clearCalls();
        second.clearCalls();
        settings.setInMemory(QStringLiteral("音库"), QStringLiteral("0"));
        settings.setInMemory(QStringLiteral("语速"), QStringLiteral("0"));
        settings.setInMemory(QStringLiteral("音量"), QStringLiteral("100"));
        settings.setInMemory(QStringLiteral("字幕速度"), QStringLiteral("2.5"));
        settings.setInMemory(QStringLiteral("开启中英文混读"), QStringLiteral("假"));
        panel.setRoleTarget(&role);
    }
    QString stored(const QString &key) const { return store.read(key, QStringLiteral("<none>")); }
};

const QString BrokenTitle = QStringLiteral("语音引擎无法正常工作!");
const QString BrokenText = QStringLiteral("系统语音引擎可能已经损坏，可能无法正常使用Vellora，请尝试修复语音引擎!");

} // namespace

class VoicesTest : public QObject {
    Q_OBJECT
private slots:
    void refreshListsVoicesAndKeepsStoredIndex();
    void refreshReportsBrokenEngine_data();
    void refreshReportsBrokenEngine();
    void choosingAVoice();
    void choosingOnTheRolePage();
    void rateSlider_data();
    void rateSlider();
    void volumeSlider_data();
    void volumeSlider();
    void slidersOnTheRolePage();
    void startUpSetsControlsFromSettings();
    void storedVoiceBeyondTheList();
    void refreshAfterChoiceKeepsReadingVoice();
    void applyPutsVoiceRateVolumeOnMainEngine();
    void secondEngineVoiceLeavesMainEngineAlone();
    void voiceChangeKeepsQueuedSpeech_data();
    void voiceChangeKeepsQueuedSpeech();
    void subtitlePace_data();
    void subtitlePace();
};

void VoicesTest::refreshListsVoicesAndKeepsStoredIndex()
{
    Fixture f;
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("2"));
    f.panel.refreshVoices();
    QCOMPARE(f.panel.box().items, ThreeVoices);
    QCOMPARE(f.panel.box().current, 0);
    QCOMPARE(f.settings.integer(QStringLiteral("音库")), 2);
    // Refreshing selects the first box item but leaves the stored index 2 alone, both in memory
    // and on disk.
    QCOMPARE(f.stored(QStringLiteral("音库")), QStringLiteral("<none>"));
    QVERIFY(f.notifier.titles.isEmpty());
    QVERIFY(f.notifier.urls.isEmpty());
}

void VoicesTest::refreshReportsBrokenEngine_data()
{
    QTest::addColumn<QStringList>("voices");
    QTest::addColumn<bool>("ready");
    // An empty voice list and an engine that reports not ready both raise the same notice with the
    // repair page link.
    QTest::newRow("no voice installed") << QStringList{} << true;
    QTest::newRow("engine not ready") << ThreeVoices << false;
}

void VoicesTest::refreshReportsBrokenEngine()
{
    QFETCH(QStringList, voices);
    QFETCH(bool, ready);
    Fixture f(voices);
    f.main.setReady(ready);
    f.panel.refreshVoices();
    QCOMPARE(f.notifier.titles, QStringList{BrokenTitle});
    QCOMPARE(f.notifier.texts, QStringList{BrokenText});
    QCOMPARE(f.notifier.urls, QStringList{SpeechEngineRepairPageUrl});
    if (voices.isEmpty()) {
        QVERIFY(f.panel.box().items.isEmpty());
        // An empty box has no current item.
        QCOMPARE(f.panel.box().current, -1);
    }
    // Without voices reading has no name to select; applying must still be safe.
    if (voices.isEmpty()) {
        f.voice.apply();
        QVERIFY(f.main.callsOf(FakeSpeechCall::SelectVoice).isEmpty());
        QVERIFY(f.state.foregroundVoiceName.isEmpty());
    }
}

void VoicesTest::choosingAVoice()
{
    Fixture f;
    f.panel.refreshVoices();
    QSignalSpy focus(&f.panel, &VoicePanelModel::focusRefreshKeyRequested);
    QSignalSpy status(&f.panel, &VoicePanelModel::statusMessage);
    // Choosing saves the index and asks for focus on the refresh key.
    f.panel.chooseVoice(2);
    QCOMPARE(f.panel.box().current, 2);
    QCOMPARE(f.stored(QStringLiteral("音库")), QStringLiteral("2"));
    QCOMPARE(focus.count(), 1);
    // The status text is two spaces followed by the chosen voice's name.
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("  语音库：English - Great Britain"));
    QCOMPARE(f.voice.readingVoiceName(), QStringLiteral("English - Great Britain"));
}

void VoicesTest::choosingOnTheRolePage()
{
    Fixture f;
    f.panel.refreshVoices();
    f.role.shown = true;
    QSignalSpy focus(&f.panel, &VoicePanelModel::focusRefreshKeyRequested);
    // With the role page shown, the choice goes to the role's voice and key. The reading voice's
    // key is not written and no focus is requested.
    f.panel.chooseVoice(1);
    QCOMPARE(f.role.voice, ThreeVoices.at(1));
    QCOMPARE(f.stored(QStringLiteral("角色音库")), QStringLiteral("1"));
    QCOMPARE(f.stored(QStringLiteral("音库")), QStringLiteral("<none>"));
    QCOMPARE(focus.count(), 0);
}

void VoicesTest::rateSlider_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("rate");
    // The slider runs 0 to 20 and rate is slider minus 10, so 25 is clamped to 10.
    QTest::newRow("slowest") << 0 << -10;
    QTest::newRow("middle") << 10 << 0;
    QTest::newRow("fastest") << 20 << 10;
    QTest::newRow("beyond the slider") << 25 << 10;
}

void VoicesTest::rateSlider()
{
    QFETCH(int, slider);
    QFETCH(int, rate);
    Fixture f;
    QSignalSpy status(&f.panel, &VoicePanelModel::statusMessage);
    f.panel.changeRate(slider);
    QCOMPARE(f.panel.rateLabelText(), QString::number(rate));
    QCOMPARE(f.stored(QStringLiteral("语速")), QString::number(rate));
    QCOMPARE(f.main.rate(), rate);
    QCOMPARE(status.last().at(0).toString(),
             QStringLiteral("  调节朗读语速快慢，注意如果正在朗读时调节，要读到下一句时才生效！"));
}

void VoicesTest::volumeSlider_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("volume");
    // Volume is the slider value clamped to 0 through 100, so -5 gives 0.
    QTest::newRow("silent") << 0 << 0;
    QTest::newRow("half") << 50 << 50;
    QTest::newRow("full") << 100 << 100;
    QTest::newRow("below the slider") << -5 << 0;
}

void VoicesTest::volumeSlider()
{
    QFETCH(int, slider);
    QFETCH(int, volume);
    Fixture f;
    QSignalSpy status(&f.panel, &VoicePanelModel::statusMessage);
    f.panel.changeVolume(slider);
    QCOMPARE(f.panel.volumeLabelText(), QString::number(volume));
    QCOMPARE(f.stored(QStringLiteral("音量")), QString::number(volume));
    QCOMPARE(f.main.volume(), volume);
    QCOMPARE(status.last().at(0).toString(),
             QStringLiteral("  调节朗读音量，注意如果正在朗读时调节，要读到下一句时才生效！"));
}

void VoicesTest::slidersOnTheRolePage()
{
    Fixture f;
    f.role.shown = true;
    QSignalSpy status(&f.panel, &VoicePanelModel::statusMessage);
    // Slider 15 gives a role rate of 5, by the same minus-10 mapping.
    f.panel.changeRate(15);
    QCOMPARE(f.role.rate, 5);
    QCOMPARE(f.stored(QStringLiteral("角色语速")), QStringLiteral("5"));
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("  调节当前选中 角色 朗读语速快慢！"));
    f.panel.changeVolume(40);
    QCOMPARE(f.role.volume, 40);
    QCOMPARE(f.stored(QStringLiteral("角色音量")), QStringLiteral("40"));
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("  调节当前选中 角色 朗读语音量大小！"));
    // The rate label shows the role rate while the role page is shown.
    QCOMPARE(f.panel.rateLabelText(), QStringLiteral("5"));
    // The reading voice's keys and the engine are left alone.
    QCOMPARE(f.stored(QStringLiteral("语速")), QStringLiteral("<none>"));
    QCOMPARE(f.stored(QStringLiteral("音量")), QStringLiteral("<none>"));
    QVERIFY(f.main.callsOf(FakeSpeechCall::SetRate).isEmpty());
}

void VoicesTest::startUpSetsControlsFromSettings()
{
    Fixture f;
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("1"));
    f.settings.setInMemory(QStringLiteral("语速"), QStringLiteral("3"));
    f.settings.setInMemory(QStringLiteral("音量"), QStringLiteral("80"));
    // startUp turns the stored rate 3 into slider position 13. It also writes rate, volume and
    // voice index to the store and sets the engine.
    f.panel.startUp();
    QCOMPARE(f.panel.rateSliderValue(), 13);
    QCOMPARE(f.panel.volumeSliderValue(), 80);
    QCOMPARE(f.stored(QStringLiteral("语速")), QStringLiteral("3"));
    QCOMPARE(f.stored(QStringLiteral("音量")), QStringLiteral("80"));
    QCOMPARE(f.main.rate(), 3);
    QCOMPARE(f.main.volume(), 80);
    QCOMPARE(f.panel.box().current, 1);
    QCOMPARE(f.stored(QStringLiteral("音库")), QStringLiteral("1"));
}

void VoicesTest::storedVoiceBeyondTheList()
{
    Fixture f;
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("5"));
    f.panel.startUp();
    // Index 5 is past the three voices, so the box shows nothing.
    QCOMPARE(f.panel.box().current, -1);
    // Kept, so the choice comes back when the voices are installed again.
    QCOMPARE(f.settings.integer(QStringLiteral("音库")), 5);
    QCOMPARE(f.stored(QStringLiteral("音库")), QStringLiteral("<none>"));

    f.main.clearCalls();
    f.voice.apply();
    QVERIFY(f.main.callsOf(FakeSpeechCall::SelectVoice).isEmpty());
    QCOMPARE(f.main.currentVoice(), QStringLiteral("Chinese Mandarin 中文普通话")); // the engine's own pick
    QVERIFY(f.voice.readingVoiceName().isEmpty());
}

void VoicesTest::refreshAfterChoiceKeepsReadingVoice()
{
    // The refresh resets the box to item 0, yet apply still selects the voice saved as 2.
    Fixture f;
    f.panel.refreshVoices();
    f.panel.chooseVoice(2);
    f.panel.refreshVoices();
    QCOMPARE(f.panel.box().current, 0);
    f.voice.apply();
    QCOMPARE(f.main.currentVoice(), ThreeVoices.at(2));
}

void VoicesTest::applyPutsVoiceRateVolumeOnMainEngine()
{
    Fixture f;
    f.panel.refreshVoices();
    // Set after refresh, so apply reads these values from settings rather than from the box.
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("2"));
    f.settings.setInMemory(QStringLiteral("语速"), QStringLiteral("-4"));
    f.settings.setInMemory(QStringLiteral("音量"), QStringLiteral("60"));
    f.voice.apply();
    QCOMPARE(f.main.currentVoice(), ThreeVoices.at(2));
    QCOMPARE(f.main.rate(), -4);
    QCOMPARE(f.main.volume(), 60);
    QCOMPARE(f.state.foregroundVoiceName, ThreeVoices.at(2));
    QVERIFY(!f.state.secondEngineSelected);
    QVERIFY(f.second.calls().isEmpty());
}

void VoicesTest::secondEngineVoiceLeavesMainEngineAlone()
{
    // Index 1 is the second engine's voice, so apply sends voice, rate and volume there and makes
    // no call on the main engine.
    Fixture f(QStringList{QStringLiteral("Chinese"), SecondEngineVoiceName});
    f.panel.refreshVoices();
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("1"));
    f.settings.setInMemory(QStringLiteral("语速"), QStringLiteral("2"));
    f.settings.setInMemory(QStringLiteral("音量"), QStringLiteral("70"));
    // Preset to 1.0 to show that apply leaves it unchanged for this voice.
    f.state.subtitlePace = 1.0;
    f.voice.apply();
    QVERIFY(f.main.calls().isEmpty());
    QCOMPARE(f.second.currentVoice(), SecondEngineVoiceName);
    QCOMPARE(f.second.rate(), 2);
    QCOMPARE(f.second.volume(), 70);
    QVERIFY(f.state.secondEngineSelected);
    QCOMPARE(f.state.foregroundVoiceName, SecondEngineVoiceName);
    QCOMPARE(f.state.subtitlePace, 1.0); // not recomputed for this voice
}

void VoicesTest::voiceChangeKeepsQueuedSpeech_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<bool>("sameName");
    QTest::newRow("new voice") << false << false;
    QTest::newRow("same voice") << false << true;
    QTest::newRow("new voice, mixed reading") << true << false;
    QTest::newRow("same voice, mixed reading") << true << true;
}

void VoicesTest::voiceChangeKeepsQueuedSpeech()
{
    QFETCH(bool, mixed);
    QFETCH(bool, sameName);
    Fixture f;
    f.panel.refreshVoices();
    f.settings.setInMemory(QStringLiteral("开启中英文混读"), mixed ? QStringLiteral("真") : QStringLiteral("假"));
    f.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("2"));
    f.settings.setInMemory(QStringLiteral("语速"), QStringLiteral("3"));
    f.settings.setInMemory(QStringLiteral("音量"), QStringLiteral("40"));
    // A same or different current name covers both paths through apply.
    f.state.foregroundVoiceName = sameName ? ThreeVoices.at(2) : ThreeVoices.at(0);
    QSignalSpy finished(&f.main, &SpeechEngine::utteranceFinished);
    const UtteranceId sounding = f.main.speak(QStringLiteral("一。"));
    const UtteranceId queued = f.main.speak(QStringLiteral("二。"));
    // Advancing 10 ms starts the first utterance and leaves the second queued.
    f.clock.advance(10);
    QCOMPARE(f.main.soundingUtterance(), sounding);
    f.main.clearCalls();

    f.voice.apply();
    QCOMPARE(f.main.currentVoice(), ThreeVoices.at(2));
    QCOMPARE(f.main.rate(), 3);
    QCOMPARE(f.main.volume(), 40);
    // Create, Destroy and Stop would drop speech in progress, so none may be called.
    for (FakeSpeechCall::Kind dropping : {FakeSpeechCall::Create, FakeSpeechCall::Destroy, FakeSpeechCall::Stop})
        QVERIFY(f.main.callsOf(dropping).isEmpty());
    // Both utterances are still there and end as they would have.
    QCOMPARE(f.main.soundingUtterance(), sounding);
    QCOMPARE(f.main.queuedCount(), 1);
    // runUntilIdle lets both finish. The order of utteranceFinished shows that neither was cut off
    // or reordered.
    f.clock.runUntilIdle();
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(0).at(0).value<UtteranceId>(), sounding);
    QCOMPARE(finished.at(1).at(0).value<UtteranceId>(), queued);
}

void VoicesTest::subtitlePace_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("pace");
    // Rate -10 leaves the base unchanged, and faster rates raise it. For example, base 2.5 gives
    // 4.75 at rate 0 and 7.0 at rate 10.
    QTest::newRow("default") << 2.5 << 0 << 4.75;
    QTest::newRow("slowest keeps the base") << 2.5 << -10 << 2.5;
    QTest::newRow("fastest") << 2.5 << 10 << 7.0;
    QTest::newRow("other base") << 4.0 << 0 << 7.0;
}

void VoicesTest::subtitlePace()
{
    QFETCH(double, base);
    QFETCH(int, rate);
    QFETCH(double, pace);
    // The same value must come from SubtitlePace directly and from apply with the same settings.
    QCOMPARE(SubtitlePace(base, rate), pace);

    Fixture f;
    f.panel.refreshVoices();
    f.settings.setInMemory(QStringLiteral("字幕速度"), QString::number(base));
    f.settings.setInMemory(QStringLiteral("语速"), QString::number(rate));
    f.voice.apply();
    QCOMPARE(f.state.subtitlePace, pace);
}

QTEST_GUILESS_MAIN(VoicesTest)
#include "tst_voices.moc"
