#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace vellora {

// The program's command line, parsed before any application object exists. It tells
// which command the arguments ask for: the commands that need no display are answered
// by the small `vellora` executable itself, the window program is started for the rest.
class CommandLine {
public:
    enum class Command {
        Window,     // the program: [FILE] or --read FILE
        Help,       // --help
        Version,    // --version
        ListVoices, // --list-voices
        Say,        // --say TEXT [--voice D] [--rate R] [--volume V] [--wav OUT]
        Convert,    // --convert IN OUT [--wav-and-mp3] [--role]
        Action,     // --action NAME: sent to the running program
        ReadText,   // --read-text TEXT: sent to the running program
    };

    CommandLine();

    // The process's arguments, each decoded without loss (see ArgumentBytes), so that a
    // path whose bytes are not UTF-8 still names its own file.
    static QStringList arguments(int argc, char *argv[]);

    // False with errorText() set when the arguments are not understood.
    bool parse(const QStringList &arguments);
    QString errorText() const { return m_error.isEmpty() ? m_parser.errorText() : m_error; }

    Command command() const { return m_command; }
    bool wantsHelp() const { return m_command == Command::Help; }
    bool wantsVersion() const { return m_command == Command::Version; }
    // Needs a QCoreApplication: the usage line names the running executable.
    QString helpText() const { return m_parser.helpText(); }
    static QString versionText();

    // --data-dir DIR, accepted by every command: DIR itself is the data directory.
    QString dataDir() const { return m_parser.value(m_dataDir); }
    // --read FILE: open FILE and read it aloud at once.
    QString readFile() const { return m_parser.value(m_read); }
    // FILE arguments, opened as if dropped on the window.
    QStringList files() const { return m_parser.positionalArguments(); }

    // --action NAME; "list" asks for the names.
    QString actionName() const { return m_parser.value(m_action); }
    static inline const QString ListActions = QStringLiteral("list");
    // --read-text TEXT; the text "-" means: read it from standard input.
    QString readTextArgument() const;

    // What --say asks for. The text "-" means: read it from standard input.
    struct SayRequest {
        QString text;
        std::optional<QString> voice; // none: the default voice
        int rate = 0;
        int volume = 100;
        QString wavPath; // empty: to the sound card
    };
    const SayRequest &sayRequest() const { return m_sayRequest; }
    static inline const QString StandardInput = QStringLiteral("-");

    // What --convert asks for.
    struct ConvertRequest {
        QString input;
        QString output;       // .wav or .mp3; with several inputs, the output folder
        QStringList inputs;   // all inputs, the first being input
        bool toFolder = false; // output names a folder: each input gets its name there
        bool wavAndMp3 = false;
        bool role = false;    // role reading instead of normal reading
        bool compatible = false; // sentence by sentence into MP3 parts
        bool lrc = false;     // lyric files beside the MP3 parts (compatible implied)
    };
    const ConvertRequest &convertRequest() const { return m_convertRequest; }

private:
    Command commandFromOptions() const;
    bool readSayRequest();
    bool readConvertRequest();
    bool checkRemoteRequest();
    bool readNumber(const QCommandLineOption &option, int low, int high, int &value);

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_dataDir;
    QCommandLineOption m_read;
    QCommandLineOption m_say;
    QCommandLineOption m_listVoices;
    QCommandLineOption m_voice;
    QCommandLineOption m_rate;
    QCommandLineOption m_volume;
    QCommandLineOption m_wav;
    QCommandLineOption m_convert;
    QCommandLineOption m_wavAndMp3;
    QCommandLineOption m_role;
    QCommandLineOption m_compatible;
    QCommandLineOption m_lrc;
    QCommandLineOption m_action;
    QCommandLineOption m_readText;
    Command m_command = Command::Window;
    SayRequest m_sayRequest;
    ConvertRequest m_convertRequest;
    QString m_error;
};

} // namespace vellora
