#include "core/reading/position/SpokenWordMark.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;

namespace {

// Engine identities only: the mark never calls an engine.
SpeechEngine *const MainEngine = reinterpret_cast<SpeechEngine *>(0x1000);
SpeechEngine *const SecondEngine = reinterpret_cast<SpeechEngine *>(0x2000);

struct Word {
    int piece;
    int position;
    int length;
};

} // namespace

Q_DECLARE_METATYPE(Word)

class TestSpokenWordMark : public QObject {
    Q_OBJECT
private slots:
    // The editor range marked for one word, given the sentence's editor range and
    // text and the pieces the engine got for it; (-1, 0) marks nothing.
    void placesWords_data()
    {
        QTest::addColumn<int>("sentenceStart");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<Word>("word");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");

        const QString hello = QStringLiteral("你好，今天天气很好。");
        QTest::newRow("as given") << 10 << hello << QStringList{hello} << Word{0, 4, 1} << 14 << 1;
        QTest::newRow("english word") << 3 << QStringLiteral("Hello, big world.")
                                      << QStringList{QStringLiteral("Hello, big world.")} << Word{0, 7, 3} << 10 << 3;
        // The speaker removes line breaks: the words after one sit one place further on.
        QTest::newRow("after a line break")
            << 0 << QStringLiteral("你好\n今天") << QStringList{QStringLiteral("你好今天")} << Word{0, 3, 1} << 4 << 1;
        QTest::newRow("word over a line break") << 0 << QStringLiteral("big wo\nrld")
                                                << QStringList{QStringLiteral("big world")} << Word{0, 4, 5} << 4 << 6;
        QTest::newRow("windows line break")
            << 5 << QStringLiteral("ab\r\ncd") << QStringList{QStringLiteral("abcd")} << Word{0, 2, 2} << 9 << 2;
        // Traditional characters keep the places of the simplified ones.
        QTest::newRow("traditional") << 0 << QStringLiteral("这个国家很大。")
                                     << QStringList{QStringLiteral("這個國家很大。")} << Word{0, 2, 2} << 2 << 2;
        // The second engine's voice gets a blank after the text.
        QTest::newRow("trailing blank") << 0 << QStringLiteral("你好。") << QStringList{QStringLiteral("你好。 ")}
                                        << Word{0, 1, 1} << 1 << 1;
        QTest::newRow("word in the blank")
            << 0 << QStringLiteral("你好。") << QStringList{QStringLiteral("你好。 ")} << Word{0, 3, 1} << -1 << 0;
        // Mixed reading gives the sentence in runs, one after another.
        const QString mixed = QStringLiteral("我爱big dog和cat。");
        const QStringList runs{QStringLiteral("我爱"), QStringLiteral("big dog"), QStringLiteral("和"),
                               QStringLiteral("cat。")};
        QTest::newRow("second run") << 20 << mixed << runs << Word{1, 4, 3} << 26 << 3;
        QTest::newRow("last run") << 20 << mixed << runs << Word{3, 0, 3} << 30 << 3;
        // A run found again further on: the first place after the run before is the one.
        QTest::newRow("repeated run") << 0 << QStringLiteral("好的好的")
                                      << QStringList{QStringLiteral("好的"), QStringLiteral("好的")} << Word{1, 0, 1}
                                      << 2 << 1;
        // A piece that is not the sentence's text (numbers read out) is not guessed at.
        QTest::newRow("changed text") << 0 << QStringLiteral("取50元。") << QStringList{QStringLiteral("取五十元。")}
                                      << Word{0, 1, 2} << -1 << 0;
        // After a piece that could not be placed, a later one found twice is not guessed at.
        QTest::newRow("ambiguous after a gap")
            << 0 << QStringLiteral("a 50 dogs 7 dogs")
            << QStringList{QStringLiteral("a"), QStringLiteral("fifty"), QStringLiteral("dogs")} << Word{2, 0, 4} << -1
            << 0;
        QTest::newRow("unique after a gap")
            << 0 << QStringLiteral("a 50 dogs")
            << QStringList{QStringLiteral("a"), QStringLiteral("fifty"), QStringLiteral("dogs")} << Word{2, 0, 4} << 5
            << 4;
        QTest::newRow("word past the text")
            << 0 << QStringLiteral("你好。") << QStringList{QStringLiteral("你好。")} << Word{0, 2, 4} << -1 << 0;
    }
    void placesWords()
    {
        QFETCH(int, sentenceStart);
        QFETCH(QString, sentence);
        QFETCH(QStringList, pieces);
        QFETCH(Word, word);
        QFETCH(int, start);
        QFETCH(int, length);
        SpokenWordMark mark;
        mark.setEnabled(true);
        QSignalSpy marked(&mark, &SpokenWordMark::wordMarked);
        // The first piece is given before the sentence is announced, as the reading does.
        mark.utteranceGiven(SpeechPurpose::Sentence, MainEngine, 1, pieces.first());
        mark.sentenceStarted(sentenceStart, int(sentence.size()), sentence);
        for (int i = 1; i < pieces.size(); ++i)
            mark.utteranceGiven(SpeechPurpose::Sentence, MainEngine, UtteranceId(i + 1), pieces.at(i));
        // Each run speaks its first word before the next run is heard.
        for (int i = 0; i < word.piece; ++i)
            mark.wordReached(MainEngine, UtteranceId(i + 1), 0, 1);
        marked.clear();
        mark.wordReached(MainEngine, UtteranceId(word.piece + 1), word.position, word.length);
        if (start < 0) {
            QVERIFY(!mark.markedRange());
            QVERIFY(marked.isEmpty());
            return;
        }
        QCOMPARE(mark.markedRange(), std::make_optional(std::make_pair(start, length)));
        QCOMPARE(marked.size(), 1);
    }

