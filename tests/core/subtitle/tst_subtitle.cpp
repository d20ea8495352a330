/*
 * Tests the desktop subtitle helpers. They cover splitting a sentence into pieces, sizing a
 * piece's window and mapping raw text positions to sentence positions without line breaks.
 * SubtitleHighlight moves the read part through the pieces, either on a timed estimate or on word
 * events from the speech engine. A FakeClock serves as both its time and its timer source, so
 * tests move time by hand and check the state after each step. Other tests cover the editor
 * preview, colour schemes, settings that survive a reread of the INI file, fallbacks for bad
 * stored values, and the rule that shows or hides the subtitle tool bar as the pointer moves.
 */
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/subtitle/SubtitleColours.h"
#include "core/subtitle/SubtitleHighlight.h"
#include "core/subtitle/SubtitlePace.h"
#include "core/subtitle/SubtitlePieces.h"
#include "core/subtitle/SubtitleStyle.h"
#include "core/subtitle/SubtitleTexts.h"
#include "core/subtitle/SubtitleToolBarRule.h"
#include "fakes/FakeClock.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using vellora::test::FakeClock;

namespace {

QString repeated(const QString &unit, int count)
{
    return unit.repeated(count);
}

// Keeps only the text of each piece so rows can compare against a plain string list.
QStringList pieceTexts(const QList<SubtitlePiece> &pieces)
{
    QStringList texts;
    for (const SubtitlePiece &piece : pieces)
        texts.append(piece.text);
    return texts;
}

// A 1280-pixel screen with the default font: 30 characters a piece.
constexpr int PieceWidth = 1280 - 200;

// Declares clock before highlight, so the clock is constructed before the highlight's initialiser
// takes it as both clock arguments.
struct HighlightFixture {
    FakeClock clock;
    SubtitleHighlight highlight{clock, clock, PieceWidth};
};

} // namespace

// QTest runs these slots in declaration order; each builds its own fixture, so no state passes
// from one to the next.
class SubtitleTest : public QObject {
    Q_OBJECT
private slots:
    void pieces_data();
    void pieces();
    void windowWidth_data();
    void windowWidth();
    void sentencePositions();
    void readCharsFromWidth();
    void rolePace_data();
    void rolePace();
    void estimateAdvancesThroughPieces();
    void estimateHoldsWhilePausedAndStopClears();
    void wordsMoveAcrossPieces();
    void wordEventsReplaceTheEstimate();
    void stillTextDoesNotAdvance();
    void editorPreview();
    void colourSchemes();
    void settingsRoundTrip();
    void toolBarShowHideRule();
    void unknownStoredValuesFallBack();
};

void SubtitleTest::pieces_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<int>("pieceWidth");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("expected");

    const QString fifty = repeated(QStringLiteral("中"), 50);
    // Characters per piece are pieceWidth / fontSize, 1080 / 36 = 30, however wide each character
    // is drawn.
    QTest::newRow("chinese 30 + 20") << fifty << PieceWidth << 36 << false
                                     << QStringList{fifty.left(30), fifty.mid(30)};
    const QString ascii = repeated(QStringLiteral("abcde"), 9);
    QTest::newRow("ascii counts characters, not width")
        << ascii << PieceWidth << 36 << false << QStringList{ascii.left(30), ascii.mid(30)};
    const QString mixed = QStringLiteral("Hello 世界") + repeated(QStringLiteral("读"), 30);
    QTest::newRow("mixed") << mixed << PieceWidth << 36 << false << QStringList{mixed.left(30), mixed.mid(30)};
    const QString thirty = repeated(QStringLiteral("字"), 30);
    QTest::newRow("exactly one piece wide") << thirty << PieceWidth << 36 << false << QStringList{thirty};
    QTest::newRow("one over") << thirty + u'!' << PieceWidth << 36 << false << QStringList{thirty, QStringLiteral("!")};
    QTest::newRow("whole sentence is one piece") << fifty << PieceWidth << 36 << true << QStringList{fifty};
    // An empty sentence still gives one empty piece rather than none.
    QTest::newRow("empty") << QString() << PieceWidth << 36 << false << QStringList{QString()};
    // 100 / 300 is zero characters, yet each piece still takes at least one character, so
    // splitting always moves on.
    QTest::newRow("font wider than the screen still moves on")
        << QStringLiteral("一二") << 100 << 300 << false << QStringList{QStringLiteral("一"), QStringLiteral("二")};
    const QString pairs = QStringLiteral("😀😀😀");
    // 72 / 36 = 2 characters a piece, counted as whole code points: two emoji fill four UTF-16
    // units, and no pair is split.
    QTest::newRow("surrogate pairs are not cut")
        << pairs << 72 << 36 << false << QStringList{pairs.left(4), pairs.mid(4)};
}

