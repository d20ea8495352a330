/*
 * Reads and writes sj.ini and holds the symbol table that the sentence cutter searches. parse cuts
 * text into records at "<//>" and fields at "+\+", taking the second and third fields as symbol
 * and pause. serialize writes the same shape after stripping from each field what parse could not
 * read back. load creates the default file when it is missing, then hands the parsed entries to
 * setUserEntries. setUserEntries picks the chunk size and appends the three marker tags, which
 * userEntries strips again for the editor.
 */
#include "core/reading/segmentation/PauseSymbolTable.h"

#include "core/common/GbkCodec.h"
#include "core/common/TextNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <climits>
#include <cmath>

namespace vellora {

namespace {

const QString RecordEnd = QStringLiteral("<//>");
const QString FieldSeparator = QStringLiteral("+\\+");
// A field ending so would join the separator after it: "+\" + "+\+" reads as "+\+" + "\+".
const QString JoiningEnd = QStringLiteral("+\\");

QString fieldProblem(const QString &field)
{
    if (field.isEmpty())
        return QStringLiteral("不能为空");
    if (field.contains(FieldSeparator))
        return QStringLiteral("不能含有“+\\+”（sj.ini 的字段分隔符）");
    if (field.contains(RecordEnd))
        return QStringLiteral("不能含有“<//>”（sj.ini 的记录结束符）");
    if (field.endsWith(JoiningEnd))
        return QStringLiteral("不能以“+\\”结尾（保存后会和其后的字段分隔符“+\\+”连在一起）");
    if (field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n')))
        return QStringLiteral("不能含有回车或换行符");
    return {};
}

// The field with what the file cannot hold taken out; a removal can bring a separator
// together, hence the repeat.
QString holdableField(QString field)
{
    for (;;) {
        const QString before = field;
        // Example: "+\<//>+" loses "<//>" on the first pass, which leaves "+\+"; the second pass
        // removes that too, and the field ends empty.
        field.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(FieldSeparator).remove(RecordEnd);
        // Dropping the final backslash leaves the field ending in "+", which no longer joins the
        // separator after it.
        if (field.endsWith(JoiningEnd))
            field.chop(1);
        if (field == before)
            return field;
    }
}

} // namespace

double pauseSecondsOf(const QString &pauseTime)
{
    // The program's usual rule: the leading number, else 0.
    const double seconds = leadingNumber(pauseTime);
    // An infinite or NaN result counts as 0, the same as text without a number.
    return std::isfinite(seconds) ? seconds : 0.0;
}

int pauseMsOf(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 0;
    // Example: 0.25 s gives 250 ms and 0.0004 s rounds to 0. Values at or above INT_MAX ms are
    // capped so the conversion to int cannot overflow.
    const double ms = std::round(seconds * 1000.0);
    return ms >= double(INT_MAX) ? INT_MAX : int(ms);
}

QString PauseSymbolTable::lineBreakMark()
{
    return QStringLiteral("回");
}

QStringList PauseSymbolTable::markerSymbols()
{
    return {QStringLiteral("[*mp3]"), QStringLiteral("[-mp3]"), QStringLiteral("[+mp3]")};
}

bool PauseSymbolTable::isMarkerSymbol(const QString &symbol)
{
    return markerSymbols().contains(symbol);
}

QByteArray PauseSymbolTable::defaultFileBytes()
{
    // Six records, 。、；？！…, each with pause 0. The last has no trailing "\r\n", so these bytes
    // differ from what serialize writes for the same entries.
    return GbkCodec::encode(QStringLiteral("+\\+。+\\+0+\\+<//>\r\n"
                                        "+\\+、+\\+0+\\+<//>\r\n"
                                        "+\\+；+\\+0+\\+<//>\r\n"
                                        "+\\+？+\\+0+\\+<//>\r\n"
                                        "+\\+！+\\+0+\\+<//>\r\n"
                                        "+\\+…+\\+0+\\+<//>"));
}

QString PauseSymbolTable::filePath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QString::fromLatin1(FileName));
}

QList<PauseSymbol> PauseSymbolTable::defaultEntries()
{
    return parse(GbkCodec::decode(defaultFileBytes()));
}

static FileWriteResult writeBytes(const QString &path, const QByteArray &bytes)
{
    // The data directory is created first, so a directory not yet made does not stop the write on
    // its own.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return AtomicFileWriter::writeFile(path, {bytes});
}

