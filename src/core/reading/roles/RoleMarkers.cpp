/*
 * Finds role markers, a row's name followed by the full-width colon, by searching the text once
 * for each row whose name takes part. nextRoleMarker keeps the earliest match that fits before the
 * limit, and roleMarkerPositionsBefore gathers every match that ends by the given position.
 */
#include "core/reading/roles/RoleMarkers.h"

#include "core/reading/roles/RoleTable.h"

#include <algorithm>

namespace vellora {

bool roleTakesPart(const QString &name)
{
    return !name.trimmed().isEmpty();
}

std::optional<RoleMarker> nextRoleMarker(const QString &text, int from, int limit, const RoleTable &roles)
{
    std::optional<RoleMarker> best;
    for (int number = 1; number <= roles.count(); ++number) {
        const QString &name = roles.row(number).name;
        if (!roleTakesPart(name))
            continue;
        const QString marker = name + RoleMarkerColon;
        const int found = int(text.indexOf(marker, qMax(from, 0)));
        if (found < 0 || found + marker.size() > limit)
            continue;
        // Because of "<=", a later row whose marker starts at the same place replaces the earlier
        // row.
        if (!best || found <= best->position)
            best = RoleMarker{found, int(marker.size()), number};
    }
    return best;
}

QList<int> roleMarkerPositionsBefore(const QString &text, int before, const RoleTable &roles)
{
    QList<int> positions;
    for (int number = 1; number <= roles.count(); ++number) {
        const QString &name = roles.row(number).name;
        if (!roleTakesPart(name))
            continue;
        const QString marker = name + RoleMarkerColon;
        // The search moves on by one character, so overlapping matches are found. It stops at the
        // first match that ends past `before`.
        for (qsizetype at = text.indexOf(marker); at >= 0 && at + marker.size() <= before;
             at = text.indexOf(marker, at + 1))
            positions.append(int(at));
    }
    std::sort(positions.begin(), positions.end());
    // Two rows with the same name find the same positions; unique keeps one of each after sorting.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

} // namespace vellora
