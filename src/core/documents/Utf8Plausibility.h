#pragma once

#include <QStringView>

namespace vellora {

// Whether a text read as UTF-8 looks like something a person wrote, or like GB18030
// bytes that merely happen to be valid UTF-8 as well. Short GB18030 texts often are:
// a two-byte Chinese character whose bytes are C2…DF followed by 80…BF reads as one
// character between U+0080 and U+07FF (小 as Cyrillic С, 聠 as a C1 control, 呔 as NKo).
//
// Not plausible when the text holds
//   - a character that text never holds: a C1 control, an unassigned code point, a
//     noncharacter, or a combining mark with nothing (or a letter of another script)
//     to combine with; or
//   - no character that the rest of the text backs up. Backed up are: characters from
//     U+0800 on that are not letters (CJK punctuation, symbols, emoji, fullwidth forms)
//     and letters of Han, kana, Hangul and Bopomofo, except private use and the rare
//     ideographs of planes 2 and 3; non-ASCII Latin letters when the text has ASCII
//     letters; signs U+00A0…U+00BF (°, ©, £, «, …) when it has ASCII letters or digits;
//     letters of any other script when the text has at least three letters of it;
//     combining marks on ASCII letters (a decomposed accent).
// ASCII alone backs up nothing: a text without non-ASCII characters is the same in both.
class Utf8Plausibility {
public:
    static bool isPlausible(QStringView utf8Reading);
};

} // namespace vellora
