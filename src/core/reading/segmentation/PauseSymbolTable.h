#pragma once

#include "core/common/AtomicFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// One sentence symbol and the pause waited after a sentence it closes.
struct PauseSymbol {
    QString symbol;    // a line break is held as "\n" (shown and stored as "回")
    QString pauseTime; // seconds, as text ("0", "0.5", "2"); text without a leading number counts as 0

    bool operator==(const PauseSymbol &other) const = default;
};

// Seconds of a pause text: its leading number; text without one gives 0.
double pauseSecondsOf(const QString &pauseTime);
// The same in milliseconds, rounded (1.5 s -> 1500 ms); never negative.
int pauseMsOf(double seconds);

// The user's sentence symbols, read from sj.ini in the data directory, followed by
// the three opening tags of the music markers, which are neither shown nor saved.
//
// The file is GB18030 text, one record per entry: "+\+" symbol "+\+" pause "+\+<//>"
// and "\r\n". It is read by cutting the text at every "<//>" and each record at every
// "+\+", and an entry with an empty symbol or pause is skipped. So a field cannot be
// empty, cannot contain "+\+" or "<//>", and cannot end in "+\" (with the separator
// after it that reads as "+\+" one character early). A line break as a symbol is
// written as "回"; any other line break is no part of a symbol or pause.
class PauseSymbolTable {
public:
    static constexpr int SmallChunkSize = 1024;  // the file gave at least one symbol
    static constexpr int LargeChunkSize = 10240; // the file gave none
    static constexpr const char *FileName = "sj.ini";
    // The editor's and the file's stand-in for a line break.
    static QString lineBreakMark();
    // The opening tags of the music markers; each is its own paired symbol.
    static QStringList markerSymbols();
    static bool isMarkerSymbol(const QString &symbol);

    // Exact bytes of the file written when it is missing and by "恢复停顿符号".
    static QByteArray defaultFileBytes();
    // The entries of the default file.
    static QList<PauseSymbol> defaultEntries();
    static QString filePath(const QString &dataDir);
    static FileWriteResult writeDefaultFile(const QString &dataDir);
    // Writes one record per entry, each followed by "\r\n" (the table editor's form).
    // A "\n" symbol is written as "回". Every entry the checks below accept reads back
    // exactly; of any other, what the file cannot hold is dropped (an emptied pause is
    // written as "0", an emptied symbol leaves its entry out).
    static FileWriteResult writeFile(const QString &dataDir, const QList<PauseSymbol> &entries);

    // Why the file cannot hold this symbol or pause text, as the table editor says it;
    // empty when it can.
    static QString symbolProblem(const QString &symbol);
    static QString pauseProblem(const QString &pauseTime);

    // Parses file text: records split at "<//>", fields at "+\+"; incomplete records skipped.
    static QList<PauseSymbol> parse(const QString &text);
    static QByteArray serialize(const QList<PauseSymbol> &entries);

    PauseSymbolTable();

    // LoadPauseSymbols: create the default file when missing, read it, set the chunk
    // size and append the marker entries. When the missing file cannot be created (a
    // read-only data directory, a full disk) the default entries are used in memory and
    // the reason is returned; otherwise an empty string.
    QString load(const QString &dataDir);
    // The same from already parsed entries (no markers in them).
    void setUserEntries(const QList<PauseSymbol> &entries);

    // Every entry in search order, the three markers last.
    const QList<PauseSymbol> &entries() const { return m_entries; }
    // The entries the user sees and saves (without the markers).
    QList<PauseSymbol> userEntries() const;
    int chunkSize() const { return m_chunkSize; }

    // Pause text of a symbol ("\n" for the line break), or an empty string when absent.
    QString pauseOf(const QString &symbol) const;

private:
    QList<PauseSymbol> m_entries;
    int m_chunkSize = LargeChunkSize;
};

} // namespace vellora