    void followsTheSentencesAndStops()
    {
        SpokenWordMark mark;
        mark.setEnabled(true);
        QSignalSpy cleared(&mark, &SpokenWordMark::wordCleared);
        mark.utteranceGiven(SpeechPurpose::Sentence, MainEngine, 1, QStringLiteral("你好。"));
        mark.sentenceStarted(0, 3, QStringLiteral("你好。"));
        mark.wordReached(MainEngine, 1, 1, 1);
        QCOMPARE(mark.markedRange(), std::make_optional(std::make_pair(1, 1)));

        // The next sentence takes the mark away until its own first word.
        mark.utteranceGiven(SpeechPurpose::Sentence, MainEngine, 2, QStringLiteral("再见。"));
        mark.sentenceStarted(3, 3, QStringLiteral("再见。"));
        QVERIFY(!mark.markedRange());
        QCOMPARE(cleared.size(), 1);
        // A word of another engine's utterance with the same id is not this sentence's.
        mark.wordReached(SecondEngine, 2, 0, 1);
        QVERIFY(!mark.markedRange());
        mark.wordReached(MainEngine, 2, 0, 1);
        QCOMPARE(mark.markedRange(), std::make_optional(std::make_pair(3, 1)));

        // Speech of other purposes marks nothing.
        mark.utteranceGiven(SpeechPurpose::Notice, MainEngine, 3, QStringLiteral("再"));
        mark.wordReached(MainEngine, 3, 0, 1);
        QCOMPARE(mark.markedRange(), std::make_optional(std::make_pair(3, 1)));

        mark.clear();
        QVERIFY(!mark.markedRange());
        QCOMPARE(cleared.size(), 2);
        mark.wordReached(MainEngine, 2, 1, 1);
        QVERIFY(!mark.markedRange());
    }

    void offMarksNothing()
    {
        SpokenWordMark mark;
        QSignalSpy marked(&mark, &SpokenWordMark::wordMarked);
        mark.utteranceGiven(SpeechPurpose::SingleSentence, MainEngine, 1, QStringLiteral("你好。"));
        mark.sentenceStarted(0, 3, QStringLiteral("你好。"));
        mark.wordReached(MainEngine, 1, 0, 1);
        QVERIFY(marked.isEmpty());
        mark.setEnabled(true);
        mark.wordReached(MainEngine, 1, 1, 1);
        QCOMPARE(mark.markedRange(), std::make_optional(std::make_pair(1, 1)));
        QSignalSpy cleared(&mark, &SpokenWordMark::wordCleared);
        mark.setEnabled(false);
        QCOMPARE(cleared.size(), 1);
        QVERIFY(!mark.markedRange());
    }
};

QTEST_GUILESS_MAIN(TestSpokenWordMark)
#include "tst_spokenwordmark.moc"
