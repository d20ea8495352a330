/*
 * Tests ClipboardReader in two ways. One is the static takeChunk, which cuts a GB18030 byte buffer
 * into pieces for speaking. The other is how the reader answers clipboard changes, the on/off and
 * display options, and notices that a piece was spoken. FakeSpeech writes each request into a log,
 * and texts sent to textToSave are recorded, with long ones shown as "big". A step list is
 * replayed and both logs are then compared with the expected lists.
 */
#include "core/capture/ClipboardReader.h"
#include "core/common/GbkCodec.h"

#include <QtTest>

using namespace vellora;

namespace {

// Records what the reader asked for; speaking counts as reading.
class FakeSpeech final : public ClipboardSpeech {
public:
    // Set by speakChunk or by the "reading" step, and cleared by stopReading. It tells the reader
    // whether it must stop speech before starting new speech.
    bool reading = false;
    QStringList log;

    bool readingInProgress() const override { return reading; }
    void stopReading() override
    {
        reading = false;
        log << u"stop"_qs;
    }
    void pasteAndRead(const QString &text) override { log << u"paste:"_qs + text; }
    void speakChunk(const QString &text) override
    {
        reading = true;
        // Texts under 40 characters are logged in full. Longer ones are logged as their GB18030
        // byte count, such as "speak#400999".
        log << (text.size() < 40 ? u"speak:"_qs + text : u"speak#"_qs + QString::number(GbkCodec::encode(text).size()));
    }
};

// 1,000,000 bytes: lines of 998 letters, each ended by CR LF.
QString bigText()
{
    // Each line is 998 letters plus CR LF, so 1,000 bytes. A thousand lines make 1,000,000 bytes,
    // with the CRs at 998, 1998 and so on, the same places as everyThousand.
    QString line(998, u'a');
    line += u"\r\n"_qs;
    return line.repeated(1000);
}

// Filler bytes with CR LF put at the given indexes (0-based) and lone CRs at the negated
// ones minus one.
QByteArray bytesWith(qsizetype size, const QList<int> &breaks)
{
    // For example, 100 puts CR at index 100 and LF at 101, while -450001 puts a lone CR at index
    // 450000. The minus one lets index 0 be written as -1.
    QByteArray bytes(size, 'a');
    for (int at : breaks) {
        if (at >= 0) {
            bytes[at] = '\r';
            bytes[at + 1] = '\n';
        } else {
            bytes[-at - 1] = '\r';
        }
    }
    return bytes;
}

} // namespace

class ClipboardReaderTest : public QObject {
    Q_OBJECT
private slots:
    void chunks_data();
    void chunks();
    void chunksKeepCharactersWhole();
    void steps_data();
    void steps();
};

