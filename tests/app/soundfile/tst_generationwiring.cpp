#include "app/DocumentsWiring.h"
#include "app/SoundFileSources.h"
#include "app/SoundFileWiring.h"
#include "core/commands/CommandTable.h"
#include "fakes/FakePower.h"
#include "fakes/gui/MainWindowRig.h"
#include "gui/soundfile/GenerationWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

class FixedChooser final : public SoundFileChooser {
public:
    explicit FixedChooser(QString path) : m_path(std::move(path)) {}
    QString chooseOutput(QWidget *, const QString &) override
    {
        ++asked;
        return m_path;
    }
    int asked = 0;

private:
    QString m_path;
};

class CountingChime final : public ChimePlayer {
public:
    void play() override { ++played; }
    int played = 0;
};

class RecordingRevealer final : public OutputRevealer {
public:
    void reveal(const QString &path) override { revealed << path; }
    QStringList revealed;
};

// The rig's clock drives the window's timers.
class ClockTimers final : public TimerFactory {
public:
    explicit ClockTimers(FakeClock &clock) : m_clock(clock) {}
    std::unique_ptr<Timer> createTimer() override { return m_clock.createTimer(); }

private:
    FakeClock &m_clock;
};

struct Rig : MainWindowRig {
    QTemporaryDir dir;
    std::unique_ptr<SoundFileSources> sources;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<SoundFileWiring> soundFiles;
    FixedChooser *chooser;
    CountingChime *chime;
    RecordingRevealer *revealer;

    Rig()
    {
        sources = std::make_unique<SoundFileSources>(settings, dir.path(), table);
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        SoundFileServices services;
        auto ownChooser = std::make_unique<FixedChooser>(dir.filePath(QStringLiteral("书.wav")));
        chooser = ownChooser.get();
        services.chooser = std::move(ownChooser);
        auto ownChime = std::make_unique<CountingChime>();
        chime = ownChime.get();
        services.chime = std::move(ownChime);
        auto ownRevealer = std::make_unique<RecordingRevealer>();
        revealer = ownRevealer.get();
        services.revealer = std::move(ownRevealer);
        services.power = std::make_unique<FakePower>();
        services.timers = std::make_unique<ClockTimers>(clock);
        soundFiles = std::make_unique<SoundFileWiring>(window, windowState, settings, *sources,
                                                       commands, documents->controller(), nullptr, nullptr, mainEngine,
                                                       std::move(services));
        window.show();
    }
    template<typename W>
    W *control(const char *name) const
    {
        return soundFiles->generationWindow() ? findControl<W>(name) : nullptr;
    }
    template<typename W>
    W *findControl(const char *name) const
    {
        return soundFiles->generationWindow()->findChild<W *>(QString::fromUtf8(name));
    }
};

} // namespace

class GenerationWiringTest : public QObject {
    Q_OBJECT
private slots:
    void keyAndMenuItems();
    void emptyTextIsRefusedInTheCaption();
    void startWritesTheFileAndComesBack();
};

void GenerationWiringTest::keyAndMenuItems()
{
    Rig rig;
    auto *key = rig.window.findChild<QPushButton *>(QStringLiteral("输入声音文件键"));
    QVERIFY(key);
    QCOMPARE(key->text(), QStringLiteral("生成声音文件"));
    QStringList fileItems;
    for (QAction *action : rig.window.fileMenu()->actions())
        fileItems << action->text();
    QVERIFY(fileItems.contains(QStringLiteral("将当前内容转成声音文件")));
    QVERIFY(fileItems.contains(QStringLiteral("批量生成声音文件...")));
    QVERIFY(!rig.commands.isEnabled(command_ids::SoundFileBatch));
}

void GenerationWiringTest::emptyTextIsRefusedInTheCaption()
{
    Rig rig;
    rig.commands.trigger(command_ids::SoundFileCurrent);
    QCOMPARE(rig.windowState.caption(), QStringLiteral("^-^没有可生成的内容!无法执行!"));
    QCOMPARE(rig.chooser->asked, 0);
    QVERIFY(!rig.soundFiles->generationWindow());
}

void GenerationWiringTest::startWritesTheFileAndComesBack()
{
    Rig rig;
    rig.window.editor()->setPlainText(QStringLiteral("一段话。\nA line in English.\n"));
    rig.commands.trigger(command_ids::SoundFileCurrent);
    GenerationWindow *generation = rig.soundFiles->generationWindow();
    QVERIFY(generation);
    QCOMPARE(generation->windowTitle(), QStringLiteral("Vellora 5.9 - 生成声音设置"));
    QVERIFY(rig.control<QCheckBox>("选择框wav")->isChecked());
    QVERIFY(!rig.control<QCheckBox>("选择框mp3")->isChecked());
    QVERIFY(!rig.commands.isEnabled(command_ids::ReadingStart)); // no reading while the window exists

    // Triggering again brings the same window forward.
    rig.commands.trigger(command_ids::SoundFileCurrent);
    QCOMPARE(rig.soundFiles->generationWindow(), generation);
    QCOMPARE(rig.chooser->asked, 1);

    rig.control<QCheckBox>("选择框打开所在目录")->click();
    rig.control<QPushButton>("按钮开始")->click();
    QVERIFY(!rig.control<QPushButton>("按钮开始")->isEnabled());
    QVERIFY(rig.control<QProgressBar>("多功能进度条")->isVisible());
    QCOMPARE(rig.control<QLabel>("透明标签1")->text(), QStringLiteral("*"));
    QTRY_VERIFY(!rig.mainEngine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
    QVERIFY(!rig.window.isVisible()); // stepped aside while generating

    while (!QFileInfo::exists(rig.dir.filePath(QStringLiteral("书.wav"))))
        rig.clock.advance(10);
    QCOMPARE(rig.chime->played, 1);
    QCOMPARE(rig.revealer->revealed, QStringList{rig.dir.filePath(QStringLiteral("书.wav"))});
    rig.clock.advance(1000);
    QTRY_VERIFY(!rig.soundFiles->generationWindow());
    QVERIFY(rig.window.isVisible());
    QVERIFY(rig.commands.isEnabled(command_ids::ReadingStart));
}

QTEST_MAIN(GenerationWiringTest)
#include "tst_generationwiring.moc"
