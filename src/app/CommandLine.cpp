#include "app/CommandLine.h"

namespace vellora {

CommandLine::CommandLine()
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")),
      m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version.")),
      m_dataDir(QStringLiteral("data-dir"),
                QStringLiteral("Use DIR itself as the data directory (also VELLORA_DATA_DIR)."),
                QStringLiteral("DIR")),
      m_read(QStringLiteral("read"), QStringLiteral("Open FILE and read it aloud at once."), QStringLiteral("FILE"))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Vellora 5.9: reads Chinese and English text aloud with the system's speech voices.\n\n"
                       "Speech without a window:\n"
                       "  vellora --list-voices\n"
                       "  vellora --say TEXT [--voice D] [--rate R] [--volume V] [--wav OUT.wav]"));
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    m_parser.addOption(m_dataDir);
    m_parser.addOption(m_read);
    m_parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A text file to open."),
                                   QStringLiteral("[FILE]"));
}

bool CommandLine::parse(const QStringList &arguments)
{
    return m_parser.parse(arguments);
}

} // namespace vellora
