#pragma once

#include "core/reading/mixed/MixedRuns.h"

#include <QList>
#include <QStringView>

namespace vellora {

// One character of a text as the run cutters see it: a code point (a surrogate pair
// is one character) with its class.
struct ScannedCharacter {
    qsizetype at = 0;
    qsizetype length = 1;
    CharClass charClass = CharClass::Other;
};

inline QList<ScannedCharacter> scanCharacters(QStringView text)
{
    QList<ScannedCharacter> characters;
    characters.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        char32_t code = text.at(i).unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            length = 2;
        }
        characters.append({i, length, charClassOf(code)});
        i += length;
    }
    return characters;
}

} // namespace vellora
