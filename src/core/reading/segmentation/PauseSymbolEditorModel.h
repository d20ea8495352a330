#pragma once

#include "core/reading/segmentation/PauseSymbolTable.h"

#include <QObject>

namespace vellora {

class Settings;

// Rules of the table editor "句子停顿符号设置" on the settings page: the symbol box,
// the list of symbols with their pauses, the confirm / apply keys, the clear/restore
// toggle and the two check boxes. The widget shows this state and forwards actions.
class PauseSymbolEditorModel : public QObject {
    Q_OBJECT
public:
    struct Row {
        QString pauseTime;
        QString symbol; // as shown: a line break is "回"
        bool operator==(const Row &other) const = default;
    };

    static QString clearCaption() { return QStringLiteral("清空停顿符号"); }
    static QString restoreCaption() { return QStringLiteral("恢复停顿符号"); }

    PauseSymbolEditorModel(PauseSymbolTable &table, QString dataDir, Settings &settings, QObject *parent = nullptr);

    const QString &boxText() const { return m_boxText; }
    const QList<Row> &rows() const { return m_rows; }
    bool confirmEnabled() const { return m_confirmEnabled; }
    bool applyEnabled() const { return m_applyEnabled; }
    const QString &toggleCaption() const { return m_toggleCaption; }
    bool lineBreakAllowed() const { return m_lineBreakAllowed; }
    bool includeTail() const { return m_includeTail; }

    // LoadPauseSymbols followed by ShowPauseSymbols (start-up). Returns why a missing
    // sj.ini could not be created (the defaults are then in force, unsaved), or an empty
    // string.
    QString loadAndShow();
    // ShowPauseSymbols: box and rows from the table; both keys disabled.
    void show();
    // The two check boxes from the settings, without their change handling.
    void showOptions();

    void editBox(const QString &text); // typing in the box
    // "确认输入". A symbol sj.ini cannot hold leaves the box, and inputRefused says so.
    void confirm();
    void selectRow(int row);           // starts editing the row's pause
    // A pause sj.ini cannot hold is refused: the row keeps its pause, inputRefused says why.
    void setRowPause(int row, const QString &pauseTime);
    // "应用设置": the rows go to sj.ini and the table. When the file cannot be written the
    // table takes them all the same, saveFailed says so and "应用设置" stays enabled.
    void apply();
    void toggle();                     // "清空停顿符号" / "恢复停顿符号"
    void setLineBreakAllowed(bool ticked); // "回车/换行符"
    void setIncludeTail(bool ticked);      // "朗读时包含尾部符号"

signals:
    void changed();
    // What the user entered was not taken; `text`, one line, says what and why.
    void inputRefused(const QString &text);
    // sj.ini could not be written; `text` says why and what holds meanwhile.
    void saveFailed(const QString &text);

private:
    void takeIntoTable(const QList<PauseSymbol> &entries, const FileWriteResult &written);

    PauseSymbolTable &m_table;
    QString m_dataDir;
    Settings &m_settings;
    QString m_boxText;
    QList<Row> m_rows;
    bool m_confirmEnabled = false;
    bool m_applyEnabled = false;
    QString m_toggleCaption = clearCaption();
    bool m_lineBreakAllowed = false;
    bool m_includeTail = true;
};

} // namespace vellora
