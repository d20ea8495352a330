/*
 * Tests how mixed Chinese and Latin text is cut into runs, how long digit groups are rewritten by
 * the number rule, how characters are classed by code point and by GBK lead byte, and what voice
 * markup is built from the runs. Each number rule is built from a fresh Settings through ruleFrom,
 * so the stored text of each option reaches NumberRule::fromSettings as the program would read it.
 * Runs and segments are compared as "C:" and "L:" strings made by described. The markup tests
 * share the two voice switch strings between the options they pass in and the expected text, where
 * the switches appear as "{C}" and "{L}".
 */
#include "core/common/GbkCodec.h"
#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/mixed/MixedRuns.h"
#include "core/shell/Settings.h"

#include <QtTest>

using namespace vellora;

namespace {

// Runs written as "C:text" (Chinese) and "L:text" (letters).
QStringList described(const RunList &runs)
{
    QStringList out;
    // Any kind other than Letters is written as "C:", so the expected lists only tell letter runs
    // from all others.
    for (const Run &run : runs)
        out << (run.kind == RunKind::Letters ? QStringLiteral("L:") : QStringLiteral("C:")) + run.text;
    return out;
}

// The number options as the settings hold them; the threshold as its stored text.
NumberRule ruleFrom(bool longNumbers, const QString &threshold, bool digitsAfterLetters)
{
    // Each call makes its own Settings, so no option set by one data row can leak into the next.
    Settings settings;
    settings.set(keys::LongNumbersAsDigits, longNumbers);
    // The threshold is stored as raw text rather than a number, so rows can hand fromSettings
    // values such as "abc" or "-1" and test how it reads them.
    settings.setInMemory(keys::LongNumberLength.toString(), threshold);
    settings.set(keys::NumbersInEnglish, digitsAfterLetters);
    return NumberRule::fromSettings(settings);
}

// Built once and used both in the options of the markup tests and in expandSwitches, so expected
// markup follows whatever voiceSwitchMarkup writes.
const QString ChineseSwitch = voiceSwitchMarkup(QStringLiteral("Chinese Mandarin"), QStringLiteral("100"), QStringLiteral("0"));
const QString LettersSwitch = voiceSwitchMarkup(QStringLiteral("English"), QStringLiteral("80"), QStringLiteral("-2"));

// "{C}" and "{L}" in an expected markup text stand for the two voice switches.
QString expandSwitches(QString text)
{
    return text.replace(QStringLiteral("{C}"), ChineseSwitch).replace(QStringLiteral("{L}"), LettersSwitch);
}

} // namespace

// Each slot with a _data twin runs once per row of that twin's table, fetching the columns by
// name.
class TestMixedRuns : public QObject {
    Q_OBJECT
private slots:
    void splitsSentencesIntoRuns_data();
    void splitsSentencesIntoRuns();
    void concatenatedRunsGiveTheTextBackWithoutNumberRule();
    void byteAndCodePointClassesAgreeForEveryGbkCharacter();
    void charactersOutsideGbkAreOther();
    void generationVariants_data();
    void generationVariants();
    void markupSilencesPauseSymbols_data();
    void markupSilencesPauseSymbols();
    void voiceSwitchAndSilenceMarkup();
};

