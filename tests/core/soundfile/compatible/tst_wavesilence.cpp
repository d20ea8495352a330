/*
 * Checks that silence is added to PCM WAV audio in the wave's own format. appendSilence rounds the
 * pause to whole tenths of a second and appends that many zero bytes for the wave's rate and
 * channel count. It then updates the RIFF size at offset 4 and the data size at offset 42.
 * WaveLayout::read gives the rate, data offset and data size the tests compare against. Bytes that
 * are not a wave are left alone and the call returns false, and appendSilenceToFile rewrites a
 * file on disk and reports any failure through its error string.
 */
#include "core/reading/speech/SpeechWaveWriter.h"
#include "core/soundfile/WaveSilence.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace vellora;

namespace {

// A PCM WAV with an 18-byte format chunk, as the speech engine writes it.
QByteArray wave(int sampleRate, int channels, const QByteArray &samples)
{
    // The four dots hold the RIFF size until it is filled in once all the bytes are known.
    QByteArray bytes("RIFF....WAVEfmt ");
    const auto put32 = [&bytes](quint32 v) { char b[4]; qToLittleEndian(v, b); bytes.append(b, 4); };
    const auto put16 = [&bytes](quint16 v) { char b[2]; qToLittleEndian(v, b); bytes.append(b, 2); };
    put32(18);
    // Format tag 1 marks the data as PCM.
    put16(1);
    put16(quint16(channels));
    put32(quint32(sampleRate));
    // Bytes per second for 16-bit samples: rate × channels × 2.
    put32(quint32(sampleRate * channels * 2));
    put16(quint16(channels * 2));
    put16(16);
    // An extra-size field of zero, which makes the format chunk 18 bytes and the whole header 12 +
    // 8 + 18 + 8 = 46 bytes.
    put16(0);
    bytes.append("data");
    put32(quint32(samples.size()));
    bytes.append(samples);
    // The RIFF size counts every byte after its own eight-byte chunk header.
    qToLittleEndian<quint32>(quint32(bytes.size() - 8), bytes.data() + 4);
    return bytes;
}

} // namespace

class TestWaveSilence : public QObject {
    Q_OBJECT
private slots:
    void silenceFollowsTheWavesOwnFormat_data()
    {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("silenceBytes");
        // 22050 samples per second, mono and 2 bytes each, gives 44100 bytes per second.
        QTest::newRow("one second at 22050") << 22050 << 1 << 1.0 << 44100;
        QTest::newRow("one second at 16000") << 16000 << 1 << 1.0 << 32000;
        // One tenth at 22050 mono is 4410 bytes, so 0.5 seconds is five of them.
        QTest::newRow("half: five tenths") << 22050 << 1 << 0.5 << 5 * 4410;
        QTest::newRow("two and a tenth at 16000") << 16000 << 1 << 2.1 << 2 * 32000 + 3200;
        // 0.57 rounds to the nearest tenth, 0.6, which gives 6 × 4410 bytes.
        QTest::newRow("0.57 rounds to six tenths") << 22050 << 1 << 0.57 << 6 * 4410;
        // 0.04 rounds to zero tenths, so nothing is appended.
        QTest::newRow("0.04 is no tenth") << 22050 << 1 << 0.04 << 0;
        // Stereo at 44100 is 176400 bytes per second and 17640 per tenth, so 1.5 seconds is 176400
        // + 5 × 17640.
        QTest::newRow("stereo at 44100") << 44100 << 2 << 1.5 << 176400 + 5 * 17640;
        QTest::newRow("no pause") << 22050 << 1 << 0.0 << 0;
    }
    void silenceFollowsTheWavesOwnFormat()
    {
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(double, seconds);
        QFETCH(int, silenceBytes);
        const QByteArray speech("\x01\x02\x03\x04", 4);
        QByteArray file = wave(sampleRate, channels, speech);
        QVERIFY(appendSilence(file, seconds));

        // The result is the 46-byte header, then the 4 speech bytes, then the silence.
        QCOMPARE(file.size(), 46 + 4 + silenceBytes);
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size() - 8));
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 42), quint32(4 + silenceBytes));
        // The speech stays in place and only zero bytes follow it.
        QCOMPARE(file.mid(46, 4), speech);
        QCOMPARE(file.mid(50), QByteArray(silenceBytes, '\0'));
        const auto layout = WaveLayout::read(file);
        QVERIFY(layout);
        QCOMPARE(layout->sampleRate, sampleRate);
        QCOMPARE(layout->dataBytes, qint64(4 + silenceBytes));
    }

    void speechWriterHeaderIsRead()
    {
        const auto layout = WaveLayout::read(SpeechWaveWriter::header(10));
        QVERIFY(layout);
        QCOMPARE(layout->sampleRate, SpeechWaveWriter::SampleRate);
        QCOMPARE(layout->dataOffset, qint64(SpeechWaveWriter::HeaderSize));
        QCOMPARE(layout->dataBytes, qint64(0)); // cut to what the bytes hold
    }

    void whatIsNoWaveIsLeftAlone()
    {
        // Starts with "ID3" and not "RIFF", so it is not read as a wave.
        QByteArray notWave("ID3\x04 this is an mp3");
        const QByteArray before = notWave;
        QVERIFY(!appendSilence(notWave, 1.0));
        QCOMPARE(notWave, before);
    }

    void fileIsRewrittenWithItsSilence()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s_tarvo.wav"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(wave(16000, 1, QByteArray(100, '\x05')));
        file.close();
        QString error;
        QVERIFY(appendSilenceToFile(path, 0.3, &error));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // 0.3 seconds at 16000 mono is 3 tenths of 3200 bytes each, added after the 100 bytes of
        // samples.
        QCOMPARE(written.size(), 46 + 100 + 3 * 3200);
        QCOMPARE(qFromLittleEndian<quint32>(written.constData() + 42), quint32(100 + 3 * 3200));
        // A file that does not exist fails, and the failure fills the error text.
        QVERIFY(!appendSilenceToFile(dir.filePath(QStringLiteral("missing.wav")), 1, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWaveSilence)
#include "tst_wavesilence.moc"
