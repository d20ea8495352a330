#pragma once

#include "core/reading/mandarin/MandarinCharacters.h"

#include <QString>
#include <QStringView>

namespace vellora {

// What a rule says instead of the text at a position: the length it covers there
// (UTF-16 units) and the spoken words, empty for a sign that says nothing.
struct TextReplacement {
    qsizetype length = 0;
    QString text;
};

// Text whose full-width forms are folded to ASCII, looked at around a position by
// the number and symbol rules. It only views the text: the owner keeps it alive.
class FoldedText {
public:
    // Full-width digits, letters and the signs that go with numbers as their ASCII
    // forms; every one is a single unit, so positions stay.
    static QString fold(QStringView text);

    explicit FoldedText(QStringView folded) : m_text(folded) { }

    QStringView view() const { return m_text; }
    qsizetype size() const { return m_text.size(); }
    QChar operator[](qsizetype i) const { return m_text[i]; }
    // Null outside the text, so that rules may look before the start and past the end.
    QChar at(qsizetype i) const { return i >= 0 && i < m_text.size() ? m_text[i] : QChar(); }

    qsizetype digitsEnd(qsizetype i) const
    {
        while (i < m_text.size() && mandarin_characters::isDigit(m_text[i]))
            ++i;
        return i;
    }
    qsizetype digitsStart(qsizetype end) const
    {
        while (end > 0 && mandarin_characters::isDigit(m_text[end - 1]))
            --end;
        return end;
    }
    // Digits that belong to a Latin word: G20, COVID-19, iPhone 15.
    bool joinedToLatin(qsizetype i) const
    {
        using namespace mandarin_characters;
        if (isAsciiLetter(at(i - 1)) || isDigit(at(i - 1)) || at(i - 1) == u'.')
            return true;
        return (at(i - 1) == u'-' || at(i - 1) == u' ') && isAsciiLetter(at(i - 2));
    }

private:
    QStringView m_text;
};

} // namespace vellora
