/*
 * Keeps the numbered role rows and converts them to and from their stored byte form. Rows are only
 * ever appended with their initial texts; fill overwrites existing rows by index and never changes
 * the count. The private lines splitter serves both fill and lineCount, so the two agree on what
 * counts as a line.
 */
#include "core/reading/roles/RoleTable.h"

#include "core/common/GbkCodec.h"

#include <QtGlobal>

namespace vellora {

RoleRow RoleRow::initial(int number)
{
    // Called with the row's 1-based number, so the first row is 角色1.
    const QString name = QStringLiteral("角色") + QString::number(number);
    return {name, {}, QStringLiteral("100"), QStringLiteral("0")};
}

int clampedRoleCount(int stored)
{
    return qBound(MinRoleCount, stored, MaxRoleCount);
}

RoleTable::RoleTable(int count)
{
    growTo(count);
}

void RoleTable::growTo(int count)
{
    // Appends only; a count at or below the current size leaves the rows as they are.
    while (m_rows.size() < count)
        m_rows.append(RoleRow::initial(int(m_rows.size()) + 1));
}

QByteArray RoleTable::toBytes() const
{
    QString text;
    const QString separator = RoleFieldSeparator.toString();
    for (const RoleRow &row : m_rows)
        text += row.name + separator + row.voice + separator + row.volume + separator + row.rate + separator +
                QStringLiteral("\r\n");
    return GbkCodec::encode(text);
}

QList<QByteArray> RoleTable::lines(const QByteArray &bytes)
{
    // Example: "a\r\nb\r\n" splits into "a\r", "b\r" and an empty tail; the tail is dropped and
    // the \r chopped, leaving "a" and "b".
    QList<QByteArray> result = bytes.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast(); // the line break at the very end ends the last line
    for (QByteArray &line : result)
        if (line.endsWith('\r'))
            line.chop(1);
    return result;
}

int RoleTable::lineCount(const QByteArray &bytes)
{
    return int(lines(bytes).size());
}

void RoleTable::fill(const QByteArray &bytes)
{
    const QList<QByteArray> all = lines(bytes);
    for (int i = 0; i < all.size() && i < count(); ++i) {
        const QStringList fields = GbkCodec::decode(all.at(i)).split(RoleFieldSeparator.toString());
        // A written line ends with the separator, so it splits into five fields with the last one
        // empty; only the first four are taken.
        if (fields.size() <= 3)
            continue;
        m_rows[i] = {fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
    }
}

QString RoleTable::nameRefusal(const QString &name)
{
    if (name.contains(RoleFieldSeparator))
        return QStringLiteral("角色名称不能含有 //-// ，无法保存到角色表中！");
    if (name.contains(u'\n') || name.contains(u'\r'))
        return QStringLiteral("角色名称不能含有换行符，无法保存到角色表中！");
    return {};
}

} // namespace vellora
