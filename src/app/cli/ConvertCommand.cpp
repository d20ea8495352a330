/*
 * Runs --convert without a window: it turns each input text into WAV and/or MP3 files using the
 * settings, pause table, role file, voices and encoder of the data directory. The plan is made
 * first, either one input to one output or every input into a folder through buildBatchJobs. Every
 * output folder is checked before the speech engine starts. Each text is then decoded, stripped of
 * its role header, and handed to a CompatibleRun or a GenerationRun. A local Qt event loop is run
 * for each of these until it finishes. Written paths go to stdout and messages to stderr; the exit
 * status is 0 only when every conversion succeeded.
 */
#include "app/cli/ConvertCommand.h"

#include "app/cli/CommandLine.h"
#include "core/common/GbkCodec.h"
#include "core/documents/RoleHeader.h"
#include "core/documents/TextFileDecoder.h"
#include "core/reading/roles/RoleBook.h"
#include "core/reading/segmentation/PauseSymbolTable.h"
#include "core/reading/voices/BackgroundVoice.h"
#include "core/reading/voices/ReadingVoice.h"
#include "core/shell/DataPaths.h"
#include "core/shell/LoadSettings.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/soundfile/BatchJobs.h"
#include "core/soundfile/CompatibleRun.h"
#include "core/soundfile/CompatibleSentences.h"
#include "core/soundfile/EncoderOptions.h"
#include "core/soundfile/GenerationChunks.h"
#include "core/soundfile/GenerationRun.h"
#include "core/soundfile/MarkupGenerationText.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"
#include "platform/lame/LameEncoder.h"
#include "platform/unix/ArgumentBytes.h"
#include "platform/unix/PathAlias.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace vellora {

