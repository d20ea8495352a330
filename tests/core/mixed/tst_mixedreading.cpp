#include "fakes/ReadingRig.h"

#include "core/common/ChineseConverter.h"
#include "core/reading/voices/BackgroundVoice.h"
#include "core/reading/voices/EngineVoices.h"
#include "core/reading/voices/ReadingVoice.h"

#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

const QString Mandarin = QStringLiteral("Chinese Mandarin 中文普通话");
const QString British = QStringLiteral("English - Great Britain");
const QString American = QStringLiteral("English - America");

// Marks what it converted, so a test sees which texts went through it.
struct MarkingConverter final : ChineseConverter {
    QString toTraditional(const QString &text) const override { return text + QStringLiteral("(繁)"); }
};

// A speak() call with the voice, volume and rate the engine had at that moment.
struct VoicedSpeech {
    QString voice;
    int volume = 0;
    int rate = 0;
    QString text;
    SpeakOptions options;
};

QList<VoicedSpeech> voicedSpeech(const FakeSpeechEngine &engine)
{
    QList<VoicedSpeech> spoken;
    QString voice;
    int volume = 100;
    int rate = 0;
    for (const FakeSpeechCall &call : engine.calls()) {
        if (call.kind == FakeSpeechCall::SelectVoice && call.result)
            voice = call.text;
        else if (call.kind == FakeSpeechCall::SetVolume)
            volume = call.value;
        else if (call.kind == FakeSpeechCall::SetRate)
            rate = call.value;
        else if (call.kind == FakeSpeechCall::Speak && call.result)
            spoken.append({voice, volume, rate, call.text, call.options});
    }
    return spoken;
}

// "voice|text" of each speak() of the engine.
QStringList voicesAndTexts(const FakeSpeechEngine &engine)
{
    QStringList out;
    for (const VoicedSpeech &speech : voicedSpeech(engine))
        out << speech.voice + QLatin1Char('|') + speech.text;
    return out;
}

// Reading with the real voice steps on the fake engines: the reading voice is the
// Mandarin one, the background voice the American English one (volume 60, rate 3),
// and mixed reading is on with the background voice reading English.
struct MixedRig : ReadingRig {
    VoiceBox readingBox;
    VoiceBox backgroundBox;
    VoiceState state;
    MarkingConverter converter;
    ReadingVoice readingVoice{mainEngine, secondEngine, settings, readingBox, state};
    BackgroundVoice backgroundVoice{mainEngine, secondEngine, settings, backgroundBox, state};
    EngineVoices voices{readingVoice, backgroundVoice, state, converter};

    explicit MixedRig(const QList<PauseSymbol> &symbols = defaultPauseSymbols()) : ReadingRig(symbols)
    {
        setVoiceList(mainEngine.listVoices());
        settings.set(keys::Voice, 0);
        settings.set(keys::SecondVoice, 2);
        settings.set(keys::SecondVolume, 60);
        settings.set(keys::SecondRate, 3);
        settings.set(keys::MixedLanguageReading, true);
        settings.set(keys::SecondVoiceReadsEnglish, true);
        settings.set(keys::SecondVoiceReadsChinese, false);
        reading->setVoiceApplier(voices);
    }

    void setVoiceList(const QStringList &list)
    {
        mainEngine.setVoices(list);
        secondEngine.setVoices(list);
        readingBox.items = list;
        backgroundBox.items = list;
    }
};

} // namespace

class TestMixedReading : public QObject {
    Q_OBJECT
private slots:
    void eachRunIsSpokenInItsVoice_data();
    void eachRunIsSpokenInItsVoice();
    void runsFollowEachOtherWithoutAGap();
    void nextSentenceFollowsTheLastRunAfterItsPause();
    void pauseDuringARunHoldsTheRest();
    void sentenceSplitWhilePausedStartsPaused();
    void stopDuringARunSpeaksNothingMore();
    void readingVoiceIsBackAfterABackgroundRun();
    void jumpDuringARunDoesNotSkipARun();
    void singleSentenceEndsItsPassAfterTheLastRun();
    void traditionalVoiceConvertsEveryRun();
    void runsOnTwoEnginesFollowEachOtherInOrder();
    void backgroundVoiceGoesWhereItsNameSays();
};

