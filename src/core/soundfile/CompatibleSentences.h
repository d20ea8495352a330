#pragma once

#include "core/reading/control/ReadMode.h"
#include "core/reading/speech/SpeechFileJob.h"
#include "core/soundfile/MarkupGenerationText.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace vellora {

// A sentence as compatible generation cuts it, with the pause of its closing symbol.
struct CutSentence {
    QString text;
    double pauseSeconds = 0; // of the symbol that closes it; 0 for the text's last
    bool operator==(const CutSentence &) const = default;
};

// Cuts at every symbol of the pause table (music markers aside), whatever its pause;
// symbols are found ignoring letter case, and a "." between two digits is no cut.
// With includeSymbol the closing symbol stays at the end of its sentence, else it is
// dropped. Sentences that are empty or only line breaks are left out.
QList<CutSentence> cutCompatibleSentences(QStringView text, const QList<PauseSymbol> &pauses, bool includeSymbol);

// One sentence to be spoken on its own: what the engine gets (with its voice switches
// when the sentence needs one), the line of the lyric file and the pause after it.
struct CompatibleSentence {
    SpeechFilePiece piece;
    QString lyric;
    double pauseSeconds = 0;
    bool operator==(const CompatibleSentence &) const = default;
};

struct CompatiblePlan {
    QList<CompatibleSentence> sentences;
    // Not empty: nothing can be generated, and this says why.
    QString refusal;
};

// The sentences of a whole generation text. LRC files keep the closing symbols in the
// sentences, as the lyric shows them. In mixed reading each sentence switches voice in
// front of every run, with long numbers of Chinese runs in Chinese digits; a sentence
// of nothing but symbols is not spoken. In role reading the text behind each named
// role's marker is cut into sentences spoken in that role's voice; text in front of the
// first marker is not spoken, and a text without any marker is refused.
CompatiblePlan planCompatibleSentences(QStringView text, ReadingKind kind, const GenerationMarkupSettings &settings,
                                       bool lrc);

} // namespace vellora
