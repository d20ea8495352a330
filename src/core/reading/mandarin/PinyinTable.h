#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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

    // The tone of a character's usual reading (1..5), 0 when unknown.
    int characterTone(char32_t codePoint) const;
    // The usual reading of a character beyond the basic plane (the voice knows none
    // of them), or an empty string.
    QString characterReading(char32_t codePoint) const;

    bool isEmpty() const { return m_words->readings.empty() && m_characters.isEmpty(); }

private:
    // Looked up without copying the text: the keys point into m_wordTexts.
    struct Words {
        QStringList texts;
        std::unordered_map<std::u16string_view, QStringList> readings;
        std::vector<quint8> longestFrom = std::vector<quint8>(0x10000, 0); // by first unit
    };
    std::shared_ptr<Words> m_words = std::make_shared<Words>();
    std::shared_ptr<std::vector<quint8>> m_tones = std::make_shared<std::vector<quint8>>(0x10000, 0); // basic plane
    QHash<char32_t, QString> m_characters; // beyond the basic plane
};

// The tone of a tone-numbered syllable: 1..4, 5 for the neutral tone, 0 if none.
int toneOf(QStringView syllable);

} // namespace vellora
