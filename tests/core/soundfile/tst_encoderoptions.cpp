/*
 * Checks how encoder options are stored, split and chosen. The stored form turns each '-' into '+'
 * and each space into '#', and fromStored reverses this. toArguments splits the options into a
 * list of arguments without handing them to a shell. mp3PathFor swaps the last four characters for
 * ".mp3". Mp3SizeModel offers three presets and a custom entry: it writes the chosen entry to
 * Mp3Size and its options to Mp3Bitrate, and keeps the custom options in Mp3CustomBitrate.
 * encoder_options::inUse reads those settings to get the options the encoder uses.
 */
#include "core/soundfile/EncoderOptions.h"
#include "core/soundfile/Mp3SizeModel.h"

#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"

#include <QSignalSpy>
#include <QTest>

using namespace vellora;
namespace eo = vellora::encoder_options;

class TestEncoderOptions : public QObject {
    Q_OBJECT
private slots:
    void storedFormBothWays_data();
    void storedFormBothWays();
    void typedPlusAndHashDoNotSurviveStoring();
    void optionsSplitIntoArgumentsWithoutAShell_data();
    void optionsSplitIntoArgumentsWithoutAShell();
    void mp3PathReplacesTheLastFourCharacters_data();
    void mp3PathReplacesTheLastFourCharacters();
    void startUpRule_data();
    void startUpRule();
    void choosingEntriesSetsBoxAndSettings();
    void typingIsTakenOnlyForTheCustomEntry();
    void optionsInUseFollowTheSettings();
};

void TestEncoderOptions::storedFormBothWays_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("stored");
    // Each '-' becomes '+' and each space becomes '#', one for one.
    QTest::newRow("default") << QStringLiteral("-b 120 --resample 16") << QStringLiteral("+b#120#++resample#16");
    QTest::newRow("vbr") << QStringLiteral("-V 2") << QStringLiteral("+V#2");
    QTest::newRow("preset 1") << QStringLiteral("-b 128 --resample 16") << QStringLiteral("+b#128#++resample#16");
    QTest::newRow("empty") << QString() << QString();
    // The two spaces become two '#', so the round trip keeps them both.
    QTest::newRow("two spaces") << QStringLiteral("-q  2") << QStringLiteral("+q##2");
}

void TestEncoderOptions::storedFormBothWays()
{
    QFETCH(QString, options);
    QFETCH(QString, stored);
    QCOMPARE(eo::toStored(options), stored);
    QCOMPARE(eo::fromStored(stored), options);
}

void TestEncoderOptions::typedPlusAndHashDoNotSurviveStoring()
{
    // A typed '+' or '#' cannot be told apart from a stored '-' or space, so after a round trip
    // they come back as "-" and " ".
    QCOMPARE(eo::fromStored(eo::toStored(QStringLiteral("--tt a+b#c"))), QStringLiteral("--tt a-b c"));
}

void TestEncoderOptions::optionsSplitIntoArgumentsWithoutAShell_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("preset") << QStringLiteral("-b 128 --resample 16")
                            << QStringList{QStringLiteral("-b"), QStringLiteral("128"), QStringLiteral("--resample"),
                                           QStringLiteral("16")};
    QTest::newRow("extra blanks") << QStringLiteral("  -V   2 ")
                                  << QStringList{QStringLiteral("-V"), QStringLiteral("2")};
    // The semicolon stays part of "128;" and has no meaning as a command separator.
    QTest::newRow("command separator is text")
        << QStringLiteral("-b 128; rm -rf x")
        << QStringList{QStringLiteral("-b"), QStringLiteral("128;"), QStringLiteral("rm"), QStringLiteral("-rf"),
                       QStringLiteral("x")};
    QTest::newRow("substitution is text") << QStringLiteral("--tt $(touch y)")
                                          << QStringList{QStringLiteral("--tt"), QStringLiteral("$(touch"),
                                                         QStringLiteral("y)")};
    // Double quotes join the words into one argument and are themselves removed.
    QTest::newRow("quotes group") << QStringLiteral("--tt \"my title\"")
                                  << QStringList{QStringLiteral("--tt"), QStringLiteral("my title")};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestEncoderOptions::optionsSplitIntoArgumentsWithoutAShell()
{
    QFETCH(QString, options);
    QFETCH(QStringList, arguments);
    QCOMPARE(eo::toArguments(options), arguments);
}

