#pragma once

#include <QCommandLineOption>
#include "core/common/ProgramVersion.h"
#include <QCommandLineParser>
#include <QStringList>

namespace vellora {

// The program's command line, parsed before any application object exists so that
// --help and --version work without a display.
class CommandLine {
public:
    CommandLine();

    // False with errorText() set when the arguments are not understood.
    bool parse(const QStringList &arguments);
    QString errorText() const { return m_error.isEmpty() ? m_parser.errorText() : m_error; }

    bool wantsHelp() const { return m_parser.isSet(m_help); }
    bool wantsVersion() const { return m_parser.isSet(m_version); }
    QString helpText() const { return m_parser.helpText(); }
    static QString versionText() { return programTitle(); }
    // The options of "--say" and "--list-voices", which run without a window; listed
    // here so that --help shows them with the others.
    static QList<QCommandLineOption> speechOptions();
    // --data-dir DIR, accepted by every command, the speech commands included.
    static QCommandLineOption dataDirOption();

    // --data-dir DIR: DIR itself is the data directory.
    QString dataDir() const { return m_parser.value(m_dataDir); }
    // --read FILE: open FILE and read it aloud at once.
    QString readFile() const { return m_parser.value(m_read); }
    // FILE arguments, opened as if dropped on the window.
    QStringList files() const { return m_parser.positionalArguments(); }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_dataDir;
    QCommandLineOption m_read;
    QString m_error;
};

} // namespace vellora
