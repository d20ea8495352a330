/*
 * Parses the program's arguments into one command and that command's request, and rejects option
 * mixes that command would ignore. The constructor builds the option table once. Each parse()
 * clears the earlier results and lets QCommandLineParser read the arguments. It then picks the
 * command by a fixed precedence and checks the remaining options against it. Say and Convert fill
 * a request struct that callers read after a true return. On false, errorText() gives the message
 * set here, or the parser's own when none was set.
 */
#include "app/cli/CommandLine.h"

#include "core/common/ProgramVersion.h"
#include "platform/unix/ArgumentBytes.h"

#include <QFileInfo>

namespace vellora {

// Options given a third string (the value name) take a value; the others are plain flags. -h and
// -v are short aliases of help and version.
CommandLine::CommandLine()
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")),
      m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version.")),
      m_dataDir(QStringLiteral("data-dir"), QStringLiteral("Use DIR itself as the data directory (also VELLORA_DATA_DIR)."),
                QStringLiteral("DIR")),
      m_read(QStringLiteral("read"), QStringLiteral("Open FILE and read it aloud at once."), QStringLiteral("FILE")),
      m_say(QStringLiteral("say"),
            QStringLiteral("Speak TEXT without a window (to the sound card, or with --wav to a file); "
                           "TEXT - reads the text from standard input."),
            QStringLiteral("TEXT")),
      m_listVoices(QStringLiteral("list-voices"), QStringLiteral("List the installed voices, one description per line.")),
      m_voice(QStringLiteral("voice"), QStringLiteral("With --say: the voice, a description as listed."), QStringLiteral("D")),
      m_rate(QStringLiteral("rate"), QStringLiteral("With --say: rate -10..10 (0 normal)."), QStringLiteral("R")),
      m_volume(QStringLiteral("volume"), QStringLiteral("With --say: volume 0..100."), QStringLiteral("V")),
      m_wav(QStringLiteral("wav"), QStringLiteral("With --say: write the speech to a WAV file instead of the sound card."),
            QStringLiteral("OUT")),
      m_convert(QStringLiteral("convert"),
                QStringLiteral("Turn the text file IN into the sound file OUT (.wav or .mp3) with the voices, pauses and "
                               "encoder settings of the data directory; long texts give numbered files. "
                               "One line per written file on standard output."),
                QStringLiteral("IN")),
      m_wavAndMp3(QStringLiteral("wav-and-mp3"), QStringLiteral("With --convert: write both the WAV and the MP3 files.")),
      m_role(QStringLiteral("role"), QStringLiteral("With --convert: read with the role voices (role reading).")),
      m_compatible(QStringLiteral("compatible"),
                   QStringLiteral("With --convert: speak sentence by sentence into MP3 files, split past the stored "
                                  "split size.")),
      m_lrc(QStringLiteral("lrc"), QStringLiteral("With --convert: write an LRC lyric file beside each MP3 file "
                                                  "(implies --compatible).")),
      m_action(QStringLiteral("action"),
               QStringLiteral("Have the running program do NAME (start, pause, stop, ...); list: the names, one per "
                              "line."),
               QStringLiteral("NAME")),
      m_readText(QStringLiteral("read-text"),
                 QStringLiteral("Have the running program read TEXT aloud as a new text; TEXT - reads it from "
                                "standard input."),
                 QStringLiteral("TEXT"))
{
    // The usage text is fixed here, while the usage line that names the executable comes from
    // QCoreApplication when helpText() is called.
    m_parser.setApplicationDescription(
        programTitle() + QStringLiteral(": reads Chinese and English text aloud with the system's speech voices.\n\n"
                       "Speech without a window:\n"
                       "  vellora [--data-dir DIR] --list-voices\n"
                       "  vellora [--data-dir DIR] --say TEXT [--voice D] [--rate R] [--volume V] [--wav OUT.wav]\n"
                       "  vellora [--data-dir DIR] --say - [...] < TEXT.txt\n\n"
                       "Sound files without a window:\n"
                       "  vellora [--data-dir DIR] --convert IN.txt OUT.wav|OUT.mp3 [--wav-and-mp3] [--role]\n"
                       "                                  [--compatible] [--lrc]\n"
                       "  vellora [--data-dir DIR] --convert IN.txt [MORE.txt ...] OUTDIR [...]\n"
                       "    (into OUTDIR: WAV files; WAV and MP3 with --wav-and-mp3; MP3 with --compatible)\n\n"
                       "The running program, over the session bus:\n"
                       "  vellora [--data-dir DIR] --action NAME | --action list\n"
                       "  vellora [--data-dir DIR] --read-text TEXT"));
    // Every option is registered with the one parser, so every command accepts all of them at
    // parse time; parse() then rejects the ones that do not fit the chosen command.
    for (const QCommandLineOption *option : {&m_help, &m_version, &m_dataDir, &m_read, &m_say, &m_listVoices, &m_voice,
                                             &m_rate, &m_volume, &m_wav, &m_convert, &m_wavAndMp3, &m_role, &m_compatible, &m_lrc,
                                             &m_action, &m_readText})
        m_parser.addOption(*option);
    // Only the window command uses these as files. Convert reads them as extra inputs and the
    // output, and the other commands refuse them.
    m_parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A text file to open."),
                                   QStringLiteral("[FILE]"));
}

