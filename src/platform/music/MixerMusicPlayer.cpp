#include "platform/music/MixerMusicPlayer.h"

#include "platform/audio/AudioMixer.h"
#include "platform/music/MusicSource.h"

#include <QSocketNotifier>

#include <algorithm>

namespace vellora {

namespace {

constexpr qint64 Rate = AudioSource::SampleRate;

// Rounded up, so that the frame of a whole millisecond reads back as that millisecond.
qint64 msToFrames(qint64 ms)
{
    return (std::max<qint64>(ms, 0) * Rate + 999) / 1000;
}

qint64 framesToMs(qint64 frames)
{
    return frames * 1000 / Rate;
}

} // namespace

MixerMusicPlayer::MixerMusicPlayer(AudioMixer &mixer, Decoding decoding, QObject *parent)
    : MusicPlayer(parent), m_mixer(mixer), m_source(std::make_shared<MusicSource>()),
      m_feeder(std::make_unique<MusicFeeder>(*m_source, decoding)),
      m_endNotifier(new QSocketNotifier(m_source->endFd(), QSocketNotifier::Read, this))
{
    connect(m_endNotifier, &QSocketNotifier::activated, this, &MixerMusicPlayer::deliverEnd);
}

MixerMusicPlayer::~MixerMusicPlayer()
{
    close();
    delete m_endNotifier; // before the source, whose eventfd it watches, goes
    m_feeder.reset();
}

bool MixerMusicPlayer::open(const QString &path)
{
    close();
    m_error.clear();
    std::unique_ptr<MusicDecoder> decoder = MusicDecoder::open(path, &m_error);
    if (!decoder)
        return false;
    m_lengthMs = decoder->lengthMs();
    m_lengthFrames = decoder->lengthFrames();
    m_endMs = m_lengthMs;
    m_leftVolume = m_rightVolume = 100;
    m_source->setGains(1.0f, 1.0f);
    ++m_generation;
    m_startFrame = 0;
    m_stoppedAtMs = -1;
    m_feeder->load(std::move(decoder));
    m_mixer.addSource(m_source);
    m_state = State::Stopped;
    return true;
}

void MixerMusicPlayer::close()
{
    if (m_state == State::Empty)
        return;
    m_source->setRunning(false);
    m_mixer.removeSource(m_source.get()); // no render uses it once this returns
    m_feeder->unload();                   // nor does the decoding side
    m_source->reset();
    ++m_generation; // an end the audio thread had already told is not this file's
    m_state = State::Empty;
    m_lengthMs = m_lengthFrames = m_endMs = 0;
    m_startFrame = 0;
    m_stoppedAtMs = -1;
    m_mixer.restWhenIdle();
}

qint64 MixerMusicPlayer::lengthMs() const
{
    return m_lengthMs;
}

qint64 MixerMusicPlayer::positionFrame() const
{
    const qint64 mixed = m_source->position(m_generation);
    return mixed >= 0 ? mixed : m_startFrame;
}

qint64 MixerMusicPlayer::positionMs() const
{
    if (m_state == State::Empty)
        return -1;
    if (m_stoppedAtMs >= 0)
        return m_stoppedAtMs;
    return framesToMs(positionFrame());
}

qint64 MixerMusicPlayer::end() const
{
    return std::min(m_endMs, m_lengthMs);
}

qint64 MixerMusicPlayer::endFrame() const
{
    // The file's own last frame when the end is the file's end: its length in whole
    // milliseconds would cut the last fraction of one.
    return m_endMs >= m_lengthMs ? m_lengthFrames : std::min(msToFrames(m_endMs), m_lengthFrames);
}

void MixerMusicPlayer::setEnd(qint64 ms)
{
    if (m_state == State::Empty)
        return;
    m_endMs = std::max<qint64>(ms, 0);
    if (m_state == State::Playing || m_state == State::Paused)
        m_source->setEndFrame(endFrame()); // at or before the position: it ends at once
}

void MixerMusicPlayer::startAt(qint64 frame)
{
    ++m_generation;
    m_startFrame = frame;
    m_stoppedAtMs = -1;
    m_source->play(m_generation, endFrame());
    m_feeder->seek(m_generation, frame);
}

void MixerMusicPlayer::settleAtEnd()
{
    ++m_generation;
    m_startFrame = endFrame();
    m_stoppedAtMs = end();
    m_source->setRunning(false);
    m_feeder->idle();
    m_state = State::Stopped;
}

void MixerMusicPlayer::playFrom(qint64 ms)
{
    if (m_state == State::Empty)
        return;
    if (m_state == State::Paused && (ms == -1 || ms == positionMs())) {
        togglePause(); // resumed where it is, on the very next frame
        return;
    }
    if (m_state == State::Playing && ms == -1)
        return;
    const qint64 frame = ms == -1 ? positionFrame() : msToFrames(ms);
    if (frame >= endFrame()) {
        settleAtEnd();
        m_mixer.restWhenIdle();
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (m_generation == generation)
                    emit reachedEnd();
            },
            Qt::QueuedConnection);
        return;
    }
    startAt(frame);
    m_state = State::Playing;
    m_mixer.play();
}

void MixerMusicPlayer::togglePause()
{
    if (m_state == State::Playing) {
        m_source->setRunning(false);
        m_state = State::Paused;
        m_mixer.restWhenIdle();
    } else if (m_state == State::Paused) {
        m_source->setRunning(true);
        m_state = State::Playing;
        m_mixer.play();
    }
}

void MixerMusicPlayer::setVolume(int left, int right)
{
    if (left >= 0 && left <= 100)
        m_leftVolume = left;
    if (right >= 0 && right <= 100)
        m_rightVolume = right;
    m_source->setGains(float(m_leftVolume) / 100.0f, float(m_rightVolume) / 100.0f);
}

void MixerMusicPlayer::decodeAhead()
{
    m_feeder->fillAhead();
}

qint64 MixerMusicPlayer::fileFramesDecoded() const
{
    return m_feeder->fileFramesDecoded();
}

void MixerMusicPlayer::deliverEnd()
{
    m_source->clearEndWakeup();
    // Paused on the very buffer that ended it: it ended all the same.
    if ((m_state == State::Playing || m_state == State::Paused) && m_source->hasEnded(m_generation)) {
        settleAtEnd();
        m_mixer.restWhenIdle();
        emit reachedEnd();
    }
}

} // namespace vellora
