#pragma once

#include <QObject>
#include <QString>

namespace vellora {

class Clock;
class Settings;

// How an announcement is spoken. The default never reads and says nothing.
class AnnouncementSpeaker {
public:
    virtual ~AnnouncementSpeaker() = default;
    // Reading is going on: an announcement would talk over it.
    virtual bool isReading() const { return false; }
    // Spoken with the reading voice, bound to no document: no highlighting, no progress.
    virtual void speakAnnouncement(const QString &) {}
};

// "中文半点、整点；语音报时！": the time spoken on every full and half hour while the
// program is not reading. Ticked once a second by the shared clock timer, which runs
// while this is enabled (enabledChanged tells its owner).
//
// Each full and half hour is taken at most once, within its minute: spoken, or skipped
// when reading is going on, and not again later, also when the clock is set back into it.
class ClockAnnouncement : public QObject {
    Q_OBJECT
public:
    ClockAnnouncement(Settings &settings, const Clock &clock, AnnouncementSpeaker &speaker,
                      QObject *parent = nullptr);

    // The text for h:m, or "" when m is neither 0 nor 30.
    static QString textFor(int hour, int minute);

    // Setting "半整点报时"; the checkbox shows it.
    bool isEnabled() const;
    // The checkbox was clicked: the setting is written at once.
    void setEnabled(bool enabled);

    bool isArmed() const { return m_armed; }
    void tick();

signals:
    void enabledChanged(bool enabled);
    void announced(const QString &text);

private:
    Settings &m_settings;
    const Clock &m_clock;
    AnnouncementSpeaker &m_speaker;
    // AnnouncementArmed: off from a full or half hour's minute until a minute that is neither.
    bool m_armed = true;
    // The full or half hour last taken (minutes since an epoch), so the clock set back
    // into that minute does not bring it again.
    qint64 m_lastTaken = -1;
};

} // namespace vellora
