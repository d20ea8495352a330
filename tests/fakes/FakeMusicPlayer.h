#pragma once

#include "core/audio/music/MusicPlayer.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace vellora::test {

// A music player driven by the test: it opens any path not marked unopenable (with the
// length given for it, else DefaultLengthMs), its position is what the test sets, and
// its range ends when the test says so with finishRange(). Every call is recorded.
class FakeMusicPlayer final : public MusicPlayer {
public:
    static constexpr qint64 DefaultLengthMs = 300'000;

    using MusicPlayer::MusicPlayer;

    // What the test arranges.
    QHash<QString, qint64> lengths;
    QSet<QString> unopenable;

    // What the player was asked.
    QStringList opened;
    int closes = 0;
    QList<qint64> playFroms;
    QList<qint64> ends;
    QList<QPair<int, int>> volumes;
    int pauseToggles = 0;

    bool open(const QString &path) override
    {
        close();
        opened.append(path);
        if (unopenable.contains(path))
            return false;
        m_path = path;
        m_length = lengths.value(path, DefaultLengthMs);
        m_end = m_length;
        m_position = 0;
        m_state = State::Stopped;
        return true;
    }
    void close() override
    {
        ++closes;
        m_path.clear();
        m_state = State::Empty;
        m_position = -1;
        m_length = 0;
        m_end = 0;
        m_endDue = false;
    }
    State state() const override { return m_state; }
    qint64 lengthMs() const override { return m_length; }
    qint64 positionMs() const override { return m_position; }
    void setEnd(qint64 ms) override
    {
        ends.append(ms);
        if (m_state != State::Empty)
            m_end = std::clamp<qint64>(ms, 0, m_length);
    }
    qint64 end() const override { return m_end; }
    void playFrom(qint64 ms) override
    {
        playFroms.append(ms);
        if (m_state == State::Empty)
            return;
        if (ms != -1)
            m_position = std::max<qint64>(ms, 0);
        m_state = State::Playing;
        if (m_position >= m_end) {
            // The range is over before it began: the end follows, never inside this call.
            m_position = m_end;
            m_state = State::Stopped;
            m_endDue = true;
        }
    }
    void togglePause() override
    {
        ++pauseToggles;
        if (m_state == State::Playing)
            m_state = State::Paused;
        else if (m_state == State::Paused)
            m_state = State::Playing;
    }
    void setVolume(int left, int right) override
    {
        volumes.append({left, right});
        if (left >= 0 && left <= 100)
            m_left = left;
        if (right >= 0 && right <= 100)
            m_right = right;
    }

    // Test controls.
    const QString &openPath() const { return m_path; }
    int left() const { return m_left; }
    int right() const { return m_right; }
    // Playing has gone on to ms (below the end).
    void setPosition(qint64 ms) { m_position = ms; }
    // A playFrom at or past the end is waiting for finishRange().
    bool endDue() const { return m_endDue; }
    // Playing reaches the end: stopped there, and reachedEnd() is sent.
    void finishRange()
    {
        if (m_state == State::Empty)
            return;
        m_endDue = false;
        m_position = m_end;
        m_state = State::Stopped;
        emit reachedEnd();
    }

private:
    QString m_path;
    State m_state = State::Empty;
    qint64 m_length = 0;
    qint64 m_end = 0;
    qint64 m_position = -1;
    bool m_endDue = false;
    int m_left = 100;
    int m_right = 100;
};

} // namespace vellora::test
