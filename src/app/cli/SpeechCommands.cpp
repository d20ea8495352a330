/*
 * Runs the speech commands that need no display: list the engine's voices, speak a text aloud, or
 * write it to a WAV file. runSpeechCommand settles the text and the output path first, then starts
 * one espeak-ng engine whose sound goes through a mixer that is opened only when the text is to be
 * heard. Voice, rate, volume and the stored Mandarin choice are set before either output is used.
 * Speech aloud waits in the Qt event loop until the engine reports that this utterance has
 * finished.
 */
#include "app/cli/SpeechCommands.h"

#include "app/cli/CommandLine.h"

#include "core/reading/speech/SpeechMarkup.h"
#include "core/shell/DataPaths.h"
#include "core/shell/LoadSettings.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"
#include "platform/audio/AudioMixer.h"
#include "platform/espeak/EspeakSpeech.h"
#include "platform/unix/ArgumentBytes.h"
#include "platform/unix/PathAlias.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace vellora {

namespace {

// Prints one prefixed line on stderr and hands back the status, so callers can return it directly.
int fail(int status, const QString &message)
{
    std::fprintf(stderr, "vellora: %s\n", message.toUtf8().constData());
    return status;
}

// "--say -": the whole of standard input, as UTF-8. An argument cannot carry a long
// text (the system limits one argument to 128 KiB).
std::optional<QString> readStandardInput()
{
    // Wraps the stdin stream that is already open; a failed open or read gives nullopt rather than
    // an empty text, so an empty input still counts as read.
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return std::nullopt;
    QString text = QString::fromUtf8(bytes);
    // Removes a leading byte order mark so that it is not taken as part of the text.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

// Whether Mandarin text is prepared, as the user stored it for the program; reading
// the data directory creates nothing in it.
bool storedPrepareMandarin(const CommandLine &commandLine)
{
    const DataPaths paths =
        resolveDataPaths(currentDataDirInputs(QCoreApplication::applicationDirPath(), commandLine.dataDir()));
    const SettingsStore store(paths.iniFile());
    Settings settings;
    // When the stored settings cannot be read, Mandarin preparation is on.
    if (!ReadSettings(paths, store, settings))
        return true;
    return settings.get(keys::PrepareMandarinText);
}

// Opens the sound device, hands the text to the engine, then runs the event loop until the finish
// of that utterance is reported; returns 0 only in that case, else 1.
int speakAloud(EspeakSpeechEngine &engine, AudioMixer &mixer, const QString &text)
{
    {
        // The sound libraries may chatter on stderr while looking for a device;
        // the user gets one line from us instead.
        const int savedStderr = dup(STDERR_FILENO);
        // stderr points at /dev/null only around mixer.start(), and is restored from the saved
        // duplicate before the null descriptor is closed, so our own messages below reach the
        // terminal.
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
    // The mixer shows failure by staying silent; its device error text goes into the single
    // message.
    if (mixer.isSilent())
        return fail(1, QStringLiteral("no sound device could be opened: %1").arg(mixer.deviceError()));
    const UtteranceId utterance = engine.speak(text);
    if (utterance == NoUtterance)
        return fail(1, QStringLiteral("the speech engine did not take the text"));
    // Stays 1 unless the finish signal for this very utterance arrives; the id of any other
    // utterance is ignored.
    int status = 1;
    QObject::connect(&engine, &SpeechEngine::utteranceFinished, [&status, utterance](UtteranceId id) {
        if (id == utterance) {
            status = 0;
            QCoreApplication::quit();
        }
    });
    // Blocks here; the lambda above ends the loop.
    QCoreApplication::exec();
    return status;
}

} // namespace

// The text and the WAV path are settled before the engine is created, so a bad standard input or
// output path fails without starting espeak-ng.
int runSpeechCommand(const CommandLine &commandLine)
{
    const CommandLine::SayRequest &say = commandLine.sayRequest();
    QString text = say.text;
    std::optional<QString> wavPath;
    // Only --say reads standard input or a --wav path; --list-voices leaves both untouched.
    if (commandLine.command() == CommandLine::Command::Say) {
        if (text == CommandLine::StandardInput) {
            const std::optional<QString> input = readStandardInput();
            if (!input)
                return fail(1, QStringLiteral("the text could not be read from standard input"));
            text = *input;
        }
        if (!say.wavPath.isEmpty()) {
            QString error;
            // The argument is turned into a path that Qt's file classes can open; an unusable one
            // stops here with exit status 1.
            wavPath = PathAlias::forArgument(say.wavPath, PathAlias::Kind::File, &error);
            if (!wavPath)
                return fail(1, QStringLiteral("could not write %1").arg(error));
        }
    }

    AudioMixer mixer; // opened only when something is to be heard
    EspeakSpeech speech(mixer);
    EspeakSpeechEngine &engine = speech.mainEngine();
    if (!engine.create())
        return fail(1, QStringLiteral("the espeak-ng speech engine could not be started"));

    // Listing needs the engine but not the voice, rate or volume, so it returns before they are
    // applied.
    if (commandLine.command() == CommandLine::Command::ListVoices) {
        for (const QString &voice : engine.listVoices())
            std::printf("%s\n", voice.toUtf8().constData());
        std::fflush(stdout);
        return 0;
    }
    // An unknown voice is a usage error with exit status 2, unlike the failures at run time, which
    // return 1.
    if (say.voice && !engine.selectVoice(*say.voice))
        return fail(2, QStringLiteral("no voice is described as \"%1\"; see --list-voices").arg(*say.voice));
    engine.setRate(say.rate);
    engine.setVolume(say.volume);
    engine.setPrepareMandarin(storedPrepareMandarin(commandLine));

    if (wavPath) {
        // The whole text goes as one piece: as markup when it looks like speech markup, else as
        // plain text.
        const SpeechFilePiece piece{text, looksLikeSpeechMarkup(text) ? SpeechFilePiece::Markup : SpeechFilePiece::PlainText};
        const std::unique_ptr<SpeechFileJob> job = engine.startFileJob({piece}, *wavPath);
        // Waits for the file to be written; the error names the output argument as the user typed
        // it, made readable.
        if (!job->waitForFinished())
            return fail(1, QStringLiteral("could not write \"%1\": %2").arg(argument_bytes::readable(say.wavPath), job->errorString()));
        return 0;
    }
    return speakAloud(engine, mixer, text);
}

} // namespace vellora
