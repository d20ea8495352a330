#include "core/reading/speech/SpeechWaveWriter.h"
#include "fakes/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace vellora;
using namespace vellora::test;

class TestSpeechWaveWriter : public QObject {
    Q_OBJECT
private slots:
    void writesEighteenByteFormatChunk();
    void failsOnUnwritablePath();
};

void TestSpeechWaveWriter::writesEighteenByteFormatChunk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.wav"));
    SpeechWaveWriter writer;
    QVERIFY(writer.open(path));
    const qint16 samples[] = {0, 1000, -1000, 32767, -32768};
    QVERIFY(writer.write(samples, 5));
    QVERIFY(writer.write(samples, 2));
    QVERIFY(writer.finish());

    const QByteArray bytes = readFileBytes(path);
    QCOMPARE(bytes.size(), 46 + 14);
    const auto u32 = [&](int offset) { return qFromLittleEndian<quint32>(bytes.constData() + offset); };
    const auto u16 = [&](int offset) { return qFromLittleEndian<quint16>(bytes.constData() + offset); };
    QCOMPARE(bytes.left(4), QByteArray("RIFF"));
    QCOMPARE(u32(4), quint32(bytes.size() - 8));
    QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(u32(16), 18u);
    QCOMPARE(u16(20), quint16(1));
    QCOMPARE(u16(22), quint16(1));
    QCOMPARE(u32(24), 22050u);
    QCOMPARE(u32(28), 44100u);
    QCOMPARE(u16(32), quint16(2));
    QCOMPARE(u16(34), quint16(16));
    QCOMPARE(u16(36), quint16(0));
    QCOMPARE(bytes.mid(38, 4), QByteArray("data")); // bytes 39-42 counted from 1
    QCOMPARE(u32(42), 14u);
    QCOMPARE(qFromLittleEndian<qint16>(bytes.constData() + 46 + 6), qint16(32767));
    QCOMPARE(SpeechWaveWriter::header(14), bytes.left(46));
}

void TestSpeechWaveWriter::failsOnUnwritablePath()
{
    SpeechWaveWriter writer;
    QVERIFY(!writer.open(QStringLiteral("/nonexistent-dir/x.wav")));
    const qint16 sample = 1;
    QVERIFY(!writer.write(&sample, 1));
    QVERIFY(!writer.finish());
}

QObject *createSpeechWaveWriterTest() { return new TestSpeechWaveWriter; }
#include "tst_speechwavewriter.moc"