void ClipboardReaderTest::chunks_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QList<int>>("breaks");
    QTest::addColumn<QList<qsizetype>>("chunkSizes");

    QTest::newRow("short") << qsizetype(10) << QList<int>{2} << QList<qsizetype>{10};
    // A buffer of at most 400,000 bytes is one piece, even when it holds a CR LF.
    QTest::newRow("exactly the limit") << qsizetype(400'000) << QList<int>{100} << QList<qsizetype>{400'000};
    QTest::newRow("one over, no CR LF") << qsizetype(400'001) << QList<int>{} << QList<qsizetype>{400'001};
    // A piece ends with the CR of the first CR LF whose CR falls at index 399,999 or later, so
    // each piece but the last is at least 400,000 bytes.
    QTest::newRow("CR at byte 400000") << qsizetype(1'000'000) << QList<int>{399'999}
                                       << QList<qsizetype>{400'000, 600'000};
    // This CR LF would end a piece at 399,999 bytes, which is too short, so the cut moves to the
    // CR at 700,000 and the first piece is 700,001 bytes.
    QTest::newRow("CR LF ending before byte 400000 is passed over")
        << qsizetype(1'000'000) << QList<int>{399'998, 700'000} << QList<qsizetype>{700'001, 299'999};
    QTest::newRow("a lone CR is no cut")
        << qsizetype(1'000'000) << QList<int>{-450'001, 600'000} << QList<qsizetype>{600'001, 399'999};
    QTest::newRow("one CR LF far on") << qsizetype(1'000'000) << QList<int>{500'000}
                                      << QList<qsizetype>{500'001, 499'999};
    QList<int> everyThousand;
    for (int k = 0; k < 1000; ++k)
        everyThousand << 998 + 1000 * k;
    // The first CR at or past 399,999 is at 400,998, which gives 400,999 bytes. The remainder
    // starts with the LF, its next usable CR falls at 399,999, and that gives 400,000. The last
    // 199,001 bytes fit in one piece.
    QTest::newRow("a CR LF every 1000 bytes") << qsizetype(1'000'000) << everyThousand
                                              << QList<qsizetype>{400'999, 400'000, 199'001};
}

void ClipboardReaderTest::chunks()
{
    QFETCH(qsizetype, size);
    QFETCH(QList<int>, breaks);
    QFETCH(QList<qsizetype>, chunkSizes);

    const QByteArray original = bytesWith(size, breaks);
    QByteArray pending = original;
    QList<qsizetype> sizes;
    QByteArray joined;
    while (!pending.isEmpty()) {
        // takeChunk removes the piece from the front of pending, so the loop ends once every byte
        // has been taken.
        const QByteArray chunk = ClipboardReader::takeChunk(pending);
        sizes << chunk.size();
        joined += chunk;
        // Every piece but the last ends with the CR of a CR LF, the next starting with its LF.
        if (!pending.isEmpty()) {
            QVERIFY(chunk.endsWith('\r'));
            QVERIFY(pending.startsWith('\n'));
        }
        // This fails as soon as there are more pieces than expected, so a takeChunk that stopped
        // shrinking pending cannot loop forever.
        QVERIFY(sizes.size() <= chunkSizes.size());
    }
    QCOMPARE(sizes, chunkSizes);
    // Joining the pieces gives back the original bytes, so nothing is lost or duplicated at a cut.
    QCOMPARE(joined, original);
}

void ClipboardReaderTest::chunksKeepCharactersWhole()
{
    // Two bytes per character: the cut falls where the CR LF is, never inside one.
    const QString text = QString(300'000, u'中') + u"\r\n"_qs + QString(10, u'文');
    // 300,000 two-byte characters put the CR at byte 600,000. That is the first usable cut, so the
    // first piece is 600,001 bytes, well over 400,000.
    QByteArray pending = GbkCodec::encode(text);
    const QString first = GbkCodec::decode(ClipboardReader::takeChunk(pending));
    const QString rest = GbkCodec::decode(ClipboardReader::takeChunk(pending));
    QCOMPARE(first, QString(300'000, u'中') + u'\r');
    QCOMPARE(rest, u"\n"_qs + QString(10, u'文'));
    QVERIFY(pending.isEmpty());
}

void ClipboardReaderTest::steps_data()
{
    // Steps: "on", "off", "hide", "show" (the display option), "copy:t", "copyBig",
    // "reading" (the user started reading), "spoken" (a piece was spoken).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("saved");

    // The reader starts off, so a copy does nothing until "on".
    QTest::newRow("off: copies are not read") << QStringList{u"copy:x"_qs} << QStringList{} << QStringList{};
    QTest::newRow("shown: paste and read")
        << QStringList{u"on"_qs, u"copy:hello"_qs} << QStringList{u"paste:hello"_qs} << QStringList{};
    QTest::newRow("no text on the clipboard") << QStringList{u"on"_qs, u"copy:"_qs, u"hide"_qs, u"copy:"_qs}
                                              << QStringList{} << QStringList{};
    // With the text hidden, the copy is spoken rather than pasted. Once the last piece is spoken
    // the reader stops speech, and the text is saved once.
    QTest::newRow("hidden: spoken and saved")
        << QStringList{u"on"_qs, u"hide"_qs, u"copy:hello"_qs, u"spoken"_qs}
        << QStringList{u"speak:hello"_qs, u"stop"_qs} << QStringList{u"hello"_qs};
    // Speech already under way is stopped before the copied text is spoken.
    QTest::newRow("hidden: reading stops first")
        << QStringList{u"on"_qs, u"hide"_qs, u"reading"_qs, u"copy:hello"_qs}
        << QStringList{u"stop"_qs, u"speak:hello"_qs} << QStringList{u"hello"_qs};
    // Pieces go out one at a time, each after the previous one is reported spoken. Their sizes
    // match the every-thousand chunk row.
    QTest::newRow("hidden: a long text in pieces")
        << QStringList{u"on"_qs, u"hide"_qs, u"copyBig"_qs, u"spoken"_qs, u"spoken"_qs, u"spoken"_qs}
        << QStringList{u"speak#400999"_qs, u"speak#400000"_qs, u"speak#199001"_qs, u"stop"_qs}
        << QStringList{u"big"_qs};
    // A new copy stops the current speech and drops the unsent pieces. Each copy is saved.
    QTest::newRow("a new copy replaces what is left")
        << QStringList{u"on"_qs, u"hide"_qs, u"copyBig"_qs, u"copy:next"_qs, u"spoken"_qs}
        << QStringList{u"speak#400999"_qs, u"stop"_qs, u"speak:next"_qs, u"stop"_qs}
        << QStringList{u"big"_qs, u"next"_qs};
    // Turning off drops the rest without stopping speech, and later notices and copies do nothing.
    QTest::newRow("turned off: the rest is dropped")
        << QStringList{u"on"_qs, u"hide"_qs, u"copyBig"_qs, u"off"_qs, u"spoken"_qs, u"copy:x"_qs}
        << QStringList{u"speak#400999"_qs} << QStringList{u"big"_qs};
    // Switching back to showing text drops the rest. The next spoken notice then only stops
    // speech.
    QTest::newRow("shown again: the rest is dropped")
        << QStringList{u"on"_qs, u"hide"_qs, u"copyBig"_qs, u"show"_qs, u"spoken"_qs}
        << QStringList{u"speak#400999"_qs, u"stop"_qs} << QStringList{u"big"_qs};
}

void ClipboardReaderTest::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, log);
    QFETCH(QStringList, saved);

    FakeSpeech speech;
    ClipboardReader reader;
    // The reader is given the fake speech before any step is replayed.
    reader.setSpeech(speech);
    QStringList savedTexts;
    connect(&reader, &ClipboardReader::textToSave, this,
            [&](const QString &text) { savedTexts << (text.size() > 40 ? u"big"_qs : text); });
    for (const QString &step : std::as_const(steps)) {
        if (step == u"on" || step == u"off")
            reader.setOn(step == u"on");
        else if (step == u"hide" || step == u"show")
            reader.setHidesText(step == u"hide");
        else if (step == u"copyBig")
            reader.clipboardChanged(bigText());
        else if (step.startsWith(u"copy:"))
            reader.clipboardChanged(step.mid(5));
        else if (step == u"reading")
            speech.reading = true;
        else if (step == u"spoken")
            reader.chunkSpoken();
        else
            QFAIL("unknown step");
    }
    QCOMPARE(speech.log, log);
    QCOMPARE(savedTexts, saved);
}

QObject *createClipboardReaderTest()
{
    return new ClipboardReaderTest;
}

#include "tst_clipboardreader.moc"
