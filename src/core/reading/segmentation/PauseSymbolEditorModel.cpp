/*
 * Holds the state of the pause-symbol editor: box text, rows of pause and symbol, key states and
 * toggle caption, each change ending in changed() for the widget. Data moves from the table to box
 * and rows through show, and from the box to rows through confirm, which keeps each known symbol's
 * current pause. It then moves from rows to sj.ini and back into the table through apply. A line
 * break is "\n" in the table but the mark 回 in box and rows, converted at each crossing by
 * shownSymbol and storedSymbol.
 */
#include "core/reading/segmentation/PauseSymbolEditorModel.h"

#include "core/shell/Settings.h"

#include <QSet>

namespace vellora {

namespace {

// Settings keys of the two check boxes, read by showOptions and written by their setters.
const QString AllowLineBreakKey = QStringLiteral("a允许换行符");
const QString IncludeTailKey = QStringLiteral("朗读时包含尾部符号");

// The box's characters; a character outside the basic plane is one symbol, too.
QStringList charactersOf(const QString &text)
{
    QStringList characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A high surrogate forms a pair only when a low surrogate follows; a lone one becomes a
        // one-unit symbol.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        characters << text.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
    }
    return characters;
}

QString shownSymbol(const QString &symbol)
{
    return symbol == QLatin1String("\n") ? PauseSymbolTable::lineBreakMark() : symbol;
}

QString storedSymbol(const QString &shown)
{
    return shown == PauseSymbolTable::lineBreakMark() ? QStringLiteral("\n") : shown;
}

// A character the user cannot see, named.
QString visible(const QString &text)
{
    QString shown = text;
    return shown.replace(QLatin1Char('\r'), QStringLiteral("<回车>")).replace(QLatin1Char('\n'), QStringLiteral("<换行>"));
}

} // namespace

PauseSymbolEditorModel::PauseSymbolEditorModel(PauseSymbolTable &table, QString dataDir, Settings &settings,
                                               QObject *parent)
    : QObject(parent), m_table(table), m_dataDir(std::move(dataDir)), m_settings(settings)
{
}

QString PauseSymbolEditorModel::loadAndShow()
{
    const QString notSaved = m_table.load(m_dataDir);
    show();
    return notSaved;
}

void PauseSymbolEditorModel::show()
{
    m_boxText.clear();
    m_rows.clear();
    for (const PauseSymbol &entry : m_table.userEntries()) {
        const QString symbol = shownSymbol(entry.symbol);
        m_boxText += symbol;
        m_rows.append({entry.pauseTime, symbol});
    }
    // Freshly shown rows match the table, so there is nothing to confirm or apply.
    m_confirmEnabled = false;
    m_applyEnabled = false;
    // An empty table offers restoring the defaults, any other offers clearing.
    m_toggleCaption = m_boxText.isEmpty() ? restoreCaption() : clearCaption();
    emit changed();
}

void PauseSymbolEditorModel::showOptions()
{
    m_lineBreakAllowed = m_settings.flag(AllowLineBreakKey);
    m_includeTail = m_settings.flag(IncludeTailKey);
    emit changed();
}

void PauseSymbolEditorModel::editBox(const QString &text)
{
    m_boxText = text;
    m_confirmEnabled = true;
    emit changed();
}

void PauseSymbolEditorModel::confirm()
{
    QStringList distinct;
    QStringList refused;
    QSet<QString> seen;
    for (const QString &character : charactersOf(m_boxText)) {
        if (seen.contains(character))
            continue;
        seen.insert(character);
        // Tested in stored form, so the mark 回 counts as the line-break symbol and passes instead
        // of being refused as a literal 回.
        if (const QString problem = PauseSymbolTable::symbolProblem(storedSymbol(character)); !problem.isEmpty())
            refused << QStringLiteral("“") + visible(character) + QStringLiteral("”（") + problem + QStringLiteral("）");
        else
            distinct << character;
    }
    // Duplicates and refused symbols leave the box; e.g. "。！。" with nothing refused becomes "。！".
    if (distinct.join(QString()) != m_boxText)
        m_boxText = distinct.join(QString());

    m_rows.clear();
    for (const QString &symbol : distinct) {
        // A symbol already in the table keeps its pause; a new one starts at "0".
        QString pause = m_table.pauseOf(storedSymbol(symbol));
        if (pause.isEmpty())
            pause = QStringLiteral("0");
        m_rows.append({pause, symbol});
    }
    m_confirmEnabled = false;
    m_applyEnabled = true;
    emit changed();
    // Emitted after changed(), so the widget already shows the cleaned box when the message
    // appears.
    if (!refused.isEmpty())
        emit inputRefused(QStringLiteral("停顿符号无法保存到 sj.ini，未被采用：") + refused.join(QStringLiteral("；"))
                          + QStringLiteral("。"));
}

