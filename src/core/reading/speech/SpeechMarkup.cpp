/*
 * Parses SAPI-style speech markup into a flat list of SpeechMarkupItem values: text with its
 * entities decoded, plus voice, volume, rate and silence changes. parseSpeechMarkup scans for "<"
 * and skips comments and declarations. It hands the body of each well-formed tag to parseTag and
 * the result to MarkupBuilder. MarkupBuilder appends items and keeps one stack per scoped setting,
 * so a closing tag restores the previous value. Unknown tags, malformed tags and unclosed "<" stay
 * in the spoken text. ForwardSearch and the bounded entity lookahead keep the scan close to linear
 * in the input length.
 */
#include "core/reading/speech/SpeechMarkup.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <limits>
#include <optional>

namespace vellora {

namespace {

struct Attribute {
    QString name;
    QString value;
};

struct Tag {
    QString name;   // lower case, without "/"
    bool closing = false;
    bool empty = false; // ends in "/>"
    QList<Attribute> attributes;
};

// How many characters after an "&" its ";" may stand ("&#x10FFFF;" needs 9).
constexpr qsizetype EntityReach = 10;

QString decodeEntities(QStringView text)
{
    // Only these five names are known; any other name leaves the "&" as text.
    static const QHash<QString, QChar> named{{QStringLiteral("lt"), u'<'},   {QStringLiteral("gt"), u'>'},
                                             {QStringLiteral("amp"), u'&'},  {QStringLiteral("quot"), u'"'},
                                             {QStringLiteral("apos"), u'\''}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'&') {
            out.append(c);
            continue;
        }
        // Only a short way on: a search to the end for every stray "&" would make
        // a text of many of them take time by the square of its length.
        const qsizetype semiInWindow =
            text.sliced(i + 1, std::min(EntityReach, text.size() - i - 1)).indexOf(u';');
        // semi is an index into text; it is -1 when no ";" lies within EntityReach characters
        // after the "&".
        const qsizetype semi = semiInWindow < 0 ? -1 : i + 1 + semiInWindow;
        if (semi > i + 1) {
            const QStringView name = text.sliced(i + 1, semi - i - 1);
            if (name.startsWith(u'#')) {
                bool ok = false;
                // "#x41" or "#X41" is read in hex from its third character, and "#65" in decimal
                // from its second; both give 'A'.
                const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X'))
                                      ? name.sliced(2).toUInt(&ok, 16)
                                      : name.sliced(1).toUInt(&ok, 10);
                // Zero, values above 0x10FFFF and unparsable numbers leave the "&" as literal
                // text.
                if (ok && code > 0 && code <= 0x10FFFF) {
                    const char32_t cp = code;
                    out.append(QString::fromUcs4(&cp, 1));
                    i = semi;
                    continue;
                }
            } else if (const auto it = named.constFind(name.toString()); it != named.cend()) {
                out.append(*it);
                i = semi;
                continue;
            }
        }
        out.append(c); // a stray "&" is document text
    }
    return out;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u':' || c == u'.';
}

// Parses the inside of "<…>"; nullopt when it is not a well-formed tag.
std::optional<Tag> parseTag(QStringView body)
{
    Tag tag;
    qsizetype i = 0;
    if (body.startsWith(u'/')) {
        tag.closing = true;
        ++i;
    }
    if (body.endsWith(u'/')) {
        tag.empty = true;
        body.chop(1);
    }
    const qsizetype nameStart = i;
    while (i < body.size() && isNameChar(body[i]))
        ++i;
    // The name must start with an ASCII letter; "3x", or a name starting with a non-ASCII letter,
    // makes the whole "<…>" ordinary text.
    if (i == nameStart || !body[nameStart].isLetter() || body[nameStart].unicode() > 0x7F)
        return std::nullopt;
    tag.name = body.sliced(nameStart, i - nameStart).toString().toLower();
    while (i < body.size()) {
        if (body[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype attrStart = i;
        while (i < body.size() && isNameChar(body[i]))
            ++i;
        // Any character that is neither whitespace nor a name character where an attribute should
        // begin rejects the tag.
        if (i == attrStart)
            return std::nullopt;
        Attribute attribute{body.sliced(attrStart, i - attrStart).toString().toLower(), {}};
        while (i < body.size() && body[i].isSpace())
            ++i;
        if (i >= body.size() || body[i] != u'=')
            return std::nullopt;
        ++i;
        while (i < body.size() && body[i].isSpace())
            ++i;
        if (i >= body.size() || (body[i] != u'"' && body[i] != u'\''))
            return std::nullopt;
        const QChar quote = body[i++];
        // The value runs to the next matching quote, so the other kind of quote may appear inside
        // it.
        const qsizetype end = body.indexOf(quote, i);
        if (end < 0)
            return std::nullopt;
        attribute.value = decodeEntities(body.sliced(i, end - i));
        i = end + 1;
        tag.attributes.append(attribute);
    }
    return tag;
}

QString attributeValue(const Tag &tag, const QString &name)
{
    for (const Attribute &attribute : tag.attributes)
        if (attribute.name == name)
            return attribute.value;
    return {};
}

// "NAME=x;Gender=y" -> x
QString voiceNameOf(const QString &required)
{
    // For example, "Gender=y; Name = x" gives "x": the key is matched ignoring case and
    // surrounding blanks, and a part with no "=" or with an empty key is skipped.
    for (const QString &part : required.split(u';')) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0 && part.left(eq).trimmed().compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return {};
}

// SAPI elements that are understood elsewhere or carry nothing for us: skipped.
bool isOtherSapiElement(const QString &name)
{
    // A listed name makes MarkupBuilder::tag return true, so the tag is dropped from the spoken
    // text while the text between its tags is kept.
    static const QStringList names{QStringLiteral("pitch"), QStringLiteral("emph"), QStringLiteral("spell"),
                                   QStringLiteral("context"), QStringLiteral("pron"), QStringLiteral("bookmark"),
                                   QStringLiteral("partofsp"), QStringLiteral("lang"), QStringLiteral("sapi"),
                                   QStringLiteral("p"), QStringLiteral("s")};
    return names.contains(name);
}

class MarkupBuilder {
public:
    void text(const QString &text)
    {
        // Adjacent text is merged, so "a<!--c-->b" yields a single text item "ab".
        if (text.isEmpty())
            return;
        if (!m_items.isEmpty() && m_items.last().kind == SpeechMarkupItem::Text)
            m_items.last().text += text;
        else
            m_items.append({SpeechMarkupItem::Text, text, 0, false});
    }

    // Returns false when the tag is not one of ours, so its text is spoken.
    bool tag(const Tag &tag)
    {
        const QString &name = tag.name;
        if (name == QLatin1String("voice"))
            return scoped(tag, m_voices, [&] {
                const QString voice = voiceNameOf(attributeValue(tag, QStringLiteral("required")));
                // A voice tag whose required attribute names no voice still opens a scope; it
                // appends nothing and carries on the enclosing setting.
                return voice.isEmpty() ? std::nullopt : std::optional(SpeechMarkupItem{SpeechMarkupItem::Voice, voice, 0, false});
            });
        if (name == QLatin1String("volume"))
            return scoped(tag, m_volumes, [&] { return number(tag, QStringLiteral("level"), SpeechMarkupItem::Volume, 0, 100); });
        if (name == QLatin1String("rate"))
            return scoped(tag, m_rates, [&] { return number(tag, QStringLiteral("absspeed"), SpeechMarkupItem::Rate, -10, 10); });
        if (name == QLatin1String("silence")) {
            if (!tag.closing)
                silence(requestedSilenceMs(attributeValue(tag, QStringLiteral("msec"))));
            return true;
        }
        // Any other tag, such as <b>, returns false and is spoken as written.
        return isOtherSapiElement(name);
    }

    QList<SpeechMarkupItem> items() const { return m_items; }

private:
    using Stack = QList<std::optional<SpeechMarkupItem>>;

    // A number too large for an int still asks for a long silence: it gets the limit.
    static int requestedSilenceMs(const QString &value)
    {
        const QString number = value.trimmed();
        bool ok = false;
        const int ms = number.toInt(&ok);
        if (ok)
            return ms;
        // "99999999999" overflows toInt but is all digits, so it becomes INT_MAX before the caps
        // apply. "abc" or "-99999999999" gives 0.
        const QStringView digits = QStringView(number).sliced(number.startsWith(u'+') ? 1 : 0);
        const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return c >= u'0' && c <= u'9';
        });
        return allDigits ? INT_MAX : 0;
    }

    void silence(int requestedMs)
    {
        // Each silence is capped by MaxSilenceMs, and all silences together by the remaining
        // m_silenceLeftMs. Once that budget is spent, silence tags add nothing, and zero or
        // negative requests add nothing either.
        const int ms = std::min({requestedMs, MaxSilenceMs, m_silenceLeftMs});
        if (ms <= 0)
            return;
        m_silenceLeftMs -= ms;
        m_items.append({SpeechMarkupItem::Silence, {}, ms, false});
    }

    static std::optional<SpeechMarkupItem> number(const Tag &tag, const QString &attribute, SpeechMarkupItem::Kind kind,
                                                  int low, int high)
    {
        bool ok = false;
        // A missing or non-numeric value yields no item, and an out-of-range value is clamped:
        // level="150" gives 100 and absspeed="-20" gives -10.
        const int value = attributeValue(tag, attribute).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        return SpeechMarkupItem{kind, {}, std::clamp(value, low, high), false};
    }

    // An empty element changes the setting from here on; an opening tag changes it
    // until its closing tag, which brings back what was in force before.
    template<typename Make>
    bool scoped(const Tag &tag, Stack &stack, Make make)
    {
        // The bottom entry is the setting from before any tag, so a closing tag never pops it; an
        // unmatched closing tag is consumed and changes nothing.
        if (tag.closing) {
            if (stack.size() > 1) {
                stack.removeLast();
                emitState(stack.last(), tag.name);
            }
            return true;
        }
        const std::optional<SpeechMarkupItem> item = make();
        if (item)
            m_items.append(*item);
        // An unusable value keeps the current state but still pushes a level, so its closing tag
        // pops the right one.
        const std::optional<SpeechMarkupItem> state = item ? item : stack.last();
        // An empty element replaces the top entry, so its setting lasts until the enclosing
        // element closes.
        if (tag.empty)
            stack.last() = state;
        else
            stack.append(state);
        return true;
    }

    void emitState(const std::optional<SpeechMarkupItem> &state, const QString &name)
    {
        if (state) {
            m_items.append(*state);
            return;
        }
        // When no earlier setting was recorded, an item of the tag's kind is appended with its
        // flag set for volume and rate only.
        const SpeechMarkupItem::Kind kind = name == QLatin1String("voice")    ? SpeechMarkupItem::Voice
                                            : name == QLatin1String("volume") ? SpeechMarkupItem::Volume
                                                                              : SpeechMarkupItem::Rate;
        m_items.append({kind, {}, 0, kind != SpeechMarkupItem::Voice});
    }

    QList<SpeechMarkupItem> m_items;
    int m_silenceLeftMs = MaxSilenceMsPerMarkup;
    Stack m_voices{std::nullopt};
    Stack m_volumes{std::nullopt};
    Stack m_rates{std::nullopt};
};

// Where a needle next occurs at or after a position that only moves forward. An
// answer holds until the position passes it, and "nowhere" holds for good, so
// the text is searched once in all rather than once for every stray "<": markup
// full of unclosed "<?" or "<!--" would otherwise take time by the square of its
// length.
class ForwardSearch {
public:
    ForwardSearch(QStringView text, QStringView needle) : m_text(text), m_needle(needle) {}

