/*
 * Builds the text of an XDG autostart desktop entry. The program and each argument are quoted for
 * the Exec key, and the joined command line is then escaped as a string value. The name and
 * comment come from the program's version data, and the whole entry is returned as UTF-8.
 */
#include "core/shell/Autostart.h"
#include "core/common/ProgramVersion.h"

namespace vellora {
namespace {

// Exec quoting: inside double quotes, ", `, $ and \ take a backslash; '%' is doubled as
// a field code escape; then the whole value gets the string escape of backslashes.
QString quoteExecArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        // For example, the argument a"b%c becomes "a\"b%%c" here, and escapeValue then doubles the
        // backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    // Every argument is quoted, even one without special characters, so blanks inside it keep it a
    // single argument.
    return u'"' + quoted + u'"';
}

QString escapeValue(const QString &value)
{
    QString escaped;
    for (const QChar c : value) {
        // Only backslash, newline, carriage return and tab are escaped; every other character is
        // copied as it is.
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QByteArray autostartDesktopFile(const QString &program, const QStringList &arguments)
{
    QStringList exec{quoteExecArgument(program)};
    for (const QString &argument : arguments)
        exec << quoteExecArgument(argument);
    // One multi-argument arg() call fills %1..%3 by number, so the Exec value (%1) can sit below
    // Name and Comment. Percent signs inside the filled values are not substituted again.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%2\n"
                                        "Comment=%3\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(escapeValue(exec.join(u' ')), QString::fromLatin1(ProgramName), programTitle());
    return text.toUtf8();
}

} // namespace vellora