// The title alone is printed, so --version needs no QCoreApplication.
QString CommandLine::versionText()
{
    return programTitle();
}

// Each argv entry goes through argument_bytes::decode instead of the locale codec, so a path whose
// bytes are not UTF-8 keeps them through the QString and still names its file.
QStringList CommandLine::arguments(int argc, char *argv[])
{
    QStringList decoded;
    decoded.reserve(argc);
    for (int i = 0; i < argc; ++i)
        decoded << argument_bytes::decode(argv[i]);
    return decoded;
}

// The first set option in this order wins, whatever its place on the line: "--say hi --help" gives
// Help, and "--convert a.txt --say hi" gives Say.
CommandLine::Command CommandLine::commandFromOptions() const
{
    if (m_parser.isSet(m_help))
        return Command::Help;
    if (m_parser.isSet(m_version))
        return Command::Version;
    if (m_parser.isSet(m_listVoices))
        return Command::ListVoices;
    if (m_parser.isSet(m_say))
        return Command::Say;
    if (m_parser.isSet(m_convert))
        return Command::Convert;
    if (m_parser.isSet(m_action))
        return Command::Action;
    if (m_parser.isSet(m_readText))
        return Command::ReadText;
    return Command::Window;
}

// Clearing the results first means a second parse() on the same object keeps nothing from the
// first. If the parser itself fails, m_error stays empty, so errorText() falls back to the
// parser's message.
bool CommandLine::parse(const QStringList &arguments)
{
    m_error.clear();
    m_command = Command::Window;
    m_sayRequest = {};
    m_convertRequest = {};
    if (!m_parser.parse(arguments))
        return false;
    m_command = commandFromOptions();
    // Help and Version succeed without looking at any other option. Window, Convert, Action and
    // ReadText return from their own checks, and only ListVoices and Say fall through to the
    // shared checks below.
    switch (m_command) {
    case Command::Help:
    case Command::Version:
        return true;
    // Example: "--rate 3 book.txt" has no --say, so it ends here with "--rate goes with --say"
    // rather than opening the window with the rate ignored.
    case Command::Window:
        // Their companion alone would otherwise be silently dropped.
        for (const QCommandLineOption *option :
             {&m_voice, &m_rate, &m_volume, &m_wav, &m_wavAndMp3, &m_role, &m_compatible, &m_lrc}) {
            if (m_parser.isSet(*option)) {
                const bool convertOption =
                    option == &m_wavAndMp3 || option == &m_role || option == &m_compatible || option == &m_lrc;
                m_error = QStringLiteral("--%1 goes with --%2")
                              .arg(option->names().constFirst(),
                                   convertOption ? QStringLiteral("convert") : QStringLiteral("say"));
                return false;
            }
        }
        return true;
    case Command::Convert:
        return readConvertRequest();
    case Command::Action:
    case Command::ReadText:
        return checkRemoteRequest();
    case Command::ListVoices:
    case Command::Say:
        break;
    }
    // Neither ListVoices nor Say takes a FILE. The first stray argument is shown through
    // readable() because it may hold bytes that are not UTF-8.
    if (!m_parser.positionalArguments().isEmpty()) {
        m_error = QStringLiteral("unexpected argument \"%1\"")
                      .arg(argument_bytes::readable(m_parser.positionalArguments().constFirst()));
        return false;
    }
    if (m_parser.isSet(m_read)) {
        m_error = QStringLiteral("--read opens the window; it does not go with --%1").arg(
            m_command == Command::Say ? QStringLiteral("say") : QStringLiteral("list-voices"));
        return false;
    }
    // ListVoices needs nothing more. Say also fills m_sayRequest, and fails if --rate or --volume
    // is out of range.
    return m_command != Command::Say || readSayRequest();
}

QString CommandLine::readTextArgument() const
{
    // A text is read, never a file named: bytes that are not UTF-8 are just unreadable.
    return argument_bytes::readable(m_parser.value(m_readText));
}

