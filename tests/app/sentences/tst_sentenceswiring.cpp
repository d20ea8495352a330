/*
 * Checks that two wiring objects put their controls on the right main-window tab and carry stored
 * settings into them. Each test puts in-memory settings on a TestDataDir, builds a MainWindow and
 * attaches the wiring. It then finds widgets by object name before calling applySettings,
 * loadAndShow or apply, so each assertion sees the state that one call produces.
 */
#include "app/PauseSymbolsWiring.h"
#include "app/VoiceWiring.h"
#include "core/reading/voices/ReadingVoice.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/RecordingNotifier.h"
#include "fakes/TestDataDir.h"
#include "gui/shell/MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// True only when both pointers are non-null and page contains widget somewhere beneath it, so a
// widget that was not found fails the check instead of crashing.
bool isOnPage(QWidget *widget, QWidget *page)
{
    return widget && page && page->isAncestorOf(widget);
}

} // namespace

class SentencesWiringTest : public QObject {
    Q_OBJECT
private slots:
    void pauseSymbolEditorOnSettingsPage();
    void voicePanelOnReadingPage();
};

void SentencesWiringTest::pauseSymbolEditorOnSettingsPage()
{
    TestDataDir data;
    data.settings.setInMemory(QStringLiteral("a允许换行符"), QStringLiteral("真"));
    MainWindow window;
    // The wiring gets the data folder path, which loadAndShow later uses to place the pause-symbol
    // table file.
    PauseSymbolsWiring wiring(window, data.settings, data.dir.path());

    QWidget *settingsPage = window.tabs()->widget(MainWindow::SettingsPage);
    auto *box = window.findChild<QLineEdit *>(QStringLiteral("停顿符号框"));
    QVERIFY(isOnPage(box, settingsPage));

    // The in-memory value 真 set above is what turns the check box on here.
    wiring.applySettings();
    QVERIFY(window.findChild<QCheckBox *>(QStringLiteral("选择框允许换行符"))->isChecked());
    QVERIFY(!QFile::exists(data.store.filePath())); // showing the flag writes nothing

    // After loadAndShow the table file exists under the data folder and the line edit shows the
    // table's symbols.
    wiring.loadAndShow();
    QVERIFY(QFile::exists(PauseSymbolTable::filePath(data.dir.path())));
    QCOMPARE(box->text(), QStringLiteral("。、；？！…"));
    QCOMPARE(wiring.table().chunkSize(), 1024);
}

void SentencesWiringTest::voicePanelOnReadingPage()
{
    TestDataDir data;
    data.settings.setInMemory(QStringLiteral("音库"), QStringLiteral("1"));
    data.settings.setInMemory(QStringLiteral("语速"), QStringLiteral("2"));
    data.settings.setInMemory(QStringLiteral("音量"), QStringLiteral("90"));
    FakeClock clock;
    FakeSpeechEngine mainEngine(clock);
    FakeSpeechEngine secondEngine(clock);
    // Only the main engine is created; the second engine reaches the wiring without create being
    // called.
    mainEngine.create();
    RecordingNotifier notifier;
    MainWindow window;
    VoiceWiring wiring(window, data.settings, mainEngine, secondEngine, &notifier);

    auto *voices = window.findChild<QComboBox *>(QStringLiteral("语音库列表组合框"));
    QVERIFY(isOnPage(voices, window.tabs()->widget(MainWindow::ReadingPage)));

    wiring.applySettings();
    // Counts combo rows whose text is one of the engine's voices, so rows that are not voices do
    // not fail the test; the count must equal the number of voices.
    int voiceRows = 0;
    for (int row = 0; row < voices->count(); ++row)
        voiceRows += mainEngine.listVoices().contains(voices->itemText(row)) ? 1 : 0;
    QCOMPARE(voiceRows, mainEngine.listVoices().size());
    // The stored 音库 value 1 selects the voice at index 1.
    QCOMPARE(voices->currentText(), mainEngine.listVoices().at(1));
    // The stored 语速 value 2 shows as slider position 12, while the engine below receives 2
    // unchanged.
    QCOMPARE(window.findChild<QSlider *>(QStringLiteral("语速多功能条"))->value(), 12);
    // An empty title list means applying the settings raised no notice.
    QVERIFY(notifier.titles.isEmpty());
    // The panel's texts reach the window's status line.
    QCOMPARE(window.statusLabel()->text(), QStringLiteral("  语音库：") + mainEngine.listVoices().at(1));

    // apply pushes the selected voice, rate and volume into the main engine.
    wiring.readingVoice().apply();
    QCOMPARE(mainEngine.currentVoice(), mainEngine.listVoices().at(1));
    QCOMPARE(mainEngine.rate(), 2);
    QCOMPARE(mainEngine.volume(), 90);
}

QTEST_MAIN(SentencesWiringTest)
#include "tst_sentenceswiring.moc"
