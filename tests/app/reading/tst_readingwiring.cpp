#include "app/DocumentsWiring.h"
#include "app/ReadingWiring.h"
#include "core/documents/DocumentController.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/control/ReadingController.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsTable.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/TrayIcon.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

class ReadingWiringTest : public QObject {
    Q_OBJECT
private slots:
    void menusCarryTheReadingOperations();
    void newDocumentStopsReadingAndResetsProgress();
    void readArgumentReadsInModeRead();
};

namespace {
struct Rig {
    FakeClock clock;
    FakeSpeechEngine mainEngine{clock};
    FakeSpeechEngine secondEngine{clock};
    Settings settings;
    PauseSymbolTable table;
    MainWindow window;
    WindowState windowState;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingWiring> reading;

    Rig()
    {
        for (const SettingDefinition &definition : settingsTable())
            settings.setInMemory(definition.key, definition.defaultValue);
        table.setUserEntries({{QStringLiteral("。"), QStringLiteral("0")}});
        mainEngine.create();
        secondEngine.create();
        documents = std::make_unique<DocumentsWiring>(window, settings);
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, table, mainEngine, secondEngine);
        reading->connectDocuments(*documents);
        reading->resetProgress();
        reading->applySettings();
    }
    QStringList texts(QMenu *menu) const
    {
        QStringList result;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                result << action->text();
        return result;
    }
};
} // namespace

void ReadingWiringTest::menusCarryTheReadingOperations()
{
    Rig rig;
    TrayIcon tray;
    rig.reading->addTrayItems(tray);
    const QStringList reading = rig.texts(rig.window.readingMenu());
    for (const char *item : {"朗读", "暂停/继续", "停止", "从光标处开始朗读", "只朗读选中文本", "粘贴并朗读",
                             "跳到当前朗读位置", "允许滚动条自动向下滚动", "允许双击内容处-从光标处开始朗读"})
        QVERIFY2(reading.contains(QString::fromUtf8(item)), item);
    const QStringList editor = rig.texts(rig.window.editMenu());
    for (const char *item : {"朗读", "暂停/恢复 朗读", "停止朗读", "从光标处开始朗读", "只朗读选中文本",
                             "跳到当前朗读位置", "允许双击内容处-从光标处开始朗读"})
        QVERIFY2(editor.contains(QString::fromUtf8(item)), item);
    const QStringList trayItems = rig.texts(tray.menu());
    for (const char *item : {"开始朗读", "暂停/继续朗读", "停止朗读", "粘贴并朗读"})
        QVERIFY2(trayItems.contains(QString::fromUtf8(item)), item);

    // "停止" of the reading menu acts only while reading; "朗读" restarts.
    rig.window.editor()->setPlainText(QStringLiteral("一。二。"));
    rig.window.readingMenu()->findChild<QAction *>(QStringLiteral("朗读"))->trigger();
    QVERIFY(rig.reading->controller().isReading());
    rig.window.readingMenu()->findChild<QAction *>(QStringLiteral("停止"))->trigger();
    QVERIFY(!rig.reading->controller().isReading());
}

void ReadingWiringTest::newDocumentStopsReadingAndResetsProgress()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("一。二。三。"));
    rig.reading->controller().startReading();
    rig.clock.advance(150);
    QVERIFY(rig.reading->controller().isReading());
    rig.documents->controller().newDocument();
    QVERIFY(!rig.reading->controller().isReading());
    QVERIFY(rig.window.editor()->extraSelections().isEmpty());
    QCOMPARE(rig.reading->controller().progressValue(), 0);
    auto *progress = rig.window.findChild<QSlider *>(QStringLiteral("进度条"));
    QVERIFY(progress);
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->maximum(), 1);
}

void ReadingWiringTest::readArgumentReadsInModeRead()
{
    Rig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Hello. World.");
    file.close();
    rig.reading->controller().modes().choose(int(ReadMode::SingleSentence));
    rig.documents->openFromCommandLine({}, path);
    QVERIFY(rig.reading->controller().isReading());
    QCOMPARE(rig.reading->controller().mode(), ReadMode::Normal);
    rig.clock.advance(1);
    QCOMPARE(rig.mainEngine.spokenTexts(), QStringList{QStringLiteral("Hello. World.")});
}

QTEST_MAIN(ReadingWiringTest)
#include "tst_readingwiring.moc"
