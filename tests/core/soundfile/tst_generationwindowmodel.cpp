/*
 * Tests GenerationWindowModel, the state behind the sound-generation window. It turns checkbox and
 * field choices into stored settings, picks between the normal and the compatible way of
 * generating, and runs single or batch generations. It also drives what happens after a run:
 * chime, reveal, closing and a shutdown countdown. Rig stands in for the run maker, so the model's
 * runs use a fake engine and encoder on a fake clock. Settings are kept in a TestDataDir, so a
 * second model built from the same Rig reads what the first one stored. Power-off calls go to a
 * fake power object and are counted.
 */
#include "core/soundfile/CompatibleSentences.h"
#include "core/soundfile/GenerationChunks.h"
#include "core/soundfile/GenerationWindowModel.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeMp3Encoder.h"
#include "fakes/FakePower.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/TestDataDir.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Rig is itself the GenerationRunMaker handed to each model. Its fakes are shared by every model
// and run it creates.
struct Rig : GenerationRunMaker {
    FakeClock clock;
    FakeSpeechEngine engine{clock};
    FakeMp3Encoder encoder;
    PlainGenerationText preparer;
    FakePower power;
    TestDataDir data;

    Rig()
    {
        engine.setReady(true);
        engine.setWaveSamplesPerChar(1);
    }
    // Normal runs read directly from the request, using the rig's engine, encoder and plain-text
    // preparer.
    std::unique_ptr<GenerationRun> makeRun(const GenerationRequest &request) override
    {
        return std::make_unique<GenerationRun>(engine, encoder, preparer, request);
    }
    // Off: the maker has no compatible runs, as a maker need not.
    bool compatibleRuns = false;
    GenerationMarkupSettings markup;
    // With compatibleRuns off, this defers to the base maker, which supplies no compatible run.
    // When a plan is refused, a null run is returned together with the refusal text, and the model
    // shows that text as its note.
    CompatibleRunMade makeCompatibleRun(const GenerationRequest &request, qint64 splitBytes, bool lrc) override
    {
        if (!compatibleRuns)
            return GenerationRunMaker::makeCompatibleRun(request, splitBytes, lrc);
        // Sentences are planned from the rig's markup settings, so a test sets rig.markup to
        // choose where the text is split.
        const CompatiblePlan plan = planCompatibleSentences(request.text, request.kind, markup, lrc);
        if (!plan.refusal.isEmpty())
            return {nullptr, plan.refusal};
        // Parts are named from the request's output path with its extension removed. splitBytes
        // and lrc are passed straight on to the compatible output.
        return {std::make_unique<CompatibleRun>(engine, encoder, plan.sentences,
                                                CompatibleOutput{generation_chunks::outputBase(request.outputPath),
                                                                 splitBytes, lrc}),
                {}};
    }
    // By default the output is "书.mp3" in the data folder, which makes the model choose MP3 from
    // the name. The default text is one short sentence.
    std::unique_ptr<GenerationWindowModel> model(GenerationWindowModel::Setup setup = {})
    {
        if (setup.outputPath.isEmpty())
            setup.outputPath = data.dir.filePath(QStringLiteral("书.mp3"));
        if (setup.text.isEmpty())
            setup.text = QStringLiteral("一段话。");
        return std::make_unique<GenerationWindowModel>(data.settings, clock, power, *this, setup);
    }
    // Runs a generation to its end (the run prepares its text on its own thread).
    void generate(GenerationWindowModel &model)
    {
        QVERIFY(model.start());
        QVERIFY(QTest::qWaitFor([&] { return !engine.callsOf(FakeSpeechCall::StartFileJob).isEmpty(); }));
        // Speech runs on the fake clock; the MP3 is finished on the encoder's own thread.
        QVERIFY(QTest::qWaitFor([&] {
            // Each poll moves the fake clock by 1 ms. Real waiting in qWaitFor gives the encoder
            // thread time to finish the MP3.
            clock.advance(1);
            return !model.generating();
        }));
    }
};

} // namespace

