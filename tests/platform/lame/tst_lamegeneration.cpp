#include "core/soundfile/EncoderOptions.h"
#include "core/soundfile/MarkupGenerationText.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"
#include "platform/lame/LameEncoder.h"

#include "WaveFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

// A text with a pause symbol, prepared with the pause markup, spoken into a WAV by
// espeak-ng, made into an MP3 and decoded again: the silence is still there, where
// the pause symbol was, and as long as the pause.
class TestLameGeneration : public QObject {
    Q_OBJECT
private slots:
    void pauseSurvivesSpeechAndEncoding();
};

namespace {

// The WAV of a text as generation makes it, then its MP3 decoded.
WaveFile generated(EspeakSpeechEngine &engine, const QString &dir, const QString &name, const PreparedGenerationText &text)
{
    const QString wav = QDir(dir).filePath(name + QStringLiteral(".wav"));
    const auto job = engine.startFileJob(
        {{text.text, text.isMarkup ? SpeechFilePiece::Markup : SpeechFilePiece::PlainText}}, wav);
    if (!job->waitForFinished())
        return {};
    LameEncoder encoder(QStringLiteral("lame"), encoder_options::presetOf(1));
    QString error;
    if (!encoder.encodeFile(wav, mp3PathFor(wav), {}, &error))
        qWarning() << error;
    return WaveFile::decodeMp3(mp3PathFor(wav), QDir(dir).filePath(name + QStringLiteral("-back.wav")));
}

} // namespace

void TestLameGeneration::pauseSurvivesSpeechAndEncoding()
{
    AudioMixer mixer;
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    QVERIFY(engine.create());
    QTemporaryDir dir;
    const QString text = QStringLiteral("Good morning to you. The weather is fine today");

    GenerationMarkupSettings settings;
    settings.mixed.pauses = {{QStringLiteral("."), QStringLiteral("1")}};
    const PreparedGenerationText withPause = MarkupGenerationText(settings).prepare(text, ReadingKind::Normal);
    QVERIFY(withPause.isMarkup);
    QVERIFY(withPause.text.contains(QStringLiteral("<silence msec=\"1000\"/>")));
    settings.mixed.pauses.clear();
    const PreparedGenerationText plain = MarkupGenerationText(settings).prepare(text, ReadingKind::Normal);
    QVERIFY(!plain.isMarkup);

    const WaveFile paused = generated(engine, dir.path(), QStringLiteral("paused"), withPause);
    const WaveFile unpaused = generated(engine, dir.path(), QStringLiteral("plain"), plain);
    QCOMPARE(paused.sampleRate, 16000);
    QVERIFY(unpaused.seconds() > 1.5);

    // The longest silence inside the speech is the sentence end in both; with the pause
    // it starts at the same place and lasts one second longer.
    const Gap withGap = longestInnerSilence(paused);
    const Gap withoutGap = longestInnerSilence(unpaused);
    const QString measured = QStringLiteral("gap %1 ms at %2 ms, without the pause %3 ms at %4 ms; %5 s against %6 s")
                                 .arg(withGap.lengthMs)
                                 .arg(withGap.startMs)
                                 .arg(withoutGap.lengthMs)
                                 .arg(withoutGap.startMs)
                                 .arg(paused.seconds())
                                 .arg(unpaused.seconds());
    qInfo().noquote() << measured;
    QVERIFY2(qAbs(withGap.lengthMs - withoutGap.lengthMs - 1000) < 120, qPrintable(measured));
    QVERIFY2(qAbs(withGap.startMs - withoutGap.startMs) < 80, qPrintable(measured));
    QVERIFY2(qAbs(paused.seconds() - unpaused.seconds() - 1.0) < 0.15, qPrintable(measured));
    // "Good morning to you." takes about a second or more, well before the end.
    QVERIFY2(withGap.startMs > 600 && withGap.startMs < paused.seconds() * 1000 / 2, qPrintable(measured));
}

QTEST_GUILESS_MAIN(TestLameGeneration)
#include "tst_lamegeneration.moc"
