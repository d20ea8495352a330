/*
 * Tests the Mandarin front end on three paths. chinese_numbers::cardinal turns a digit string into
 * a Chinese number. MandarinFrontEnd::spokenText writes numbers, symbols, units and tone sandhi
 * out as text. MandarinFrontEnd::prepare cuts text into Latin and Chinese runs whose sourceOf
 * lists map each character back into the original. Most tests build the front end over the small
 * table below, so the tones they rely on are fixed; the polyphone and rare-character tests use
 * PinyinTable::builtIn. In the expected strings a character stays as written unless a table word,
 * a sandhi change or a rare-character reading puts numbered pinyin in its place.
 */
#include "core/reading/mandarin/ChineseNumbers.h"
#include "core/reading/mandarin/MandarinFrontEnd.h"

#include <QTest>

using namespace vellora;

namespace {

// A small table with known tones, so that the sandhi cases do not depend on the
// shipped data.
PinyinTable sandhiTable()
{
    // The first string holds words with one syllable per character, the second single characters
    // with their tones. Neither 不 nor 一 has a character entry, since the sandhi rows only need the
    // tone of the character after them. 银 has no character entry either, so its tone can only come
    // from the word 银行.
    return PinyinTable(QStringLiteral("银行 yin2 hang2\n不得了 bu4 de2 liao3\n一下 yi1 xia5\n不过 bu4 guo5\n"),
                       QStringLiteral("是 shi4\n好 hao3\n个 ge4\n天 tian1\n年 nian2\n起 qi3\n样 yang4\n看 kan4\n月 yue4\n"
                                      "号 hao4\n定 ding4\n下 xia4\n过 guo4\n吃 chi1\n来 lai2\n的 de5\n统 tong3\n说 shuo1\n万 wan4\n第 di4\n"));
}

} // namespace

class TestMandarinFrontEnd : public QObject {
    Q_OBJECT
private slots:
    void cardinal_data();
    void cardinal();
    void numbersAndSymbols_data();
    void numbersAndSymbols();
    void latinRunsStayLatin_data();
    void latinRunsStayLatin();
    void sandhi_data();
    void sandhi();
    void shippedPolyphones_data();
    void shippedPolyphones();
    void rareCharactersGetTheirReading();
    void sourcePositionsPointIntoTheOriginal();
    void plainChineseIsUntouched();
};

void TestMandarinFrontEnd::cardinal_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << u"0"_qs << u"零"_qs;
    QTest::newRow("ten opens without one") << u"10"_qs << u"十"_qs;
    QTest::newRow("fifteen") << u"15"_qs << u"十五"_qs;
    QTest::newRow("ten inside has one") << u"110"_qs << u"一百一十"_qs;
    QTest::newRow("gap in a group") << u"1001"_qs << u"一千零一"_qs;
    QTest::newRow("gap then ten") << u"1010"_qs << u"一千零一十"_qs;
    // These rows fix where a 2 becomes 两: before 千 and 万, also inside a larger number as in 12000,
    // but not before 百.
    QTest::newRow("two thousand") << u"2000"_qs << u"两千"_qs;
    QTest::newRow("two hundred stays er") << u"200"_qs << u"二百"_qs;
    QTest::newRow("two before qian inside") << u"12000"_qs << u"一万两千"_qs;
    QTest::newRow("lone two before wan") << u"20000"_qs << u"两万"_qs;
    QTest::newRow("ten thousand tens") << u"100000"_qs << u"十万"_qs;
    QTest::newRow("million") << u"1000000"_qs << u"一百万"_qs;
    QTest::newRow("hundred million") << u"100000000"_qs << u"一亿"_qs;
    QTest::newRow("yi then gap to one") << u"100000001"_qs << u"一亿零一"_qs;
    QTest::newRow("small group after wan") << u"10086"_qs << u"一万零八十六"_qs;
    // 13800138000 splits from the right into groups of four: 138, 0013 and 8000. The middle group
    // begins with zeros, so 零 comes before it, and its ten keeps the 一 because it is not at the
    // number's start.
    QTest::newRow("zero before a short group") << u"13800138000"_qs << u"一百三十八亿零一十三万八千"_qs;
    QTest::newRow("empty middle group") << u"1000010"_qs << u"一百万零一十"_qs;
    QTest::newRow("wan yi") << u"1000000000000"_qs << u"一万亿"_qs;
    QTest::newRow("leading zero read as digits") << u"007"_qs << u"零零七"_qs;
    QTest::newRow("too long read as digits") << u"12345678901234567"_qs << u"一二三四五六七八九零一二三四五六七"_qs;
}

