/*
 * Tests CompatibleParts. It takes sentences as sample buffers with a pause length in samples,
 * streams them through an Mp3Encoder, and writes an .mp3 and, if asked, an .lrc for each part.
 * When the encoded size passes the split limit, it starts numbered parts. RawPcmEncoder writes the
 * samples unchanged, so the tests can compare the .mp3 sample by sample and compute lyric times
 * exactly. parts.finish() must be called before written(), partNumber() and the files are checked.
 */
#include "RawPcmEncoder.h"

#include "core/common/GbkCodec.h"
#include "core/soundfile/CompatibleParts.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;
using vellora::test::RawPcmEncoder;

namespace {

constexpr int Rate = 22050;

std::vector<qint16> speech(qsizetype count, qint16 value)
{
    return std::vector<qint16>(size_t(count), value);
}

QString lrcOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? GbkCodec::decode(file.readAll()) : QString();
}

} // namespace

class TestCompatibleParts : public QObject {
    Q_OBJECT
private slots:
    // The box value is in MiB and surrounding spaces are ignored. An empty box, text or a negative
    // number gives 0.
    void splitBoxGivesBytes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("default") << QStringLiteral("200") << qint64(200) * 1048576;
        QTest::newRow("fraction") << QStringLiteral(" 0.5 ") << qint64(524288);
        QTest::newRow("empty") << QString() << qint64(0);
        QTest::newRow("not a number") << QStringLiteral("abc") << qint64(0);
        QTest::newRow("negative") << QStringLiteral("-3") << qint64(0);
    }
    void splitBoxGivesBytes()
    {
        QFETCH(QString, box);
        QFETCH(qint64, bytes);
        QCOMPARE(compatibleSplitBytes(box), bytes);
    }

    // The first sentence is 11025 samples (0.5 s) followed by a 22050-sample pause (1 s). The
    // second is 5512 samples with no pause.
    void onePartGivesUnnumberedFilesWithSpeechThenPause()
    {
        QTemporaryDir dir;
        RawPcmEncoder encoder;
        const QString base = dir.filePath(QStringLiteral("书"));
        CompatibleParts parts(encoder, {base, 200 * 1048576LL, true}, Rate);
        const auto first = speech(Rate / 2, 100); // 0.5 s
        const auto second = speech(Rate / 4, 200);
        QVERIFY(parts.addSentence(first.data(), qsizetype(first.size()), Rate, QStringLiteral("你好。")));
        QVERIFY(parts.addSentence(second.data(), qsizetype(second.size()), 0, QStringLiteral("再\r\n见。")));
        QVERIFY(parts.finish());

        // Only one part was written, so the names carry no number and partNumber stays 0.
        QCOMPARE(parts.written(), (QStringList{base + QStringLiteral(".mp3"), base + QStringLiteral(".lrc")}));
        QCOMPARE(parts.partNumber(), 0);
        const std::vector<qint16> audio = RawPcmEncoder::samplesOf(base + QStringLiteral(".mp3"));
        std::vector<qint16> expected = first;
        expected.insert(expected.end(), size_t(Rate), qint16(0));
        expected.insert(expected.end(), second.begin(), second.end());
        QVERIFY(audio == expected);
        // The second line starts where the first sentence's speech ended, before its pause.
        QCOMPARE(lrcOf(base + QStringLiteral(".lrc")),
                 QStringLiteral("[al:Vellora]\r\n[by:Vellora 5.9]\r\n\r\n[00:00.00]你好。\r\n[00:00.5]再见。\r\n[00:01.75]Vellora"));
        // After a successful finish, no pending mp3 is left behind.
        QVERIFY(!QFile::exists(CompatibleOutput::pendingMp3Path(base)));
        QCOMPARE(encoder.streamsStarted.load(), 1);
    }

    void splitSizeNumbersTheParts_data()
    {
        QTest::addColumn<qint64>("splitBytes");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("partNumber");
        // Each sentence is 1000 samples (2000 bytes) plus a pause of 100 samples.
        QTest::newRow("0: a part per sentence")
            << qint64(0) << QStringList{QStringLiteral("书1"), QStringLiteral("书2"), QStringLiteral("书3")} << 3;
        // The running size first passes 3000 during the second sentence, which gives two parts.
        // With 6000, only the third sentence passes it. Once the limit has been passed, even the
        // first part is numbered "书1".
        QTest::newRow("passed after the second")
            << qint64(3000) << QStringList{QStringLiteral("书1"), QStringLiteral("书2")} << 2;
        QTest::newRow("passed by the last sentence only")
            << qint64(6000) << QStringList{QStringLiteral("书1")} << 1;
        QTest::newRow("never passed") << qint64(10000) << QStringList{QStringLiteral("书")} << 0;
    }
    void splitSizeNumbersTheParts()
    {
        QFETCH(qint64, splitBytes);
        QFETCH(QStringList, files);
        QFETCH(int, partNumber);
        QTemporaryDir dir;
        RawPcmEncoder encoder;
        const QString base = dir.filePath(QStringLiteral("书"));
        CompatibleParts parts(encoder, {base, splitBytes, true}, Rate);
        for (int i = 0; i < 3; ++i) {
            const auto sentence = speech(1000, qint16(i + 1));
            QVERIFY(parts.addSentence(sentence.data(), 1000, 100, QStringLiteral("句%1。").arg(i + 1)));
        }
        QVERIFY(parts.finish());
        QCOMPARE(parts.partNumber(), partNumber);
        QStringList expected;
        for (const QString &name : files)
            expected << dir.filePath(name + QStringLiteral(".mp3")) << dir.filePath(name + QStringLiteral(".lrc"));
        QCOMPARE(parts.written(), expected);
        QStringList onDisk = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(onDisk.size(), expected.size());
        // Every part's lyrics start at 0 again and end with the caption.
        for (const QString &name : files) {
            const QString lrc = lrcOf(dir.filePath(name + QStringLiteral(".lrc")));
            // head() ends with the zero tag, so each part's first sentence starts at 0 again.
            QVERIFY2(lrc.startsWith(LrcText::head() + QStringLiteral("句")), qPrintable(lrc));
            QVERIFY(lrc.endsWith(QStringLiteral("]Vellora")));
        }
        if (splitBytes == 0) {
            // In "书2.lrc", the caption sits at 1000 / 22050 ≈ 0.05 s, where the speech ended. The
            // 100-sample pause is not counted.
            QCOMPARE(lrcOf(dir.filePath(QStringLiteral("书2.lrc"))),
                     LrcText::head() + QStringLiteral("句2。\r\n[00:00.05]Vellora"));
            // The third part begins with the value 3, so the third sentence's samples open the
            // third file.
            QCOMPARE(RawPcmEncoder::samplesOf(dir.filePath(QStringLiteral("书3.mp3"))).front(), qint16(3));
        }
    }

    void withoutLyricsNoLrcIsWritten()
    {
        QTemporaryDir dir;
        RawPcmEncoder encoder;
        const QString base = dir.filePath(QStringLiteral("b"));
        // When the lyrics flag is false, only the .mp3 is written.
        CompatibleParts parts(encoder, {base, 1 << 20, false}, Rate);
        const auto sentence = speech(10, 1);
        QVERIFY(parts.addSentence(sentence.data(), 10, 0, QStringLiteral("x")));
        QVERIFY(parts.finish());
        QCOMPARE(parts.written(), QStringList{base + QStringLiteral(".mp3")});
        QVERIFY(!QFile::exists(base + QStringLiteral(".lrc")));
    }

    void encoderFailureEndsWithItsMessage()
    {
        QTemporaryDir dir;
        RawPcmEncoder encoder;
        // When the encoder refuses to start, addSentence fails with the encoder's own message, and
        // finish fails as well.
        encoder.refuseStart = true;
        CompatibleParts refused(encoder, {dir.filePath(QStringLiteral("b")), 0, true}, Rate);
        const auto sentence = speech(10, 1);
        QVERIFY(!refused.addSentence(sentence.data(), 10, 0, QStringLiteral("x")));
        QCOMPARE(refused.error(), QStringLiteral("no encoder here"));
        QVERIFY(!refused.finish());

        encoder.refuseStart = false;
        // When writes fail, the error is set, no file is listed as written and the folder is left
        // empty.
        encoder.failWrites = true;
        CompatibleParts failing(encoder, {dir.filePath(QStringLiteral("c")), 0, true}, Rate);
        QVERIFY(!failing.addSentence(sentence.data(), 10, 0, QStringLiteral("x")));
        QVERIFY(!failing.error().isEmpty());
        QVERIFY(failing.written().isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCompatibleParts)
#include "tst_compatibleparts.moc"