void TestMixedRuns::splitsSentencesIntoRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("longNumbers");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<bool>("digitsAfterLetters");
    QTest::addColumn<QStringList>("runs");

    const QString four = QStringLiteral("4");
    auto row = [&](const char *name, const QString &text, bool longNumbers, const QString &threshold,
                   bool afterLetters, const QStringList &runs) {
        // Values are streamed in the order the columns were added, which QFETCH relies on.
        QTest::newRow(name) << text << longNumbers << threshold << afterLetters << runs;
    };
    // Kinds and where runs open.
    row("chinese letters chinese", QStringLiteral("你好Hello世界"), false, four, false,
        {QStringLiteral("C:你好"), QStringLiteral("L:Hello"), QStringLiteral("C:世界")});
    // Symbols join the run they follow and never open a new run by themselves.
    row("symbols stay with letters", QStringLiteral("Hello, world!"), false, four, false, {QStringLiteral("L:Hello, world!")});
    // With no run open yet, a leading symbol opens a Chinese run; in the next row "(" is alone in
    // that run while ")" joins the letters.
    row("leading symbol opens chinese run", QStringLiteral(", 你好"), false, four, false, {QStringLiteral("C:, 你好")});
    row("leading symbol before letters", QStringLiteral("(abc)"), false, four, false,
        {QStringLiteral("C:("), QStringLiteral("L:abc)")});
    // "。" is not classed as a symbol, so after letters it opens a Chinese run, whereas the
    // full-width comma in the next row stays with the letters.
    row("chinese full stop is no symbol", QStringLiteral("Hello。"), false, four, false,
        {QStringLiteral("L:Hello"), QStringLiteral("C:。")});
    row("full-width comma is a symbol", QStringLiteral("OK，好"), false, four, false,
        {QStringLiteral("L:OK，"), QStringLiteral("C:好")});
    row("full-width letters are symbols", QStringLiteral("ＡＢ好"), false, four, false, {QStringLiteral("C:ＡＢ好")});
    row("box drawing is a symbol", QStringLiteral("ab─cd"), false, four, false, {QStringLiteral("L:ab─cd")});
    // Digits at the start open a Chinese run, and the Chinese characters after them open a second
    // one instead of joining it; after Chinese, as in the next row, digits just stay in the run.
    row("digits then chinese: two chinese runs", QStringLiteral("123中文"), false, four, false,
        {QStringLiteral("C:123"), QStringLiteral("C:中文")});
    row("digits after chinese stay", QStringLiteral("共3个"), false, four, false, {QStringLiteral("C:共3个")});
    // With digitsAfterLetters off the digits split the letters into three runs; the next row, with
    // it on, keeps one letter run.
    row("digits after letters open a run", QStringLiteral("abc123def"), false, four, false,
        {QStringLiteral("L:abc"), QStringLiteral("C:123"), QStringLiteral("L:def")});
    row("digits after letters join them", QStringLiteral("abc123def"), false, four, true, {QStringLiteral("L:abc123def")});
    // The emoji lies outside GBK, so it is classed Other and sits in its own non-letter run
    // between the letters.
    row("character outside GBK is other", QStringLiteral("a😀b"), false, four, false,
        {QStringLiteral("L:a"), QStringLiteral("C:😀"), QStringLiteral("L:b")});
    row("mixed sentence", QStringLiteral("我用iPhone拍照，订单号12345678。"), true, four, false,
        {QStringLiteral("C:我用"), QStringLiteral("L:iPhone"), QStringLiteral("C:拍照，订单号一二三四五六七八。")});

    // The number rule.
    row("long number converted", QStringLiteral("第12345号"), true, four, false, {QStringLiteral("C:第一二三四五号")});
    // With threshold 4 a four-digit group stays as digits and a five-digit group is rewritten, so
    // a group must be longer than the threshold.
    row("threshold is strict", QStringLiteral("第1234号"), true, four, false, {QStringLiteral("C:第1234号")});
    row("rule off", QStringLiteral("第12345号"), false, four, false, {QStringLiteral("C:第12345号")});
    // A digit group followed by a point and more digits is left alone, even with five digits
    // before the point.
    row("decimal number", QStringLiteral("价格12345.67元"), true, four, false, {QStringLiteral("C:价格12345.67元")});
    row("digits after the point neither", QStringLiteral("3.14159265"), true, four, false, {QStringLiteral("C:3.14159265")});
    // The blank ends the decimal number, so the seven digits after it are counted as a new group
    // and rewritten.
    row("mark ends at the next flush", QStringLiteral("1.2 3456789"), true, four, false,
        {QStringLiteral("C:1.2 三四五六七八九")});
    row("zero", QStringLiteral("编号10203"), true, four, false, {QStringLiteral("C:编号一零二零三")});
    // Each group is rewritten on its own, and the run breaks after a rewritten group, so "。"
    // starts a new Chinese run.
    row("two numbers", QStringLiteral("12345。67890"), true, four, false,
        {QStringLiteral("C:一二三四五"), QStringLiteral("C:。六七八九零")});
    row("number at the start then letters", QStringLiteral("12345abc"), true, four, false,
        {QStringLiteral("C:一二三四五"), QStringLiteral("L:abc")});
    // Setting off: the digits after the letters form their own Chinese run and are rewritten;
    // setting on, as in the next two rows, they stay in the letter run unchanged, even across a
    // blank.
    row("letters then number, setting off", QStringLiteral("ABC12345"), true, four, false,
        {QStringLiteral("L:ABC"), QStringLiteral("C:一二三四五")});
    row("letters then number, setting on", QStringLiteral("ABC12345"), true, four, true, {QStringLiteral("L:ABC12345")});
    row("letters, blank, number, setting on", QStringLiteral("AB 12345"), true, four, true, {QStringLiteral("L:AB 12345")});
    // The point follows a letter, not a digit, so it stays with "v" and the digits after it are
    // counted as a plain group.
    row("point after letters", QStringLiteral("v.12345"), true, four, false,
        {QStringLiteral("L:v."), QStringLiteral("C:一二三四五")});
    // Full-width digits are symbols, never counted by the number rule.
    row("full-width digits are symbols", QStringLiteral("号１２３４５"), true, four, false, {QStringLiteral("C:号１２３４５")});
    // "abc" reads as threshold 0, so a group of one or two digits is already longer than it and is
    // rewritten.
    row("threshold abc reads as 0", QStringLiteral("第1号，共12页"), true, QStringLiteral("abc"), false,
        {QStringLiteral("C:第一号，共一二页")});
    // A rewritten group at the start forms its own run, so "天" opens a second one.
    row("threshold 0 also in a digit run", QStringLiteral("7天"), true, QStringLiteral("0"), false,
        {QStringLiteral("C:七"), QStringLiteral("C:天")});
    // Threshold 2: "12" has exactly two digits and stays, "123" has three and is rewritten.
    row("threshold 2", QStringLiteral("号12和123"), true, QStringLiteral("2"), false, {QStringLiteral("C:号12和一二三")});
    row("negative threshold converts only digits", QStringLiteral("好12"), true, QStringLiteral("-1"), false,
        {QStringLiteral("C:好一二")});
    // Empty text yields an empty run list.
    row("empty", QString(), true, four, false, {});
}