void TestMixedReading::eachRunIsSpokenInItsVoice_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<bool>("backgroundReadsChinese");
    QTest::addColumn<bool>("longNumbers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("spoken");

    const QString mixedText = QStringLiteral("我用iPhone拍照。");
    QTest::newRow("background reads English")
        << true << false << false << mixedText
        << QStringList{Mandarin + QStringLiteral("|我用"), American + QStringLiteral("|iPhone"),
                       Mandarin + QStringLiteral("|拍照。")};
    QTest::newRow("background reads Chinese")
        << true << true << false << mixedText
        << QStringList{American + QStringLiteral("|我用"), Mandarin + QStringLiteral("|iPhone"),
                       American + QStringLiteral("|拍照。")};
    QTest::newRow("number rule") << true << false << true << QStringLiteral("第12345号。")
                                 << QStringList{Mandarin + QStringLiteral("|第一二三四五号。")};
    QTest::newRow("number rule needs mixed reading") << false << false << true << QStringLiteral("第12345号。")
                                                     << QStringList{Mandarin + QStringLiteral("|第12345号。")};
    QTest::newRow("mixed reading off") << false << false << false << mixedText
                                       << QStringList{Mandarin + QStringLiteral("|我用iPhone拍照。")};
}

void TestMixedReading::eachRunIsSpokenInItsVoice()
{
    QFETCH(bool, mixed);
    QFETCH(bool, backgroundReadsChinese);
    QFETCH(bool, longNumbers);
    QFETCH(QString, text);
    QFETCH(QStringList, spoken);

    MixedRig rig;
    rig.settings.set(keys::MixedLanguageReading, mixed);
    rig.settings.set(keys::SecondVoiceReadsChinese, backgroundReadsChinese);
    rig.settings.set(keys::SecondVoiceReadsEnglish, !backgroundReadsChinese);
    rig.settings.set(keys::LongNumbersAsDigits, longNumbers);
    rig.setText(text);
    rig.mainEngine.clearCalls();
    rig.reading->startReading();
    rig.clock.runUntilIdle();

    QCOMPARE(voicesAndTexts(rig.mainEngine), spoken);
    const QList<VoicedSpeech> voiced = voicedSpeech(rig.mainEngine);
    for (qsizetype i = 0; i < voiced.size(); ++i) {
        const VoicedSpeech &run = voiced.at(i);
        const bool background = run.voice == American;
        QCOMPARE(run.volume, background ? 60 : 100);
        QCOMPARE(run.rate, background ? 3 : 0);
        // Only the sentence's last piece ends with the voice's pause; the voice of each
        // run is mixed reading's choice, none is handed to the adapter's English partner.
        QCOMPARE(run.options.closesSentence, i == voiced.size() - 1);
        QCOMPARE(run.options.lettersToPartnerVoice, !mixed);
    }
    QVERIFY(rig.secondEngine.spokenTexts().isEmpty());
    // The reading voice is back on the engine for whatever is spoken next.
    QCOMPARE(rig.mainEngine.currentVoice(), Mandarin);
    QCOMPARE(rig.mainEngine.volume(), 100);
    QVERIFY(!rig.reading->isReading());
}

void TestMixedReading::runsFollowEachOtherWithoutAGap()
{
    MixedRig rig(QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("0")}});
    rig.mainEngine.setMsPerChar(100); // a run sounds 100 ms + 100 ms per character
    rig.setText(QStringLiteral("我用iPhone拍照。好。"));
    rig.reading->startReading();

    // Each run is given while the one before it sounds, no earlier.
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.soundingText(), QStringLiteral("我用"));
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("我用"), QStringLiteral("iPhone")}));
    rig.clock.advance(298);
    QCOMPARE(rig.mainEngine.soundingText(), QStringLiteral("我用"));
    rig.clock.advance(1); // 300 ms: the first run's end is the second's start
    QCOMPARE(rig.mainEngine.soundingText(), QStringLiteral("iPhone"));
    QCOMPARE(rig.mainEngine.spokenTexts().size(), 3);
    QCOMPARE(rig.mainEngine.spokenTexts().last(), QStringLiteral("拍照。"));
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("我用iPhone拍照。"));

    rig.clock.advance(700 + 399); // iPhone ends at 1000, 拍照。 sounds until 1400
    QCOMPARE(rig.mainEngine.soundingText(), QStringLiteral("拍照。"));
    QCOMPARE(rig.mainEngine.spokenTexts().size(), 3); // the next sentence waits for the last run's end
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts().last(), QStringLiteral("好。"));
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("好。"));
}