void SubtitleTest::pieces()
{
    QFETCH(QString, sentence);
    QFETCH(int, pieceWidth);
    QFETCH(int, fontSize);
    QFETCH(bool, whole);
    QFETCH(QStringList, expected);

    const QList<SubtitlePiece> pieces = splitSubtitle(sentence, pieceWidth, fontSize, whole);
    QCOMPARE(pieceTexts(pieces), expected);
    // The pieces must tile the sentence with no gap or overlap, and each must carry the window
    // width computed from its own text.
    int start = 0;
    for (const SubtitlePiece &piece : pieces) {
        QCOMPARE(piece.start, start);
        QCOMPARE(piece.windowWidth, subtitleWindowWidth(fontSize, piece.text));
        start = piece.end();
    }
    QCOMPARE(start, sentence.size());
}

void SubtitleTest::windowWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("width");

    // Width is fontSize × (byte count + 4) / 2, rounded down: empty gives 36 × 2 = 72, four
    // two-byte characters 36 × 6, three ASCII bytes 25 × 3.5 = 87.5, so 87.
    QTest::newRow("empty") << QString() << 36 << 72;
    QTest::newRow("chinese, two bytes each") << QStringLiteral("正在朗读") << 36 << 36 * 6;
    QTest::newRow("ascii, half as wide") << QStringLiteral("abcd") << 36 << 36 * 4;
    QTest::newRow("odd byte count rounds down") << QStringLiteral("abc") << 25 << 87; // 25 × 3.5
    QTest::newRow("four-byte character") << QStringLiteral("😀") << 10 << 40;
}

void SubtitleTest::windowWidth()
{
    QFETCH(QString, text);
    QFETCH(int, fontSize);
    QFETCH(int, width);
    QCOMPARE(subtitleWindowWidth(fontSize, text), width);
}

void SubtitleTest::sentencePositions()
{
    // Positions 3 and 4 are the first \r and \n and 8 and 9 the second, so the sentence drops four
    // units and is 7 long.
    const QString text = QStringLiteral("第一行\r\n第二行\r\n末");
    QCOMPARE(subtitleSentence(text), QStringLiteral("第一行第二行末"));
    // A position at, inside or just after a \r\n maps to where the break was, so 5 → 3 and 10 → 6;
    // positions past the end clamp to 7.
    QCOMPARE(subtitleSentencePosition(text, 0), 0);
    QCOMPARE(subtitleSentencePosition(text, 3), 3);
    QCOMPARE(subtitleSentencePosition(text, 4), 3); // between "\r" and "\n"
    QCOMPARE(subtitleSentencePosition(text, 5), 3);
    QCOMPARE(subtitleSentencePosition(text, 8), 6);
    QCOMPARE(subtitleSentencePosition(text, 10), 6);
    QCOMPARE(subtitleSentencePosition(text, 11), 7);
    QCOMPARE(subtitleSentencePosition(text, 99), 7);
}

void SubtitleTest::readCharsFromWidth()
{
    // At font size 20, ASCII characters take 10 px and Chinese 20 px, so a width converts back to
    // a fractional character count.
    const SubtitlePiece piece = splitSubtitle(QStringLiteral("ab中文"), 1000, 20, false).constFirst();
    QCOMPARE(subtitleReadChars(piece, 0, 20), 0.0);
    QCOMPARE(subtitleReadChars(piece, 5, 20), 0.5); // half of "a", 10 px wide
    QCOMPARE(subtitleReadChars(piece, 20, 20), 2.0); // "ab"
    QCOMPARE(subtitleReadChars(piece, 30, 20), 2.5); // half of "中"
    // Widths beyond the piece clamp to its 4 characters.
    QCOMPARE(subtitleReadChars(piece, 500, 20), 4.0);
}

