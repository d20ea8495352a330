#include "platform/espeak/EspeakUtterance.h"

#include "core/reading/mandarin/MandarinFrontEnd.h"
#include "core/reading/speech/LatinRuns.h"
#include "core/reading/speech/SpeechMarkup.h"
#include "core/reading/speech/SpeechTextSanitizer.h"

#include <cmath>

namespace vellora {

namespace {
constexpr int NormalWordsPerMinute = 175;
constexpr int SlowestWordsPerMinute = 80;

// The words end with a sentence mark (closing quotes and blanks after it aside).
bool closesSentence(const QString &words)
{
    static const QString marks = QStringLiteral("。！？!?.…");
    static const QString closers = QStringLiteral("\"')”’」』）");
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        const QChar c = words.at(i);
        if (!c.isSpace() && !closers.contains(c))
            return marks.contains(c);
    }
    return false;
}

// The voice's sentence pause goes where a sentence ends, and always after the last
// words: the text is at least one sentence.
QList<SpeechPiece> withSentenceEnds(QList<SpeechPiece> pieces)
{
    qsizetype last = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        SpeechPiece &piece = pieces[i];
        piece.endPause = !piece.text.isEmpty() && closesSentence(piece.text);
        if (!piece.text.isEmpty())
            last = i;
    }
    if (last >= 0)
        pieces[last].endPause = true;
    return pieces;
}

// "sit/cmn-Latn-pinyin+f2" -> "cmn"
QString languageOf(const QByteArray &espeakName)
{
    QByteArrayView name(espeakName);
    name = name.sliced(name.lastIndexOf('/') + 1);
    for (const char end : {'+', '-'})
        if (const qsizetype at = name.indexOf(end); at >= 0)
            name.truncate(at);
    return QString::fromLatin1(name);
}

// Every text on its way to espeak-ng passes here: characters that make the library
// read freed memory with this voice become spaces of the same length, so the
// positions of the words stay right.
SpeechPiece textPiece(const QString &words, const QByteArray &voice, int rate, int volume, int offset)
{
    return {sanitizeSpeechText(words, languageOf(voice)), voice, rate, volume, 0, offset};
}
} // namespace

EspeakSpeed espeakSpeedFor(int sapiRate)
{
    const double factor = std::pow(3.0, std::clamp(sapiRate, -10, 10) / 10.0);
    const int wpm = int(std::lround(NormalWordsPerMinute * factor));
    if (wpm >= SlowestWordsPerMinute)
        return {wpm, 0};
    // Measured: at 80 wpm each gap unit adds about a tenth of the normal duration.
    const double missing = 1.0 / factor - double(NormalWordsPerMinute) / SlowestWordsPerMinute;
    return {SlowestWordsPerMinute, int(std::lround(missing * 10.0))};
}

void withoutClosingPause(QList<SpeechPiece> &pieces)
{
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        if (!pieces[i].text.isEmpty()) {
            pieces[i].endPause = false;
            return;
        }
    }
}

QList<SpeechPiece> buildSpeechPieces(const QString &text, bool isMarkup, const SpeechSettings &settings,
                                     const EspeakVoiceCatalog &catalog, const MandarinFrontEnd *mandarin)
{
    QList<SpeechPiece> pieces;
    EspeakVoice voice = settings.voice;
    int rate = settings.rate;
    int volume = settings.volume;

    // offset < 0: the words' place in the text is not known.
    const auto addText = [&](const QString &words, int offset) {
        if (words.isEmpty())
            return;
        if (mandarin && languageOf(voice.espeakName).compare(u"cmn", Qt::CaseInsensitive) == 0) {
            const qsizetype firstPiece = pieces.size();
            int pieceStart = 0; // where the last piece's words start in words
            for (const PreparedRun &run : mandarin->prepare(words)) {
                const QByteArray &runVoice = run.latin && !voice.latinVoice.isEmpty() ? voice.latinVoice : voice.espeakName;
                const int runStart = run.sourceOf.front();
                if (pieces.size() > firstPiece && pieces.last().voice == runVoice) {
                    // Runs for one voice (no partner voice) stay one phrase.
                    SpeechPiece &last = pieces.last();
                    last.text += sanitizeSpeechText(run.text, languageOf(runVoice));
                    last.sourceOf.removeLast();
                    for (const int source : run.sourceOf)
                        last.sourceOf.append(source - pieceStart);
                    continue;
                }
                pieceStart = runStart;
                SpeechPiece piece = textPiece(run.text, runVoice, rate, volume, offset >= 0 ? offset + runStart : -1);
                piece.sourceOf.reserve(run.sourceOf.size());
                for (const int source : run.sourceOf)
                    piece.sourceOf.append(source - runStart);
                pieces.append(std::move(piece));
            }
            return;
        }
        if (voice.latinVoice.isEmpty()) {
            pieces.append(textPiece(words, voice.espeakName, rate, volume, offset));
            return;
        }
        for (const ScriptRun &run : splitLatinRuns(words)) {
            pieces.append(textPiece(run.text, run.latin ? voice.latinVoice : voice.espeakName, rate, volume, offset));
            if (offset >= 0)
                offset += int(run.text.size()); // the runs put together give the words back
        }
    };

    if (!isMarkup) {
        addText(text, 0);
        return withSentenceEnds(std::move(pieces));
    }
    for (const SpeechMarkupItem &item : parseSpeechMarkup(text)) {
        switch (item.kind) {
        case SpeechMarkupItem::Text:
            addText(item.text, -1);
            break;
        case SpeechMarkupItem::Voice:
            if (item.text.isEmpty())
                voice = settings.voice;
            else if (const EspeakVoice *found = catalog.find(item.text))
                voice = *found;
            break;
        case SpeechMarkupItem::Volume:
            volume = item.reset ? settings.volume : item.value;
            break;
        case SpeechMarkupItem::Rate:
            rate = item.reset ? settings.rate : item.value;
            break;
        case SpeechMarkupItem::Silence:
            pieces.append({QString(), QByteArray(), rate, volume, item.value, -1});
            break;
        }
    }
    return withSentenceEnds(std::move(pieces));
}

} // namespace vellora