void TestMixedRuns::splitsSentencesIntoRuns()
{
    QFETCH(QString, text);
    QFETCH(bool, longNumbers);
    QFETCH(QString, threshold);
    QFETCH(bool, digitsAfterLetters);
    QFETCH(QStringList, runs);
    // Comparing the described strings makes a failing row print readable runs rather than Run
    // objects.
    QCOMPARE(described(splitIntoRuns(text, ruleFrom(longNumbers, threshold, digitsAfterLetters))), runs);
}

void TestMixedRuns::concatenatedRunsGiveTheTextBackWithoutNumberRule()
{
    // Every character lands in exactly one run, in order, whatever the classes.
    QString text;
    // The pool mixes letters, digits, ASCII and full-width symbols, a full-width letter, box
    // drawing, an emoji, control characters and U+007F.
    const QString pool = QStringLiteral("aZ09., ，。好Ｈ─😀\r\n!~") + QChar(0x7F);
    quint32 seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        // A fixed seed and multiplier make the same text every run, so a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        // Shifting off the low bits matters because the low bits of this generator repeat with a
        // short period.
        const qsizetype at = (seed >> 8) % pool.size();
        // The emoji takes two UTF-16 units, both surrogate halves, so skipping them keeps lone
        // halves out of the text.
        if (pool.at(at).isSurrogate())
            continue;
        text += pool.at(at);
    }
    // The number rule is off in both passes, so no digit is rewritten and the joined runs must
    // equal the input exactly.
    for (bool afterLetters : {false, true}) {
        QString joined;
        for (const Run &run : splitIntoRuns(text, ruleFrom(false, QStringLiteral("4"), afterLetters))) {
            QVERIFY(!run.text.isEmpty());
            const bool startsWithLetter = charClassOf(run.text.at(0).unicode()) == CharClass::Letter;
            // A run is a letter run exactly when its first character is classed Letter.
            QCOMPARE(run.kind == RunKind::Letters, startsWithLetter);
            joined += run.text;
        }
        QCOMPARE(joined, text);
    }
}

