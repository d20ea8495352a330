/*
 * Tests SentenceSpeaker, which picks one of two FakeSpeechEngines for each text according to the
 * voice name a VoiceApplier reports. It reshapes the text before speaking and reports each
 * utterance through utteranceGiven. It emits finished for a purpose only when the latest utterance
 * given for that purpose ends. Rig bundles one shared clock, both engines, the voice and a list of
 * finished purposes. Its constructor creates the engines before any speech is attempted.
 */
#include "core/reading/control/ReadingPorts.h"
#include "core/reading/speech/SentenceSpeaker.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Test voice: the reading voice is whatever name the test sets, and toTraditional swaps only 们 for
// 們, which is enough to show when conversion happened.
struct NamedVoice final : VoiceApplier {
    QString name;
    QString readingVoiceName() const override { return name; }
    QString toTraditional(const QString &text) const override { return QString(text).replace(u'们', u'們'); }
};

struct Rig {
    FakeClock clock;
    FakeSpeechEngine main{clock};
    FakeSpeechEngine second{clock};
    NamedVoice voice;
    // Members are built in declaration order, so both engines exist before the speaker takes
    // references to them.
    SentenceSpeaker speaker{main, second};
    QList<SpeechPurpose> finished;

    Rig()
    {
        main.create();
        second.create();
        speaker.setVoiceApplier(voice);
        // The lambda captures this, so a Rig must stay where it was built.
        QObject::connect(&speaker, &SentenceSpeaker::finished, [this](SpeechPurpose purpose) { finished.append(purpose); });
    }
};

} // namespace

class TestSentenceSpeaker : public QObject {
    Q_OBJECT
private slots:
    void onlyTheLastUtteranceOfAPurposeFinishesIt();
    void stoppedSpeechNeverFinishes();
    void eachEngineHasItsOwnIds();
    void givesTheTextAsSpoken_data();
    void givesTheTextAsSpoken();
    void notReadyEngineGivesNothing();
};

void TestSentenceSpeaker::onlyTheLastUtteranceOfAPurposeFinishesIt()
{
    Rig rig;
    QVERIFY(rig.speaker.speak(QStringLiteral("一。"), SpeechPurpose::Sentence));
    // The notice has its own purpose, so its finish is reported even while a sentence is pending.
    QVERIFY(rig.speaker.speak(QStringLiteral("提示"), SpeechPurpose::Notice));
    QVERIFY(rig.speaker.speak(QStringLiteral("二。"), SpeechPurpose::Sentence));
    rig.clock.runUntilIdle();
    // "一。" ends first but is no longer the sentence being waited for.
    QCOMPARE(rig.finished, (QList<SpeechPurpose>{SpeechPurpose::Notice, SpeechPurpose::Sentence}));
}

void TestSentenceSpeaker::stoppedSpeechNeverFinishes()
{
    Rig rig;
    rig.speaker.speak(QStringLiteral("一。"), SpeechPurpose::SingleSentence);
    rig.clock.advance(10); // sounding
    QVERIFY(rig.main.isSounding());
    // Stopping while the utterance is sounding must not produce a late finished for it.
    rig.speaker.stopAll();
    rig.clock.runUntilIdle();
    QVERIFY(rig.finished.isEmpty());
    // After a stop the speaker waits only on the new utterance, so this finish is reported.
    rig.speaker.speak(QStringLiteral("二。"), SpeechPurpose::SingleSentence);
    rig.clock.runUntilIdle();
    QCOMPARE(rig.finished, QList<SpeechPurpose>{SpeechPurpose::SingleSentence});
}