void TestMandarinFrontEnd::cardinal()
{
    QFETCH(QString, digits);
    QFETCH(QString, expected);
    QCOMPARE(chinese_numbers::cardinal(digits), expected);
}

void TestMandarinFrontEnd::numbersAndSymbols_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Numbers
    QTest::newRow("decimal") << u"3.14"_qs << u"三点一四"_qs;
    QTest::newRow("percent") << u"10%"_qs << u"百分之十"_qs;
    QTest::newRow("decimal percent") << u"增长了5.2%"_qs << u"增长了百分之五点二"_qs;
    QTest::newRow("per mille") << u"3‰"_qs << u"千分之三"_qs;
    QTest::newRow("million not wan") << u"1000000"_qs << u"一百万"_qs;
    QTest::newRow("thousands separators") << u"1,234,567人"_qs << u"一百二十三万四千五百六十七人"_qs;
    QTest::newRow("money with decimals") << u"12345.67元"_qs << u"一万两千三百四十五点六七元"_qs;
    // The reading of a minus depends on what follows the number: 负 when nothing follows, 零下 before
    // 度 or ℃.
    QTest::newRow("negative") << u"温差-3"_qs << u"温差负三"_qs;
    QTest::newRow("below zero degrees") << u"-5度"_qs << u"零下五度"_qs;
    QTest::newRow("below zero celsius") << u"-5℃"_qs << u"零下五摄氏度"_qs;
    QTest::newRow("celsius") << u"25°C"_qs << u"二十五摄氏度"_qs;
    QTest::newRow("fraction") << u"1/2"_qs << u"二分之一"_qs;
    QTest::newRow("ratio that is no time") << u"16:9"_qs << u"十六比九"_qs;
    QTest::newRow("tilde range") << u"3~5天"_qs << u"三到五天"_qs;
    QTest::newRow("hyphen range with unit") << u"50-60kg"_qs << u"五十到六十千克"_qs;
    QTest::newRow("percent range") << u"3~5%"_qs << u"百分之三到百分之五"_qs;
    QTest::newRow("two counted") << u"2个人"_qs << u"两个人"_qs;
    QTest::newRow("two books") << u"2本书"_qs << u"两本书"_qs;
    QTest::newRow("ordinal two") << u"第2名"_qs << u"第二名"_qs;
    QTest::newRow("twelve counted") << u"12个"_qs << u"十二个"_qs;
    QTest::newRow("zero in the middle") << u"1001次"_qs << u"一千零一次"_qs;
    QTest::newRow("hundred million") << u"100000000人"_qs << u"一亿人"_qs;
    QTest::newRow("decimal below one") << u"0.5米"_qs << u"零点五米"_qs;
    QTest::newRow("twenty counted") << u"20个"_qs << u"二十个"_qs;
    QTest::newRow("o'clock in words") << u"下午3点"_qs << u"下午三点"_qs;
    // Years, dates, times
    QTest::newRow("year digit by digit") << u"2024年"_qs << u"二零二四年"_qs;
    QTest::newRow("date with hyphens") << u"2024-01-15"_qs << u"二零二四年一月十五日"_qs;
    QTest::newRow("date with slashes") << u"2024/1/5"_qs << u"二零二四年一月五日"_qs;
    QTest::newRow("date with dots") << u"2024.12.31"_qs << u"二零二四年十二月三十一日"_qs;
    QTest::newRow("date in words") << u"2024年1月1日"_qs << u"二零二四年一月一日"_qs;
    QTest::newRow("time") << u"12:30"_qs << u"十二点三十分"_qs;
    QTest::newRow("time with zero minutes") << u"09:05"_qs << u"九点零五分"_qs;
    QTest::newRow("full hour") << u"12:00"_qs << u"十二点整"_qs;
    // An hour of 2 is read 两, as a counted 2 is, and minutes of 00 give 整 in place of a minute
    // count.
    QTest::newRow("two o'clock") << u"2:00"_qs << u"两点整"_qs;
    QTest::newRow("seconds") << u"8:05:09"_qs << u"八点零五分零九秒"_qs;
    // Digits one by one
    QTest::newRow("mobile") << u"13800138000"_qs << u"幺三八零零幺三八零零零"_qs;
    QTest::newRow("area code") << u"010-12345678"_qs << u"零幺零 幺二三四五六七八"_qs;
    QTest::newRow("after telephone") << u"电话：12345"_qs << u"电话：幺二三四五"_qs;
    QTest::newRow("after password") << u"密码是 2580"_qs << u"密码是 二五八零"_qs;
    QTest::newRow("after QQ") << u"QQ10001"_qs << u"QQ幺零零零幺"_qs;
    // Symbols and units
    QTest::newRow("kilograms") << u"5kg"_qs << u"五千克"_qs;
    QTest::newRow("kilometres") << u"10km"_qs << u"十公里"_qs;
    QTest::newRow("metres") << u"100m跑"_qs << u"一百米跑"_qs;
    QTest::newRow("unit after a blank") << u"3 cm"_qs << u"三厘米"_qs;
    QTest::newRow("yuan sign") << u"¥100"_qs << u"一百元"_qs;
    QTest::newRow("full-width yuan sign with yuan") << u"￥50元"_qs << u"五十元"_qs;
    QTest::newRow("dollars") << u"$5"_qs << u"五美元"_qs;
    QTest::newRow("euros") << u"€20"_qs << u"二十欧元"_qs;
    QTest::newRow("sum") << u"1+1=2"_qs << u"一加一等于二"_qs;
    QTest::newRow("product") << u"3×4"_qs << u"三乘四"_qs;
    QTest::newRow("quotient") << u"8÷2"_qs << u"八除以二"_qs;
    QTest::newRow("difference with blanks") << u"5 - 3"_qs << u"五减三"_qs;
    // Without blanks, and with the second number smaller, the hyphen is neither a range nor a
    // subtraction, and it stays in the text between the two readings.
    QTest::newRow("hyphen downwards is no range") << u"5-3"_qs << u"五-三"_qs;
    QTest::newRow("at least") << u"5≥3"_qs << u"五大于等于三"_qs;
    QTest::newRow("plus minus") << u"±5"_qs << u"正负五"_qs;
    QTest::newRow("ampersand") << u"你&我"_qs << u"你和我"_qs;
    QTest::newRow("decoration dropped") << u"★好☆"_qs << u"好"_qs;
    QTest::newRow("emoji dropped") << u"好😀的"_qs << u"好的"_qs;
    // Each circled numeral is read as its whole value, so ⑫ gives 十二 and not 一二.
    QTest::newRow("circled numeral") << u"①③⑫"_qs << u"一三十二"_qs;
    QTest::newRow("roman numeral") << u"第Ⅻ章"_qs << u"第十二章"_qs;
    // Full width
    QTest::newRow("full-width digits") << u"１２３"_qs << u"一百二十三"_qs;
    QTest::newRow("full-width percent") << u"１２．５％"_qs << u"百分之十二点五"_qs;
    QTest::newRow("full-width fraction") << u"３／４"_qs << u"四分之三"_qs;
    QTest::newRow("full-width colon in a time") << u"８：３０"_qs << u"八点三十分"_qs;
}