namespace {

// Every message carries the "vellora: " prefix, and the 1 becomes the exit status of the whole
// command.
int fail(const QString &message)
{
    std::fprintf(stderr, "vellora: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

namespace {

// Runs a generation (direct or compatible) to its end, printing each written file.
template <typename Run>
bool runToEnd(Run &run, bool showProgress)
{
    // QCoreApplication::exec() blocks until the run's finished signal quits it, so the run must
    // emit finished for the command to go on. The newline afterwards ends the "\r"-rewritten
    // progress line.
    QObject::connect(&run, &Run::finished, [] { QCoreApplication::quit(); });
    run.start();
    QCoreApplication::exec();
    if (showProgress)
        std::fputs("\n", stderr);
    return run.outcome().succeeded();
}

void printWritten(const QString &path)
{
    // encodeName turns the path back into file-system bytes, so the printed name opens the same
    // file. The flush puts each line out as soon as it is written, even when stdout is a pipe.
    std::printf("%s\n", QFile::encodeName(path).constData());
    std::fflush(stdout);
}

} // namespace

int runConvertCommand(const CommandLine &commandLine)
{
    const CommandLine::ConvertRequest &request = commandLine.convertRequest();
    QString error;

    // What to convert into what: one file, or every input into the output folder under
    // its own name (a later input of the same name gets name-<n>b).
    struct Conversion {
        QString input;
        QString inputName;
        QString output;
        QString outputName;
    };
    QList<Conversion> conversions;
    if (request.toFolder) {
        // In folder mode the output must resolve as a folder and each input as a file; the first
        // one that does not ends the command before anything is written.
        const std::optional<QString> folder = PathAlias::forArgument(request.output, PathAlias::Kind::Folder, &error);
        if (!folder)
            return fail(QStringLiteral("could not write %1").arg(error));
        QList<BatchRow> rows;
        QStringList names;
        for (const QString &argument : request.inputs) {
            const std::optional<QString> input = PathAlias::forArgument(argument, PathAlias::Kind::File, &error);
            if (!input)
                return fail(QStringLiteral("could not read %1").arg(error));
            if (!QFileInfo(*input).isFile())
                return fail(QStringLiteral("could not read \"%1\"").arg(argument_bytes::readable(argument)));
            // rows and names are appended in step, so job.row below indexes the readable argument
            // of the same input.
            rows.append({QFileInfo(*input).fileName(), *input});
            names.append(argument_bytes::readable(argument));
        }
        const BatchStart batch = buildBatchJobs(rows, *folder);
        // An empty job list is fatal, and its message is the reason. A message that comes with
        // jobs is only printed as a notice.
        if (batch.jobs.isEmpty())
            return fail(batch.message);
        if (!batch.message.isEmpty())
            std::fprintf(stderr, "vellora: %s\n", batch.message.toUtf8().constData());
        for (const BatchJob &job : batch.jobs)
            conversions.append({job.input, names.at(job.row), job.output, job.output});
    } else {
        const std::optional<QString> input = PathAlias::forArgument(request.input, PathAlias::Kind::File, &error);
        if (!input)
            return fail(QStringLiteral("could not read %1").arg(error));
        const std::optional<QString> output = PathAlias::forArgument(request.output, PathAlias::Kind::File, &error);
        if (!output)
            return fail(QStringLiteral("could not write %1").arg(error));
        conversions.append({*input, argument_bytes::readable(request.input), *output,
                            argument_bytes::readable(request.output)});
    }
    // All output folders are checked before any speech starts, so a batch with one unwritable
    // target writes nothing at all.
    for (const Conversion &conversion : conversions) {
        const QFileInfo outputInfo(conversion.output);
        if (!QFileInfo(outputInfo.absolutePath()).isDir() || !QFileInfo(outputInfo.absolutePath()).isWritable())
            return fail(QStringLiteral("cannot write into the folder of \"%1\"").arg(conversion.outputName));
    }

    const DataPaths paths =
        resolveDataPaths(currentDataDirInputs(QCoreApplication::applicationDirPath(), commandLine.dataDir()));
    SettingsStore store(paths.iniFile());
    Settings settings(&store);
    LoadSettings(paths, store, settings);
    PauseSymbolTable pauses;
    pauses.load(paths.dataDir);

    AudioMixer mixer; // never opened: everything goes into files
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    if (!engine.create())
        return fail(QStringLiteral("the espeak-ng speech engine could not be started"));
    // Its result is not checked; only the main engine must start.
    speech.secondEngine().create();
    VoiceBox box{engine.listVoices(), -1};
    VoiceState state;
    ReadingVoice readingVoice(engine, speech.secondEngine(), settings, box, state);
    const BackgroundVoice backgroundVoice(engine, speech.secondEngine(), settings, box, state);
    LameEncoder encoder(LameEncoder::programFor(paths.dataDir), encoder_options::inUse(settings));
    // Progress percentages are printed only when stderr is a terminal, so redirected stderr gets
    // messages and no "\r" lines.
    const bool showProgress = isatty(STDERR_FILENO);
    // The stored text, or "200" when the setting is missing, is turned by compatibleSplitBytes
    // into the byte limit past which compatible MP3 parts are split.
    const qint64 splitBytes = compatibleSplitBytes(settings.contains(QStringLiteral("生成声音单段大小"))
                                                       ? settings.text(QStringLiteral("生成声音单段大小"))
                                                       : QStringLiteral("200"));

    bool allWritten = true;
    // An input that cannot be opened ends the whole command at once. A refused plan or a failed
    // generation only marks the result and moves on to the next input.
    for (const Conversion &conversion : conversions) {
        QFile file(conversion.input);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("could not read \"%1\": %2").arg(conversion.inputName, file.errorString()));
        QByteArray text = DecodeTextFile(file.readAll());
        file.close();

        // The role rows from their file; a role header in the text sets them, as opening
        // the file does.
        RoleBook roles(settings, paths.file(QStringLiteral("xxx.ini")));
        roles.createRows(true);
        const QByteArray header = RoleHeader::splitOff(text);
        if (!header.isEmpty())
            roles.applyHeader(header);
        readingVoice.apply();
        QList<RoleRow> roleRows;
        // The table is read from row 1 through count() inclusive.
        for (int number = 1; number <= roles.table().count(); ++number)
            roleRows.append(roles.table().row(number));
        const GenerationMarkupSettings markup = GenerationMarkupSettings::from(
            settings, readingVoice.readingVoiceName(), backgroundVoice.name(), pauses.entries(), roleRows);
        const ReadingKind kind = request.role ? ReadingKind::Role : ReadingKind::Normal;

        // The compatible path speaks sentence by sentence into MP3 parts and ignores
        // --wav-and-mp3.
        if (request.compatible) {
            const CompatiblePlan plan = planCompatibleSentences(GbkCodec::decode(text), kind, markup, request.lrc);
            if (!plan.refusal.isEmpty()) {
                std::fprintf(stderr, "vellora: %s: %s\n", conversion.inputName.toUtf8().constData(),
                             plan.refusal.toUtf8().constData());
                allWritten = false;
                continue;
            }
            CompatibleRun run(engine, encoder, plan.sentences,
                              {generation_chunks::outputBase(conversion.output), splitBytes, request.lrc});
            QObject::connect(&run, &CompatibleRun::progress, [showProgress](int done, int total) {
                if (showProgress && total > 0)
                    std::fprintf(stderr, "\r%3d%%", int(qint64(done) * 100 / total));
            });
            // Compatible runs print their written paths all at once when they finish, while direct
            // runs print each file as fileWritten reports it.
            QObject::connect(&run, &CompatibleRun::finished, [](const CompatibleOutcome &outcome) {
                for (const QString &path : outcome.written)
                    printWritten(path);
            });
            if (!runToEnd(run, showProgress)) {
                std::fprintf(stderr, "vellora: %s\n", run.outcome().error.toUtf8().constData());
                allWritten = false;
            }
            continue;
        }

        const MarkupGenerationText preparer(markup);
        GenerationRequest generation;
        generation.text = GbkCodec::decode(text);
        generation.kind = kind;
        generation.outputPath = conversion.output;
        // "out.mp3" gives MP3 only and "out.wav" WAV only; --wav-and-mp3 sets both flags whichever
        // extension is given.
        const bool mp3Output = conversion.outputName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
        generation.mp3 = mp3Output || request.wavAndMp3;
        generation.wav = !mp3Output || request.wavAndMp3;
        generation.switchesInText = request.role || settings.get(keys::MixedLanguageReading);

        GenerationRun run(engine, encoder, preparer, generation);
        QObject::connect(&run, &GenerationRun::progress, [showProgress](int permille) {
            if (showProgress)
                std::fprintf(stderr, "\r%3d%%", permille / 10);
        });
        QObject::connect(&run, &GenerationRun::fileWritten, &printWritten);
        // The success flag returned here is not used; the outcome is read again below for its
        // failures and for allWritten.
        runToEnd(run, showProgress);
        for (const QString &failure : run.outcome().failures)
            std::fprintf(stderr, "vellora: %s\n", failure.toUtf8().constData());
        allWritten = allWritten && run.outcome().succeeded();
    }
    return allWritten ? 0 : 1;
}

} // namespace vellora