void SubtitleTest::rolePace_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<int>("roleRate");
    QTest::addColumn<int>("readingRate");
    QTest::addColumn<double>("pace");

    // Rates run from -10 to 10; a role rate of -10 leaves just the base, even with the fastest
    // reading rate.
    QTest::newRow("middle rates") << 2.5 << 0 << 0 << 2.5 + 2.5 + 1.0;
    QTest::newRow("slowest role keeps the base") << 2.5 << -10 << 10 << 2.5;
    QTest::newRow("fast role, slow reading") << 2.0 << 10 << -10 << 2.0 + 4.0 + 0.0;
}

void SubtitleTest::rolePace()
{
    QFETCH(double, base);
    QFETCH(int, roleRate);
    QFETCH(int, readingRate);
    QFETCH(double, pace);
    QCOMPARE(RoleSubtitlePace(base, roleRate, readingRate), pace);
}

void SubtitleTest::estimateAdvancesThroughPieces()
{
    HighlightFixture f;
    QSignalSpy pieces(&f.highlight, &SubtitleHighlight::pieceShown);
    // 50 characters at pace 4.75 and size 36: 19 pixels every 100 ms. A piece of 30 is
    // 36 × 32 = 1152 pixels wide and takes 61 steps (1159 pixels).
    f.highlight.showSentence(repeated(QStringLiteral("中"), 50), 4.75, 36, false);
    // showSentence emits pieceShown once for the first piece and starts the timer with nothing
    // read.
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(f.highlight.piece().text.size(), 30);
    QCOMPARE(f.highlight.readChars(), 0.0);
    QVERIFY(f.highlight.isAdvancing());

    f.clock.advance(100);
    QCOMPARE(f.highlight.readWidth(), 19.0);
    // readChars converts pixels back at 36 px per character: 19 / 36.
    QCOMPARE(f.highlight.readChars(), 19.0 / 36.0);
    f.clock.advance(1000);
    QCOMPARE(f.highlight.readWidth(), 19.0 * 11);

    f.clock.advance(5000); // 6100 ms: step 61 reaches the window's width
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(f.highlight.pieceIndex(), 1);
    QCOMPARE(f.highlight.piece().text.size(), 20);
    // Moving to the next piece emits pieceShown and starts its read width again from zero.
    QCOMPARE(f.highlight.readWidth(), 0.0);

    // The last piece: 36 × 22 = 792 pixels, 42 steps; then the timer stops, all read.
    f.clock.advance(4100);
    QVERIFY(f.highlight.isAdvancing());
    f.clock.advance(100);
    // The 42nd step, 798 px, reaches the 792-px width; no further pieceShown follows and no timer
    // stays active.
    QVERIFY(!f.highlight.isAdvancing());
    QCOMPARE(f.highlight.readChars(), 20.0);
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(f.clock.activeTimerCount(), 0);
}

void SubtitleTest::estimateHoldsWhilePausedAndStopClears()
{
    HighlightFixture f;
    f.highlight.showSentence(QStringLiteral("一二三四五"), 9.0, 36, false); // 36 px a step
    f.clock.advance(300);
    QCOMPARE(f.highlight.readChars(), 3.0);

    // pause stops the advance and holds the read part where it is.
    f.highlight.pause();
    QVERIFY(!f.highlight.isAdvancing());
    f.clock.advance(5000);
    QCOMPARE(f.highlight.readChars(), 3.0);
    f.highlight.resume();
    f.clock.advance(100);
    QCOMPARE(f.highlight.readChars(), 4.0); // the paused time does not count

    QSignalSpy pieces(&f.highlight, &SubtitleHighlight::pieceShown);
    // clear emits pieceShown once for an empty piece and drops the sentence, so later word events
    // have nothing to move.
    f.highlight.clear();
    QCOMPARE(pieces.size(), 1);
    QVERIFY(f.highlight.piece().text.isEmpty());
    QCOMPARE(f.highlight.readChars(), 0.0);
    QVERIFY(!f.highlight.isAdvancing());
    f.highlight.wordReached(0, 2); // a late word of the stopped sentence changes nothing
    QCOMPARE(f.highlight.readChars(), 0.0);
}

