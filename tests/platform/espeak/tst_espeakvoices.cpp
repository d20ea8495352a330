/*
 * Checks how espeak-ng's voice list becomes the voices a reader sees, and how text is cut into
 * speech pieces for the engine. EspeakVoiceCatalog takes (description, name) pairs, renames and
 * filters them, and pairs the Mandarin voice with an English one for Latin runs. espeakSpeedFor
 * maps a SAPI rate to words per minute and a word gap. buildSpeechPieces splits text by voice,
 * follows SAPI-style markup, can run the Mandarin front end, and blanks characters the engine
 * cannot take. Each test builds its own small catalog, so results depend only on the pairs it
 * gives.
 */
#include "core/reading/mandarin/MandarinFrontEnd.h"
#include "platform/espeak/EspeakUtterance.h"
#include "platform/espeak/EspeakVoiceCatalog.h"

#include <QTest>

using namespace vellora;

class TestEspeakVoices : public QObject {
    Q_OBJECT
private slots:
    void catalogPutsMandarinFirstAndLeavesOutMisreadingVoices();
    void speedFollowsSapiRate_data();
    void speedFollowsSapiRate();
    void chineseVoiceGivesLatinRunsToEnglish();
    void markupSwitchesVoiceVolumeRateAndSilence();
    void mandarinVoicePreparesItsText();
    void piecesCarryNoCharacterThatCrashesTheEngine_data();
    void piecesCarryNoCharacterThatCrashesTheEngine();
};

void TestEspeakVoices::catalogPutsMandarinFirstAndLeavesOutMisreadingVoices()
{
    // The Mandarin pinyin voice is listed after Afrikaans and English yet must lead the
    // descriptions. The Cantonese, Hakka and "latin as English" Mandarin voices must be dropped.
    const EspeakVoiceCatalog catalog({{QStringLiteral("Afrikaans"), "gmw/af"},
                                      {QStringLiteral("Chinese (Mandarin, latin as English)"), "sit/cmn"},
                                      {QStringLiteral("Chinese (Mandarin, latin as Pinyin)"), "sit/cmn-Latn-pinyin"},
                                      {QStringLiteral("English (America)"), "gmw/en-US"},
                                      {QStringLiteral("English (America, New York City)"), "gmw/en-US-nyc"},
                                      {QStringLiteral("Chinese (Cantonese, latin as Jyutping)"), "sit/yue-Latn-jyutping"},
                                      {QStringLiteral("Hakka_Chinese"), "sit/hak"},
                                      {QStringLiteral("Māori"), "poz/mi"}});
    const QStringList descriptions = catalog.descriptions();
    QCOMPARE(descriptions.first(), QStringLiteral("Chinese Mandarin 中文普通话"));
    // firstChinese is the pinyin variant, and its partner is the plain American English voice, not
    // the New York City one.
    QCOMPARE(catalog.firstChinese()->espeakName, QByteArray("sit/cmn-Latn-pinyin"));
    QCOMPARE(catalog.firstChinese()->latinVoice, QByteArray("gmw/en-US"));
    // Variants are found by their description with " - female 2" appended. The suffix "+f2" goes
    // onto both the Mandarin name and its partner English name, so Latin runs are spoken with the
    // same variant.
    const EspeakVoice *female = catalog.find(QStringLiteral("Chinese Mandarin 中文普通话 - female 2"));
    QVERIFY(female);
    QCOMPARE(female->espeakName, QByteArray("sit/cmn-Latn-pinyin+f2"));
    QCOMPARE(female->latinVoice, QByteArray("gmw/en-US+f2"));
    // A parenthesised qualifier becomes " - ", as "English (America, New York City)" shows.
    QVERIFY(descriptions.contains(QStringLiteral("English - America, New York City")));
    QVERIFY(descriptions.contains(QStringLiteral("Afrikaans")));
    QVERIFY(descriptions.contains(QStringLiteral("Maori"))); // GBK cannot hold the macron
    // Checked for every voice, variants included: no dropped name survives, no bracket is left in
    // a description, and each description occurs exactly once, so looking a voice up by
    // description has one answer.
    for (const EspeakVoice &voice : catalog.voices()) {
        QVERIFY2(voice.espeakName != "sit/cmn" && !voice.espeakName.startsWith("sit/yue-Latn"), voice.espeakName);
        QVERIFY2(!voice.espeakName.startsWith("sit/hak"), voice.espeakName);
        QVERIFY2(!voice.description.contains(u'(') && !voice.description.contains(u'['), qPrintable(voice.description));
        QCOMPARE(descriptions.count(voice.description), 1);
    }
}

// The rows fit 175 × 3^(rate/10) words per minute, rounded: rate 5 gives 175 × 1.732 ≈ 303, and
// rate −5 gives 175 / 1.732 ≈ 101. At rate −10 the curve would give about 58, so the speed stops
// at 80 and a word gap of 8 makes up the rest. A rate of 30 is clamped to 10.
void TestEspeakVoices::speedFollowsSapiRate_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("gap");
    QTest::newRow("normal") << 0 << 175 << 0;
    QTest::newRow("fastest, three times") << 10 << 525 << 0;
    QTest::newRow("five") << 5 << 303 << 0;
    QTest::newRow("minus five") << -5 << 101 << 0;
    QTest::newRow("slowest, gaps make up the rest") << -10 << 80 << 8;
    QTest::newRow("out of range is clamped") << 30 << 525 << 0;
}