FileWriteResult PauseSymbolTable::writeDefaultFile(const QString &dataDir)
{
    return writeBytes(filePath(dataDir), defaultFileBytes());
}

QString PauseSymbolTable::symbolProblem(const QString &symbol)
{
    // "\n" is the stored line-break symbol and needs no field check, since serialize writes it as
    // 回.
    if (symbol == QLatin1String("\n"))
        return {};
    // A literal 回 would read back as a line break, so it cannot be a symbol of its own.
    if (symbol == lineBreakMark())
        return QStringLiteral("“回”在 sj.ini 中代表回车/换行符");
    if (symbol.contains(QLatin1Char('\r')) || symbol.contains(QLatin1Char('\n')))
        return QStringLiteral("回车或换行符只能用“回车/换行符”选项设为停顿符号");
    return fieldProblem(symbol);
}

QString PauseSymbolTable::pauseProblem(const QString &pauseTime)
{
    return fieldProblem(pauseTime);
}

QByteArray PauseSymbolTable::serialize(const QList<PauseSymbol> &entries)
{
    QString text;
    for (const PauseSymbol &entry : entries) {
        // Unlike symbolProblem this strips instead of refusing; an entry whose symbol strips to
        // nothing is left out.
        const QString symbol = entry.symbol == QLatin1String("\n") ? lineBreakMark() : holdableField(entry.symbol);
        if (symbol.isEmpty())
            continue;
        QString pause = holdableField(entry.pauseTime);
        if (pause.isEmpty())
            pause = QStringLiteral("0");
        text += FieldSeparator + symbol + FieldSeparator + pause + FieldSeparator + RecordEnd
                + QStringLiteral("\r\n");
    }
    return GbkCodec::encode(text);
}

FileWriteResult PauseSymbolTable::writeFile(const QString &dataDir, const QList<PauseSymbol> &entries)
{
    return writeBytes(filePath(dataDir), serialize(entries));
}

QList<PauseSymbol> PauseSymbolTable::parse(const QString &text)
{
    QList<PauseSymbol> entries;
    const QStringList records = text.split(RecordEnd);
    for (const QString &record : records) {
        const QStringList parts = record.split(FieldSeparator);
        // parts[0] is whatever precedes the first separator, such as the previous record's "\r\n".
        // Fewer than three parts means there is no pause field.
        if (parts.size() < 3)
            continue;
        const QString &symbol = parts.at(1);
        const QString &pause = parts.at(2);
        if (symbol.isEmpty() || pause.isEmpty())
            continue;
        // 回 becomes "\n" again, the reverse of serialize.
        entries.append({symbol == lineBreakMark() ? QStringLiteral("\n") : symbol, pause});
    }
    return entries;
}

PauseSymbolTable::PauseSymbolTable()
{
    setUserEntries({});
}

QString PauseSymbolTable::load(const QString &dataDir)
{
    const QString path = filePath(dataDir);
    if (!QFile::exists(path)) {
        // Without the file there would be no symbols at all: reading goes on with the
        // defaults it would have held.
        const FileWriteResult created = writeDefaultFile(dataDir);
        // The file is not read: the defaults go into memory and the write error is returned.
        if (!created) {
            setUserEntries(defaultEntries());
            return created.error;
        }
    }
    QFile file(path);
    QByteArray bytes;
    // A file that cannot be opened reads as empty, which gives no user symbols and the large chunk
    // size.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    setUserEntries(parse(GbkCodec::decode(bytes)));
    return {};
}

void PauseSymbolTable::setUserEntries(const QList<PauseSymbol> &entries)
{
    m_entries = entries;
    // With no user symbols, 10240 positions are cut at once instead of 1024.
    m_chunkSize = entries.isEmpty() ? LargeChunkSize : SmallChunkSize;
    // The markers go last, so user symbols are searched first and userEntries can drop exactly
    // markerSymbols().size() entries from the end.
    for (const QString &marker : markerSymbols())
        m_entries.append({marker, QStringLiteral("0")});
}

QList<PauseSymbol> PauseSymbolTable::userEntries() const
{
    return m_entries.mid(0, m_entries.size() - markerSymbols().size());
}

QString PauseSymbolTable::pauseOf(const QString &symbol) const
{
    for (const PauseSymbol &entry : m_entries) {
        if (entry.symbol == symbol)
            return entry.pauseTime;
    }
    return {};
}

} // namespace vellora
