/*
 * Groups voice descriptions by language for the voice list. voiceLanguage names each description's
 * group. groupVoicesByLanguage keeps the voices that pass the filter, collects them into groups in
 * the order they are first seen, then stable-sorts the groups with Chinese first, English second
 * and the rest by name.
 */
#include "core/reading/voices/VoiceGroups.h"

#include <algorithm>

namespace vellora {

namespace {

const QString ChineseGroup = QStringLiteral("中文");
const QString EnglishGroup = QStringLiteral("English");

// Chinese and English lead; the rest follow by name.
int groupRank(const QString &language)
{
    if (language == ChineseGroup)
        return 0;
    if (language == EnglishGroup)
        return 1;
    return 2;
}

} // namespace

QString voiceLanguage(const QString &description)
{
    // A description that mentions "chinese" anywhere is grouped as Chinese, even when it starts
    // with "english".
    if (description.contains(QLatin1String("chinese"), Qt::CaseInsensitive) || description.contains(ChineseGroup))
        return ChineseGroup;
    if (description.startsWith(QLatin1String("english"), Qt::CaseInsensitive))
        return EnglishGroup;
    // "German - Standard" gives "German"; a description without " - " is its own group name,
    // trimmed.
    const qsizetype dash = description.indexOf(QLatin1String(" - "));
    return (dash < 0 ? description : description.left(dash)).trimmed();
}

bool voiceMatchesFilter(const QString &description, const QString &filter)
{
    const QString language = voiceLanguage(description);
    // Each word must appear in the description or in its group name. An empty filter has no words,
    // so every voice passes.
    const QStringList words = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return std::all_of(words.cbegin(), words.cend(), [&](const QString &word) {
        return description.contains(word, Qt::CaseInsensitive) || language.contains(word, Qt::CaseInsensitive);
    });
}

QList<VoiceGroup> groupVoicesByLanguage(const QStringList &descriptions, const QString &filter, int keptIndex)
{
    QList<VoiceGroup> groups;
    for (int i = 0; i < descriptions.size(); ++i) {
        const QString &description = descriptions.at(i);
        // The voice at keptIndex stays even when it fails the filter; a negative keptIndex keeps
        // none.
        if (i != keptIndex && !voiceMatchesFilter(description, filter))
            continue;
        const QString language = voiceLanguage(description);
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const VoiceGroup &g) { return g.language == language; });
        if (group == groups.end()) {
            groups.append({language, {}});
            group = groups.end() - 1;
        }
        // Each entry keeps its index in descriptions, not its place in the group.
        group->voices.append({i, description});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const VoiceGroup &a, const VoiceGroup &b) {
        const int rankA = groupRank(a.language), rankB = groupRank(b.language);
        if (rankA != rankB)
            return rankA < rankB;
        // Ranks 0 and 1 hold one group each, so only other groups compare by name, ignoring case.
        // The stable sort keeps the first-seen order for names that are equal.
        return rankA == 2 && a.language.compare(b.language, Qt::CaseInsensitive) < 0;
    });
    return groups;
}

} // namespace vellora
