#pragma once

#include "core/reading/mandarin/PinyinTable.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace vellora {

// A piece of prepared text for one voice: Latin-script words for the English
// partner voice, or Chinese text (with tone-numbered pinyin where the Mandarin
// voice would misread a character) for the Mandarin voice.
struct PreparedRun {
    QString text;
    bool latin = false;
    // sourceOf[k]: where the words at text[k] start in the original text;
    // sourceOf[text.size()] is where the run ends there.
    QList<int> sourceOf;
};

// Prepares text for a Mandarin voice the way a Chinese listener expects to hear
// it: numbers, years, dates, times, telephone numbers, symbols and units become
// Chinese words; full-width digits and letters count as ASCII; words whose
// characters have several readings and the sandhi of 一 and 不 are written as
// tone-numbered pinyin, which the Mandarin voice reads inside Chinese text;
// characters the voice does not know get their reading. Latin words (with the
// digits joined to them: iPhone 15, COVID-19) are cut out as Latin runs, and
// pinyin written with tone marks stays Chinese.
class MandarinFrontEnd {
public:
    explicit MandarinFrontEnd(PinyinTable table = {});

    QList<PreparedRun> prepare(QStringView text) const;

    // The runs' texts put together: what the voices are given, for tests and tools.
    QString spokenText(QStringView text) const;

private:
    PinyinTable m_table;
};

} // namespace vellora