void PauseSymbolEditorModel::selectRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_applyEnabled = true;
    emit changed();
}

void PauseSymbolEditorModel::setRowPause(int row, const QString &pauseTime)
{
    // An unchanged pause is no edit: it neither enables apply nor signals.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).pauseTime == pauseTime)
        return;
    if (const QString problem = PauseSymbolTable::pauseProblem(pauseTime); !problem.isEmpty()) {
        // Shown again as it was, so the refused text does not stay in the list.
        emit changed();
        emit inputRefused(QStringLiteral("停顿时间“") + visible(pauseTime) + QStringLiteral("”无法保存到 sj.ini：")
                          + problem + QStringLiteral("，仍为“") + m_rows.at(row).pauseTime + QStringLiteral("”。"));
        return;
    }
    m_rows[row].pauseTime = pauseTime;
    m_applyEnabled = true;
    emit changed();
}

void PauseSymbolEditorModel::apply()
{
    QList<PauseSymbol> entries;
    for (const Row &row : std::as_const(m_rows))
        entries.append({storedSymbol(row.symbol), row.pauseTime});
    // The file is written first, so takeIntoTable can choose between reloading it and taking the
    // rows directly.
    const FileWriteResult written = PauseSymbolTable::writeFile(m_dataDir, entries);
    takeIntoTable(entries, written);
    // Left enabled after a failure, to try again once the disk has room.
    m_applyEnabled = !written.ok;
    emit changed();
}

void PauseSymbolEditorModel::takeIntoTable(const QList<PauseSymbol> &entries, const FileWriteResult &written)
{
    if (written) {
        // Reloading from the written file leaves the table with exactly what serialize kept of the
        // rows.
        m_table.load(m_dataDir);
        return;
    }
    // On failure the rows go straight into memory, so this run reads with them.
    m_table.setUserEntries(entries);
    emit saveFailed(QStringLiteral("停顿符号无法保存到 ") + PauseSymbolTable::filePath(m_dataDir)
                    + QStringLiteral("：") + written.error
                    + QStringLiteral("\n本次运行按新的停顿符号朗读，但下次启动时不会保留。"));
}

void PauseSymbolEditorModel::toggle()
{
    if (m_toggleCaption == clearCaption()) {
        // Clearing runs the ordinary confirm and apply on an empty box, so an empty sj.ini is
        // written. The line-break option is switched off as well, since no line-break symbol
        // remains.
        m_boxText.clear();
        confirm();
        apply();
        m_lineBreakAllowed = false;
        m_settings.setFlag(AllowLineBreakKey, false);
        m_toggleCaption = restoreCaption();
        emit changed();
    } else {
        // Restoring writes the default file and takes the defaults through the same success and
        // failure path as apply, then redisplays them.
        takeIntoTable(PauseSymbolTable::defaultEntries(), PauseSymbolTable::writeDefaultFile(m_dataDir));
        show();
        m_toggleCaption = clearCaption();
        emit changed();
    }
}

void PauseSymbolEditorModel::setLineBreakAllowed(bool ticked)
{
    m_lineBreakAllowed = ticked;
    m_settings.setFlag(AllowLineBreakKey, ticked);
    // The mark is added to or removed from the box and then confirmed and applied at once, so the
    // option reaches sj.ini without either key.
    if (ticked)
        m_boxText += PauseSymbolTable::lineBreakMark();
    else
        m_boxText.remove(PauseSymbolTable::lineBreakMark());
    confirm();
    apply();
}

void PauseSymbolEditorModel::setIncludeTail(bool ticked)
{
    m_includeTail = ticked;
    m_settings.setFlag(IncludeTailKey, ticked);
    emit changed();
}

} // namespace vellora
