/*
 * Checks the LRC lyric output. lrcTime turns seconds into a minutes:seconds tag, rounded to
 * hundredths with trailing zeros trimmed. LrcText builds the file from a fixed head, one timed
 * line per sentence and a closing caption line. The seconds given with each sentence become the
 * tag of the line after it, so the first line is always tagged 00:00.00 and the last value tags
 * the caption.
 */
#include "core/common/GbkCodec.h"
#include "core/soundfile/LrcText.h"

#include <QtTest>

using namespace vellora;

class TestLrcText : public QObject {
    Q_OBJECT
private slots:
    void timeTag_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("tag");
        QTest::newRow("whole seconds") << 7.0 << QStringLiteral("00:07");
        QTest::newRow("one decimal") << 5.5 << QStringLiteral("00:05.5");
        QTest::newRow("minute and hundredths") << 65.25 << QStringLiteral("01:05.25");
        QTest::newRow("start") << 0.0 << QStringLiteral("00:00");
        QTest::newRow("ten seconds has no leading zero") << 12.3 << QStringLiteral("00:12.3");
        QTest::newRow("rounded to hundredths") << 3.14159 << QStringLiteral("00:03.14");
        // 9.996 rounds to 10.00 before it is formatted, so the carry reaches the seconds and the
        // zeros are trimmed.
        QTest::newRow("rounds up into ten seconds") << 9.996 << QStringLiteral("00:10");
        QTest::newRow("rounds up into the next minute") << 59.996 << QStringLiteral("01:00");
        QTest::newRow("ten minutes") << 600.05 << QStringLiteral("10:00.05");
        // 0.57 has no exact binary value, but it must still come out as .57 rather than .56.
        QTest::newRow("binary fraction of hundredths") << 0.57 << QStringLiteral("00:00.57");
    }
    void timeTag()
    {
        QFETCH(double, seconds);
        QFETCH(QString, tag);
        QCOMPARE(lrcTime(seconds), tag);
    }

    void fileHasHeadSentencesAndCaption()
    {
        LrcText lrc;
        lrc.addSentence(QStringLiteral("第一句。"), 3.25);
        // The CR LF inside the sentence is removed so the sentence stays on one LRC line.
        lrc.addSentence(QStringLiteral("第二\r\n句。"), 72.5);
        // 3.25 tags the second sentence and 72.5 tags the caption. The first tag is the fixed
        // 00:00.00, not lrcTime(0).
        const QString expected = QStringLiteral("[al:Vellora]\r\n[by:Vellora 5.9]\r\n\r\n"
                                                "[00:00.00]第一句。\r\n[00:03.25]第二句。\r\n[01:12.5]Vellora");
        QCOMPARE(lrc.finished(), expected);
        // The bytes for the file are the finished text encoded as GBK.
        QCOMPARE(lrc.fileBytes(), GbkCodec::encode(expected));
        // With no sentences, the file is just the head followed by the caption.
        QCOMPARE(LrcText().finished(), LrcText::head() + QStringLiteral("Vellora"));
    }
};

QTEST_GUILESS_MAIN(TestLrcText)
#include "tst_lrctext.moc"