// Holds for both remote commands, and the name put in each message follows whichever one was
// chosen.
bool CommandLine::checkRemoteRequest()
{
    const QString command = m_command == Command::Action ? QStringLiteral("action") : QStringLiteral("read-text");
    if (!m_parser.positionalArguments().isEmpty()) {
        m_error = QStringLiteral("unexpected argument \"%1\"")
                      .arg(argument_bytes::readable(m_parser.positionalArguments().constFirst()));
        return false;
    }
    // Said once and in one way: the running program is asked one thing at a time.
    if (m_parser.values(m_action).size() + m_parser.values(m_readText).size() > 1) {
        m_error = QStringLiteral("--action and --read-text ask for one thing; give one of them, once");
        return false;
    }
    for (const QCommandLineOption *option :
         {&m_read, &m_voice, &m_rate, &m_volume, &m_wav, &m_wavAndMp3, &m_role, &m_compatible, &m_lrc}) {
        if (m_parser.isSet(*option)) {
            m_error = QStringLiteral("--%1 does not go with --%2").arg(option->names().constFirst(), command);
            return false;
        }
    }
    // An explicit empty name ("--action ''") is refused here. "list" passes, and callers compare
    // it with ListActions.
    if (m_command == Command::Action && actionName().isEmpty()) {
        m_error = QStringLiteral("--action wants the name of an action (--action list names them)");
        return false;
    }
    return true;
}

// An unset option leaves value untouched, so the struct defaults (rate 0, volume 100) stand. A set
// option must parse as an int inside [low, high]. "--volume 101" and "--rate x" both fail; toInt
// gives 0 with ok false for the second.
bool CommandLine::readNumber(const QCommandLineOption &option, int low, int high, int &value)
{
    if (!m_parser.isSet(option))
        return true;
    bool ok = false;
    const QString text = m_parser.value(option);
    value = text.toInt(&ok);
    if (ok && value >= low && value <= high)
        return true;
    m_error = QStringLiteral("--%1 wants a whole number from %2 to %3, not \"%4\"")
                  .arg(option.names().constFirst())
                  .arg(low)
                  .arg(high)
                  .arg(argument_bytes::readable(text));
    return false;
}

bool CommandLine::readSayRequest()
{
    // A text is spoken, never a file named: bytes that are not UTF-8 are just unreadable.
    m_sayRequest.text = argument_bytes::readable(m_parser.value(m_say));
    if (m_parser.isSet(m_voice))
        m_sayRequest.voice = argument_bytes::readable(m_parser.value(m_voice));
    // The path is kept as decoded by arguments(), not passed through readable(), so the bytes of
    // the file name survive. An unset --wav yields an empty path, which means the sound card.
    m_sayRequest.wavPath = m_parser.value(m_wav);
    return readNumber(m_rate, -10, 10, m_sayRequest.rate) && readNumber(m_volume, 0, 100, m_sayRequest.volume);
}

// Example: "--convert a.txt b.txt c.txt out/" gives input a.txt, positional [b.txt, c.txt, out/],
// output "out/" and inputs [a.txt, b.txt, c.txt].
bool CommandLine::readConvertRequest()
{
    const QStringList positional = m_parser.positionalArguments();
    if (positional.isEmpty()) {
        m_error = QStringLiteral("--convert IN wants the output file OUT after it");
        return false;
    }
    for (const QCommandLineOption *option : {&m_say, &m_read, &m_voice, &m_rate, &m_volume, &m_wav}) {
        if (m_parser.isSet(*option)) {
            m_error = QStringLiteral("--%1 does not go with --convert").arg(option->names().constFirst());
            return false;
        }
    }
    m_convertRequest.input = m_parser.value(m_convert);
    m_convertRequest.output = positional.last();
    // first(size - 1) is every positional but the last, so with a single positional, inputs is
    // just [input].
    m_convertRequest.inputs = QStringList{m_convertRequest.input} + positional.first(positional.size() - 1);
    // An existing folder as the last argument takes every input, each under its own name.
    m_convertRequest.toFolder = QFileInfo(m_convertRequest.output).isDir();
    const QString name = argument_bytes::readable(m_convertRequest.output);
    if (!m_convertRequest.toFolder) {
        if (positional.size() > 1) {
            m_error = QStringLiteral("with several inputs the last argument must be an existing output folder, not \"%1\"")
                          .arg(name);
            return false;
        }
        if (!name.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive)
            && !name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
            m_error = QStringLiteral("the output file must end in .wav or .mp3, not \"%1\"").arg(name);
            return false;
        }
    }
    m_convertRequest.wavAndMp3 = m_parser.isSet(m_wavAndMp3);
    m_convertRequest.role = m_parser.isSet(m_role);
    m_convertRequest.lrc = m_parser.isSet(m_lrc);
    // --lrc forces the compatible mode, since the lyric files only go beside its MP3 parts.
    m_convertRequest.compatible = m_parser.isSet(m_compatible) || m_convertRequest.lrc;
    return true;
}

} // namespace vellora
