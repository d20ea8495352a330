/*
 * Replaces with a space each UTF-16 unit of speech text that falls in a sorted table of inclusive
 * code point ranges, unless the voice's language code is listed for that range.
 * isUnsafeSpeechCharacter first rejects anything outside the table's overall span, then
 * binary-searches for the range that could hold the unit and checks its language list.
 * sanitizeSpeechText applies that test unit by unit, so the result has the same length as the
 * input.
 */
#include "core/reading/speech/SpeechTextSanitizer.h"

#include <algorithm>
#include <iterator>

namespace vellora {

namespace {

// Found by speaking every code point alone with each installed espeak-ng 1.51
// voice under AddressSanitizer: each range reads freed memory with every voice
// except those of the languages named, which read the script themselves.
struct UnsafeRange {
    // Both bounds are inclusive, and no two ranges overlap, which the binary search below relies
    // on.
    char16_t first;
    char16_t last;
    // Matched word by word and ignoring case, so "EN" matches "en" but "e" matches nothing.
    QLatin1StringView safeFor; // language codes, separated by blanks
};

// One list per script, shared by all of that script's ranges in the table.
constexpr QLatin1StringView Greek("af bs el en grc hr lt mk sr vi");
constexpr QLatin1StringView Devanagari("hi kok mr ne sd ur");
constexpr QLatin1StringView Bengali("as bn bpy");
constexpr QLatin1StringView Gurmukhi("pa");
constexpr QLatin1StringView Gujarati("gu pa");
constexpr QLatin1StringView Tamil("ta");
constexpr QLatin1StringView Kannada("kn");
constexpr QLatin1StringView Malayalam("ml");
constexpr QLatin1StringView Sinhala("si");
constexpr QLatin1StringView Georgian("ka");
constexpr QLatin1StringView Korean("ko");

// In code point order.
constexpr UnsafeRange UnsafeRanges[] = {
    {0x0380, 0x0385, Greek},     {0x0387, 0x0387, Greek},     {0x038B, 0x038B, Greek},     {0x038D, 0x038D, Greek},
    {0x03A2, 0x03A2, Greek},     {0x03F6, 0x03F6, Greek},     {0x0970, 0x0970, Devanagari},
    {0x09E4, 0x09EF, Bengali},   {0x09F2, 0x09F3, Bengali},   {0x09F7, 0x09F9, Bengali},   {0x09FB, 0x09FB, Bengali},
    {0x09FD, 0x09FF, Bengali},   {0x0A64, 0x0A6F, Gurmukhi},  {0x0A76, 0x0A77, Gurmukhi},  {0x0A7B, 0x0A7B, Gurmukhi},
    {0x0A7E, 0x0A7F, Gurmukhi},  {0x0AE4, 0x0AF8, Gujarati},  {0x0AFD, 0x0AFF, Gujarati},  {0x0B80, 0x0B80, Tamil},
    {0x0B84, 0x0B84, Tamil},     {0x0B8B, 0x0B8C, Tamil},     {0x0B96, 0x0B98, Tamil},     {0x0B9B, 0x0B9B, Tamil},
    {0x0B9D, 0x0B9D, Tamil},     {0x0BA0, 0x0BA2, Tamil},     {0x0BA6, 0x0BA7, Tamil},     {0x0BAB, 0x0BAD, Tamil},
    {0x0BBA, 0x0BBC, Tamil},     {0x0BC4, 0x0BC4, Tamil},     {0x0BD3, 0x0BD4, Tamil},     {0x0BDA, 0x0BEF, Tamil},
    {0x0BFB, 0x0BFF, Tamil},     {0x0C80, 0x0C80, Kannada},   {0x0C84, 0x0C84, Kannada},   {0x0CC5, 0x0CC5, Kannada},
    {0x0CCE, 0x0CD2, Kannada},   {0x0CE6, 0x0CEF, Kannada},   {0x0CFD, 0x0CFF, Kannada},   {0x0D00, 0x0D01, Malayalam},
    {0x0D04, 0x0D04, Malayalam}, {0x0D0D, 0x0D0D, Malayalam}, {0x0D45, 0x0D45, Malayalam}, {0x0D49, 0x0D49, Malayalam},
    {0x0D52, 0x0D52, Malayalam}, {0x0D55, 0x0D56, Malayalam}, {0x0D5B, 0x0D5B, Malayalam}, {0x0D5E, 0x0D5F, Malayalam},
    {0x0D62, 0x0D62, Malayalam}, {0x0D66, 0x0D6F, Malayalam}, {0x0DC7, 0x0DC9, Sinhala},   {0x0DCB, 0x0DCD, Sinhala},
    {0x0DD5, 0x0DD5, Sinhala},   {0x0DD7, 0x0DD7, Sinhala},   {0x0DE2, 0x0DF1, Sinhala},   {0x0DF5, 0x0DF9, Sinhala},
    {0x0DFB, 0x0DFF, Sinhala},   {0x10C6, 0x10C6, Georgian},  {0x10C8, 0x10CC, Georgian},  {0x10CE, 0x10CF, Georgian},
    {0x10FB, 0x10FB, Georgian},  {0x1180, 0x11A7, Korean},    {0x11C3, 0x11FF, Korean},
};

// Splits the list on single blanks and compares each code with language, ignoring case.
bool listsLanguage(QLatin1StringView languages, QStringView language)
{
    for (const QLatin1StringView &code : QLatin1StringView(languages).tokenize(u' '))
        if (code.compare(language, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool isUnsafeSpeechCharacter(char16_t c, QStringView language)
{
    // Text outside the span of the whole table (from 0x0380 to 0x11FF), such as ASCII or CJK,
    // returns here without a search.
    if (c < UnsafeRanges[0].first || c > std::prev(std::end(UnsafeRanges))->last)
        return false;
    // The first range that ends at or after c.
    const UnsafeRange *range = std::lower_bound(std::begin(UnsafeRanges), std::end(UnsafeRanges), c,
                                                [](const UnsafeRange &r, char16_t code) { return r.last < code; });
    // A unit in a gap finds the next range but fails the first check: 0x0386 finds {0x0387,
    // 0x0387} and stays.
    return range != std::end(UnsafeRanges) && range->first <= c && !listsLanguage(range->safeFor, language);
}

QString sanitizeSpeechText(const QString &text, QStringView language)
{
    // Copying first shares the data, so a text with nothing to replace costs no allocation.
    QString out = text; // shared until a character is replaced
    // Reads from text rather than out, so the test never sees a space that has already been put
    // in. Surrogate halves never match, since every range lies below them.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isUnsafeSpeechCharacter(text[i].unicode(), language))
            out[i] = u' ';
    return out;
}

} // namespace vellora