void TestMixedRuns::byteAndCodePointClassesAgreeForEveryGbkCharacter()
{
    // The single-byte characters are decided by the same table in both views.
    for (int byte = 0; byte < 0x80; ++byte)
        QCOMPARE(charClassOf(char32_t(byte)), charClassOfGbkLead(uchar(byte)));
    // Beyond the loop, a few single bytes are checked on the lead-byte view alone.
    QCOMPARE(charClassOfGbkLead('.'), CharClass::Symbol);
    QCOMPARE(charClassOfGbkLead(0x7F), CharClass::Other);
    QCOMPARE(charClassOfGbkLead(0xA1), CharClass::Other);

    // Every two-byte GBK code, decoded, is classed as its lead byte says.
    int checked = 0;
    // GBK two-byte codes use lead bytes 0x81–0xFE and trail bytes 0x40–0xFE without 0x7F.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            QByteArray bytes;
            bytes.append(char(lead)).append(char(trail));
            const QString decoded = GbkCodec::decode(bytes);
            // Pairs the decoder cannot map come back as the replacement character and are not
            // counted.
            if (decoded == QString(QChar::ReplacementCharacter))
                continue;
            const QList<uint> codes = decoded.toUcs4();
            // A valid pair must decode to one code point, or the class comparison below would be
            // meaningless.
            if (codes.size() != 1)
                QFAIL(qPrintable(QStringLiteral("%1 %2 decodes to %3 characters").arg(lead, 2, 16).arg(trail, 2, 16).arg(codes.size())));
            if (charClassOf(codes.first()) != charClassOfGbkLead(uchar(lead)))
                QFAIL(qPrintable(QStringLiteral("%1 %2 (U+%3)")
                                     .arg(lead, 2, 16)
                                     .arg(trail, 2, 16)
                                     .arg(codes.first(), 4, 16)));
            ++checked;
        }
    }
    // Guards against a decoder that rejects every pair, which would let the loop pass without
    // checking anything.
    QVERIFY(checked > 20000); // the decoder really answered
}

void TestMixedRuns::charactersOutsideGbkAreOther()
{
    // Every code point of the basic plane: one that GB18030 writes in four bytes is "other".
    QString all;
    // Starting at 0x80 leaves out ASCII, so every character below encodes to two or four bytes.
    for (char32_t code = 0x80; code < 0x10000; ++code)
        if (!QChar::isSurrogate(code))
            all += QChar(char16_t(code));
    const QByteArray bytes = GbkCodec::encode(all);
    qsizetype at = 0;
    for (const QChar c : all) {
        const uchar lead = uchar(bytes.at(at));
        // In GB18030 the second byte of a four-byte code is an ASCII digit, while a two-byte trail
        // is never below 0x40, so that byte tells the lengths apart.
        const bool fourBytes = uchar(bytes.at(at + 1)) >= 0x30 && uchar(bytes.at(at + 1)) <= 0x39;
        const CharClass expected = fourBytes ? CharClass::Other : charClassOfGbkLead(lead);
        if (charClassOf(c.unicode()) != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(c.unicode(), 4, 16)));
        at += fourBytes ? 4 : 2;
    }
    // Ending exactly at the byte count shows the walk kept in step with the encoding for every
    // character.
    QCOMPARE(at, bytes.size());
    // A code point beyond the basic plane is Other as well.
    QCOMPARE(charClassOf(U'😀'), CharClass::Other);
}

