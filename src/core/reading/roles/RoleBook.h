#pragma once

#include "core/reading/roles/RoleTable.h"
#include "core/reading/voices/VoicePanelModel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vellora {

class Settings;

// The role rows of the role page and their file: which row is selected, what each
// row holds, the role table file (written whole and atomically after every change)
// and the role header it makes for documents. While the role page is shown the main
// voice box and sliders set the selected row (RoleVoiceTarget).
class RoleBook : public QObject, public RoleVoiceTarget {
    Q_OBJECT
public:
    // tableFile: the role table file in the data directory.
    RoleBook(Settings &settings, QString tableFile, QObject *parent = nullptr);

    // The rows as the stored count makes them (2..99), with their initial texts, row 1
    // selected; with loadTable the table file fills them.
    void createRows(bool loadTable);
    // Fills the rows from the table file; a missing or unreadable file leaves them.
    void loadTable();

    const RoleTable &table() const { return m_table; }
    int selectedRole() const { return m_selected; }
    void selectRole(int number);

    // Edits of a row's boxes; each writes the table file. A name that cannot be stored
    // is refused (refused(), the row keeps its name).
    bool setName(int number, const QString &name);
    void setVoice(int number, const QString &voice);
    void setVolume(int number, const QString &volume);
    void setRate(int number, const QString &rate);

    // BuildRoleTable: the table file written from the rows; returns its bytes, the
    // role header for a document.
    QByteArray buildTable();
    // A role header from a document or a text: more rows when it has more lines (the
    // count stored for the next start), then the rows filled from it and the file written.
    void applyHeader(const QByteArray &header);

    // "Ctrl键输入角色名称": releasing Ctrl in the editor enters the selected role's name.
    bool ctrlEntersName() const;
    void setCtrlEntersName(bool on);
    // "自动保存角色语音库信息": the role table is saved into documents.
    bool savesIntoDocuments() const;
    void setSavesIntoDocuments(bool on);
    // "角色数量" as typed into its box; the rows follow at the next start.
    void setStoredRoleCount(const QString &text);
    int storedRoleCount() const;
    // What InsertRoleName puts into the editor for a row: its name and "：".
    QString markerOf(int number) const;

    // The page of role reading is shown (the reading kind follows it).
    void setPageShown(bool shown) { m_pageShown = shown; }
    bool rolePageShown() const override { return m_pageShown; }
    void setSelectedRoleVoice(const QString &voice) override;
    void setSelectedRoleRate(int rate) override;
    void setSelectedRoleVolume(int volume) override;

signals:
    // The rows were made anew (their number may have changed): every row to show again.
    void rowsReplaced();
    void rowChanged(int number);
    void selectedRoleChanged(int number);
    // A name was refused, with the reason to show.
    void refused(const QString &message);
    // The table file could not be written.
    void writeFailed(const QString &message);

private:
    void setRow(int number, const RoleRow &row);
    bool validRow(int number) const { return number >= 1 && number <= m_table.count(); }

    Settings &m_settings;
    QString m_tableFile;
    RoleTable m_table;
    int m_selected = 1;
    bool m_pageShown = false;
};

} // namespace vellora