void SubtitleTest::wordsMoveAcrossPieces()
{
    HighlightFixture f;
    // 35 characters: pieces of 30 and 5. A line break inside counts for nothing.
    const QString text =
        repeated(QStringLiteral("字"), 10) + QStringLiteral("\r\n") + repeated(QStringLiteral("词"), 25);
    f.highlight.showSentence(text, 4.75, 36, false);
    QSignalSpy pieces(&f.highlight, &SubtitleHighlight::pieceShown);

    // wordReached takes a raw text position and length. The end of the word, mapped to a sentence
    // position, becomes the read part, and the first word ends the timed estimate.
    f.highlight.wordReached(0, 2);
    QCOMPARE(f.highlight.readChars(), 2.0);
    QVERIFY(f.highlight.followsWords());
    QVERIFY(!f.highlight.isAdvancing());
    f.clock.advance(10'000); // no estimate once words are heard
    QCOMPARE(f.highlight.readChars(), 2.0);

    // Raw 12..15 falls after the two-unit break, so it maps to sentence 10..13 and reads 13
    // characters.
    f.highlight.wordReached(12, 3); // after the break: sentence positions 10..13
    QCOMPARE(f.highlight.readChars(), 13.0);
    f.highlight.wordReached(30, 4); // starts at 28, ends past the piece: all of it read
    QCOMPARE(f.highlight.pieceIndex(), 0);
    QCOMPARE(f.highlight.readChars(), 30.0);
    // A word that runs past the piece end only fills the piece; the highlight moves on only when a
    // word starts on the next piece.
    QCOMPARE(pieces.size(), 0);

    f.highlight.wordReached(34, 2); // sentence 32..34, on the second piece
    QCOMPARE(pieces.size(), 1);
    QCOMPARE(f.highlight.pieceIndex(), 1);
    // The second piece starts at sentence position 30, so a word ending at 34 reads 4 of its
    // characters.
    QCOMPARE(f.highlight.readChars(), 4.0);

    f.highlight.pause(); // the engine holds its events while paused; the part stays
    f.clock.advance(1000);
    f.highlight.resume();
    // Once words are being followed, resume does not restart the timer.
    QVERIFY(!f.highlight.isAdvancing());
    QCOMPARE(f.highlight.readChars(), 4.0);
}

void SubtitleTest::wordEventsReplaceTheEstimate()
{
    HighlightFixture f;
    // The estimate ran ahead into the second piece; the first word heard puts it right.
    f.highlight.showSentence(repeated(QStringLiteral("中"), 40), 90.0, 36, false);
    // At pace 90 the estimate passes the first piece's 1152 px within 400 ms.
    f.clock.advance(400);
    QCOMPARE(f.highlight.pieceIndex(), 1);
    f.highlight.wordReached(3, 2);
    // Raw 3..5 has no break before it, so 5 characters are read and the highlight goes back to the
    // first piece.
    QCOMPARE(f.highlight.pieceIndex(), 0);
    QCOMPARE(f.highlight.readChars(), 5.0);

    // The next sentence starts on the estimate again.
    f.highlight.showSentence(QStringLiteral("下一句"), 9.0, 36, false);
    // A new sentence drops word following and runs on the timer again until a word arrives.
    QVERIFY(!f.highlight.followsWords());
    QVERIFY(f.highlight.isAdvancing());
}

void SubtitleTest::stillTextDoesNotAdvance()
{
    HighlightFixture f;
    const QString opening = subtitleOpeningText(true);
    // showStill shows the text as one piece with no timer, and neither word events nor elapsed
    // time read any of it.
    f.highlight.showStill(opening, 36);
    QCOMPARE(f.highlight.piece().text, opening);
    QCOMPARE(f.highlight.pieceCount(), 1);
    QVERIFY(!f.highlight.isAdvancing());
    f.highlight.wordReached(0, 3);
    f.clock.advance(1000);
    QCOMPARE(f.highlight.readChars(), 0.0);
    QCOMPARE(subtitleOpeningText(false), QStringLiteral("- 桌面字幕 - "));
}

void SubtitleTest::editorPreview()
{
    SubtitleEditorPreview preview;
    // lineToShow returns the first line only when it differs from the one shown last; the same
    // first line again gives nullopt.
    QCOMPARE(preview.lineToShow(QStringLiteral("第一行\r\n第二行")), std::optional<QString>(QStringLiteral("第一行")));
    QCOMPARE(preview.lineToShow(QStringLiteral("第一行\r\n改了第二行")), std::nullopt); // same first line
    QCOMPARE(preview.lineToShow(QStringLiteral("a\r\nmore")), std::nullopt); // one byte
    QCOMPARE(preview.lineToShow(QString()), std::nullopt);
    QCOMPARE(preview.lineToShow(QStringLiteral("中")), std::optional<QString>(QStringLiteral("中")));
    // A first line of two bytes or more is shown, so one Chinese character passes where a lone "a"
    // did not.
    QCOMPARE(preview.lineToShow(QStringLiteral("ab")), std::optional<QString>(QStringLiteral("ab")));

    const std::optional<QString> longLine = preview.lineToShow(repeated(QStringLiteral("长"), 5000));
    QVERIFY(longLine);
    QCOMPARE(longLine->size(), 4093); // 8187 bytes hold 4093 two-byte characters
}

void SubtitleTest::colourSchemes()
{
    const QStringList names{QStringLiteral("黄色"), QStringLiteral("红色"), QStringLiteral("蓝色"),
                            QStringLiteral("绿色"), QStringLiteral("紫色"), QStringLiteral("黑色"),
                            QStringLiteral("白色")};
    QStringList listed;
    for (const SubtitleColourScheme &scheme : subtitleColourSchemes())
        listed.append(scheme.name);
    // The schemes must come out in exactly this order.
    QCOMPARE(listed, names);
    const SubtitleColourScheme *green = findSubtitleColourScheme(QStringLiteral("绿色"));
    QVERIFY(green);
    QCOMPARE(green->textTop, 0xE3FE00u);
    QCOMPARE(green->textBottom, 0x33B100u);
    QCOMPARE(green->readTop, 0xFE8314u);
    QCOMPARE(green->readBottom, 0xFFFF00u);
    QCOMPARE(findSubtitleColourScheme(QStringLiteral("橙色")), nullptr);
    // An unknown name finds no scheme, and the OrDefault lookup falls back to 绿色, the same scheme
    // a fresh store starts with.
    QCOMPARE(subtitleColourSchemeOrDefault(QStringLiteral("橙色")).name, QStringLiteral("绿色"));
}

void SubtitleTest::settingsRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ini.ini"));
    {
        // The store is flushed before this scope ends; the reread below loads every table key into
        // a separate in-memory Settings.
        SettingsStore store(path);
        Settings settings(&store);
        SubtitleSettings subtitle(settings);
        QCOMPARE(subtitle.style().colourName, QStringLiteral("绿色"));
        QSignalSpy colours(&subtitle, &SubtitleSettings::coloursChanged);
        QSignalSpy style(&subtitle, &SubtitleSettings::styleChanged);

        subtitle.setOpenAtStart(true);
        subtitle.setSpeedText(QStringLiteral("3.75"));
        subtitle.setHighlightRead(true);
        QVERIFY(subtitle.chooseColourScheme(QStringLiteral("紫色")));
        // A name with no built-in scheme is refused and reported as false.
        QVERIFY(!subtitle.chooseColourScheme(QStringLiteral("自定义颜色")));
        subtitle.setFont(QStringLiteral("Noto Sans CJK SC"), 48);
        // A font size of 0 is refused, so the earlier 48 stays stored.
        subtitle.setFont(QStringLiteral("零号"), 0); // refused
        subtitle.setWholeSentence(true);
        QCOMPARE(colours.size(), 1);
        // These counts fix how many of the seven calls signal: one coloursChanged, for the
        // accepted scheme, and four styleChanged.
        QCOMPARE(style.size(), 4);

        // Custom colours apply at once and emit coloursChanged, but the reread below still finds
        // the named scheme.
        subtitle.setCustomColours(0x112233, 0x445566, 0x778899, 0xAABBCC);
        QCOMPARE(subtitle.style().colours.textTop, 0x112233u);
        QCOMPARE(colours.size(), 2);
        QVERIFY(store.flush());
    }
    SettingsStore reread(path);
    Settings settings;
    for (const SettingDefinition &definition : settingsTable())
        settings.setInMemory(definition.key, reread.read(definition.key, definition.defaultValue));
    // Boolean settings read back from the file as the text 真.
    QCOMPARE(settings.text(keys::DesktopSubtitles), QStringLiteral("真"));
    QCOMPARE(settings.text(keys::HighlightReadSubtitles), QStringLiteral("真"));
    QCOMPARE(settings.text(keys::SubtitleWholeSentence), QStringLiteral("真"));
    const SubtitleStyle style = SubtitleStyle::fromSettings(settings);
    QCOMPARE(style.openAtStart, true);
    QCOMPARE(style.speed, 3.75);
    QCOMPARE(style.colourName, QStringLiteral("紫色")); // custom colours last for the session only
    // The colours after the reread come from the stored scheme name, 紫色, not from the custom
    // values.
    QCOMPARE(style.colours.textTop, 0xD162E0u);
    QCOMPARE(style.fontName, QStringLiteral("Noto Sans CJK SC"));
    QCOMPARE(style.fontSize, 48);
    QCOMPARE(style.highlightRead, true);
    QCOMPARE(style.wholeSentence, true);
}