void TestMixedRuns::generationVariants_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("longNumbers");
    QTest::addColumn<bool>("digitsAfterLetters");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("segments");

    auto row = [](const char *name, const QString &text, bool longNumbers, bool afterLetters, const QString &markup,
                  const QStringList &segments) {
        QTest::newRow(name) << text << longNumbers << afterLetters << markup << segments;
    };
    row("chinese then letters", QStringLiteral("你好Hello"), false, false, QStringLiteral("{C}你好{L}Hello"),
        {QStringLiteral("C:你好"), QStringLiteral("L:Hello")});
    row("three runs", QStringLiteral("你好Hello世界"), false, false, QStringLiteral("{C}你好{L}Hello{C}世界"),
        {QStringLiteral("C:你好"), QStringLiteral("L:Hello"), QStringLiteral("C:世界")});
    row("letters then chinese sentence", QStringLiteral("Hello你好。"), false, false, QStringLiteral("{L}Hello{C}你好。"),
        {QStringLiteral("L:Hello"), QStringLiteral("C:你好。")});
    row("symbols stay with letters", QStringLiteral("Hello, world!"), false, false, QStringLiteral("{L}Hello, world!"),
        {QStringLiteral("L:Hello, world!")});
    // Unlike splitIntoRuns, leading symbols are written before the first switch and belong to no
    // segment.
    row("leading symbols belong to no run", QStringLiteral(", 你好"), false, false, QStringLiteral(", {C}你好"),
        {QStringLiteral("C:你好")});
    // Text of symbols only gives no switch and no segments.
    row("only symbols", QStringLiteral("，！"), false, false, QStringLiteral("，！"), {});
    row("number rule", QStringLiteral("第12345号"), true, false, QStringLiteral("{C}第一二三四五号"),
        {QStringLiteral("C:第一二三四五号")});
    row("strict threshold", QStringLiteral("第1234号"), true, false, QStringLiteral("{C}第1234号"),
        {QStringLiteral("C:第1234号")});
    row("decimal number", QStringLiteral("价格12345.67元"), true, false, QStringLiteral("{C}价格12345.67元"),
        {QStringLiteral("C:价格12345.67元")});
    // The two Chinese runs that splitIntoRuns makes here become one segment under one switch.
    row("digits open a chinese run, one label", QStringLiteral("123中文"), false, false, QStringLiteral("{C}123中文"),
        {QStringLiteral("C:123中文")});
    row("number opening the text", QStringLiteral("12345号"), true, false, QStringLiteral("{C}一二三四五号"),
        {QStringLiteral("C:一二三四五号")});
    // Only the five-digit group is longer than 4; "678" keeps its digits.
    row("only the counted digits", QStringLiteral("编号12345和678"), true, false, QStringLiteral("{C}编号一二三四五和678"),
        {QStringLiteral("C:编号一二三四五和678")});
    row("letters then number, setting off", QStringLiteral("ABC12345"), true, false, QStringLiteral("{L}ABC{C}一二三四五"),
        {QStringLiteral("L:ABC"), QStringLiteral("C:一二三四五")});
    row("letters then number, setting on", QStringLiteral("ABC12345"), true, true, QStringLiteral("{L}ABC12345"),
        {QStringLiteral("L:ABC12345")});
    // With the setting off the digit between letters gets its own Chinese switch; the rule is off,
    // so it stays a digit.
    row("number in letters then chinese", QStringLiteral("A1B好"), false, false, QStringLiteral("{L}A{C}1{L}B{C}好"),
        {QStringLiteral("L:A"), QStringLiteral("C:1"), QStringLiteral("L:B"), QStringLiteral("C:好")});
    row("mixed sentence", QStringLiteral("我用iPhone拍照，订单号12345678。"), true, false,
        QStringLiteral("{C}我用{L}iPhone{C}拍照，订单号一二三四五六七八。"),
        {QStringLiteral("C:我用"), QStringLiteral("L:iPhone"), QStringLiteral("C:拍照，订单号一二三四五六七八。")});
}

