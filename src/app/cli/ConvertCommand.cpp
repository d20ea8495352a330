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
#include "core/soundfile/EncoderOptions.h"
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

int fail(const QString &message)
{
    std::fprintf(stderr, "vellora: %s\n", message.toUtf8().constData());
    return 1;
}

} // namespace

int runConvertCommand(const CommandLine &commandLine)
{
    const CommandLine::ConvertRequest &request = commandLine.convertRequest();
    QString error;
    const std::optional<QString> input = PathAlias::forArgument(request.input, PathAlias::Kind::File, &error);
    if (!input)
        return fail(QStringLiteral("could not read %1").arg(error));
    const std::optional<QString> output = PathAlias::forArgument(request.output, PathAlias::Kind::File, &error);
    if (!output)
        return fail(QStringLiteral("could not write %1").arg(error));
    const QString outputName = argument_bytes::readable(request.output);
    const QFileInfo outputInfo(*output);
    if (!QFileInfo(outputInfo.absolutePath()).isDir() || !QFileInfo(outputInfo.absolutePath()).isWritable())
        return fail(QStringLiteral("cannot write into the folder of \"%1\"").arg(outputName));

    QFile file(*input);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("could not read \"%1\": %2").arg(argument_bytes::readable(request.input), file.errorString()));
    QByteArray text = DecodeTextFile(file.readAll());
    file.close();

    const DataPaths paths =
        resolveDataPaths(currentDataDirInputs(QCoreApplication::applicationDirPath(), commandLine.dataDir()));
    SettingsStore store(paths.iniFile());
    Settings settings(&store);
    LoadSettings(paths, store, settings);

    // The role rows from their file; a role header in the text sets them, as opening
    // the file does.
    RoleBook roles(settings, paths.file(QStringLiteral("xxx.ini")));
    roles.createRows(true);
    const QByteArray header = RoleHeader::splitOff(text);
    if (!header.isEmpty())
        roles.applyHeader(header);
    PauseSymbolTable pauses;
    pauses.load(paths.dataDir);

    AudioMixer mixer; // never opened: everything goes into files
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    if (!engine.create())
        return fail(QStringLiteral("the espeak-ng speech engine could not be started"));
    speech.secondEngine().create();
    VoiceBox box{engine.listVoices(), -1};
    VoiceState state;
    ReadingVoice readingVoice(engine, speech.secondEngine(), settings, box, state);
    readingVoice.apply();
    const BackgroundVoice backgroundVoice(engine, speech.secondEngine(), settings, box, state);

    LameEncoder encoder(LameEncoder::programFor(paths.dataDir), encoder_options::inUse(settings));
    QList<RoleRow> roleRows;
    for (int number = 1; number <= roles.table().count(); ++number)
        roleRows.append(roles.table().row(number));
    const MarkupGenerationText preparer(GenerationMarkupSettings::from(
        settings, readingVoice.readingVoiceName(), backgroundVoice.name(), pauses.entries(), roleRows));

    GenerationRequest generation;
    generation.text = GbkCodec::decode(text);
    generation.kind = request.role ? ReadingKind::Role : ReadingKind::Normal;
    generation.outputPath = *output;
    const bool mp3Output = outputName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive);
    generation.mp3 = mp3Output || request.wavAndMp3;
    generation.wav = !mp3Output || request.wavAndMp3;
    generation.switchesInText = request.role || settings.get(keys::MixedLanguageReading);

    GenerationRun run(engine, encoder, preparer, generation);
    const bool showProgress = isatty(STDERR_FILENO);
    QObject::connect(&run, &GenerationRun::progress, [showProgress](int permille) {
        if (showProgress)
            std::fprintf(stderr, "\r%3d%%", permille / 10);
    });
    QObject::connect(&run, &GenerationRun::fileWritten, [](const QString &path) {
        std::printf("%s\n", QFile::encodeName(path).constData());
        std::fflush(stdout);
    });
    QObject::connect(&run, &GenerationRun::finished, [] { QCoreApplication::quit(); });
    run.start();
    QCoreApplication::exec();
    if (showProgress)
        std::fputs("\n", stderr);
    for (const QString &failure : run.outcome().failures)
        std::fprintf(stderr, "vellora: %s\n", failure.toUtf8().constData());
    return run.outcome().succeeded() ? 0 : 1;
}

} // namespace vellora
