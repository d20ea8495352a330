#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vellora {

class RoleTable;

// Where a role starts to speak: its name followed by the full-width colon "：".
struct RoleMarker {
    int position = 0; // of the name's first character
    int length = 0;   // name and colon
    int role = 0;     // row number, from 1
    int end() const { return position + length; }
    bool operator==(const RoleMarker &) const = default;
};

inline constexpr QChar RoleMarkerColon = u'：';

// A role takes part in reading only with a name that is more than blanks.
bool roleTakesPart(const QString &name);

// The first marker of any role that lies wholly in [from, limit). Two roles whose
// markers start at the same place (two rows with one name): the later row speaks.
std::optional<RoleMarker> nextRoleMarker(const QString &text, int from, int limit, const RoleTable &roles);

// The start positions of all markers that end at or before `before`, in text order.
QList<int> roleMarkerPositionsBefore(const QString &text, int before, const RoleTable &roles);

} // namespace vellora
