// The desktop subtitle and full-screen reading as the program joins them: the toggle
// and its check mark, each sentence shown as it starts, the read part following the
// words heard, pause and stop, the editor's first line while idle; full screen from
// its command and Esc.
#include "app/FullScreenWiring.h"
#include "app/SubtitleWiring.h"
#include "core/commands/CommandTable.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/voices/VoiceSettings.h"
#include "core/shell/FullScreen.h"
#include "core/subtitle/SubtitleHighlight.h"
#include "fakes/gui/ReadingWindowRig.h"
#include "gui/subtitle/SubtitleWindow.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

struct Rig : ReadingWindowRig {
    VoiceState voice;
    std::unique_ptr<SubtitleWiring> subtitle;

    Rig()
    {
        mainEngine.setMsPerChar(0);
        mainEngine.setFixedMs(5000);
        subtitle = std::make_unique<SubtitleWiring>(
            SubtitleWiring::Parts{window, settings, commands, ui->controller(), mainEngine, secondEngine, voice},
            &clock, &clock, std::make_unique<CompositingProbe>());
    }
    ReadingController &reading() { return ui->controller(); }
};

} // namespace

class DisplayWiringTest : public QObject {
    Q_OBJECT
private slots:
    void subtitleTogglesAndRemembers();
    void sentencesAndHeardWordsDriveTheSubtitle();
    void editorFirstLineShowsWhileIdle();
    void fullScreenFromItsCommandAndEsc();
};

void DisplayWiringTest::subtitleTogglesAndRemembers()
{
    Rig rig;
    rig.subtitle->startUp();
    QVERIFY(!rig.subtitle->window());
    QCOMPARE(rig.commands.trigger(command_ids::SubtitleDesktop), CommandRegistry::Outcome::Ran);
    QVERIFY(rig.subtitle->window());
    QVERIFY(rig.commands.isChecked(command_ids::SubtitleDesktop));
    QCOMPARE(rig.settings.text(QStringLiteral("初始桌面字幕")), QStringLiteral("真"));

    // Open at the last exit: open at the next start.
    Rig again;
    again.settings.set(keys::DesktopSubtitles, true);
    again.subtitle->startUp();
    QVERIFY(again.subtitle->window());

    rig.commands.trigger(command_ids::SubtitleDesktop);
    QVERIFY(!rig.subtitle->window());
    QVERIFY(!rig.commands.isChecked(command_ids::SubtitleDesktop));
    QCOMPARE(rig.settings.text(QStringLiteral("初始桌面字幕")), QStringLiteral("假"));
}

void DisplayWiringTest::sentencesAndHeardWordsDriveTheSubtitle()
{
    Rig rig;
    rig.subtitle->toggle();
    rig.window.editor()->setPlainText(QStringLiteral("第一句话。第二句话。"));
    rig.reading().startReading();
    SubtitleHighlight *highlight = rig.subtitle->highlight();
    QVERIFY(highlight);
    QCOMPARE(highlight->piece().text, QStringLiteral("第一句话。"));
    QVERIFY(highlight->readChars() < 1);

    // The engine reports the word 一句 (positions 1..3) as heard: read up to its end.
    rig.clock.advance(1);
    QVERIFY(rig.mainEngine.reachWord(1, 2));
    QVERIFY(highlight->followsWords());
    QCOMPARE(highlight->readChars(), 3.0);

    // Paused: the read part stays.
    rig.reading().togglePause();
    rig.clock.advance(2000);
    QCOMPARE(highlight->readChars(), 3.0);
    rig.reading().togglePause();

    // The next sentence replaces it, unread.
    rig.clock.advance(5000);
    QCOMPARE(highlight->piece().text, QStringLiteral("第二句话。"));
    QVERIFY(highlight->readChars() < 1);

    // Stopped: nothing is shown.
    rig.reading().stopReading();
    QVERIFY(highlight->piece().text.isEmpty());
}

void DisplayWiringTest::editorFirstLineShowsWhileIdle()
{
    Rig rig;
    rig.subtitle->toggle();
    rig.window.editor()->setPlainText(QStringLiteral("标题一行\n正文。"));
    QCOMPARE(rig.subtitle->highlight()->piece().text, QStringLiteral("标题一行"));
    // A one-byte line is not shown; the one before stays.
    rig.window.editor()->setPlainText(QStringLiteral("a\n正文。"));
    QCOMPARE(rig.subtitle->highlight()->piece().text, QStringLiteral("标题一行"));
}

void DisplayWiringTest::fullScreenFromItsCommandAndEsc()
{
    MainWindowRig rig;
    FullScreenWiring wiring(rig.window, rig.commands);
    rig.window.show();
    QCOMPARE(rig.commands.trigger(command_ids::SubtitleFullScreen), CommandRegistry::Outcome::Ran);
    QVERIFY(wiring.fullScreen().isOn());
    QVERIFY(rig.commands.isChecked(command_ids::SubtitleFullScreen));
    QVERIFY(rig.window.exitFullScreenAction()->isVisible());

    QTest::keyRelease(rig.window.editor(), Qt::Key_Escape);
    QVERIFY(!wiring.fullScreen().isOn());
    QVERIFY(!rig.commands.isChecked(command_ids::SubtitleFullScreen));
    QVERIFY(!rig.window.exitFullScreenAction()->isVisible());
}

QTEST_MAIN(DisplayWiringTest)
#include "tst_displaywiring.moc"