void TestMandarinFrontEnd::numbersAndSymbols()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Over the small table none of the Chinese around the numbers is a table word, so it comes
    // back as characters and the rows show just the number and symbol readings.
    const MandarinFrontEnd frontEnd(sandhiTable());
    QCOMPARE(frontEnd.spokenText(text), expected);
}

void TestMandarinFrontEnd::latinRunsStayLatin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");   // the runs in order
    QTest::addColumn<QList<bool>>("latin");
    QTest::newRow("digits after a word and a blank") << u"买iPhone 15吧"_qs << QStringList{u"买"_qs, u"iPhone 15"_qs, u"吧"_qs} << QList<bool>{false, true, false};
    QTest::newRow("digits joined to letters") << u"G20峰会"_qs << QStringList{u"G20"_qs, u"峰会"_qs} << QList<bool>{true, false};
    QTest::newRow("hyphen and digits") << u"COVID-19疫情"_qs << QStringList{u"COVID-19"_qs, u"疫情"_qs} << QList<bool>{true, false};
    // Once kg is read as 千克 nothing Latin is left, so the whole text is one Chinese run.
    QTest::newRow("unit becomes Chinese") << u"重5kg"_qs << QStringList{u"重五千克"_qs} << QList<bool>{false};
    QTest::newRow("marked pinyin stays Chinese") << u"他说nǐ hǎo"_qs << QStringList{u"他说nǐ hǎo"_qs} << QList<bool>{false};
    QTest::newRow("full-width letters are Latin") << u"ＧＤＰ增长"_qs << QStringList{u"GDP"_qs, u"增长"_qs} << QList<bool>{true, false};
    QTest::newRow("french accents stay Latin") << u"café很好"_qs << QStringList{u"café"_qs, u"很好"_qs} << QList<bool>{true, false};
}

