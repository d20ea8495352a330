#include "WordTimingRig.h"

#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {
const QString Mandarin = QStringLiteral("Chinese Mandarin 中文普通话");
const QString American = QStringLiteral("English - America");
} // namespace

// The word events of the real engine, against the sound they come with.
class TestWordTiming : public QObject {
    Q_OBJECT
private slots:
    void wordTimesFollowTheSound_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expectedWords");
        QTest::addColumn<QString>("lastWord");
        QTest::newRow("chinese") << Mandarin << QStringLiteral("我们今天去公园。")
                                 << QStringList{"我", "们", "今", "天", "去", "公", "园"} << QStringLiteral("园");
        QTest::newRow("english") << American << QStringLiteral("We walk to the park.")
                                 << QStringList{"We", "walk", "to", "the", "park"} << QStringLiteral("park");
    }
    void wordTimesFollowTheSound()
    {
        QFETCH(QString, voice);
        QFETCH(QString, text);
        QFETCH(QStringList, expectedWords);
        QFETCH(QString, lastWord);
        WordTimingRig rig;
        QVERIFY(rig.speakAndPlay(voice, text));

        QStringList spoken;
        qint64 previous = -1;
        for (const WordTimingRig::Word &word : rig.words) {
            spoken << text.mid(word.position, word.length);
            QVERIFY2(word.sample > previous, qPrintable(QString::number(word.sample)));
            previous = word.sample;
            // Delivered with the 1 ms step that plays its first sample.
            const double late = rig.msOfFrame(word.arrivedAtFrame) - WordTimingRig::msOfSample(word.sample);
            QVERIFY2(late >= -1.0 && late <= 3.0, qPrintable(QStringLiteral("%1 ms late").arg(late)));
        }
        QCOMPARE(spoken, expectedWords);

        // The first word starts with the sound.
        const double soundStart = rig.soundStartMs();
        const double firstWord = WordTimingRig::msOfSample(rig.words.first().sample);
        QVERIFY2(std::abs(firstWord - soundStart) <= 50,
                 qPrintable(QStringLiteral("first word at %1 ms, sound from %2 ms").arg(firstWord).arg(soundStart)));

        // The last word, as long as the voice says it alone (from its own word event, so
        // a stop's closure counts as it does in the sentence), ends where the sound ends.
        const double soundEnd = rig.soundEndMs();
        const double lastStart = WordTimingRig::msOfSample(rig.words.last().sample);
        QVERIFY(rig.speakAndPlay(voice, lastWord + QStringLiteral(".")));
        QVERIFY(!rig.words.isEmpty());
        const double lastLength = rig.soundEndMs() - WordTimingRig::msOfSample(rig.words.first().sample);
        QVERIFY2(std::abs(lastStart + lastLength - soundEnd) <= 50,
                 qPrintable(QStringLiteral("last word from %1 ms for %2 ms, sound ends at %3 ms")
                                .arg(lastStart)
                                .arg(lastLength)
                                .arg(soundEnd)));
        qInfo(
            "%s: last word from %.1f ms for %.1f ms, sound ends at %.1f ms; first word at %.1f ms, sound from %.1f ms",
            qPrintable(voice), lastStart, lastLength, soundEnd, firstWord, soundStart);
    }
};

QTEST_GUILESS_MAIN(TestWordTiming)
#include "tst_wordtiming.moc"
