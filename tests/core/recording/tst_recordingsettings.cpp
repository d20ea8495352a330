/*
 * Checks RecordingSettings: the fixed lists it offers, how stored channel, sample-rate and
 * sample-size indexes become a RecordingFormat, and that choices are written through to the
 * settings file. format() is data-driven. Each row stores up to three texts in memory, builds a
 * RecordingSettings on them, and compares the indexes and format it reports. choicesAreStored
 * flushes the store to disk and reads it back through a second SettingsStore on the same file, so
 * the test sees only what was actually written.
 */
#include "core/audio/recording/RecordingSettings.h"
#include "fakes/TestDataDir.h"

#include <QTest>

Q_DECLARE_METATYPE(vellora::RecordingFormat)

using namespace vellora;
using namespace vellora::test;

class RecordingSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void entries()
    {
        QCOMPARE(RecordingSettings::channelEntries(), QStringList({"单声道", "立体声双声道"}));
        QCOMPARE(RecordingSettings::sampleRateEntries(), QStringList({"8000", "11025", "22050", "44100"}));
        QCOMPARE(RecordingSettings::sampleSizeEntries(), QStringList({"8", "16"}));
    }

    void format_data()
    {
        QTest::addColumn<QString>("channels"); // stored texts; "-" for a key never stored
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("channelIndex");
        QTest::addColumn<int>("rateIndex");
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<RecordingFormat>("format");
        // With nothing stored, indexes 1, 2 and 1 pick stereo, 22050 and 16 bits, the entries at
        // those positions in the lists checked by entries().
        QTest::newRow("defaults") << "-" << "-" << "-" << 1 << 2 << 1 << RecordingFormat{2, 22050, 16};
        QTest::newRow("mono 8000 8") << "0" << "0" << "0" << 0 << 0 << 0 << RecordingFormat{1, 8000, 8};
        QTest::newRow("stereo 11025 16") << "1" << "1" << "1" << 1 << 1 << 1 << RecordingFormat{2, 11025, 16};
        QTest::newRow("mono 44100 16") << "0" << "3" << "1" << 0 << 3 << 1 << RecordingFormat{1, 44100, 16};
        // Numbers outside each list's range fall back to the same indexes as an unset key, not to
        // the nearest end of the list.
        QTest::newRow("out of the lists: defaults")
            << "2" << "4" << "-1" << 1 << 2 << 1 << RecordingFormat{2, 22050, 16};
        // Non-numeric or empty texts give index 0, unlike out-of-range numbers. So "x" gives mono
        // and "" gives 8000, while "1" still picks 16 bits.
        QTest::newRow("not numbers") << "x" << "" << "1" << 0 << 0 << 1 << RecordingFormat{1, 8000, 16};
    }
    void format()
    {
        QFETCH(QString, channels);
        QFETCH(QString, rate);
        QFETCH(QString, size);
        TestDataDir data;
        // A "-" leaves the key unset so the default path runs. Other values go to the in-memory
        // settings only, and nothing is written to disk.
        const auto store = [&](IntegerKey key, const QString &value) {
            if (value != QLatin1String("-"))
                data.settings.setInMemory(key.toString(), value);
        };
        store(keys::RecordingChannels, channels);
        store(keys::RecordingSampleRate, rate);
        store(keys::RecordingSampleSize, size);
        const RecordingSettings settings(data.settings);
        QTEST(settings.channelIndex(), "channelIndex");
        QTEST(settings.sampleRateIndex(), "rateIndex");
        QTEST(settings.sampleSizeIndex(), "sizeIndex");
        QTEST(settings.format(), "format");
        // Every row, including the fallback ones, must still give a valid format.
        QVERIFY(settings.format().isValid());
    }

    // A choice is stored in ini.ini at once; one outside the list is refused.
    void choicesAreStored()
    {
        TestDataDir data;
        RecordingSettings settings(data.settings);
        QVERIFY(settings.chooseChannels(0));
        QVERIFY(settings.chooseSampleRate(3));
        QVERIFY(settings.chooseSampleSize(0));
        // Each refused index is one past or below its list: 4 rates, 2 channel entries, 2 sizes.
        // The reread below shows that the refusals did not overwrite the earlier choices.
        QVERIFY(!settings.chooseSampleRate(4));
        QVERIFY(!settings.chooseChannels(-1));
        QVERIFY(!settings.chooseSampleSize(2));
        settings.setAutoRecord(true);
        settings.setSaveAfterAutoRecord(true);
        settings.setSaveFolder(QStringLiteral("/home/用户/录音"));
        // The flush is needed before the reread; a separate SettingsStore sees only what is in the
        // file.
        QVERIFY(data.store.flush());

        SettingsStore reread(data.store.filePath());
        QCOMPARE(reread.read(QStringLiteral("录音声道")), QStringLiteral("0"));
        QCOMPARE(reread.read(QStringLiteral("录音采样率")), QStringLiteral("3"));
        QCOMPARE(reread.read(QStringLiteral("录音采样大小")), QStringLiteral("0"));
        // Booleans are stored as the text "真", not as a number.
        QCOMPARE(reread.read(QStringLiteral("自动录音")), QStringLiteral("真"));
        QCOMPARE(reread.read(QStringLiteral("自动录音完保存")), QStringLiteral("真"));
        QCOMPARE(reread.read(QStringLiteral("录音初始目录")), QStringLiteral("/home/用户/录音"));
        // Stored indexes 0, 3 and 0 map to 1 channel, 44100 Hz and 8 bits, matching the list
        // positions in entries().
        QCOMPARE(settings.format(), (RecordingFormat{1, 44100, 8}));
        QVERIFY(settings.autoRecord());
        QVERIFY(settings.saveAfterAutoRecord());
        settings.setAutoRecord(false);
        QVERIFY(!settings.autoRecord());
    }
};

// Returns a new test object with no parent, so whoever calls this must delete it.
QObject *createRecordingSettingsTest()
{
    return new RecordingSettingsTest;
}

#include "tst_recordingsettings.moc"
