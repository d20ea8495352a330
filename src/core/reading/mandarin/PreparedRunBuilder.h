#pragma once

#include "core/reading/mandarin/MandarinFrontEnd.h"

#include <QLatin1String>

#include <algorithm>
#include <numeric>

namespace vellora {

// Collects the prepared runs and where their characters come from: text of one
// kind (Latin or Chinese) joins the run before it.
class PreparedRunBuilder {
public:
    // Words said for the characters from sourceStart to sourceEnd.
    void add(const QString &text, bool latin, int sourceStart, int sourceEnd);
    // One pinyin syllable for the characters from sourceStart to sourceEnd, after a
    // space when it follows another.
    void addSyllable(QLatin1String syllable, bool afterAnother, int sourceStart, int sourceEnd);
    // Text kept as it was: each character points to itself.
    void addVerbatim(QStringView text, bool latin, int sourceStart);

    QList<PreparedRun> take() { return std::move(m_runs); }

private:
    static int *grow(QList<int> &list, qsizetype by);
    PreparedRun &runFor(bool latin);

    QList<PreparedRun> m_runs;
};

// Inline: called for every syllable and every piece of text between them.
inline int *PreparedRunBuilder::grow(QList<int> &list, qsizetype by)
{
    const qsizetype old = list.size();
    list.resize(old + by);
    return list.data() + old;
}

inline void PreparedRunBuilder::add(const QString &text, bool latin, int sourceStart, int sourceEnd)
{
    if (text.isEmpty())
        return;
    PreparedRun &run = runFor(latin);
    run.text += text;
    int *source = grow(run.sourceOf, text.size() + 1);
    std::fill_n(source, text.size(), sourceStart);
    source[text.size()] = sourceEnd;
}

inline void PreparedRunBuilder::addSyllable(QLatin1String syllable, bool afterAnother, int sourceStart, int sourceEnd)
{
    PreparedRun &run = runFor(false);
    if (afterAnother)
        run.text += u' ';
    run.text += syllable;
    const qsizetype added = syllable.size() + (afterAnother ? 1 : 0);
    int *source = grow(run.sourceOf, added + 1);
    std::fill_n(source, added, sourceStart);
    source[added] = sourceEnd;
}

inline void PreparedRunBuilder::addVerbatim(QStringView text, bool latin, int sourceStart)
{
    if (text.isEmpty())
        return;
    PreparedRun &run = runFor(latin);
    run.text += text;
    int *source = grow(run.sourceOf, text.size() + 1);
    std::iota(source, source + text.size() + 1, sourceStart);
}

// The run that text of this kind joins, its end mark taken off for what follows.
inline PreparedRun &PreparedRunBuilder::runFor(bool latin)
{
    if (m_runs.isEmpty() || m_runs.last().latin != latin)
        m_runs.append({QString(), latin, {}});
    PreparedRun &run = m_runs.last();
    if (!run.sourceOf.isEmpty())
        run.sourceOf.removeLast();
    return run;
}

} // namespace vellora
