/*
 * Appends text to the last run of the same kind, or starts a new run, while keeping sourceOf one
 * entry longer than the run's text: one source position per character plus an end mark. runFor
 * drops the old end mark before each addition, and each add writes a new one. For example,
 * add("ab", kind, 5, 8) on a new run gives 5,5,8, and addVerbatim("xy", same kind, 10) then gives
 * 5,5,10,11,12.
 */
#include "core/reading/mandarin/PreparedRunBuilder.h"

#include <algorithm>
#include <numeric>

namespace vellora {

namespace {

int *grow(QList<int> &list, qsizetype by)
{
    const qsizetype old = list.size();
    list.resize(old + by);
    return list.data() + old;
}

} // namespace

void PreparedRunBuilder::add(const QString &text, bool latin, int sourceStart, int sourceEnd)
{
    if (text.isEmpty())
        return;
    PreparedRun &run = runFor(latin);
    run.text += text;
    int *source = grow(run.sourceOf, text.size() + 1);
    std::fill_n(source, text.size(), sourceStart);
    source[text.size()] = sourceEnd;
}

void PreparedRunBuilder::addSyllable(QLatin1String syllable, bool afterAnother, int sourceStart, int sourceEnd)
{
    PreparedRun &run = runFor(false);
    if (afterAnother)
        run.text += u' ';
    run.text += syllable;
    // The separating space maps to sourceStart, like the syllable's letters.
    const qsizetype added = syllable.size() + (afterAnother ? 1 : 0);
    int *source = grow(run.sourceOf, added + 1);
    std::fill_n(source, added, sourceStart);
    source[added] = sourceEnd;
}

void PreparedRunBuilder::addVerbatim(QStringView text, bool latin, int sourceStart)
{
    if (text.isEmpty())
        return;
    PreparedRun &run = runFor(latin);
    run.text += text;
    int *source = grow(run.sourceOf, text.size() + 1);
    std::iota(source, source + text.size() + 1, sourceStart);
}

// The run that text of this kind joins, its end mark taken off for what follows.
PreparedRun &PreparedRunBuilder::runFor(bool latin)
{
    if (m_runs.isEmpty() || m_runs.last().latin != latin)
        m_runs.append({QString(), latin, {}});
    PreparedRun &run = m_runs.last();
    if (!run.sourceOf.isEmpty())
        run.sourceOf.removeLast();
    return run;
}

} // namespace vellora