void SubtitleTest::unknownStoredValuesFallBack()
{
    Settings settings;
    // An unknown colour, a zero font size and a non-numeric speed fall back to 绿色, 36 and 0.0, and
    // unset flags read false.
    settings.setInMemory(keys::SubtitleColour.toString(), QStringLiteral("橙色"));
    settings.setInMemory(keys::SubtitleFontSize.toString(), QStringLiteral("0"));
    settings.setInMemory(keys::SubtitleSpeed.toString(), QStringLiteral("abc"));
    const SubtitleStyle style = SubtitleStyle::fromSettings(settings);
    QCOMPARE(style.colourName, QStringLiteral("绿色"));
    QCOMPARE(style.fontSize, 36);
    QCOMPARE(style.speed, 0.0);
    QCOMPARE(style.openAtStart, false);
    QCOMPARE(style.wholeSentence, false);
}

void SubtitleTest::toolBarShowHideRule()
{
    // The subtitle spans x 100..899 and y 900..970, and the tool bar sits just above it at x
    // 150..461, y 868..899.
    const QRect subtitle(100, 900, 800, 71);
    const QRect toolBar(150, 868, 312, 32);
    struct Case {
        int period;
        QPoint pointer;
        std::optional<bool> visible;
        // The period the step must return for the next check.
        int next;
    };
    // At period 100, a pointer inside the subtitle shows the bar, while one on or past its edge
    // gives no decision and switches to period 200. At period 200, the pointer must be in the tool
    // bar's column and less than the subtitle's height, 71, below the bar's top: 868 + 71 = 939
    // hides it.
    const Case cases[] = {
        {100, {400, 930}, true, 100}, // on the subtitle: show
        {100, {100, 930}, std::nullopt, 200}, // on its edge counts as off: follow
        {200, {300, 880}, true, 200}, // over the tool bar
        {200, {300, 930}, true, 200}, // below its top by less than the subtitle's height
        {200, {300, 939}, false, 200}, // at that depth: hide
        {200, {700, 930}, false, 200}, // beside the tool bar's column
    };
    for (const Case &c : cases) {
        const SubtitleToolBarStep step = subtitleToolBarStep(c.period, c.pointer, subtitle, toolBar);
        QCOMPARE(step.visible, c.visible);
        QCOMPARE(step.periodMs, c.next);
    }
}

QTEST_GUILESS_MAIN(SubtitleTest)
#include "tst_subtitle.moc"
