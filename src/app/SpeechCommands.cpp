#include "app/SpeechCommands.h"

#include "app/CommandLine.h"

#include "core/reading/speech/SpeechMarkup.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vellora {

namespace {

bool isSpeechCommand(int argc, char *argv[])
{
    bool speech = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // Help and version are answered by the program's own command line, which lists these too.
        if (argument == "--help" || argument == "-h" || argument == "--version" || argument == "-v")
            return false;
        if (argument == "--say" || argument.startsWith("--say=") || argument == "--list-voices")
            speech = true;
        // The value of an option is no option of its own ("--say -h" speaks "-h").
        if (argument == "--say" || argument == "--voice" || argument == "--rate" || argument == "--volume"
            || argument == "--wav" || argument == "--data-dir")
            ++i;
    }
    return speech;
}

int fail(int status, const QString &message)
{
    std::fprintf(stderr, "vellora: %s\n", message.toUtf8().constData());
    return status;
}

// Reads an optional whole number in [low, high]; false with a message otherwise.
bool numberOption(const QCommandLineParser &parser, const QString &name, int low, int high, int &value, QString &error)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    value = parser.value(name).toInt(&ok);
    if (ok && value >= low && value <= high)
        return true;
    error = QStringLiteral("--%1 wants a whole number from %2 to %3, not \"%4\"").arg(name).arg(low).arg(high).arg(parser.value(name));
    return false;
}

int speakAloud(EspeakSpeechEngine &engine, AudioMixer &mixer, const QString &text)
{
    {
        // The sound libraries may chatter on stderr while looking for a device;
        // the user gets one line from us instead.
        const int savedStderr = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDERR_FILENO);
        mixer.start();
        if (savedStderr >= 0) {
            dup2(savedStderr, STDERR_FILENO);
            close(savedStderr);
        }
        if (null >= 0)
            close(null);
    }
    if (mixer.isSilent())
        return fail(1, QStringLiteral("no sound device could be opened: %1").arg(mixer.deviceError()));
    const UtteranceId utterance = engine.speak(text);
    if (utterance == NoUtterance)
        return fail(1, QStringLiteral("the speech engine did not take the text"));
    int status = 1;
    QObject::connect(&engine, &SpeechEngine::utteranceFinished, [&status, utterance](UtteranceId id) {
        if (id == utterance) {
            status = 0;
            QCoreApplication::quit();
        }
    });
    QCoreApplication::exec();
    return status;
}

} // namespace

int runSpeechCommand(int argc, char *argv[])
{
    if (!isSpeechCommand(argc, argv))
        return -1;
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(CommandLine::speechOptions());
    // Accepted so that scripts can pass the same data directory to every command;
    // speaking and listing voices read nothing from it.
    parser.addOption(CommandLine::dataDirOption());
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(2, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(2, QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    int rate = 0;
    int volume = 100;
    QString error;
    if (!numberOption(parser, QStringLiteral("rate"), -10, 10, rate, error)
        || !numberOption(parser, QStringLiteral("volume"), 0, 100, volume, error))
        return fail(2, error);

    AudioMixer mixer; // opened only when something is to be heard
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    if (!engine.create())
        return fail(1, QStringLiteral("the espeak-ng speech engine could not be started"));

    if (parser.isSet(QStringLiteral("list-voices"))) {
        for (const QString &voice : engine.listVoices())
            std::printf("%s\n", voice.toUtf8().constData());
        std::fflush(stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("voice")) && !engine.selectVoice(parser.value(QStringLiteral("voice"))))
        return fail(2, QStringLiteral("no voice is described as \"%1\"; see --list-voices").arg(parser.value(QStringLiteral("voice"))));
    engine.setRate(rate);
    engine.setVolume(volume);

    const QString text = parser.value(QStringLiteral("say"));
    if (parser.isSet(QStringLiteral("wav"))) {
        const QString path = parser.value(QStringLiteral("wav"));
        const SpeechFilePiece piece{text, looksLikeSpeechMarkup(text) ? SpeechFilePiece::Markup : SpeechFilePiece::PlainText};
        const std::unique_ptr<SpeechFileJob> job = engine.startFileJob({piece}, path);
        if (!job->waitForFinished())
            return fail(1, QStringLiteral("could not write \"%1\": %2").arg(path, job->errorString()));
        return 0;
    }
    return speakAloud(engine, mixer, text);
}

} // namespace vellora
