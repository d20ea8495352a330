// What the Mandarin voice really says: the phonemes espeak-ng makes of the prepared
// text must be those it makes of the Chinese a reader would write out by hand.
#include "core/reading/mandarin/MandarinFrontEnd.h"

#include <espeak-ng/speak_lib.h>

#include <QTest>

#include <cstdio>

using namespace vellora;

namespace {

// espeak-ng's phoneme trace (as "espeak-ng -x" prints it) of text with the Mandarin voice.
QByteArray phonemesOf(const QString &text)
{
    // open_memstream sets buffer and size only when the stream is flushed or closed, so both are
    // read after fclose.
    char *buffer = nullptr;
    size_t size = 0;
    FILE *trace = open_memstream(&buffer, &size);
    espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, trace);
    const QByteArray utf8 = text.toUtf8();
    // The length passed to espeak_Synth includes the terminating NUL.
    espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // Waits for synthesis to end, so the whole trace is written before the trace stream is
    // detached and closed.
    espeak_Synchronize();
    espeak_SetPhonemeTrace(0, nullptr);
    std::fclose(trace);
    QByteArray phonemes(buffer, qsizetype(size));
    std::free(buffer);
    // simplified() collapses line breaks and runs of spaces, so two traces compare by their
    // phonemes alone.
    return phonemes.simplified();
}

// The audio is not needed. Returning 0 lets synthesis go on.
int discardSamples(short *, int, espeak_EVENT *)
{
    return 0;
}

} // namespace

class TestMandarinPhonemes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void preparedTextSoundsAsWrittenOut_data();
    void preparedTextSoundsAsWrittenOut();
};

void TestMandarinPhonemes::initTestCase()
{
    // Sets synchronous output with a 100 ms buffer. espeak_Initialize returns the sample rate, or
    // a negative value on failure.
    QVERIFY(espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0) > 0);
    espeak_SetSynthCallback(discardSamples);
    QCOMPARE(espeak_SetVoiceByName("sit/cmn-Latn-pinyin"), EE_OK);
}

void TestMandarinPhonemes::preparedTextSoundsAsWrittenOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("writtenOut");
    QTest::newRow("percent") << u"增长了5.2%，"_qs << u"zeng1 zhang3了百分之五点二，"_qs;
    QTest::newRow("date") << u"2024年1月1日起"_qs << u"二零二四年一月一日起"_qs;
    QTest::newRow("telephone") << u"电话010-12345678停用"_qs << u"电话零幺零幺二三四五六七八停用"_qs;
    QTest::newRow("polyphone and sandhi") << u"银行说不是。"_qs << u"yin2 hang2 shuo1 bu2 shi4。"_qs;
    QTest::newRow("one before a fourth tone") << u"一定"_qs << u"yi2 ding4"_qs;
    QTest::newRow("one before a first tone") << u"一天"_qs << u"yi4 tian1"_qs;
    QTest::newRow("no before a fourth tone") << u"不要"_qs << u"bu2 yao4"_qs;
    QTest::newRow("large number") << u"1000000人"_qs << u"一百万人"_qs;
    QTest::newRow("gap") << u"1001"_qs << u"一千零一"_qs;
    QTest::newRow("below zero") << u"-5度"_qs << u"零下五度"_qs;
    QTest::newRow("full width") << u"１２３"_qs << u"一百二十三"_qs;
    QTest::newRow("time") << u"09:05"_qs << u"九点零五分"_qs;
    QTest::newRow("music") << u"音乐"_qs << u"yin1 yue4"_qs;
    QTest::newRow("understand") << u"了解"_qs << u"liao3 jie3"_qs;
}

void TestMandarinPhonemes::preparedTextSoundsAsWrittenOut()
{
    QFETCH(QString, text);
    QFETCH(QString, writtenOut);
    // Static, so the front end and its table are built once for all rows.
    static const MandarinFrontEnd frontEnd(PinyinTable::builtIn());
    const QList<PreparedRun> runs = frontEnd.prepare(text);
    // Each row must come back as a single non-Latin run, so the whole text goes to the Mandarin
    // voice.
    QCOMPARE(runs.size(), 1);
    QVERIFY(!runs.front().latin);
    const QByteArray expected = phonemesOf(writtenOut);
    // Without this check, an empty trace on both sides would pass the comparison.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(phonemesOf(runs.front().text), expected);
    // The voice alone gets it wrong: the case proves something.
    QVERIFY(phonemesOf(text) != expected);
}

QTEST_GUILESS_MAIN(TestMandarinPhonemes)
#include "tst_mandarinphonemes.moc"
