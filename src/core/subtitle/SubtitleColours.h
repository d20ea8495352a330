#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace vellora {

// One colour scheme of the subtitle: the letters are filled from top colour to bottom
// colour, the part already read from readTop to readBottom. Colours are 0xRRGGBB, so
// the core needs no GUI type.
struct SubtitleColourScheme {
    QString name;
    quint32 textTop = 0;
    quint32 textBottom = 0;
    quint32 readTop = 0;
    quint32 readBottom = 0;
};

// The seven named schemes in the order of the "颜色搭配" menu.
const QList<SubtitleColourScheme> &subtitleColourSchemes();
// The scheme of that name, or nullptr for a name that is none of the seven.
const SubtitleColourScheme *findSubtitleColourScheme(const QString &name);
// The scheme of the stored name; the default "绿色" for an unknown one, so a mistyped
// settings file still gives readable letters.
const SubtitleColourScheme &subtitleColourSchemeOrDefault(const QString &name);

} // namespace vellora