void TestMixedReading::nextSentenceFollowsTheLastRunAfterItsPause()
{
    MixedRig rig(QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("0.5")}});
    rig.setText(QStringLiteral("你好Tom。Hi小明。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();

    QList<VoicedSpeech> voiced = voicedSpeech(rig.mainEngine);
    QStringList texts;
    for (const VoicedSpeech &speech : voiced)
        texts << speech.text;
    QCOMPARE(texts, (QStringList{QStringLiteral("你好"), QStringLiteral("Tom"), QStringLiteral("。"),
                                 QStringLiteral("Hi"), QStringLiteral("小明。")}));
    // The first run of the second sentence carries the sentence pause; runs inside a
    // sentence follow at once.
    for (qsizetype i = 0; i < voiced.size(); ++i) {
        const auto after = voiced.at(i).options.afterPrevious;
        if (i == 3)
            QCOMPARE(after, std::optional(std::chrono::milliseconds(500)));
        else
            QVERIFY2(!after, qPrintable(voiced.at(i).text));
    }
}

void TestMixedReading::pauseDuringARunHoldsTheRest()
{
    MixedRig rig;
    rig.setText(QStringLiteral("我用iPhone拍照。好。"));
    rig.reading->startReading();
    rig.clock.advance(50);
    rig.reading->togglePause();
    rig.clock.advance(60'000);
    QVERIFY(rig.reading->isPaused());
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("我用"), QStringLiteral("iPhone")}));
    QCOMPARE(rig.mainEngine.soundingText(), QStringLiteral("我用"));

    rig.reading->togglePause();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("我用"), QStringLiteral("iPhone"),
                                                        QStringLiteral("拍照。"), QStringLiteral("好。")}));
}

void TestMixedReading::sentenceSplitWhilePausedStartsPaused()
{
    MixedRig rig(QList<PauseSymbol>{{QStringLiteral("。"), QStringLiteral("1")}});
    rig.setText(QStringLiteral("好。OK了。"));
    rig.reading->startReading();
    rig.clock.advance(150); // 好。 has ended; the pause of 。 is being waited
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("好。")});
    rig.reading->togglePause();
    rig.clock.advance(5000);

    // The next sentence was split and its first run given, but nothing sounds.
    QCOMPARE(rig.editor.highlightedText(), QStringLiteral("OK了。"));
    QCOMPARE(rig.mainEngine.spokenTexts().mid(1), QStringList{QStringLiteral("OK")});
    QVERIFY(!rig.mainEngine.isSounding());
    QVERIFY(rig.mainEngine.isPaused());

    rig.reading->togglePause();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts().mid(1), (QStringList{QStringLiteral("OK"), QStringLiteral("了。")}));
}

void TestMixedReading::stopDuringARunSpeaksNothingMore()
{
    MixedRig rig;
    rig.setText(QStringLiteral("我用iPhone拍照。好。"));
    rig.reading->startReading();
    rig.clock.advance(150); // iPhone sounds, 拍照。 is given
    QCOMPARE(rig.mainEngine.soundingText(), QStringLiteral("iPhone"));
    rig.reading->stopReading();
    const int given = int(rig.mainEngine.spokenTexts().size());
    rig.clock.advance(60'000);
    QCOMPARE(rig.mainEngine.spokenTexts().size(), given);
    QVERIFY(!rig.reading->isReading());
    QCOMPARE(rig.mainEngine.currentVoice(), Mandarin);

    // A new start reads the sentence again from its first run.
    rig.mainEngine.clearCalls();
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts().first(), QStringLiteral("我用"));
}

void TestMixedReading::readingVoiceIsBackAfterABackgroundRun()
{
    MixedRig rig;
    rig.setText(QStringLiteral("我用iPhone！"));
    rig.reading->startReading();
    rig.clock.advance(150); // the letter run, the last one, sounds in the background voice
    QCOMPARE(voicesAndTexts(rig.mainEngine).last(), American + QStringLiteral("|iPhone！"));
    rig.reading->stopReading();
    QCOMPARE(rig.mainEngine.currentVoice(), Mandarin);
    QCOMPARE(rig.mainEngine.volume(), 100);
    QCOMPARE(rig.mainEngine.rate(), 0);
}

void TestMixedReading::jumpDuringARunDoesNotSkipARun()
{
    MixedRig rig;
    rig.setText(QStringLiteral("我用iPhone拍照。好。"));
    rig.reading->startReading();
    rig.clock.advance(150);
    // An internal stop and an immediate new start: the purged runs report nothing,
    // so the new sentence is spoken whole, run by run.
    rig.reading->stop(StopKind::Jump);
    rig.mainEngine.clearCalls();
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("我用"), QStringLiteral("iPhone"),
                                                        QStringLiteral("拍照。"), QStringLiteral("好。")}));
}

