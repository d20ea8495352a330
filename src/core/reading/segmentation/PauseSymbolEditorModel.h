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

    // LoadPauseSymbols followed by ShowPauseSymbols (start-up).
    void loadAndShow();
    // ShowPauseSymbols: box and rows from the table; both keys disabled.
    void show();
    // The two check boxes from the settings, without their change handling.
    void showOptions();

    void editBox(const QString &text); // typing in the box
    void confirm();                    // "确认输入"
    void selectRow(int row);           // starts editing the row's pause
    void setRowPause(int row, const QString &pauseTime);
    void apply();                      // "应用设置"
    void toggle();                     // "清空停顿符号" / "恢复停顿符号"
    void setLineBreakAllowed(bool ticked); // "回车/换行符"
    void setIncludeTail(bool ticked);      // "朗读时包含尾部符号"

signals:
    void changed();

private:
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
