#pragma once

#include "core/reading/roles/RoleTable.h"
#include "core/reading/segmentation/PauseSymbolTable.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace vellora {

// Markup for speaking a whole text into one file without mixed reading: a silence
// after every pause symbol (several-character symbols too, found ignoring letter
// case), but never inside a number such as "3.14". With keepPauseSymbol the symbol
// stays in front of its silence, else the silence replaces it.
QString buildPauseMarkup(QStringView text, const QList<PauseSymbol> &pauses, bool keepPauseSymbol);

// The same for role reading: every marker (name and "：") of a named role becomes
// that role's voice switch, and the pauses are marked as above. Where two roles'
// markers overlap, the earlier row wins. Text in front of the first marker stays and
// is spoken with the voice the engine starts with. No marker of any named role in
// the text: nothing.
std::optional<QString> buildRoleMarkup(QStringView text, const QList<RoleRow> &roles, const QList<PauseSymbol> &pauses,
                                       bool keepPauseSymbol);

} // namespace vellora
