#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// One voice of the voice list as the voice box shows it.
struct GroupedVoice {
    int listIndex = -1; // its place in the engine's list, which "音库" stores
    QString description;
};

struct VoiceGroup {
    QString language;
    QList<GroupedVoice> voices;
};

// The language group a voice description belongs to: "中文" for every Chinese voice,
// "English" for every English one, else the description up to its first " - ".
QString voiceLanguage(const QString &description);

// Whether a description is found by what the user typed: every blank-separated word
// occurs in the description or in its language group, letters in any case.
bool voiceMatchesFilter(const QString &description, const QString &filter);

// The voices grouped by language for the voice box: Chinese first, then English, then
// the other languages in alphabetical order; within a group in list order. Only the
// voices that match filter are taken, and the voice at keptIndex whether it matches or not
// (the chosen voice stays shown). Groups without a voice are left out.
QList<VoiceGroup> groupVoicesByLanguage(const QStringList &descriptions, const QString &filter = QString(),
                                        int keptIndex = -1);

} // namespace vellora
