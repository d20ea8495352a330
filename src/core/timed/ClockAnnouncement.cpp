/*
 * Speaks the time on full and half hours; tick is to be called about once a second. m_armed stops
 * repeats within the same minute. m_lastTaken, a count of minutes from the Julian day number,
 * stops a repeat when the clock is set back into a minute already taken. setEnabled writes the
 * setting and flushes the store at once.
 */
#include "core/timed/ClockAnnouncement.h"

#include "core/common/Clock.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"

namespace vellora {

ClockAnnouncement::ClockAnnouncement(Settings &settings, const Clock &clock, AnnouncementSpeaker &speaker,
                                     QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(clock), m_speaker(speaker)
{
}

QString ClockAnnouncement::textFor(int hour, int minute)
{
    // Example: 14:30 gives "半点报时，现在时间 14点30分".
    if (minute == 30)
        return QStringLiteral("半点报时，现在时间 %1点%2分").arg(hour).arg(minute);
    if (minute != 0)
        return {};
    // Midnight is spoken without the trailing "整".
    if (hour == 0)
        return QStringLiteral("整点报时，现在时间 %1点").arg(hour);
    return QStringLiteral("整点报时，现在时间 %1点整").arg(hour);
}

bool ClockAnnouncement::isEnabled() const
{
    return m_settings.get(keys::HalfHourChime);
}

void ClockAnnouncement::setEnabled(bool enabled)
{
    m_settings.set(keys::HalfHourChime, enabled);
    // Flushing writes the checkbox's state at once when the settings have a store.
    if (auto *store = m_settings.store())
        store->flush();
    emit enabledChanged(enabled);
}

void ClockAnnouncement::tick()
{
    const QDateTime now = m_clock.now();
    const int hour = now.time().hour();
    const int minute = now.time().minute();
    const bool onTheHalfHour = minute == 0 || minute == 30;
    // While disabled or already disarmed within a half-hour minute, nothing happens; only a minute
    // that is neither 0 nor 30 arms again.
    if (isEnabled() && m_armed && onTheHalfHour) {
        m_armed = false;
        // day × 1440 + hour × 60 + minute is unique for each minute, so equal keys mean the same
        // full or half hour.
        const qint64 key = now.date().toJulianDay() * 24 * 60 + hour * 60 + minute;
        if (key == m_lastTaken)
            return;
        m_lastTaken = key;
        // While reading, the time is marked taken and not spoken, so it will not be spoken later
        // in that minute.
        if (m_speaker.isReading())
            return;
        const QString text = textFor(hour, minute);
        m_speaker.speakAnnouncement(text);
        emit announced(text);
        return;
    }
    if (!onTheHalfHour)
        m_armed = true;
}

} // namespace vellora
