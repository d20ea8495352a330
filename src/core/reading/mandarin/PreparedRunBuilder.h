#pragma once

#include "core/reading/mandarin/MandarinFrontEnd.h"

#include <QLatin1String>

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
    PreparedRun &runFor(bool latin);

    QList<PreparedRun> m_runs;
};

} // namespace vellora