void TestMandarinFrontEnd::latinRunsStayLatin()
{
    QFETCH(QString, text);
    QFETCH(QStringList, runs);
    QFETCH(QList<bool>, latin);
    const QList<PreparedRun> prepared = MandarinFrontEnd(sandhiTable()).prepare(text);
    QStringList texts;
    QList<bool> kinds;
    for (const PreparedRun &run : prepared) {
        texts.append(run.text);
        kinds.append(run.latin);
    }
    QCOMPARE(texts, runs);
    QCOMPARE(kinds, latin);
}

void TestMandarinFrontEnd::sandhi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // 不 becomes bu2 before a character with tone 4, such as 是 shi4. Before 好 hao3, at the end of
    // the text and inside the table word 不得了 it keeps its form.
    QTest::newRow("bu before fourth tone") << u"不是"_qs << u"bu2是"_qs;
    QTest::newRow("bu before third tone") << u"不好"_qs << u"不好"_qs;
    QTest::newRow("bu at the end") << u"好不"_qs << u"好不"_qs;
    QTest::newRow("bu in a table word before second tone") << u"不得了"_qs << u"bu4 de2 liao3"_qs;
    // 一 becomes yi2 before tone 4 and yi4 before tones 1, 2 and 3, taking the tones of 个 ge4, 天
    // tian1, 年 nian2 and 起 qi3 from the table.
    QTest::newRow("yi before fourth tone") << u"一个"_qs << u"yi2个"_qs;
    QTest::newRow("yi before first tone") << u"一天"_qs << u"yi4天"_qs;
    QTest::newRow("yi before second tone") << u"一年"_qs << u"yi4年"_qs;
    QTest::newRow("yi before third tone") << u"一起"_qs << u"yi4起"_qs;
    // In these rows 一 keeps the character even where the tone after it would call for a change, as
    // with 天 tian1 after 第一 or 月 yue4 after 一.
    QTest::newRow("ordinal") << u"第一天"_qs << u"第一天"_qs;
    QTest::newRow("word end") << u"统一说"_qs << u"统一说"_qs;
    QTest::newRow("month") << u"一月"_qs << u"一月"_qs;
    QTest::newRow("day") << u"一号"_qs << u"一号"_qs;
    QTest::newRow("reduplication") << u"看一看"_qs << u"看一看"_qs;
    QTest::newRow("number") << u"一万"_qs << u"一万"_qs;
    QTest::newRow("at the end") << u"说一"_qs << u"说一"_qs;
    QTest::newRow("before neutral tone") << u"一的"_qs << u"一的"_qs;
    // 定 ding4 turns 一 into yi2 and 看 kan4 turns 不 into bu2 in the same phrase.
    QTest::newRow("both in a phrase") << u"一定不看"_qs << u"yi2定bu2看"_qs;
    // 银 has no character entry, so the tone after 不 comes from the word 银行, and its yin2 leaves 不
    // unchanged.
    QTest::newRow("next tone from a table word") << u"不银行"_qs << u"不yin2 hang2"_qs;
    // The word reads 下 as neutral xia5, yet the change goes by its character tone xia4, so 一
    // becomes yi2. 不过 works the same way with guo4.
    QTest::newRow("yi before a neutral fourth tone") << u"一下"_qs << u"yi2 xia5"_qs;
    QTest::newRow("bu before a neutral fourth tone") << u"不过"_qs << u"bu2 guo5"_qs;
}