void TestMixedRuns::generationVariants()
{
    QFETCH(QString, text);
    QFETCH(bool, longNumbers);
    QFETCH(bool, digitsAfterLetters);
    QFETCH(QString, markup);
    QFETCH(QStringList, segments);

    MixedMarkupOptions options;
    options.numbers = ruleFrom(longNumbers, QStringLiteral("4"), digitsAfterLetters);
    options.chineseSwitch = ChineseSwitch;
    options.lettersSwitch = LettersSwitch;
    // Markup and segments come from the same number rule, so the two checks see the same
    // splitting.
    QCOMPARE(buildMixedMarkup(text, options), expandSwitches(markup));
    QCOMPARE(described(splitIntoSegments(text, options.numbers)), segments);
}

void TestMixedRuns::markupSilencesPauseSymbols_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepSymbol");
    QTest::addColumn<QString>("markup");

    // The silence follows the symbol when it is kept, and is still written when the symbol is left
    // out.
    QTest::newRow("kept") << QStringLiteral("好。") << true << QStringLiteral("{C}好。<silence msec=\"500\"/>");
    QTest::newRow("left out") << QStringLiteral("好。") << false << QStringLiteral("{C}好<silence msec=\"500\"/>");
    // A pause symbol that opens a run: switch first, then the symbol and its silence.
    QTest::newRow("run starts on the symbol") << QStringLiteral("OK。") << true
                                              << QStringLiteral("{L}OK{C}。<silence msec=\"500\"/>");
    // The comma's 0.57 s pause becomes 570 ms, placed after the rewritten number and the comma.
    QTest::newRow("symbol after a long number") << QStringLiteral("号12345，好") << true
                                                << QStringLiteral("{C}号一二三四五，<silence msec=\"570\"/>好");
    // A pause of 0 writes no silence at all.
    QTest::newRow("zero pause") << QStringLiteral("好；") << true << QStringLiteral("{C}好；");
}

void TestMixedRuns::markupSilencesPauseSymbols()
{
    QFETCH(QString, text);
    QFETCH(bool, keepSymbol);
    QFETCH(QString, markup);

    MixedMarkupOptions options;
    // Rule on with threshold 4, so the five-digit group in the "symbol after a long number" row is
    // rewritten.
    options.numbers = ruleFrom(true, QStringLiteral("4"), false);
    options.chineseSwitch = ChineseSwitch;
    options.lettersSwitch = LettersSwitch;
    options.keepPauseSymbol = keepSymbol;
    // Pause lengths are given as text in seconds, as the expected milliseconds show.
    options.pauses = {{QStringLiteral("。"), QStringLiteral("0.5")},
                      {QStringLiteral("，"), QStringLiteral("0.57")},
                      {QStringLiteral("；"), QStringLiteral("0")}};
    for (const QString &marker : PauseSymbolTable::markerSymbols())
        options.pauses.append({marker, QStringLiteral("1")});
    QCOMPARE(buildMixedMarkup(text, options), expandSwitches(markup));
}

void TestMixedRuns::voiceSwitchAndSilenceMarkup()
{
    QCOMPARE(voiceSwitchMarkup(QStringLiteral("English - America"), QStringLiteral("100"), QStringLiteral("-3")),
             QStringLiteral("<voice required=\"NAME=English - America\"/><volume level=\"100\"/>"
                            "<rate absspeed=\"-3\"/>"));
    // Seconds become whole milliseconds: 1.2345 s gives 1234 and 0.29 s gives 290.
    QCOMPARE(silenceMarkup(1.2345), QStringLiteral("<silence msec=\"1234\"/>"));
    QCOMPARE(silenceMarkup(0.29), QStringLiteral("<silence msec=\"290\"/>"));
}

// The tests need no GUI, so a core application is enough to run them.
QTEST_GUILESS_MAIN(TestMixedRuns)
#include "tst_mixedruns.moc"
