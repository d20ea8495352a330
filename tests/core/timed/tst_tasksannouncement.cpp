/*
 * Checks what the clock announcement says and when it speaks. textFor gives the wording for a
 * given hour and minute. tick() decides whether to speak, reading the wall time from a clock the
 * tests step one second at a time. SetClock lets a test put that time anywhere, backwards too, and
 * RecordingSpeaker keeps each text instead of speaking it and can report that reading is under
 * way. AnnouncementRig wires these to a ClockAnnouncement with the half-hour chime setting already
 * on, and tickThrough calls tick once per second over a closed range.
 */
#include "core/common/Clock.h"
#include "core/common/Timer.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/timed/ClockAnnouncement.h"
#include "fakes/FakeClock.h"
#include "fakes/TestDataDir.h"

#include <QTest>

using namespace vellora;

namespace {

QDateTime at(int day, int hour, int minute, int second = 0)
{
    // Every date falls in January 2026, so day only picks the day of the month. No time zone is
    // given, so the times are local.
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute, second));
}

class SetClock final : public Clock {
public:
    // Elapsed time is pinned at zero, so only the wall time assigned to time changes between
    // ticks.
    qint64 elapsedMs() const override { return 0; }
    QDateTime now() const override { return time; }
    QDateTime time;
};

// Appends every announced text to spoken in call order. Setting reading makes isReading report
// that reading is under way.
class RecordingSpeaker final : public AnnouncementSpeaker {
public:
    bool isReading() const override { return reading; }
    void speakAnnouncement(const QString &text) override { spoken.append(text); }
    bool reading = false;
    QStringList spoken;
};

struct AnnouncementRig {
    test::TestDataDir data;
    SetClock clock;
    RecordingSpeaker speaker;
    // Declared after data, clock and speaker, so those three are built before the announcement and
    // destroyed after it.
    ClockAnnouncement announcement{data.settings, clock, speaker};

    // The chime is switched on before any tick, so tests that never touch the setting still get
    // announcements.
    AnnouncementRig() { data.settings.set(keys::HalfHourChime, true); }
    void tickThrough(const QDateTime &from, const QDateTime &to)
    {
        // Both ends are included. For example, 8:59:50 to 9:00:10 is 21 ticks.
        for (QDateTime time = from; time <= to; time = time.addSecs(1)) {
            clock.time = time;
            announcement.tick();
        }
    }
};

} // namespace

