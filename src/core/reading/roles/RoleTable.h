#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vellora {

// One role: who speaks, and with which voice, volume (0..100) and rate (-10..10). The
// volume and rate stay text, as typed; they are read as numbers when applied.
struct RoleRow {
    QString name;
    QString voice;
    QString volume;
    QString rate;

    // The texts a new row starts with: "角色" + its number, no voice, 100, 0.
    static RoleRow initial(int number);
    bool operator==(const RoleRow &) const = default;
};

inline constexpr int MinRoleCount = 2;
inline constexpr int MaxRoleCount = 99;
inline constexpr QStringView RoleFieldSeparator = u"//-//";

// The stored role count as the rows start with it: 2..99.
int clampedRoleCount(int stored);

// The role rows in row order, and their stored form (one line per row, every row
// written, "name//-//voice//-//volume//-//rate//-//\r\n", GB18030), which is both the
// role table file and the role header in front of a document.
class RoleTable {
public:
    explicit RoleTable(int count = 6);

    int count() const { return int(m_rows.size()); }
    // number: 1..count()
    const RoleRow &row(int number) const { return m_rows.at(number - 1); }
    void setRow(int number, const RoleRow &row) { m_rows[number - 1] = row; }
    // More rows at the end, with their initial texts; never fewer.
    void growTo(int count);

    QByteArray toBytes() const;
    // Fills row i from line i of the stored form; a line of fewer than four fields is
    // skipped, lines beyond the rows are ignored, rows beyond the lines stay as they are.
    void fill(const QByteArray &bytes);
    // The lines of a stored form: a line break at the very end makes no extra line, an
    // empty line inside does.
    static int lineCount(const QByteArray &bytes);

    // Why a name cannot be stored (it would split its line or its fields), empty when it can.
    static QString nameRefusal(const QString &name);

private:
    static QList<QByteArray> lines(const QByteArray &bytes);
    QList<RoleRow> m_rows;
};

} // namespace vellora