class GenerationWindowModelTest : public QObject {
    Q_OBJECT

private slots:
    void captions_data();
    void captions();
    void formatFromOutputName();
    void compatibleForcedByVoiceNames_data();
    void compatibleForcedByVoiceNames();
    void compatibleRules();
    void compatibleStartIsRefusedWithANote();
    void compatibleGenerationWritesPartsAndLyrics();
    void batchStartChecksShowAMessage();
    void batchConvertsEveryFileOneAfterAnother();
    void unwritableFolderIsRefusedWithANote();
    void memoryNote();
    void finishingBoxesKeepTheirSettings();
    void elapsedTimeCounts();
    void countdownPowersOffOnce();
    void uncheckingFreezesTheCountdown();
    void cancelDuringCountdown();
    void closingWhileGeneratingCancelsCleanly();
    void finishingWithoutCountdownChimesRevealsAndCloses();
};

void GenerationWindowModelTest::captions_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    using S = GenerationWindowModel::Scope;
    // The caption depends on both scope and reading kind, giving four distinct titles.
    QTest::newRow("single normal") << int(S::Single) << int(ReadingKind::Normal) << QStringLiteral("Vellora 5.9 - 生成声音设置");
    QTest::newRow("single role") << int(S::Single) << int(ReadingKind::Role) << QStringLiteral("Vellora 5.9 - 角色生成声音设置");
    QTest::newRow("batch normal") << int(S::Batch) << int(ReadingKind::Normal) << QStringLiteral("Vellora 5.9 - 批量生成声音设置");
    QTest::newRow("batch role") << int(S::Batch) << int(ReadingKind::Role) << QStringLiteral("Vellora 5.9 - 批量角色生成声音设置");
}

void GenerationWindowModelTest::captions()
{
    QFETCH(int, scope);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QCOMPARE(GenerationWindowModel::captionFor(GenerationWindowModel::Scope(scope), ReadingKind(kind)), caption);
}

void GenerationWindowModelTest::formatFromOutputName()
{
    Rig rig;
    // The extension is matched without regard to case, so ".MP3" still selects MP3. An output name
    // chooses only its own format.
    auto mp3 = rig.model({.outputPath = QStringLiteral("/tmp/书.MP3")});
    QVERIFY(mp3->mp3() && !mp3->wav());
    auto wav = rig.model({.outputPath = QStringLiteral("/tmp/书.wav")});
    QVERIFY(wav->wav() && !wav->mp3());
}

