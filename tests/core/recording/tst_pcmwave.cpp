/*
 * Checks that the header written for a PCM format and a byte count matches exact expected bytes,
 * and that reading a buffered file finds the format and the offset and size of its sample data.
 * The helpers build little-endian RIFF/WAVE files chunk by chunk. Each read case then differs from
 * the canonical layout in one way: the data size, trailing bytes, extra chunks, or a form that
 * must be refused.
 */
#include "core/audio/recording/PcmWave.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

using namespace vellora;

namespace {

QByteArray le32(quint32 value)
{
    // qToLittleEndian writes the low byte first into the zero-filled buffer, whatever the host
    // byte order.
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A format chunk of `size` bytes (16 for PCM; 18 with an empty extra-size word).
QByteArray fmtChunk(quint16 tag, quint16 channels, quint32 rate, quint16 bits, quint32 size = 16)
{
    // Block align is the number of bytes per frame. For example, 2 channels of 16 bits give 4, so
    // 8000 Hz gives a byte rate of 32000.
    const quint16 align = quint16(channels * bits / 8);
    QByteArray chunk = "fmt " + le32(size) + le16(tag) + le16(channels) + le32(rate) + le32(rate * align)
                       + le16(align) + le16(bits);
    // Zero-pads past the 16 standard bytes, so a size of 18 adds a two-byte extra-size word of
    // zero.
    return chunk + QByteArray(int(size) - 16, '\0');
}

QByteArray riff(const QByteArray &chunks)
{
    // The RIFF size counts the WAVE tag plus all chunks, hence the added 4.
    return "RIFF" + le32(quint32(chunks.size() + 4)) + "WAVE" + chunks;
}

} // namespace

class PcmWaveTest : public QObject {
    Q_OBJECT

private slots:
    void header_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qint64>("dataBytes");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("stereo 44100 16 bits")
            << 2 << 44100 << 16 << qint64(1000)
            << QByteArray::fromHex("524946460c04000057415645666d74201000000001000200"
                                   "44ac000010b102000400100064617461e8030000");
        QTest::newRow("mono 8000 8 bits, empty")
            << 1 << 8000 << 8 << qint64(0)
            << QByteArray::fromHex("524946462400000057415645666d74201000000001000100"
                                   "401f0000401f0000010008006461746100000000");
        // Uses the largest count pcm_wave allows, to check the header's size fields at their upper
        // limit.
        QTest::newRow("largest count")
            << 1 << 22050 << 16 << pcm_wave::MaxDataBytes
            << QByteArray::fromHex("52494646ffffffff57415645666d74201000000001000100"
                                   "2256000044ac00000200100064617461dbffffff");
    }
    void header()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(qint64, dataBytes);
        QFETCH(QByteArray, expected);
        const QByteArray header = pcm_wave::header(RecordingFormat{channels, rate, bits}, dataBytes);
        // Every row must give exactly HeaderSize bytes. Comparing hex strings shows which bytes
        // differ on failure.
        QCOMPARE(header.size(), pcm_wave::HeaderSize);
        QCOMPARE(header.toHex(), expected.toHex());
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("bytes");

        const QByteArray samples(400, 'a');
        // The offset of 44 is 12 bytes of RIFF header, plus 24 for the 16-byte format chunk with
        // its 8-byte chunk header, plus the data chunk's 8-byte header.
        QTest::newRow("canonical") << riff(fmtChunk(1, 2, 8000, 16) + "data" + le32(400) + samples) << true << 2
                                   << 8000 << 16 << qint64(44) << qint64(400);
        // A data size of zero is read as running to the end of the file.
        QTest::newRow("size never filled in: to the end")
            << riff(fmtChunk(1, 2, 8000, 16) + "data" + le32(0) + samples) << true << 2 << 8000 << 16 << qint64(44)
            << qint64(400);
        QTest::newRow("size past the end: to the end")
            << riff(fmtChunk(1, 1, 11025, 8) + "data" + le32(0x7FFFFFFF) + samples) << true << 1 << 11025 << 8
            << qint64(44) << qint64(400);
        QTest::newRow("size shorter than the file: the size")
            << riff(fmtChunk(1, 1, 11025, 8) + "data" + le32(100) + samples) << true << 1 << 11025 << 8
            << qint64(44) << qint64(100);
        // With 2 channels of 16 bits a frame is 4 bytes, so the 2 bytes after the 400 are dropped.
        QTest::newRow("half a frame at the end is left out")
            << riff(fmtChunk(1, 2, 22050, 16) + "data" + le32(0) + samples + "xy") << true << 2 << 22050 << 16
            << qint64(44) << qint64(400);
        // The 46 is the canonical 44 plus the 2 extra format bytes. The LIST chunk adds 12: 8 of
        // header, 3 of content, and one pad byte that keeps the chunk at even length.
        QTest::newRow("longer format chunk and a list chunk")
            << riff(fmtChunk(1, 1, 44100, 16, 18) + "LIST" + le32(3) + "abc" + QByteArray(1, '\0') + "data"
                    + le32(400) + samples)
            << true << 1 << 44100 << 16 << qint64(46 + 12) << qint64(400);
        // A file not starting with the RIFF tag is refused, even with enough bytes after it.
        QTest::newRow("not RIFF") << QByteArray("RIFX") + QByteArray(60, '\0') << false << 0 << 0 << 0 << qint64(0)
                                  << qint64(0);
        // Format tag 3 is refused, so only the rows with tag 1 give a layout.
        QTest::newRow("float samples") << riff(fmtChunk(3, 1, 8000, 32) + "data" + le32(4) + "abcd") << false << 0
                                       << 0 << 0 << qint64(0) << qint64(0);
        // A data chunk met before the format chunk is refused, even though a format chunk follows.
        QTest::newRow("data before format") << riff("data" + le32(4) + "abcd" + fmtChunk(1, 1, 8000, 16)) << false
                                            << 0 << 0 << 0 << qint64(0) << qint64(0);
        QTest::newRow("no data chunk") << riff(fmtChunk(1, 1, 8000, 16)) << false << 0 << 0 << 0 << qint64(0)
                                       << qint64(0);
    }
    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, valid);
        // The buffer reads the fetched array in place and is handed to read already open.
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const std::optional<pcm_wave::Layout> layout = pcm_wave::read(buffer);
        QCOMPARE(layout.has_value(), valid);
        // Invalid rows carry zeros that are never checked.
        if (!valid)
            return;
        QTEST(layout->format.channels, "channels");
        QTEST(layout->format.sampleRate, "rate");
        QTEST(layout->format.bitsPerSample, "bits");
        QTEST(layout->dataOffset, "offset");
        QTEST(layout->dataBytes, "bytes");
    }
};

QObject *createPcmWaveTest()
{
    return new PcmWaveTest;
}

#include "tst_pcmwave.moc"
