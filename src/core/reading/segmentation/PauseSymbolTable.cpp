#include "core/reading/segmentation/PauseSymbolTable.h"

#include "core/common/GbkCodec.h"
#include "core/common/TextNumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <climits>
#include <cmath>

namespace vellora {

namespace {

const QString RecordEnd = QStringLiteral("<//>");
const QString FieldSeparator = QStringLiteral("+\\+");

} // namespace

double pauseSecondsOf(const QString &pauseTime)
{
    // The program's usual rule: the leading number, else 0.
    const double seconds = leadingNumber(pauseTime);
    return std::isfinite(seconds) ? seconds : 0.0;
}

int pauseMsOf(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0.0)
        return 0;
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

static void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(bytes);
    file.commit();
}

void PauseSymbolTable::writeDefaultFile(const QString &dataDir)
{
    writeBytes(filePath(dataDir), defaultFileBytes());
}

QByteArray PauseSymbolTable::serialize(const QList<PauseSymbol> &entries)
{
    QString text;
    for (const PauseSymbol &entry : entries) {
        const QString symbol = entry.symbol == QLatin1String("\n") ? lineBreakMark() : entry.symbol;
        // A pause is a number; separators or line breaks typed into it would
        // break the record apart, so they are left out.
        QString pause = entry.pauseTime;
        pause.remove(FieldSeparator).remove(RecordEnd).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        text += FieldSeparator + symbol + FieldSeparator + pause + FieldSeparator + RecordEnd
                + QStringLiteral("\r\n");
    }
    return GbkCodec::encode(text);
}

void PauseSymbolTable::writeFile(const QString &dataDir, const QList<PauseSymbol> &entries)
{
    writeBytes(filePath(dataDir), serialize(entries));
}

QList<PauseSymbol> PauseSymbolTable::parse(const QString &text)
{
    QList<PauseSymbol> entries;
    const QStringList records = text.split(RecordEnd);
    for (const QString &record : records) {
        const QStringList parts = record.split(FieldSeparator);
        if (parts.size() < 3)
            continue;
        const QString &symbol = parts.at(1);
        const QString &pause = parts.at(2);
        if (symbol.isEmpty() || pause.isEmpty())
            continue;
        entries.append({symbol == lineBreakMark() ? QStringLiteral("\n") : symbol, pause});
    }
    return entries;
}

PauseSymbolTable::PauseSymbolTable()
{
    setUserEntries({});
}

void PauseSymbolTable::load(const QString &dataDir)
{
    const QString path = filePath(dataDir);
    if (!QFile::exists(path))
        writeDefaultFile(dataDir);
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    setUserEntries(parse(GbkCodec::decode(bytes)));
}

void PauseSymbolTable::setUserEntries(const QList<PauseSymbol> &entries)
{
    m_entries = entries;
    m_chunkSize = entries.isEmpty() ? LargeChunkSize : SmallChunkSize;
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
