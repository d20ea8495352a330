#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// Stand-ins for the Windows font names the settings use ("宋体", "黑体", "SimSun", …):
// families with the same look that Linux CJK font packages install, best first.
// Empty for a name without an alias. Names compare without regard to case or blanks.
QStringList fontFamilyAliases(const QString &fontName);

// The family to draw with for a stored font name: the name itself when it is installed,
// else its first installed alias, else the name unchanged (the font system then falls back).
QString installedFontFamily(const QString &fontName, const QStringList &installedFamilies);

} // namespace vellora
