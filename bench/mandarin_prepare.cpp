// Prints each line of standard input as the Mandarin front end prepares it for the
// voice, for the accuracy scripts (bench/mandarin_accuracy.py and
// bench/mandarin_numbers_accuracy.py, which take this program as PREPARE_TOOL).
#include "core/reading/mandarin/MandarinFrontEnd.h"
#include "core/reading/mandarin/PinyinTable.h"

#include <QTextStream>

int main()
{
    const vellora::MandarinFrontEnd frontEnd(vellora::PinyinTable::builtIn());
    QTextStream in(stdin);
    QTextStream out(stdout);
    in.setEncoding(QStringConverter::Utf8);
    out.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line))
        out << frontEnd.spokenText(line) << '\n';
    return 0;
}
