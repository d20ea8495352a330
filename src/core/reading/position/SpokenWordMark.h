#pragma once

#include "core/reading/speech/SentenceSpeaker.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace vellora {

// Where in the editor the text given to an engine for a sentence lies: the speaker
// removes line breaks, converts to traditional characters for one voice (one
// character for one) and may give the sentence in runs, one piece after another.
// A piece is placed when it matches the sentence (line breaks left out) character
// by character from `from` on, a Chinese character also matching any other one
// (the traditional conversion); blanks around the piece are not needed to match.
struct SpokenTextPlacement {
    // Editor position of each position of the given text; -1 where it has none.
    QList<int> editorPositions;
    // Where the next piece of the same sentence is searched from (sentence text
    // without line breaks).
    int next = 0;
};
std::optional<SpokenTextPlacement> placeSpokenText(const QString &given, int sentenceStart, const QString &sentenceText,
                                                   int from);

// Editor range of a word of the given text, when every character of it has a place.
std::optional<std::pair<int, int>> editorRangeOfWord(const SpokenTextPlacement &placement, int position, int length);

// The word being read, as a range of the editor ("逐词高亮"): the engines' word events
// for the utterances of the sentence being read, placed in the sentence's editor range.
// Where a word cannot be placed for certain nothing is marked rather than the wrong
// word. Pausing keeps the mark; clear() (stop) and a new sentence take it away.
class SpokenWordMark : public QObject {
    Q_OBJECT
public:
    explicit SpokenWordMark(QObject *parent = nullptr);

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // The word events of engine come here from now on.
    void follow(SpeechEngine &engine);

    // SentenceSpeaker::utteranceGiven.
    void utteranceGiven(SpeechPurpose purpose, const SpeechEngine *engine, UtteranceId id, const QString &text);
    // ReadingController::sentenceStarted (its editor range and text).
    void sentenceStarted(int start, int length, const QString &text);
    void wordReached(const SpeechEngine *engine, UtteranceId id, int textPosition, int length);
    // Reading stopped.
    void clear();

    std::optional<std::pair<int, int>> markedRange() const { return m_marked; }

signals:
    void wordMarked(int start, int length);
    void wordCleared();

private:
    struct Utterance {
        const SpeechEngine *engine = nullptr;
        UtteranceId id = NoUtterance;
        QString text;
        std::optional<SpokenTextPlacement> placement; // placed at its first word
        bool placed = false;
    };
    void unmark();

    bool m_enabled = false;
    bool m_inSentence = false;
    int m_sentenceStart = 0;
    QString m_sentenceText;
    int m_searchFrom = 0;
    QList<Utterance> m_utterances;
    std::optional<std::pair<int, int>> m_marked;
};

} // namespace vellora