void TestEspeakVoices::speedFollowsSapiRate()
{
    QFETCH(int, rate);
    QFETCH(int, wpm);
    QFETCH(int, gap);
    const EspeakSpeed speed = espeakSpeedFor(rate);
    QCOMPARE(speed.wordsPerMinute, wpm);
    QCOMPARE(speed.wordGap, gap);
}

void TestEspeakVoices::chineseVoiceGivesLatinRunsToEnglish()
{
    const EspeakVoiceCatalog catalog({{QStringLiteral("Chinese (Mandarin, latin as Pinyin)"), "sit/cmn-Latn-pinyin"},
                                      {QStringLiteral("English (America)"), "gmw/en-US"}});
    // The two numbers are rate and volume. The English piece "man" still carries them after the
    // voice changes.
    const SpeechSettings settings{*catalog.firstChinese(), 3, 80};
    const QList<SpeechPiece> pieces =
        buildSpeechPieces(QStringLiteral("我有nine个man朋友"), false, settings, catalog);
    // Five pieces: 我有, nine, 个, man, 朋友. Each Latin run goes to the partner English voice, and the
    // Chinese between the runs goes back to the pinyin voice.
    QCOMPARE(pieces.size(), 5);
    QCOMPARE(pieces[1].text, QStringLiteral("nine"));
    QCOMPARE(pieces[1].voice, QByteArray("gmw/en-US"));
    QCOMPARE(pieces[2].voice, QByteArray("sit/cmn-Latn-pinyin"));
    QCOMPARE(pieces[3].rate, 3);
    QCOMPARE(pieces[3].volume, 80);
}

void TestEspeakVoices::mandarinVoicePreparesItsText()
{
    const EspeakVoiceCatalog catalog({{QStringLiteral("Chinese (Mandarin, latin as Pinyin)"), "sit/cmn-Latn-pinyin"},
                                      {QStringLiteral("English (America)"), "gmw/en-US"}});
    // The front end reads with the built-in pinyin table. Passing it to buildSpeechPieces is what
    // turns 5.2% and 5kg into Chinese words and 增长 into pinyin with tone digits.
    const MandarinFrontEnd frontEnd(PinyinTable::builtIn());
    const QString text = QStringLiteral("GDP增长了5.2%，5kg");
    const SpeechSettings mandarin{*catalog.firstChinese(), 0, 100};
    QList<SpeechPiece> pieces = buildSpeechPieces(text, false, mandarin, catalog, &frontEnd);
    // "GDP" is split off for the English voice. The rest, including the "kg" of 5kg, stays with
    // the Mandarin voice, because the front end has already written it out.
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(pieces[0].text, QStringLiteral("GDP"));
    QCOMPARE(pieces[0].voice, QByteArray("gmw/en-US"));
    QCOMPARE(pieces[0].textOffset, 0);
    QCOMPARE(pieces[1].voice, QByteArray("sit/cmn-Latn-pinyin"));
    QCOMPARE(pieces[1].text, QStringLiteral("zeng1 zhang3了百分之五点二，五千克"));
    // textOffset counts in the original text: 增 stands at index 3, after the three letters of GDP.
    QCOMPARE(pieces[1].textOffset, 3);
    // sourceOf maps each prepared character, plus one entry past the end, back to a source
    // position relative to the piece. Its last entry is 14 − 3 = 11, the length of the source this
    // piece stands for.
    QCOMPARE(pieces[1].sourceOf.size(), pieces[1].text.size() + 1);
    QCOMPARE(pieces[1].sourceOf.back(), int(text.size()) - 3);

    // Without its partner voice the Mandarin voice reads everything as one phrase.
    SpeechSettings alone = mandarin;
    // Clearing latinVoice removes the partner, so nothing is split off. The single piece's
    // sourceOf then ends at the full length, 14.
    alone.voice.latinVoice.clear();
    pieces = buildSpeechPieces(text, false, alone, catalog, &frontEnd);
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces[0].text, QStringLiteral("GDPzeng1 zhang3了百分之五点二，五千克"));
    QCOMPARE(pieces[0].sourceOf.back(), int(text.size()));

    // Other voices, and the Mandarin voice with the front end off, get the text as written.
    const EspeakVoice *english = catalog.find(QStringLiteral("English - America"));
    QVERIFY(english);
    pieces = buildSpeechPieces(QStringLiteral("5kg"), false, SpeechSettings{*english, 0, 100}, catalog, &frontEnd);
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(pieces[0].text, QStringLiteral("5kg"));
    pieces = buildSpeechPieces(QStringLiteral("增长5%"), false, mandarin, catalog, nullptr);
    QCOMPARE(pieces[0].text, QStringLiteral("增长5%"));
    // No position map is built when no front end runs.
    QVERIFY(pieces[0].sourceOf.isEmpty());
}