void TestMandarinFrontEnd::sandhi()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(MandarinFrontEnd(sandhiTable()).spokenText(text), expected);
}

void TestMandarinFrontEnd::shippedPolyphones_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bank") << u"去银行"_qs << u"去yin2 hang2"_qs;
    QTest::newRow("music") << u"音乐"_qs << u"yin1 yue4"_qs;
    QTest::newRow("understand") << u"了解"_qs << u"liao3 jie3"_qs;
    QTest::newRow("grow up") << u"长大"_qs << u"zhang3 da4"_qs;
    QTest::newRow("feel") << u"觉得"_qs << u"jue2 de5"_qs;
    QTest::newRow("bank president") << u"行长"_qs << u"hang2 zhang3"_qs;
    QTest::newRow("two words in a row") << u"银行音乐"_qs << u"yin2 hang2 yin1 yue4"_qs;
    QTest::newRow("sandhi into a word") << u"不睡觉"_qs << u"bu2 shui4 jiao4"_qs;
    // After 五, 个人 is not taken as a word, though on its own it is; 两个 is a table word with a
    // neutral ge5.
    QTest::newRow("measure word after a numeral") << u"五个人"_qs << u"五个人"_qs;
    QTest::newRow("numeral and neutral measure word as one word") << u"两个人"_qs << u"liang3 ge5人"_qs;
    QTest::newRow("same word elsewhere") << u"个人"_qs << u"ge4 ren2"_qs;
}

void TestMandarinFrontEnd::shippedPolyphones()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    static const MandarinFrontEnd frontEnd(PinyinTable::builtIn());
    QCOMPARE(frontEnd.spokenText(text), expected);
}

void TestMandarinFrontEnd::rareCharactersGetTheirReading()
{
    const PinyinTable table = PinyinTable::builtIn();
    // U+20000 lies beyond the basic plane. The shipped table has a reading for it, and spokenText
    // writes that reading where the character stood.
    QVERIFY(!table.characterReading(0x20000).isEmpty());
    const QString rare = QString::fromUcs4(U"𠀀");
    QCOMPARE(MandarinFrontEnd(table).spokenText(u"好"_qs + rare + u"好"_qs), u"好"_qs + QString(table.characterReading(0x20000)) + u"好"_qs);
    // A character the voice knows stays a character.
    QCOMPARE(MandarinFrontEnd(table).spokenText(u"好"), u"好"_qs);
}

void TestMandarinFrontEnd::sourcePositionsPointIntoTheOriginal()
{
    const QString text = u"ab，10%的人"_qs;
    const QList<PreparedRun> runs = MandarinFrontEnd(sandhiTable()).prepare(text);
    // The comma and 10% join the Chinese run after ab, so there are two runs.
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].text, u"ab"_qs);
    // sourceOf has one entry per character plus one for the end, so ab gives 0 and 1, then its end
    // 2.
    QCOMPARE(runs[0].sourceOf, (QList<int>{0, 1, 2}));
    QCOMPARE(runs[1].text, u"，百分之十的人"_qs);
    // The comma, then four characters for "10%", then 的人 in their own places.
    QCOMPARE(runs[1].sourceOf, (QList<int>{2, 3, 3, 3, 3, 6, 7, 8}));
}

void TestMandarinFrontEnd::plainChineseIsUntouched()
{
    const QString text = u"我们今天去公园，天气很好。"_qs;
    const QList<PreparedRun> runs = MandarinFrontEnd(sandhiTable()).prepare(text);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].text, text);
    QCOMPARE(runs[0].sourceOf.size(), text.size() + 1);
    for (qsizetype k = 0; k <= text.size(); ++k)
        QCOMPARE(runs[0].sourceOf[k], int(k));
}

QTEST_GUILESS_MAIN(TestMandarinFrontEnd)
#include "tst_mandarinfrontend.moc"
