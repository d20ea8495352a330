/*
 * Parses GBK profile bytes into a list of lines, each keeping its raw bytes and, for section and
 * key lines, a trimmed decoded name. Lookups scan that list in order and take the first match by
 * case-insensitive name; a key search ends at the next section line. setValue edits or inserts a
 * single line, so every other line serializes with its bytes unchanged.
 */
#include "core/shell/ProfileFile.h"

#include "core/common/GbkCodec.h"

namespace vellora {
namespace {

// A newline is not a blank here, because parse has already split the lines on it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArray trimBytes(QByteArrayView bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && isBlank(bytes[begin]))
        ++begin;
    while (end > begin && isBlank(bytes[end - 1]))
        --end;
    return bytes.sliced(begin, end - begin).toByteArray();
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Callers trim both names first, so this only compares without letter case.
bool sameTrimmedName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Cuts GBK bytes to at most `limit` bytes without splitting a character.
QString decodeLimited(const QByteArray &bytes, int limit)
{
    // Text within the limit is decoded once, with no per-character counting.
    if (bytes.size() <= limit)
        return GbkCodec::decode(bytes);
    const QString full = GbkCodec::decode(bytes);
    QString out;
    qsizetype used = 0;
    // Each character is encoded again to count its GBK bytes, and a surrogate pair counts as one
    // unit. Counting stops before the first character that would pass the limit, so with a limit
    // of 3 the text "a中b" (1+2+1 bytes) comes out as "a中".
    for (qsizetype i = 0; i < full.size(); ++i) {
        qsizetype len = 1;
        if (full[i].isHighSurrogate() && i + 1 < full.size())
            len = 2;
        const qsizetype size = GbkCodec::encode(full.mid(i, len)).size();
        if (used + size > limit)
            break;
        used += size;
        out += full.mid(i, len);
        // Skips the low surrogate that was already taken with its pair.
        i += len - 1;
    }
    return out;
}

} // namespace

bool ProfileFile::sameName(const QString &a, const QString &b)
{
    return sameTrimmedName(trimBlanks(a), trimBlanks(b));
}

ProfileFile::Line ProfileFile::parseLine(const QByteArray &raw)
{
    Line line;
    line.raw = raw;
    const QByteArray trimmed = trimBytes(raw);
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        // Without a ']' the rest of the line is the name; text after ']' is ignored, so "[ini] x"
        // names "ini".
        const QByteArray name = close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1);
        line.isSection = true;
        line.name = trimBlanks(GbkCodec::decode(name));
        return line;
    }
    // The first '=' ends the name, so a value may contain '=' and a name never does. A line that
    // is neither a section nor a key (a comment or blank) is still kept and serialized.
    const qsizetype eq = raw.indexOf('=');
    if (eq >= 0) {
        line.isKey = true;
        line.name = trimBlanks(GbkCodec::decode(raw.left(eq)));
        line.valueStart = eq + 1;
    }
    return line;
}

ProfileFile ProfileFile::parse(const QByteArray &bytes)
{
    ProfileFile file;
    // Empty bytes give no lines, and serialize then gives empty bytes.
    if (bytes.isEmpty())
        return file;
    QList<QByteArray> rawLines = bytes.split('\n');
    // A final '\n' would leave an empty last piece, so "a\n" and "a" both parse to one line.
    if (bytes.endsWith('\n'))
        rawLines.removeLast();
    for (QByteArray &raw : rawLines) {
        // Accepts both \r\n and bare \n line ends.
        if (raw.endsWith('\r'))
            raw.chop(1);
        file.m_lines.append(parseLine(raw));
    }
    return file;
}

QByteArray ProfileFile::serialize() const
{
    QByteArray out;
    for (const Line &line : m_lines) {
        out += line.raw;
        // The last line also gets \r\n, so a file read without a final break gains one when
        // written.
        out += "\r\n";
    }
    return out;
}

QStringList ProfileFile::sectionNames() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.isSection)
            names << line.name;
    }
    return names;
}

qsizetype ProfileFile::findSection(const QString &section) const
{
    const QString wanted = trimBlanks(section);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].isSection && sameTrimmedName(m_lines[i].name, wanted))
            return i;
    }
    return -1;
}

qsizetype ProfileFile::findKey(qsizetype sectionIndex, const QString &key) const
{
    const QString wanted = trimBlanks(key);
    // Only the first matching section is searched, so a key that appears only under a later
    // section of the same name is not found.
    for (qsizetype i = sectionIndex + 1; i < m_lines.size() && !m_lines[i].isSection; ++i) {
        if (m_lines[i].isKey && sameTrimmedName(m_lines[i].name, wanted))
            return i;
    }
    return -1;
}

std::optional<QString> ProfileFile::value(const QString &section, const QString &key) const
{
    const qsizetype s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const qsizetype k = findKey(s, key);
    if (k < 0)
        return std::nullopt;
    const Line &line = m_lines[k];
    // valueStart is an offset into raw, so the value bytes are trimmed before decoding and
    // cutting.
    return decodeLimited(trimBytes(QByteArrayView(line.raw).sliced(line.valueStart)), MaxValueBytes);
}

QString ProfileFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

void ProfileFile::setValue(const QString &section, const QString &key, const QString &value)
{
    QString oneLine = value;
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');
    const QByteArray valueBytes = GbkCodec::encode(oneLine);
    const QString keyName = trimBlanks(key);

    qsizetype s = findSection(section);
    if (s < 0) {
        // A missing section is appended at the end of the file.
        m_lines.append(parseLine("[" + GbkCodec::encode(trimBlanks(section)) + "]"));
        s = m_lines.size() - 1;
    }
    const qsizetype k = findKey(s, keyName);
    if (k >= 0) {
        // Keep the name as spelt in the file; only the value changes.
        Line &line = m_lines[k];
        // Keeps the name bytes before '=' but drops the blanks around them and around '=', so "
        // Size = 5" set to 7 becomes "Size=7" with valueStart 5.
        line.raw = trimBytes(QByteArrayView(line.raw).first(line.valueStart - 1)) + '=' + valueBytes;
        line.valueStart = line.raw.indexOf('=') + 1;
        return;
    }
    // New key: after the last non-blank line of the section.
    qsizetype insertAt = s + 1;
    // insertAt moves past each non-blank line, so blank lines that end a section stay below the
    // new key. With a header at index 0 followed by "a=1", "" and a next section, the key goes in
    // at index 2.
    for (qsizetype i = s + 1; i < m_lines.size() && !m_lines[i].isSection; ++i) {
        if (!trimBytes(m_lines[i].raw).isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, parseLine(GbkCodec::encode(keyName) + '=' + valueBytes));
}

} // namespace vellora