    qsizetype from(qsizetype position)
    {
        // A new search runs only when the position moves back or passes the last match. A match at
        // 40 answers every from(10) through from(40) without searching, and after "nowhere" no
        // later position searches again.
        if (position < m_searchedFrom || (m_found >= 0 && position > m_found)) {
            m_searchedFrom = position;
            m_found = m_text.indexOf(m_needle, position);
        }
        return m_found;
    }

private:
    QStringView m_text;
    QStringView m_needle;
    qsizetype m_searchedFrom = std::numeric_limits<qsizetype>::max(); // nothing searched yet
    qsizetype m_found = -1;
};

} // namespace

QList<SpeechMarkupItem> parseSpeechMarkup(const QString &markup)
{
    const QStringView text(markup);
    MarkupBuilder builder;
    ForwardSearch commentEnd(text, u"-->");
    ForwardSearch declarationEnd(text, u"?>");
    ForwardSearch tagEnd(text, u">");
    ForwardSearch nextOpen(text, u"<");
    qsizetype textStart = 0;
    qsizetype i = 0;
    const auto flushText = [&](qsizetype end) { builder.text(decodeEntities(text.sliced(textStart, end - textStart))); };
    while (i < text.size()) {
        if (text[i] != u'<') {
            ++i;
            continue;
        }
        // Comments and the XML declaration are skipped whole.
        if (text.sliced(i).startsWith(u"<!--")) {
            // An unclosed "<!--" is not skipped; it falls through and is handled like any other
            // "<".
            const qsizetype end = commentEnd.from(i + 4);
            if (end >= 0) {
                flushText(i);
                // In "a<!--x-->b", "-->" is found at 6, so scanning resumes at 9, the "b".
                i = textStart = end + 3;
                continue;
            }
        }
        if (text.sliced(i).startsWith(u"<?")) {
            const qsizetype end = declarationEnd.from(i + 2);
            if (end >= 0) {
                flushText(i);
                i = textStart = end + 2;
                continue;
            }
        }
        const qsizetype close = tagEnd.from(i + 1);
        const qsizetype open = nextOpen.from(i + 1);
        // In "a < b <c>", the first "<" is text because another "<" comes before its ">".
        if (close < 0 || (open >= 0 && open < close)) {
            ++i; // a stray "<" is document text
            continue;
        }
        const std::optional<Tag> tag = parseTag(text.sliced(i + 1, close - i - 1).trimmed());
        if (!tag) {
            ++i;
            continue;
        }
        flushText(i);
        if (builder.tag(*tag)) {
            i = textStart = close + 1;
        } else {
            // textStart stays at the "<", so the unknown tag is flushed together with the text
            // after it.
            textStart = i; // not ours: spoken as it stands
            i = close + 1;
        }
    }
    flushText(text.size());
    return builder.items();
}

bool looksLikeSpeechMarkup(const QString &text)
{
    // "  <speak>" counts as markup and "hello <b>" does not; empty or all-blank text is not
    // markup.
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        return c == u'<';
    }
    return false;
}

} // namespace vellora
