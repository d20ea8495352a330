/*
 * Checks the generated cue sounds and CueSource, which plays a list of mono samples into the
 * mixer's interleaved buffer. The sample lists from promptSoundSamples and reminderMelodySamples
 * are checked for length, loudness and silent ends. CueSource is pulled through mixInto, as the
 * mixer pulls it, to check a single play, a replay from the start, looping and stopping.
 */
#include "core/timed/CueSounds.h"
#include "platform/audio/CueSource.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

using namespace vellora;

namespace {

constexpr int Rate = AudioSource::SampleRate;

// Pulls frames from the source as the mixer does; returns the left channel.
std::vector<float> pull(CueSource &source, int frames)
{
    // The buffer is zero-filled, so anything in it after mixInto came from the source.
    std::vector<float> out(size_t(frames) * AudioSource::Channels, 0.0f);
    source.mixInto(out.data(), frames);
    std::vector<float> left(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[size_t(i)] = out[size_t(i) * AudioSource::Channels];
        if (out[size_t(i) * AudioSource::Channels + 1] != left[size_t(i)])
            return {}; // both channels carry the same mono sound
    }
    return left;
}

// Peak magnitude over [from, min(to, size)); by default the whole vector.
float loudest(const std::vector<float> &samples, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

} // namespace

class CueSoundsTest : public QObject {
    Q_OBJECT
private slots:
    void soundsAreSoftAndDoNotClick_data();
    void soundsAreSoftAndDoNotClick();
    void promptPlaysOnce();
    void melodyLoopsUntilStopped();
};

void CueSoundsTest::soundsAreSoftAndDoNotClick_data()
{
    QTest::addColumn<QList<float>>("samples");
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<double>("maxSeconds");
    QTest::newRow("prompt") << promptSoundSamples(Rate) << 0.3 << 0.8;
    QTest::newRow("reminder melody") << reminderMelodySamples(Rate) << 2.0 << 6.0;
}

void CueSoundsTest::soundsAreSoftAndDoNotClick()
{
    QFETCH(QList<float>, samples);
    QFETCH(double, minSeconds);
    QFETCH(double, maxSeconds);
    // Length in seconds is samples divided by Rate; the prompt must last 0.3 to 0.8 s and the
    // melody 2 to 6 s.
    const double seconds = double(samples.size()) / Rate;
    QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    QVERIFY(peak > 0.05f); // audible
    QVERIFY(peak < 0.5f);  // and leaves room for speech beside it
    // Starts and ends at silence, so a loop's seam and the stop make no click.
    QVERIFY(std::abs(samples.constFirst()) < 0.01f);
    QVERIFY(std::abs(samples.constLast()) < 0.01f);
}

void CueSoundsTest::promptPlaysOnce()
{
    const QList<float> samples = promptSoundSamples(Rate);
    CueSource source(samples);
    QVERIFY(!source.hasSound());
    // Before start the source adds nothing.
    QCOMPARE(loudest(pull(source, 1000)), 0.0f);

    source.start(false);
    QVERIFY(source.hasSound());
    const int length = int(samples.size());
    const std::vector<float> heard = pull(source, length + 2000);
    QCOMPARE(heard.size(), size_t(length + 2000));
    QVERIFY(std::equal(samples.cbegin(), samples.cend(), heard.cbegin()));
    // The 2000 frames past the end are silent, and hasSound turns false on its own.
    QCOMPARE(loudest(heard, size_t(length)), 0.0f);
    QVERIFY(!source.hasSound());

    // Played again: from its beginning.
    source.start(false);
    QCOMPARE(pull(source, 100), std::vector<float>(samples.cbegin(), samples.cbegin() + 100));
}

void CueSoundsTest::melodyLoopsUntilStopped()
{
    const QList<float> samples = reminderMelodySamples(Rate);
    const int length = int(samples.size());
    CueSource source(samples);
    source.start(true);
    // Two and a half passes, in blocks as the device asks for them.
    std::vector<float> heard;
    // Pulls whole 1024-frame blocks until at least two and a half passes have been heard, so the
    // last block may overshoot.
    for (int pulled = 0; pulled < length * 5 / 2; pulled += 1024) {
        const std::vector<float> block = pull(source, 1024);
        heard.insert(heard.end(), block.cbegin(), block.cend());
    }
    QVERIFY(source.hasSound());
    // The second pass matches the samples exactly, so the loop restarts at sample 0 with no gap or
    // overlap.
    QVERIFY(std::equal(samples.cbegin(), samples.cend(), heard.cbegin() + length));
    QVERIFY(loudest(heard, size_t(length) * 2) > 0.05f);

    source.stop();
    QVERIFY(!source.hasSound());
    // After stop the very next pull is silent.
    QCOMPARE(loudest(pull(source, 4096)), 0.0f);
}

QTEST_GUILESS_MAIN(CueSoundsTest)
#include "tst_cuesounds.moc"
