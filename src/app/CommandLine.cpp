/*
 * Builds the Qt command-line parser for the window program and checks what it parsed. The
 * constructor registers help, version, --data-dir, --read, the speech options and one optional
 * FILE argument, so --help lists every option together. parse() must run before the header's
 * accessors are read. It clears the previous error, lets QCommandLineParser reject unknown
 * options, and then turns any speech option that reaches it into an error of its own.
 */
#include "app/CommandLine.h"
#include "core/common/ProgramVersion.h"

namespace vellora {

CommandLine::CommandLine()
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")),
      m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version.")),
      m_dataDir(dataDirOption()),
      m_read(QStringLiteral("read"), QStringLiteral("Open FILE and read it aloud at once."), QStringLiteral("FILE"))
{
    m_parser.setApplicationDescription(
        programTitle() + QStringLiteral(": reads Chinese and English text aloud with the system's speech voices.\n\n"
                       "Speech without a window:\n"
                       "  vellora [--data-dir DIR] --list-voices\n"
                       "  vellora [--data-dir DIR] --say TEXT [--voice D] [--rate R] [--volume V] [--wav OUT.wav]"));
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addOption(m_dataDir);
    m_parser.addOption(m_read);
    // These are fresh copies. parse() makes another set, and QCommandLineParser::isSet matches
    // options by name, so the second set still finds the values parsed here.
    m_parser.addOptions(speechOptions());
    m_parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A text file to open."),
                                   QStringLiteral("[FILE]"));
}

QCommandLineOption CommandLine::dataDirOption()
{
    return {QStringLiteral("data-dir"), QStringLiteral("Use DIR itself as the data directory (also VELLORA_DATA_DIR)."),
            QStringLiteral("DIR")};
}

QList<QCommandLineOption> CommandLine::speechOptions()
{
    return {
        {QStringLiteral("say"), QStringLiteral("Speak TEXT without a window (to the sound card, or with --wav to a file)."),
         QStringLiteral("TEXT")},
        {QStringLiteral("list-voices"), QStringLiteral("List the installed voices, one description per line.")},
        {QStringLiteral("voice"), QStringLiteral("With --say: the voice, a description as listed."), QStringLiteral("D")},
        {QStringLiteral("rate"), QStringLiteral("With --say: rate -10..10 (0 normal)."), QStringLiteral("R")},
        {QStringLiteral("volume"), QStringLiteral("With --say: volume 0..100."), QStringLiteral("V")},
        {QStringLiteral("wav"), QStringLiteral("With --say: write the speech to a WAV file instead of the sound card."),
         QStringLiteral("OUT")},
    };
}

bool CommandLine::parse(const QStringList &arguments)
{
    m_error.clear();
    // On an unknown option or a missing value this returns false with m_error left empty, so
    // errorText() falls back to the parser's own message.
    if (!m_parser.parse(arguments))
        return false;
    // --say and --list-voices are answered before the window program parses; what is
    // left here are their companions alone, which would otherwise be silently dropped.
    if (wantsHelp() || wantsVersion())
        return true;
    // Example: "--voice D" without a window-free command gets here, and the option's first name
    // "voice" gives the error "--voice goes with --say". Only the first speech option found is
    // reported.
    for (const QCommandLineOption &option : speechOptions()) {
        if (m_parser.isSet(option)) {
            m_error = QStringLiteral("--%1 goes with --say").arg(option.names().constFirst());
            return false;
        }
    }
    return true;
}

} // namespace vellora
