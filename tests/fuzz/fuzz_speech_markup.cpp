// Speech markup from any text: a document can hold anything.
#include "FuzzCheck.h"

#include "core/reading/speech/SpeechMarkup.h"
#include "core/reading/speech/SpeechTextSanitizer.h"

#include <QString>

#include <cstdint>

using namespace vellora;
using vellora::fuzz::check;

namespace {

// Checks each item against the bounds the parser must keep: a range per kind, no empty or adjacent
// text items, and a running total of silence held to the per-markup cap.
void checkItems(const QString &markup, const QList<SpeechMarkupItem> &items)
{
    // Kept as qint64 so that the total of many silences stays exact when it is compared with the
    // cap.
    qint64 silenceMs = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SpeechMarkupItem &item = items[i];
        switch (item.kind) {
        case SpeechMarkupItem::Text:
            check(!item.text.isEmpty(), "no empty text item");
            check(i == 0 || items[i - 1].kind != SpeechMarkupItem::Text, "neighbouring texts are merged");
            break;
        case SpeechMarkupItem::Volume:
            check(item.value >= 0 && item.value <= 100, "volume within 0..100");
            break;
        case SpeechMarkupItem::Rate:
            check(item.value >= -10 && item.value <= 10, "rate within -10..10");
            break;
        case SpeechMarkupItem::Silence:
            check(item.value > 0 && item.value <= MaxSilenceMs, "one silence within 1 ms..the limit");
            silenceMs += item.value;
            break;
        case SpeechMarkupItem::Voice:
            // Voice items carry no value to bound.
            break;
        }
    }
    check(silenceMs <= MaxSilenceMsPerMarkup, "all silences together within the limit");
    // Text without "<" or "&" holds no markup: it is spoken as it stands.
    if (!markup.contains(u'<') && !markup.contains(u'&'))
        check(markup.isEmpty() ? items.isEmpty() : items == QList<SpeechMarkupItem>{{SpeechMarkupItem::Text, markup, 0, false}},
              "text without markup stays whole");
}

// For each of four language tags, sanitizing must keep the length and replace exactly the
// characters isUnsafeSpeechCharacter flags, each with a space, so offsets into the text still
// point at the same places.
void checkSanitizer(const QString &text)
{
    for (const QStringView language : {u"en", u"cmn", u"ko", u"bn"}) {
        const QString clean = sanitizeSpeechText(text, language);
        check(clean.size() == text.size(), "sanitizing keeps every position");
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool unsafe = isUnsafeSpeechCharacter(text[i].unicode(), language);
            check(unsafe ? clean[i] == u' ' : clean[i] == text[i], "only unsafe characters are replaced");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString markup = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Its answer is not checked; it only has to return on any input.
    looksLikeSpeechMarkup(markup);
    const QList<SpeechMarkupItem> items = parseSpeechMarkup(markup);
    checkItems(markup, items);
    checkSanitizer(markup);
    // Parsed text can differ from the raw markup, so the sanitizer is tried on each text item too.
    for (const SpeechMarkupItem &item : items)
        if (item.kind == SpeechMarkupItem::Text)
            checkSanitizer(item.text); // entities can make any character
    return 0;
}