void GenerationWindowModelTest::compatibleForcedByVoiceNames_data()
{
    QTest::addColumn<bool>("mixed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<bool>("forced");
    const QString plain = QStringLiteral("Chinese");
    // Voice names containing "(" or "[" force the compatible way. This applies to the reading or
    // background voice when mixed reading is on, and to any role voice in role reading. When mixed
    // reading is off, the two voice names are not looked at.
    QTest::newRow("mixed, background with parenthesis") << true << int(ReadingKind::Normal) << plain << QStringLiteral("Voice (English)") << QStringList{} << true;
    QTest::newRow("mixed, reading voice with bracket") << true << int(ReadingKind::Normal) << QStringLiteral("zh [cmn]") << plain << QStringList{} << true;
    QTest::newRow("mixed, plain names") << true << int(ReadingKind::Normal) << plain << plain << QStringList{} << false;
    QTest::newRow("not mixed: the names do not matter") << false << int(ReadingKind::Normal) << QStringLiteral("a (b)") << QStringLiteral("c [d]") << QStringList{} << false;
    QTest::newRow("role voice with parenthesis") << false << int(ReadingKind::Role) << plain << plain << QStringList{plain, QStringLiteral("x (y)")} << true;
    QTest::newRow("role voices plain") << false << int(ReadingKind::Role) << plain << plain << QStringList{plain} << false;
}

void GenerationWindowModelTest::compatibleForcedByVoiceNames()
{
    QFETCH(bool, mixed);
    QFETCH(int, kind);
    QFETCH(QString, reading);
    QFETCH(QString, background);
    QFETCH(QStringList, roles);
    QFETCH(bool, forced);
    Rig rig;
    // The voices are given as the mixed flag, reading voice, background voice and role voices, in
    // that order.
    auto model = rig.model({.kind = ReadingKind(kind), .voices = {mixed, reading, background, roles}});
    QCOMPARE(model->compatible(), forced);
    // While compatible is forced, the WAV choice is hidden and the speed text changes from "快" to
    // "慢".
    QCOMPARE(model->wavVisible(), !forced);
    QCOMPARE(model->speedText(), forced ? QStringLiteral("慢") : QStringLiteral("快"));
}

void GenerationWindowModelTest::compatibleRules()
{
    Rig rig;
    // A ".wav" output starts in the normal way: MP3 can still be chosen and no split size is
    // shown.
    auto model = rig.model({.outputPath = rig.data.dir.filePath(QStringLiteral("书.wav"))});
    QVERIFY(!model->compatible() && model->mp3Enabled() && !model->splitSizeVisible());

    model->setLrc(true); // lrc needs the compatible way
    QVERIFY(model->compatible() && model->lrc());
    // The compatible way writes MP3 only. MP3 is therefore checked and locked, WAV is hidden, and
    // the split size appears.
    QVERIFY(model->mp3() && !model->mp3Enabled() && !model->wavVisible() && model->splitSizeVisible());
    QVERIFY(model->formatsNote().contains(QStringLiteral("总内存")));
    // When nothing is stored, the split size defaults to "200".
    QCOMPARE(model->splitSize(), QStringLiteral("200"));
    // Both choices are saved at once as the text flags "真" and "假".
    QCOMPARE(rig.data.settings.text(QStringLiteral("兼容方式生成声音")), QStringLiteral("真"));
    QCOMPARE(rig.data.settings.text(QStringLiteral("a同时生成lrc文件")), QStringLiteral("真"));

    model->setCompatible(false); // unchecking also unchecks lrc
    QVERIFY(!model->compatible() && !model->lrc() && model->mp3Enabled() && model->wavVisible());
    QCOMPARE(model->formatsNote(), QStringLiteral("如果同时选择了 mp3 和 wav ，将同时保存两种格式的声音。"));
    QCOMPARE(rig.data.settings.text(QStringLiteral("兼容方式生成声音")), QStringLiteral("假"));
    QCOMPARE(rig.data.settings.text(QStringLiteral("a同时生成lrc文件")), QStringLiteral("假"));

    // A stored lrc choice opens the window in the compatible way.
    rig.data.settings.setFlag(QStringLiteral("a同时生成lrc文件"), true);
    auto reopened = rig.model();
    QVERIFY(reopened->compatible() && reopened->lrc());
}

void GenerationWindowModelTest::compatibleStartIsRefusedWithANote()
{
    // Without compatible runs, and with a role text that names no role.
    Rig rig;
    // This model comes from the base maker, which has no compatible run. Starting is refused with
    // a warning, and Start stays enabled so the user can try again.
    auto model = rig.model();
    model->setCompatible(true);
    QVERIFY(!model->start());
    QVERIFY(!model->note().isEmpty());
    QVERIFY(model->noteIsWarning());
    QVERIFY(model->startEnabled());

    rig.compatibleRuns = true;
    auto roles = rig.model({.kind = ReadingKind::Role});
    roles->setCompatible(true);
    QVERIFY(!roles->start());
    // The default text "一段话。" contains no role marker. The compatible plan refuses it, and its
    // refusal becomes the note without any job being started.
    QCOMPARE(roles->note(), NoRoleToSpeakRefusal);
    QVERIFY(roles->startEnabled());
    QVERIFY(rig.engine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
}

void GenerationWindowModelTest::compatibleGenerationWritesPartsAndLyrics()
{
    Rig rig;
    rig.compatibleRuns = true;
    // A pause of 1 s on "。" makes each "。" end a sentence, which gives two sentences here.
    rig.markup.mixed.pauses = {{QStringLiteral("。"), QStringLiteral("1")}};
    auto model = rig.model({.text = QStringLiteral("你好。再见。")});
    model->setLrc(true); // brings the compatible way with it
    model->setSplitSize(QString()); // empty: every sentence a part of its own
    // An empty split size is saved as well: a new model built from the same settings reads it back
    // as empty.
    QCOMPARE(rig.model()->splitSize(), QString());
    QSignalSpy written(model.get(), &GenerationWindowModel::fileWritten);
    QVERIFY(model->start());
    // The busy mark shows this text while generating and a different value once the run has ended.
    QCOMPARE(model->busyMark(), QStringLiteral("文件生成中"));
    QVERIFY(model->generating());
    QVERIFY(QTest::qWaitFor([&] {
        rig.clock.advance(5);
        return !model->generating();
    }));
    // For this two-part run, the busy mark is "2" after it ends.
    QCOMPARE(model->busyMark(), QStringLiteral("2"));
    QVERIFY(model->outcome().succeeded());
    QStringList files;
    for (const char *name : {"书1.mp3", "书1.lrc", "书2.mp3", "书2.lrc"})
        files.append(rig.data.dir.filePath(QString::fromUtf8(name)));
    // The files are listed part by part, with each part's MP3 before its lyrics file.
    QCOMPARE(model->outcome().written, files);
    QCOMPARE(written.size(), 4);
    for (const QString &file : files)
        QVERIFY(QFile::exists(file));
}

void GenerationWindowModelTest::batchStartChecksShowAMessage()
{
    Rig rig;
    // The batch list keeps its state in the data folder and starts empty.
    BatchList list(rig.data.dir.path());
    auto model = rig.model({.scope = GenerationWindowModel::Scope::Batch, .batchList = &list});
    QSignalSpy messages(model.get(), &GenerationWindowModel::messageWanted);
    // The checks run in order: the folder first, then an empty list, then missing files. Each
    // refusal is reported through messageWanted.
    QVERIFY(!model->start());
    // Here the text is the signal's first argument. The later checks carry their text as the
    // second argument.
    QCOMPARE(messages.last().at(0).toString(), QStringLiteral("文件保存到哪里？"));
    model->setFolder(rig.data.dir.path());
    QVERIFY(!model->start());
    QCOMPARE(messages.last().at(1).toString(), QStringLiteral("还没有可生成文件，请添加文本文件！"));
    // A listed file that does not exist on disk is refused before any speech starts.
    list.add({rig.data.dir.filePath(QStringLiteral("deleted.txt"))});
    QVERIFY(!model->start());
    QCOMPARE(messages.last().at(1).toString(), QStringLiteral("要生成文件不存在或已经被删除，请重新添加文本文件！"));
    QVERIFY(model->startEnabled());
    QVERIFY(rig.engine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
}

void GenerationWindowModelTest::batchConvertsEveryFileOneAfterAnother()
{
    Rig rig;
    QTemporaryDir texts;
    QStringList inputs;
    // Both inputs are called "第一章.txt" but sit in different folders, which forces the two outputs
    // to get different names.
    for (const char *name : {"a/第一章.txt", "b/第一章.txt"}) {
        const QString path = texts.filePath(QString::fromUtf8(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds different text, so the jobs can show which file each one spoke.
        file.write(QStringLiteral("第%1个文件。").arg(inputs.size() + 1).toUtf8());
        inputs.append(path);
    }
    BatchList list(rig.data.dir.path());
    list.add(inputs);
    auto model = rig.model({.scope = GenerationWindowModel::Scope::Batch, .batchList = &list});
    const QString out = rig.data.dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    model->setFolder(out);
    QSignalSpy closing(model.get(), &GenerationWindowModel::closeWanted);
    QSignalSpy chimes(model.get(), &GenerationWindowModel::chimeWanted);

    QVERIFY(model->start());
    // During a batch the caption names the file being generated.
    QCOMPARE(model->caption(), QStringLiteral("Vellora 5.9 - 批量生成-生成声音   正在生成：第一章.txt"));
    QCOMPARE(list.selected(), 0);
    // Outputs are named after their input with ".wav" in the chosen folder. Which formats are
    // actually written still comes from the model's MP3 and WAV choices.
    QCOMPARE(model->outputPath(), QDir(out).filePath(QStringLiteral("第一章.wav")));
    QVERIFY(QTest::qWaitFor([&] {
        rig.clock.advance(50);
        return list.selected() == 1;
    }));
    // The second input has the same base name as the first, so its output gets the distinct name
    // "第一章-2b".
    QCOMPARE(model->outputPath(), QDir(out).filePath(QStringLiteral("第一章-2b.wav")));
    // Start stays disabled between files, so no second run can begin during the batch.
    QVERIFY(!model->startEnabled());
    QVERIFY(closing.isEmpty());
    QVERIFY(QTest::qWaitFor([&] {
        rig.clock.advance(50);
        return !closing.isEmpty();
    }));
    // One chime is requested per finished file, and closing is asked for only after the last one.
    QCOMPARE(chimes.size(), 2);
    // The names end in .wav; the formats written are those chosen (MP3 here).
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("第一章-2b.mp3"), QStringLiteral("第一章.mp3")}));
    const auto jobs = rig.engine.callsOf(FakeSpeechCall::StartFileJob);
    QCOMPARE(jobs.size(), 2);
    // The second job's first piece is the second file's text, which shows the files were read and
    // spoken one after another.
    QCOMPARE(jobs.at(1).pieces.first().text, QStringLiteral("第2个文件。"));
}

void GenerationWindowModelTest::unwritableFolderIsRefusedWithANote()
{
    Rig rig;
    // /proc/self cannot take new files, so start is refused and the note names the folder.
    auto model = rig.model({.outputPath = QStringLiteral("/proc/self/书.wav")});
    QVERIFY(!model->start());
    QVERIFY(model->note().contains(QStringLiteral("/proc/self")));
    QVERIFY(model->noteIsWarning());
    QVERIFY(model->startEnabled());
    QVERIFY(rig.engine.callsOf(FakeSpeechCall::StartFileJob).isEmpty());
}

void GenerationWindowModelTest::memoryNote()
{
    // Values in kB are divided by 1024 and rounded down. 8049716 / 1024 ≈ 7861.05 gives 7861 M,
    // and 5123456 / 1024 ≈ 5003.38 gives 5003 M. MemFree is not used.
    const QString meminfo = QStringLiteral("MemTotal:        8049716 kB\nMemFree:  100 kB\nMemAvailable:    5123456 kB\n");
    const QString note = generationMemoryNote(meminfo);
    QVERIFY2(note.contains(QStringLiteral("总内存：7861 M ")), qPrintable(note));
    QVERIFY2(note.contains(QStringLiteral("可用内存： 5003 M ")), qPrintable(note));
}

void GenerationWindowModelTest::finishingBoxesKeepTheirSettings()
{
    Rig rig;
    auto model = rig.model();
    // On a new data folder the chime is on, and reveal and shutdown are off.
    QVERIFY(model->chime()); // on until chosen otherwise
    QVERIFY(!model->reveal() && !model->shutdown());
    model->setChime(false);
    model->setReveal(true);
    model->setShutdown(true);
    // All three boxes are stored in settings, so a new model opens with the values chosen before.
    auto reopened = rig.model();
    QVERIFY(!reopened->chime() && reopened->reveal() && reopened->shutdown());
}

void GenerationWindowModelTest::elapsedTimeCounts()
{
    Rig rig;
    // Each piece takes 100 s of fake time, so the run is still generating when the elapsed time is
    // read.
    rig.engine.setFileMsPerPiece(100'000);
    auto model = rig.model();
    QVERIFY(model->start());
    QVERIFY(!model->startEnabled() && model->progressVisible());
    QCOMPARE(model->elapsedText(), QStringLiteral("已用时间：0：00"));
    // 65000 ms is 65 s, which shows as one minute and five seconds, "1：05".
    rig.clock.advance(65'000);
    QCOMPARE(model->elapsedText(), QStringLiteral("已用时间：1：05"));
}

void GenerationWindowModelTest::countdownPowersOffOnce()
{
    Rig rig;
    auto model = rig.model();
    model->setShutdown(true);
    rig.generate(*model);
    QVERIFY(model->countingDown());
    QCOMPARE(model->closeQuestion(), GenerationWindowModel::CloseQuestion::CancelShutdown);
    // The countdown starts at 60 seconds. After each second the warning note shows the seconds
    // left, from 59 down to 0.
    for (int expected = 59; expected >= 0; --expected) {
        rig.clock.advance(1000);
        QCOMPARE(model->note(), QStringLiteral("文件生成完毕 %1 秒后将自动关机，不想关机请按：取消").arg(expected));
        QVERIFY(model->noteIsWarning());
    }
    QCOMPARE(rig.power.calls, 0);
    // The power-off comes on the next second after the note has reached 0.
    rig.clock.advance(1000);
    QCOMPARE(rig.power.calls, 1);
    // Further time adds no second power-off call, so shutdown runs once only.
    rig.clock.advance(10'000);
    QCOMPARE(rig.power.calls, 1);
}

void GenerationWindowModelTest::uncheckingFreezesTheCountdown()
{
    Rig rig;
    auto model = rig.model();
    model->setShutdown(true);
    rig.generate(*model);
    rig.clock.advance(3000);
    // After 3 s of a 60 s countdown, 57 seconds are left.
    QCOMPARE(model->secondsLeft(), 57);
    // Unchecking shutdown stops the countdown where it is instead of resetting it, and no
    // power-off follows.
    model->setShutdown(false);
    rig.clock.advance(120'000);
    QCOMPARE(model->secondsLeft(), 57);
    QCOMPARE(rig.power.calls, 0);
}

void GenerationWindowModelTest::cancelDuringCountdown()
{
    Rig rig;
    auto model = rig.model();
    QSignalSpy closing(model.get(), &GenerationWindowModel::closeWanted);
    model->setShutdown(true);
    rig.generate(*model);
    rig.clock.advance(5000);
    // Closing during the countdown asks to close straight away and stops the pending shutdown.
    model->close();
    QCOMPARE(closing.size(), 1);
    rig.clock.advance(120'000);
    QCOMPARE(rig.power.calls, 0);
    QCOMPARE(closing.size(), 1);
}

void GenerationWindowModelTest::closingWhileGeneratingCancelsCleanly()
{
    Rig rig;
    rig.engine.setFileMsPerPiece(1000);
    // The text holds 40001 characters at 1000 ms per piece, so the run is still speaking when the
    // window is closed.
    auto model = rig.model({.text = QString(20'000, QChar(u'中')) + QStringLiteral("\n") + QString(20'000, QChar(u'文'))});
    QSignalSpy closing(model.get(), &GenerationWindowModel::closeWanted);
    QVERIFY(model->start());
    QVERIFY(QTest::qWaitFor([&] { return !rig.engine.callsOf(FakeSpeechCall::StartFileJob).isEmpty(); }));
    // While a run is going, closing asks whether to stop the generation. During a countdown it
    // asks whether to cancel the shutdown instead.
    QCOMPARE(model->closeQuestion(), GenerationWindowModel::CloseQuestion::StopGeneration);
    model->close();
    QCOMPARE(closing.size(), 0); // not before the run has stopped
    rig.clock.runUntilIdle();
    QCOMPARE(closing.size(), 1);
    QVERIFY(model->outcome().cancelled);
    // The cancelled run leaves no WAV or MP3 in the output folder.
    QVERIFY(QDir(rig.data.dir.path()).entryList({QStringLiteral("*.wav"), QStringLiteral("*.mp3")}, QDir::Files).isEmpty());
}

void GenerationWindowModelTest::finishingWithoutCountdownChimesRevealsAndCloses()
{
    Rig rig;
    auto model = rig.model();
    model->setReveal(true);
    QSignalSpy chime(model.get(), &GenerationWindowModel::chimeWanted);
    QSignalSpy reveal(model.get(), &GenerationWindowModel::revealWanted);
    QSignalSpy closing(model.get(), &GenerationWindowModel::closeWanted);
    rig.generate(*model);
    QCOMPARE(chime.size(), 1);
    QCOMPARE(reveal.size(), 1);
    // The reveal request names the output file itself, not its folder.
    QCOMPARE(reveal.first().first().toString(), rig.data.dir.filePath(QStringLiteral("书.mp3")));
    QVERIFY(!model->progressVisible());
    // Closing is requested 800 ms after the run ends, not at once.
    rig.clock.advance(800);
    QCOMPARE(closing.size(), 1);
}

// Factory that hands a new test object to the caller, who takes ownership of it.
QObject *createGenerationWindowModelTest()
{
    return new GenerationWindowModelTest;
}

#include "tst_generationwindowmodel.moc"
