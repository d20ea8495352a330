/*
 * Checks how long text is cut into speaking chunks and how chunks are named and split for
 * progress. split measures text in GBK bytes and cuts only at line breaks once a chunk reaches
 * SpeakChunkSize, so each break starts the next chunk. When the flag says the text carries voice
 * switches, a chunk that starts inside a run begins with that run's switch. chunkPath numbers the
 * files only when there are several chunks. splitForProgress cuts a chunk into pieces at line
 * breaks and, with switches on, starts each piece with the voice in use.
 */
#include "core/soundfile/GenerationChunks.h"

#include <QTest>

using namespace vellora;
namespace chunks = vellora::generation_chunks;

class GenerationChunksTest : public QObject {
    Q_OBJECT

private slots:
    void megabyteTextCutsIntoThreeChunksOnLineBreaks();
    void linuxLineBreaksCutToo();
    void shortTextIsOneChunk_data();
    void shortTextIsOneChunk();
    void voiceSwitchAfterBoundaryGetsLineBreak();
    void sizesCountGbkBytes();
    void filePaths_data();
    void filePaths();
    void progressPiecesKeepTheirVoice();
};

void GenerationChunksTest::megabyteTextCutsIntoThreeChunksOnLineBreaks()
{
    // Lines of Chinese (2 bytes each) and ASCII, 1 MiB in GBK bytes, ending without a line break.
    const QString line = QStringLiteral("天地玄黄，宇宙洪荒。The sun rises.\r\n");
    QString text;
    // Lines are added until the text reaches at least 1 MiB in GBK bytes, at 2 bytes per Chinese
    // character and 1 per ASCII character.
    while (chunks::gbkSize(text) < 1024 * 1024)
        text += line;
    text += QStringLiteral("最后一句");
    const QStringList parts = chunks::split(text, false);
    QCOMPARE(parts.size(), 3);
    // Cutting loses and adds nothing when no switches are involved.
    QCOMPARE(parts.join(QString()), text);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            QVERIFY2(parts[i].startsWith(QStringLiteral("\r\n")), "a boundary lies in front of a line break");
        if (i + 1 < parts.size()) {
            QVERIFY(chunks::gbkSize(parts[i]) >= chunks::SpeakChunkSize);
            // A chunk goes past the size only until the next line break, so it stays less than
            // about one line over.
            QVERIFY(chunks::gbkSize(parts[i]) < chunks::SpeakChunkSize + chunks::gbkSize(line) + 2);
        }
    }
    QVERIFY(parts.last().endsWith(QStringLiteral("最后一句")));
}

void GenerationChunksTest::linuxLineBreaksCutToo()
{
    QString text;
    while (chunks::gbkSize(text) < 1024 * 1024)
        text += QStringLiteral("天地玄黄，宇宙洪荒。\n");
    const QStringList parts = chunks::split(text, false);
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.join(QString()), text);
    // A lone '\n' counts as a line break too and starts the next chunk.
    QVERIFY(parts[1].startsWith(u'\n') && parts[2].startsWith(u'\n'));
    QVERIFY(!parts[0].endsWith(u'\n'));
}

void GenerationChunksTest::shortTextIsOneChunk_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    // SpeakChunkSize / 2 Chinese characters is exactly SpeakChunkSize bytes, which is still one
    // chunk.
    QTest::newRow("exactly the size") << QString(chunks::SpeakChunkSize / 2, QChar(u'中'));
    // Twice the size with no line break stays one chunk because there is nowhere to cut.
    QTest::newRow("long without line breaks") << QString(chunks::SpeakChunkSize, QChar(u'中'));
}

void GenerationChunksTest::shortTextIsOneChunk()
{
    QFETCH(QString, text);
    const QStringList parts = chunks::split(text, true);
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first(), text);
}