class ClockAnnouncementTest : public QObject {
    Q_OBJECT
private slots:
    void texts_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("text");
        // Midnight differs from every other full hour: its text stops at 点 without the 整 that the
        // loop adds for hours 1 to 23.
        QTest::newRow("0:00") << 0 << 0 << QStringLiteral("整点报时，现在时间 0点");
        QTest::newRow("0:30") << 0 << 30 << QStringLiteral("半点报时，现在时间 0点30分");
        QTest::newRow("8:30") << 8 << 30 << QStringLiteral("半点报时，现在时间 8点30分");
        QTest::newRow("12:00") << 12 << 0 << QStringLiteral("整点报时，现在时间 12点整");
        QTest::newRow("12:30") << 12 << 30 << QStringLiteral("半点报时，现在时间 12点30分");
        QTest::newRow("23:30") << 23 << 30 << QStringLiteral("半点报时，现在时间 23点30分");
        // Any minute other than 0 or 30 yields an empty QString.
        QTest::newRow("8:15: nothing") << 8 << 15 << QString();
        QTest::newRow("8:59: nothing") << 8 << 59 << QString();
        // Every other full and half hour, by the rule the rows above are examples of.
        for (int hour = 1; hour < 24; ++hour) {
            // Hours that already have their own row above are skipped, so each row name appears
            // once.
            if (hour != 12)
                QTest::addRow("%d:00", hour) << hour << 0 << QStringLiteral("整点报时，现在时间 %1点整").arg(hour);
            if (hour != 8 && hour != 12 && hour != 23)
                QTest::addRow("%d:30", hour) << hour << 30 << QStringLiteral("半点报时，现在时间 %1点30分").arg(hour);
        }
    }
    void texts()
    {
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(QString, text);
        QCOMPARE(ClockAnnouncement::textFor(hour, minute), text);
    }

    // A whole day with a tick every second from a timer: each half hour once, in order.
    void aWholeDay()
    {
        test::TestDataDir data;
        data.settings.set(keys::HalfHourChime, true);
        // The clock starts half a second before midnight, so the first one-second firing lands at
        // 00:00:00.500, inside the 0:00 second.
        test::FakeClock clock(at(1, 0, 0, 0).addMSecs(-500));
        RecordingSpeaker speaker;
        ClockAnnouncement announcement(data.settings, clock, speaker);
        std::unique_ptr<Timer> timer = clock.createTimer();
        timer->setCallback([&] { announcement.tick(); });
        timer->start(1000);
        // Advancing exactly 24 hours ends at 23:59:59.500 on day 1, so the next midnight is never
        // ticked. The 86400 ticks should therefore yield exactly 48 texts.
        clock.advance(qint64(24) * 3600 * 1000);
        QStringList expected;
        for (int halfHour = 0; halfHour < 48; ++halfHour)
            expected.append(ClockAnnouncement::textFor(halfHour / 2, halfHour % 2 * 30));
        QCOMPARE(speaker.spoken, expected);
    }

    void notWhileReadingNorLater()
    {
        AnnouncementRig rig;
        // The 9:00 mark passes entirely while reading is true. After reading stops at 9:00:11, no
        // late 9:00 text follows; only 9:30 is spoken.
        rig.speaker.reading = true;
        rig.tickThrough(at(1, 8, 59, 50), at(1, 9, 0, 10));
        rig.speaker.reading = false;
        rig.tickThrough(at(1, 9, 0, 11), at(1, 9, 30, 5));
        QCOMPARE(rig.speaker.spoken, QStringList{QStringLiteral("半点报时，现在时间 9点30分")});
    }

    void startedWithinAHalfHour()
    {
        AnnouncementRig rig;
        // The announcement must report armed before any tick. Starting ten seconds after 8:30
        // still speaks 8:30.
        QVERIFY(rig.announcement.isArmed());
        rig.tickThrough(at(1, 8, 30, 10), at(1, 9, 0, 5));
        QCOMPARE(rig.speaker.spoken,
                 (QStringList{QStringLiteral("半点报时，现在时间 8点30分"), QStringLiteral("整点报时，现在时间 9点整")}));
    }

    void tickedWithinAHalfHourNotYetTaken()
    {
        AnnouncementRig rig;
        // The chime is turned off through the settings object rather than setEnabled, which keeps
        // 9:00 silent. Enabling at 9:00:21, still within that minute, lets the untaken 9:00 be
        // spoken.
        rig.data.settings.set(keys::HalfHourChime, false);
        rig.tickThrough(at(1, 8, 59, 50), at(1, 9, 0, 20));
        QVERIFY(rig.speaker.spoken.isEmpty());
        rig.announcement.setEnabled(true);
        rig.tickThrough(at(1, 9, 0, 21), at(1, 9, 0, 30));
        QCOMPARE(rig.speaker.spoken, QStringList{QStringLiteral("整点报时，现在时间 9点整")});
    }

    void clockSetBackIntoATakenHalfHour()
    {
        AnnouncementRig rig;
        rig.tickThrough(at(1, 8, 59, 58), at(1, 9, 1, 0));
        // The second pass repeats 8:59:58 onwards after 9:00 was already spoken, and 9:00 must not
        // be said twice.
        rig.tickThrough(at(1, 8, 59, 58), at(1, 9, 0, 30));
        QCOMPARE(rig.speaker.spoken, QStringList{QStringLiteral("整点报时，现在时间 9点整")});
    }

    void settingWrittenAtOnce_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("stored");
        // The stored column is the text that should appear in the settings file for each state,
        // checked by reading the file back.
        QTest::newRow("ticked") << true << QStringLiteral("真");
        QTest::newRow("unticked") << false << QStringLiteral("假");
    }
    void settingWrittenAtOnce()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, stored);
        AnnouncementRig rig;
        QList<bool> told;
        // told records each enabledChanged argument. The rig starts enabled, so the unticked row
        // is also a real change and must be reported exactly once.
        connect(&rig.announcement, &ClockAnnouncement::enabledChanged, this, [&](bool on) { told.append(on); });
        rig.announcement.setEnabled(enabled);
        QCOMPARE(rig.announcement.isEnabled(), enabled);
        QCOMPARE(told, QList<bool>{enabled});
        // Nothing may be left pending: a fresh SettingsStore on the same file has to see the value
        // already.
        QVERIFY(!rig.data.store.hasPendingWrites());
        SettingsStore reread(rig.data.store.filePath());
        QCOMPARE(reread.read(QStringLiteral("半整点报时")), stored);
    }

    void defaultIsOff()
    {
        // Built without the rig, so the chime setting is never written and isEnabled shows its
        // default.
        test::TestDataDir data;
        SetClock clock;
        RecordingSpeaker speaker;
        ClockAnnouncement announcement(data.settings, clock, speaker);
        QVERIFY(!announcement.isEnabled());
    }
};

// The caller owns the returned object. The shared test main holds it in a unique_ptr and deletes
// it after running.
QObject *createClockAnnouncementTest()
{
    return new ClockAnnouncementTest;
}

#include "tst_tasksannouncement.moc"
