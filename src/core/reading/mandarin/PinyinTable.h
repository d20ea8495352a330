#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vellora {

// Readings in tone-numbered pinyin ("hang2", 5 = neutral): words whose reading
// depends on the word (银行 yin2 hang2), and the most common reading of each
// character. Both tables come from "key reading..." lines.
class PinyinTable {
public:
    PinyinTable() = default;
    // wordLines: "银行 yin2 hang2" per line; characterLines: "行 xing2" per line.
    PinyinTable(QStringView wordLines, QStringView characterLines);

    // The tables shipped with the program.
    static PinyinTable builtIn();

    // The longest word of the table that starts at text[at], with one syllable per
    // character; empty when none does.
    struct Match {
        qsizetype length = 0;
        QStringList syllables;
    };
    Match longestWordAt(QStringView text, qsizetype at) const;

    // The usual reading of a character (a code point), or an empty string.
    QString characterReading(char32_t codePoint) const;

    bool isEmpty() const { return m_words.isEmpty() && m_characters.isEmpty(); }

private:
    QHash<QString, QStringList> m_words;
    QHash<char16_t, int> m_longestFrom; // first character -> longest word that starts with it
    QHash<char32_t, QString> m_characters;
};

// The tone of a tone-numbered syllable: 1..4, 5 for the neutral tone, 0 if none.
int toneOf(QStringView syllable);

} // namespace vellora