void GenerationChunksTest::voiceSwitchAfterBoundaryGetsLineBreak()
{
    const QString chinese = QStringLiteral("<voice required=\"NAME=zh\"/><volume level=\"100\"/><rate absspeed=\"0\"/>");
    const QString english = QStringLiteral("<voice required=\"NAME=en\"/><volume level=\"100\"/><rate absspeed=\"0\"/>");
    // A run too long for one chunk, with a line break only far after the next switch.
    const QString text = chinese + QString(60, QChar(u'中')) + english + QStringLiteral("word words") + QStringLiteral("\r\n")
                         + chinese + QStringLiteral("尾");
    // With a size of 100, the 60 Chinese characters (120 bytes) pass the limit before any line
    // break. With switches on, the cut falls at the English switch and a CR LF is placed in front
    // of it.
    const QStringList parts = chunks::split(text, true, 100);
    QCOMPARE(parts.size(), 2);
    QVERIFY(parts[1].startsWith(QStringLiteral("\r\n") + english));
    QVERIFY(parts[0].endsWith(QString(60, QChar(u'中'))));
    // Apart from CR LF, the chunks together hold exactly the original text.
    QCOMPARE(parts.join(QString()).remove(QStringLiteral("\r\n")), QString(text).remove(QStringLiteral("\r\n")));

    // Without switches in the text nothing is inserted.
    const QStringList plain = chunks::split(text, false, 100);
    QCOMPARE(plain.join(QString()), text);
    QVERIFY(plain[1].startsWith(QStringLiteral("\r\n") + chinese));
}

void GenerationChunksTest::sizesCountGbkBytes()
{
    // ASCII is 1 byte each and Chinese is 2 bytes each. U+20000, a surrogate pair, counts 4.
    QCOMPARE(chunks::gbkSize(u"ab"), 2);
    QCOMPARE(chunks::gbkSize(u"中文"), 4);
    QCOMPARE(chunks::gbkSize(u"\U00020000"), 4);
}

void GenerationChunksTest::filePaths_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    // With one chunk the base name keeps no number and only the extension is changed.
    QTest::newRow("single wav") << QStringLiteral("/a/书.mp3") << 0 << 1 << QStringLiteral(".wav") << QStringLiteral("/a/书.wav");
    QTest::newRow("single mp3") << QStringLiteral("/a/书.wav") << 0 << 1 << QStringLiteral(".mp3") << QStringLiteral("/a/书.mp3");
    // With several chunks, index + 1 is added before the extension, so index 0 of 3 gives "书1".
    QTest::newRow("first of three") << QStringLiteral("/a/书.mp3") << 0 << 3 << QStringLiteral(".wav") << QStringLiteral("/a/书1.wav");
    QTest::newRow("third of three") << QStringLiteral("/a/书.wav") << 2 << 3 << QStringLiteral(".mp3") << QStringLiteral("/a/书3.mp3");
    // An upper-case extension is still replaced.
    QTest::newRow("upper case") << QStringLiteral("/a/B.MP3") << 0 << 1 << QStringLiteral(".wav") << QStringLiteral("/a/B.wav");
    // A path without an extension just gets the number and the new extension.
    QTest::newRow("no extension") << QStringLiteral("/a/书") << 1 << 2 << QStringLiteral(".wav") << QStringLiteral("/a/书2.wav");
}

void GenerationChunksTest::filePaths()
{
    QFETCH(QString, output);
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(chunks::chunkPath(chunks::outputBase(output), index, count, extension), expected);
}

void GenerationChunksTest::progressPiecesKeepTheirVoice()
{
    const QString english = QStringLiteral("<voice required=\"NAME=en\"/><volume level=\"80\"/><rate absspeed=\"2\"/>");
    const QString chunk = english + QStringLiteral("line one\nline two\nline three<silence msec=\"500\"/>\nend");
    // The small size makes each line its own piece. The silence tag stays inside the third line's
    // piece.
    const QStringList pieces = chunks::splitForProgress(chunk, true, 5);
    QCOMPARE(pieces.size(), 4);
    // The first piece already has the switch at its front, so it keeps it as it is.
    QCOMPARE(pieces[0], english + QStringLiteral("line one\n"));
    for (qsizetype i = 1; i < pieces.size(); ++i)
        QVERIFY2(pieces[i].startsWith(english), qPrintable(pieces[i]));
    QCOMPARE(pieces[3], english + QStringLiteral("end"));

    // With the flag false, pieces are cut at line breaks and nothing is added.
    const QStringList plain = chunks::splitForProgress(QStringLiteral("one\ntwo\nthree"), false, 2);
    QCOMPARE(plain, (QStringList{QStringLiteral("one\n"), QStringLiteral("two\n"), QStringLiteral("three")}));
}

// Factory that the sound-file test runner calls, so that this class runs in the shared executable.
QObject *createGenerationChunksTest()
{
    return new GenerationChunksTest;
}

#include "tst_generationchunks.moc"