void TestMixedReading::singleSentenceEndsItsPassAfterTheLastRun()
{
    MixedRig rig;
    rig.setMode(ReadMode::SingleSentence);
    rig.setText(QStringLiteral("我用iPhone拍照。好。"));
    QSignalSpy passes(rig.reading.get(), &ReadingController::passEnded);
    rig.reading->startReading();
    rig.clock.advance(250); // the second run sounds
    QCOMPARE(passes.size(), 0);
    QVERIFY(rig.reading->isReading());
    rig.clock.runUntilIdle();
    QCOMPARE(passes.size(), 1);
    QCOMPARE(rig.mainEngine.spokenTexts(),
             (QStringList{QStringLiteral("我用"), QStringLiteral("iPhone"), QStringLiteral("拍照。")}));
    QVERIFY(!rig.reading->isReading());
}

void TestMixedReading::traditionalVoiceConvertsEveryRun()
{
    MixedRig rig;
    rig.setVoiceList({TraditionalVoiceName, British, American});
    rig.setText(QStringLiteral("我们用iPhone。"));
    rig.reading->startReading();
    rig.clock.runUntilIdle();
    // Also the run the background voice reads: the reading voice decides.
    QCOMPARE(voicesAndTexts(rig.mainEngine),
             (QStringList{TraditionalVoiceName + QStringLiteral("|我们用(繁)"), American + QStringLiteral("|iPhone(繁)"),
                          TraditionalVoiceName + QStringLiteral("|。(繁)")}));
}

void TestMixedReading::runsOnTwoEnginesFollowEachOtherInOrder()
{
    MixedRig rig;
    rig.setVoiceList({Mandarin, British, SecondEngineVoiceName});
    rig.setText(QStringLiteral("你好Hello世界。"));
    rig.reading->startReading();

    // Two engines do not order their speech: the run on the other engine waits for
    // the end of the one before.
    rig.clock.advance(50);
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("你好")});
    QVERIFY(rig.secondEngine.spokenTexts().isEmpty());
    rig.clock.advance(50);
    QCOMPARE(rig.secondEngine.spokenTexts(), QStringList{QStringLiteral("Hello ")});
    QCOMPARE(rig.mainEngine.spokenTexts().size(), 1);
    rig.clock.runUntilIdle();
    // The blank goes with every run once the second engine's voice is in use.
    QCOMPARE(rig.mainEngine.spokenTexts(), (QStringList{QStringLiteral("你好"), QStringLiteral("世界。 ")}));
    QCOMPARE(voicedSpeech(rig.secondEngine).first().voice, SecondEngineVoiceName);
    QCOMPARE(voicedSpeech(rig.secondEngine).first().volume, 60);
    QVERIFY(!rig.reading->isReading());
}

void TestMixedReading::backgroundVoiceGoesWhereItsNameSays()
{
    struct Case {
        int index;
        const FakeSpeechEngine *engine;
        QString selected;
    };
    MixedRig rig;
    rig.setVoiceList({Mandarin, British, SecondEngineVoiceName});
    for (const Case &c : {Case{1, &rig.mainEngine, British}, Case{2, &rig.secondEngine, SecondEngineVoiceName},
                          Case{7, &rig.mainEngine, QString()}}) {
        rig.mainEngine.clearCalls();
        rig.secondEngine.clearCalls();
        rig.settings.set(keys::SecondVoice, c.index);
        rig.backgroundVoice.apply();
        const FakeSpeechEngine &other = c.engine == &rig.mainEngine ? rig.secondEngine : rig.mainEngine;
        QVERIFY(other.calls().isEmpty());
        QCOMPARE(c.engine->callsOf(FakeSpeechCall::SetVolume).size(), 1);
        QCOMPARE(c.engine->callsOf(FakeSpeechCall::SetVolume).first().value, 60);
        QCOMPARE(c.engine->callsOf(FakeSpeechCall::SetRate).first().value, 3);
        // A voice beyond the list selects nothing: the engine keeps its voice.
        QCOMPARE(c.engine->callsOf(FakeSpeechCall::SelectVoice).size(), c.selected.isEmpty() ? 0 : 1);
        QCOMPARE(rig.state.backgroundVoiceName, c.selected);
        QCOMPARE(rig.state.secondEngineSelected, c.engine == &rig.secondEngine);
        QVERIFY(c.engine->callsOf(FakeSpeechCall::Destroy).isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestMixedReading)
#include "tst_mixedreading.moc"