void TestEspeakVoices::markupSwitchesVoiceVolumeRateAndSilence()
{
    const EspeakVoiceCatalog catalog({{QStringLiteral("Chinese (Mandarin, latin as Pinyin)"), "sit/cmn-Latn-pinyin"},
                                      {QStringLiteral("English (America)"), "gmw/en-US"}});
    const SpeechSettings settings{*catalog.firstChinese(), 0, 100};
    // voice required="NAME=…" looks a voice up by its catalog description. The volume and rate
    // tags set 40 and −2 for the text that follows, and silence becomes a piece of its own.
    const QList<SpeechPiece> pieces = buildSpeechPieces(
        QStringLiteral("你好<voice required=\"NAME=English - America\"/><volume level=\"40\"/><rate absspeed=\"-2\"/>man"
                       "<silence msec=\"250\"/><voice required=\"NAME=nobody\"/>x"),
        true, settings, catalog);
    // Four pieces: 你好 on the starting voice, man with the English voice at volume 40 and rate −2,
    // the 250 ms silence, and x.
    QCOMPARE(pieces.size(), 4);
    QCOMPARE(pieces[0].voice, QByteArray("sit/cmn-Latn-pinyin"));
    QCOMPARE(pieces[1].text, QStringLiteral("man"));
    QCOMPARE(pieces[1].voice, QByteArray("gmw/en-US"));
    QCOMPARE(pieces[1].volume, 40);
    QCOMPARE(pieces[1].rate, -2);
    QCOMPARE(pieces[2].silenceMs, 250);
    QCOMPARE(pieces[3].voice, QByteArray("gmw/en-US")); // unknown voice name changes nothing
}

void TestEspeakVoices::piecesCarryNoCharacterThatCrashesTheEngine_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<bool>("isMarkup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spoken"); // the pieces' texts put together

    // In plain text each blanked character becomes exactly one space, so length and positions are
    // kept: the 8 input characters give 8 spoken ones.
    QTest::newRow("mandarin with latin runs") << QStringLiteral("Chinese Mandarin 中文普通话") << false
                                              << QStringLiteral("你\u11D8好\u11A7ok\u09E6。") << QStringLiteral("你 好 ok 。");
    QTest::newRow("english") << QStringLiteral("English - America") << false << QStringLiteral("a\u11C3\u11FFb")
                             << QStringLiteral("a  b");
    // In markup, both the raw character and its numeric character reference become spaces, which
    // leaves two spaces between a and b.
    QTest::newRow("markup") << QStringLiteral("English - America") << true
                            << QStringLiteral("<rate absspeed=\"2\"/>a\u11D8<silence msec=\"5\"/>&#x11D8;b")
                            << QStringLiteral("a  b");
    // Blanking depends on the voice in force at that point. The first character, read under
    // English, becomes a space; the one after the switch to Korean is kept.
    QTest::newRow("switched to korean by markup") << QStringLiteral("English - America") << true
                                                  << QStringLiteral("\u11D8<voice required=\"NAME=Korean\"/>\u11D8")
                                                  << QStringLiteral(" \u11D8");
    QTest::newRow("the korean voice keeps its jamo") << QStringLiteral("Korean") << false << QStringLiteral("\u11A7\u11D8")
                                                     << QStringLiteral("\u11A7\u11D8");
}

// espeak-ng reads freed memory on these characters; every text on its way to the
// engine passes through the pieces, so none may carry one, and plain text keeps
// every position so that the words reported still point into the reader's text.
void TestEspeakVoices::piecesCarryNoCharacterThatCrashesTheEngine()
{
    QFETCH(QString, voice);
    QFETCH(bool, isMarkup);
    QFETCH(QString, text);
    QFETCH(QString, spoken);
    const EspeakVoiceCatalog catalog({{QStringLiteral("Chinese (Mandarin, latin as Pinyin)"), "sit/cmn-Latn-pinyin"},
                                      {QStringLiteral("English (America)"), "gmw/en-US"},
                                      {QStringLiteral("Korean"), "sko/ko"}});
    // find must succeed here, because the next line dereferences its result.
    QVERIFY(catalog.find(voice));
    const QList<SpeechPiece> pieces = buildSpeechPieces(text, isMarkup, SpeechSettings{*catalog.find(voice), 0, 100}, catalog);
    QString joined;
    for (const SpeechPiece &piece : pieces) {
        // Plain pieces tile the input without gaps, so each offset equals the length joined so
        // far. Markup pieces carry −1.
        QCOMPARE(piece.textOffset, isMarkup ? -1 : int(joined.size())); // each piece starts where it stood
        joined += piece.text;
    }
    QCOMPARE(joined, spoken);
}

// Returns a new parentless test object, which the caller must delete.
QObject *createEspeakVoicesTest() { return new TestEspeakVoices; }
#include "tst_espeakvoices.moc"