void TestEncoderOptions::mp3PathReplacesTheLastFourCharacters_data()
{
    QTest::addColumn<QString>("wav");
    QTest::addColumn<QString>("mp3");
    QTest::newRow("wav") << QStringLiteral("/tmp/书/名字.wav") << QStringLiteral("/tmp/书/名字.mp3");
    QTest::newRow("numbered") << QStringLiteral("/tmp/名字12.wav") << QStringLiteral("/tmp/名字12.mp3");
    // The last four characters are replaced even when they are not an extension.
    QTest::newRow("no extension") << QStringLiteral("/tmp/abcdefgh") << QStringLiteral("/tmp/abcd.mp3");
    // A path shorter than four characters leaves only ".mp3".
    QTest::newRow("short") << QStringLiteral("ab") << QStringLiteral(".mp3");
}

void TestEncoderOptions::mp3PathReplacesTheLastFourCharacters()
{
    QFETCH(QString, wav);
    QFETCH(QString, mp3);
    QCOMPARE(mp3PathFor(wav), mp3);
}

void TestEncoderOptions::startUpRule_data()
{
    QTest::addColumn<QString>("entry"); // "" = never stored
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<int>("expectedEntry");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<bool>("editable");

    const QString defaultStored = QStringLiteral("+b#120#++resample#16");
    // The stored default options only survive as the custom entry's options.
    QTest::newRow("first start") << QString() << QString() << QString() << 1 << QStringLiteral("-b 128 --resample 16")
                                 << QStringLiteral("+b#128#++resample#16") << false;
    // A preset entry overwrites whatever Mp3Bitrate held, here "+V#9", with its own options.
    QTest::newRow("preset replaces the stored options")
        << QStringLiteral("0") << QStringLiteral("+V#9") << defaultStored << 0 << QStringLiteral("-b 16 --resample 16")
        << QStringLiteral("+b#16#++resample#16") << false;
    QTest::newRow("largest preset") << QStringLiteral("2") << defaultStored << defaultStored << 2
                                    << QStringLiteral("-b 160 --resample 16") << QStringLiteral("+b#160#++resample#16")
                                    << false;
    // The custom entry takes Mp3CustomBitrate ("+V#2") rather than Mp3Bitrate ("+b#64"), copies it
    // into Mp3Bitrate and is the only editable entry.
    QTest::newRow("custom entry uses the custom options")
        << QStringLiteral("3") << QStringLiteral("+b#64") << QStringLiteral("+V#2") << 3 << QStringLiteral("-V 2")
        << QStringLiteral("+V#2") << true;
    // An entry beyond the list falls back to entry 1.
    QTest::newRow("index out of range") << QStringLiteral("7") << defaultStored << defaultStored << 1
                                        << QStringLiteral("-b 128 --resample 16")
                                        << QStringLiteral("+b#128#++resample#16") << false;
}

void TestEncoderOptions::startUpRule()
{
    QFETCH(QString, entry);
    QFETCH(QString, stored);
    QFETCH(QString, custom);
    QFETCH(int, expectedEntry);
    QFETCH(QString, options);
    QFETCH(QString, storedAfter);
    QFETCH(bool, editable);

    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    Settings &settings = data.settings;
    // What LoadSettings gives: the stored value, or the key's default.
    if (!entry.isEmpty()) {
        settings.setInMemory(keys::Mp3Size.toString(), entry);
        settings.setInMemory(keys::Mp3Bitrate.toString(), stored);
        settings.setInMemory(keys::Mp3CustomBitrate.toString(), custom);
    }
    Mp3SizeModel model(settings);
    // Loading is what writes Mp3Bitrate and Mp3Size back, as the checks on the settings below
    // show.
    model.load();
    QCOMPARE(model.entry(), expectedEntry);
    QCOMPARE(model.options(), options);
    QCOMPARE(model.editable(), editable);
    QCOMPARE(settings.get(keys::Mp3Bitrate), storedAfter);
    QCOMPARE(settings.get(keys::Mp3Size), expectedEntry);
    // What the encoder will use matches what the model shows.
    QCOMPARE(eo::inUse(settings), options);
    if (entry.isEmpty())
        QCOMPARE(settings.get(keys::Mp3CustomBitrate), QStringLiteral("+b#120#++resample#16"));
}

