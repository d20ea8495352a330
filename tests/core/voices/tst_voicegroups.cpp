/*
 * Tests two functions. voiceLanguage derives a language from a voice description.
 * groupVoicesByLanguage groups a voice list by that language, Chinese first, English second and
 * the rest by name, with an optional text filter and an index that stays shown. shape turns each
 * group into one line, so a whole result compares as a string list, and each voice's listIndex
 * points back into Voices.
 */
#include "core/reading/voices/VoiceGroups.h"

#include <QTest>

using namespace vellora;

namespace {

// The engine's list order: not grouped, Chinese and English scattered.
const QStringList Voices{
    QStringLiteral("Afrikaans"),                              // 0
    QStringLiteral("English - America"),                      // 1
    QStringLiteral("German"),                                 // 2
    QStringLiteral("Chinese Mandarin 中文普通话"),            // 3
    QStringLiteral("Portuguese - Brazil"),                    // 4
    QStringLiteral("English - Great Britain - female 2"),     // 5
    QStringLiteral("Hakka Chinese 客家话"),                   // 6
    QStringLiteral("Portuguese - Portugal"),                  // 7
    QStringLiteral("Chinese Mandarin 中文普通话 - female 2"), // 8
    QStringLiteral("Basque"),                                 // 9
};

// Each group as "language: index index …".
QStringList shape(const QList<VoiceGroup> &groups)
{
    // One line per group, in the order the groups are returned.
    QStringList lines;
    for (const VoiceGroup &group : groups) {
        QString line = group.language + QLatin1Char(':');
        for (const GroupedVoice &voice : group.voices) {
            line += QLatin1Char(' ') + QString::number(voice.listIndex);
            // A voice whose text is not the one at its list index is marked.
            if (voice.description != Voices.value(voice.listIndex))
                line += QLatin1Char('!');
        }
        lines << line;
    }
    return lines;
}

} // namespace

class VoiceGroupsTest : public QObject {
    Q_OBJECT
private slots:
    void languageOfADescription_data();
    void languageOfADescription();
    void chineseThenEnglishThenByName();
    void filtering_data();
    void filtering();
    void chosenVoiceStaysShown();
};

void VoiceGroupsTest::languageOfADescription_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("language");
    // The first four rows all map to the Chinese group, including one with no English word. The
    // rest take the text before the first " - ", or the whole description if there is no dash.
    QTest::newRow("Mandarin") << QStringLiteral("Chinese Mandarin 中文普通话") << QStringLiteral("中文");
    QTest::newRow("Cantonese variant") << QStringLiteral("Chinese Cantonese 粤语 - male 3") << QStringLiteral("中文");
    QTest::newRow("Hakka") << QStringLiteral("Hakka Chinese 客家话") << QStringLiteral("中文");
    QTest::newRow("中文 only") << QStringLiteral("某中文语音") << QStringLiteral("中文");
    QTest::newRow("English region") << QStringLiteral("English - Scotland") << QStringLiteral("English");
    QTest::newRow("English variant") << QStringLiteral("English - America - male 1") << QStringLiteral("English");
    QTest::newRow("region after dash") << QStringLiteral("Portuguese - Brazil") << QStringLiteral("Portuguese");
    QTest::newRow("no dash") << QStringLiteral("Basque") << QStringLiteral("Basque");
}

void VoiceGroupsTest::languageOfADescription()
{
    QFETCH(QString, description);
    QFETCH(QString, language);
    QCOMPARE(voiceLanguage(description), language);
}

void VoiceGroupsTest::chineseThenEnglishThenByName()
{
    // Within a group, voices keep list order (3 6 8). After the first two groups, the rest are
    // alphabetical.
    QCOMPARE(shape(groupVoicesByLanguage(Voices)),
             (QStringList{QStringLiteral("中文: 3 6 8"), QStringLiteral("English: 1 5"), QStringLiteral("Afrikaans: 0"),
                          QStringLiteral("Basque: 9"), QStringLiteral("German: 2"),
                          QStringLiteral("Portuguese: 4 7")}));
    // An empty voice list yields no groups.
    QVERIFY(groupVoicesByLanguage({}).isEmpty());
}

void VoiceGroupsTest::filtering_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // A filter of blanks counts as empty, so the expected rows are the unfiltered result.
    QTest::newRow("empty shows all") << QStringLiteral("  ") << shape(groupVoicesByLanguage(Voices));
    QTest::newRow("any case, inside a word") << QStringLiteral("BRAZ") << QStringList{QStringLiteral("Portuguese: 4")};
    // Voice 6 does not contain this text itself; it is shown because its group's name matches.
    QTest::newRow("group name finds its voices") << QStringLiteral("中文")
                                                 << QStringList{QStringLiteral("中文: 3 6 8")};
    QTest::newRow("Chinese text") << QStringLiteral("客家") << QStringList{QStringLiteral("中文: 6")};
    // The filter is split on spaces and every word must appear, ignoring case. Only voice 8 has
    // both words.
    QTest::newRow("every word must match") << QStringLiteral("female chinese")
                                           << QStringList{QStringLiteral("中文: 8")};
    QTest::newRow("across groups") << QStringLiteral("female")
                                   << QStringList{QStringLiteral("中文: 8"), QStringLiteral("English: 5")};
    QTest::newRow("nothing") << QStringLiteral("klingon") << QStringList{};
}

void VoiceGroupsTest::filtering()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(shape(groupVoicesByLanguage(Voices, filter)), expected);
}

void VoiceGroupsTest::chosenVoiceStaysShown()
{
    // Voice 1 does not match the filter but is kept in its own English group, which still comes
    // before Portuguese.
    QCOMPARE(shape(groupVoicesByLanguage(Voices, QStringLiteral("portug"), 1)),
             (QStringList{QStringLiteral("English: 1"), QStringLiteral("Portuguese: 4 7")}));
    // A kept index outside the list changes nothing.
    QCOMPARE(shape(groupVoicesByLanguage(Voices, QStringLiteral("basque"), 42)), QStringList{QStringLiteral("Basque: 9")});
}

QTEST_GUILESS_MAIN(VoiceGroupsTest)
#include "tst_voicegroups.moc"