void TestSentenceSpeaker::eachEngineHasItsOwnIds()
{
    Rig rig;
    // Fixed lengths with no per-character time give exact ends: the notice at 100 ms and the
    // sentence at 500 ms.
    rig.main.setFixedMs(100);
    rig.second.setFixedMs(500);
    rig.main.setMsPerChar(0);
    rig.second.setMsPerChar(0);
    rig.speaker.speak(QStringLiteral("提示"), SpeechPurpose::Notice); // id 1 on the main engine
    // Switching to this voice sends the next text to the second engine.
    rig.voice.name = QString::fromLatin1(SentenceSpeaker::SecondEngineVoice);
    rig.speaker.speak(QStringLiteral("一。"), SpeechPurpose::Sentence); // id 1 on the second engine
    // Both engines hand out the same id, so the speaker must match each finish by engine as well
    // as by id.
    QCOMPARE(rig.main.callsOf(FakeSpeechCall::Speak).first().utterance, rig.second.callsOf(FakeSpeechCall::Speak).first().utterance);
    rig.clock.advance(100);
    QCOMPARE(rig.finished, QList<SpeechPurpose>{SpeechPurpose::Notice});
    rig.clock.advance(400);
    QCOMPARE(rig.finished, (QList<SpeechPurpose>{SpeechPurpose::Notice, SpeechPurpose::Sentence}));
}

void TestSentenceSpeaker::givesTheTextAsSpoken_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<bool>("onSecond");
    QTest::addColumn<QString>("spoken");
    // On the main engine, CR LF, LF and the paragraph separator are removed without putting spaces
    // in their place.
    QTest::newRow("main engine") << QStringLiteral("Chinese Mandarin 中文普通话") << false << QStringLiteral("我们走。好");
    // The second engine gets the same text plus one trailing space.
    QTest::newRow("second engine") << QString::fromLatin1(SentenceSpeaker::SecondEngineVoice) << true
                                   << QStringLiteral("我们走。好 ");
    // This voice stays on the main engine but receives the text through toTraditional.
    QTest::newRow("traditional voice") << QString::fromLatin1(SentenceSpeaker::TraditionalVoice) << false
                                       << QStringLiteral("我們走。好");
}

void TestSentenceSpeaker::givesTheTextAsSpoken()
{
    QFETCH(QString, voice);
    QFETCH(bool, onSecond);
    QFETCH(QString, spoken);
    Rig rig;
    rig.voice.name = voice;
    QSignalSpy given(&rig.speaker, &SentenceSpeaker::utteranceGiven);
    QVERIFY(rig.speaker.speak(QStringLiteral("我们\r\n走。\n好") + QChar(0x2029), SpeechPurpose::Notice));
    FakeSpeechEngine &engine = onSecond ? rig.second : rig.main;
    QCOMPARE(engine.spokenTexts(), QStringList{spoken});
    QCOMPARE((onSecond ? rig.main : rig.second).spokenTexts(), QStringList{});
    QCOMPARE(given.size(), 1);
    QCOMPARE(given.first().at(0).value<SpeechPurpose>(), SpeechPurpose::Notice);
    // utteranceGiven carries the purpose, the engine used, that engine's id and the exact text it
    // was given.
    QCOMPARE(given.first().at(1).value<const SpeechEngine *>(), &engine);
    QCOMPARE(given.first().at(2).value<UtteranceId>(), engine.callsOf(FakeSpeechCall::Speak).first().utterance);
    QCOMPARE(given.first().at(3).toString(), spoken);
}

void TestSentenceSpeaker::notReadyEngineGivesNothing()
{
    Rig rig;
    // With the main engine not ready, speak returns false and neither utteranceGiven nor finished
    // follows.
    rig.main.setReady(false);
    QSignalSpy given(&rig.speaker, &SentenceSpeaker::utteranceGiven);
    QVERIFY(!rig.speaker.speak(QStringLiteral("一。"), SpeechPurpose::Sentence));
    rig.clock.runUntilIdle();
    QVERIFY(given.isEmpty());
    QVERIFY(rig.finished.isEmpty());
}

QObject *createSentenceSpeakerTest() { return new TestSentenceSpeaker; }
#include "tst_sentencespeaker.moc"
