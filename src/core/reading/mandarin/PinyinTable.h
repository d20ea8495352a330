#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <string_view>
#include <vector>

namespace vellora {

// Readings in tone-numbered pinyin ("hang2", 5 = neutral): words whose reading
// depends on the word (银行 yin2 hang2), and the most common reading of each
// character. Both tables come from "key reading..." lines.
class PinyinTable {
public:
    PinyinTable() = default;
    // wordLines: "银行 yin2 hang2" per line; characterLines: "行 xing2" per line.
    PinyinTable(QString wordLines, QString characterLines);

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

    bool isEmpty() const { return m_data->words.empty() && m_data->characters.isEmpty(); }

private:
    // Loaded at every start of the program: every entry is a view into the text of
    // its table, kept here, and words are found through one flat hash table, so
    // loading allocates nothing per entry.
    struct Data {
        struct Word {
            std::u16string_view text;
            QStringView reading;
        };
        QString wordLines;
        QString characterLines;
        std::vector<Word> words;
        std::vector<quint32> buckets; // index + 1 into words; 0: empty
        std::vector<quint8> longestFrom = std::vector<quint8>(0x10000, 0); // by first unit
        std::vector<quint8> tones = std::vector<quint8>(0x10000, 0);       // basic plane
        QHash<char32_t, QStringView> characters;                          // beyond it

        void index();
        const Word *find(std::u16string_view text) const;
    };
    std::shared_ptr<Data> m_data = std::make_shared<Data>();
};

// The tone of a tone-numbered syllable: 1..4, 5 for the neutral tone, 0 if none.
int toneOf(QStringView syllable);

} // namespace vellora