void TestEncoderOptions::choosingEntriesSetsBoxAndSettings()
{
    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    data.settings.setInMemory(keys::Mp3CustomBitrate.toString(), QStringLiteral("+V#4"));
    Mp3SizeModel model(data.settings);
    model.load();
    QSignalSpy changed(&model, &Mp3SizeModel::changed);

    // Choosing the custom entry shows its stored "+V#4" as "-V 4" and copies it into Mp3Bitrate.
    model.chooseEntry(3);
    QCOMPARE(model.options(), QStringLiteral("-V 4"));
    QVERIFY(model.editable());
    QCOMPARE(data.settings.get(keys::Mp3Size), 3);
    QCOMPARE(data.settings.get(keys::Mp3Bitrate), QStringLiteral("+V#4"));

    model.chooseEntry(2);
    QCOMPARE(model.options(), QStringLiteral("-b 160 --resample 16"));
    QVERIFY(!model.editable());
    QCOMPARE(data.settings.get(keys::Mp3Bitrate), QStringLiteral("+b#160#++resample#16"));
    // Each valid choice emits changed once.
    QCOMPARE(changed.count(), 2);

    // An out-of-range choice is ignored: the entry stays 2 and no signal is emitted.
    model.chooseEntry(9); // no such entry
    QCOMPARE(model.entry(), 2);
    QCOMPARE(changed.count(), 2);
}

void TestEncoderOptions::typingIsTakenOnlyForTheCustomEntry()
{
    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    Mp3SizeModel model(data.settings);
    model.load();
    // While a preset is shown, typed options are ignored and the custom setting is not touched.
    model.typeOptions(QStringLiteral("-V 0"));
    QCOMPARE(model.options(), QStringLiteral("-b 128 --resample 16"));
    QCOMPARE(data.settings.get(keys::Mp3CustomBitrate), QStringLiteral("+b#120#++resample#16"));

    model.chooseEntry(3);
    // On the custom entry, typing is saved to Mp3CustomBitrate in stored form, and inUse follows
    // it.
    model.typeOptions(QStringLiteral("-V 2"));
    QCOMPARE(model.options(), QStringLiteral("-V 2"));
    QCOMPARE(data.settings.get(keys::Mp3CustomBitrate), QStringLiteral("+V#2"));
    QCOMPARE(eo::inUse(data.settings), QStringLiteral("-V 2"));

    // Leaving for a preset and coming back shows what was typed.
    model.chooseEntry(0);
    // Returning to the custom entry restores the typed options from Mp3CustomBitrate.
    model.chooseEntry(3);
    QCOMPARE(model.options(), QStringLiteral("-V 2"));

    // And the next start keeps it.
    Mp3SizeModel next(data.settings);
    // A fresh model loads the custom entry and its typed options from the same settings.
    next.load();
    QCOMPARE(next.entry(), 3);
    QCOMPARE(next.options(), QStringLiteral("-V 2"));
}

void TestEncoderOptions::optionsInUseFollowTheSettings()
{
    test::TestDataDir data;
    test::setDefaultSettings(data.settings);
    for (int entry = 0; entry < 3; ++entry) {
        data.settings.set(keys::Mp3Size, entry);
        // For each preset, the options in use are that entry's options.
        QCOMPARE(eo::inUse(data.settings), eo::sizeEntries().at(entry).options);
    }
    data.settings.set(keys::Mp3Size, 3);
    data.settings.set(keys::Mp3CustomBitrate, QStringLiteral("+b#32"));
    // For the custom entry, inUse reads Mp3CustomBitrate: "+b#32" gives "-b 32".
    QCOMPARE(eo::inUse(data.settings), QStringLiteral("-b 32"));
    // Three presets plus the custom entry.
    QCOMPARE(eo::sizeEntries().size(), 4);
    QCOMPARE(eo::sizeEntries().at(3).label, QStringLiteral("自义定设置"));
}

QTEST_GUILESS_MAIN(TestEncoderOptions)
#include "tst_encoderoptions.moc"
