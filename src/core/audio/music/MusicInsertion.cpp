/*
 * Backs the music-insertion tab: a chosen path is opened on the preview player only to learn its
 * length in whole seconds, which bounds the start and end sliders, and each slider move rewrites
 * its text box. The boxes can also be edited by hand; insert() checks them in a fixed order,
 * builds the marker text from them as they stand and emits it, while the caption carries any
 * refusal. The preview plays only the chosen range and is stopped whenever that range moves. The
 * volume is clamped to 0..100 and written to the settings on every move.
 */
#include "core/audio/music/MusicInsertion.h"

#include "core/audio/music/MusicFile.h"
#include "core/audio/music/MusicMarker.h"
#include "core/audio/music/MusicPlayer.h"
#include "core/shell/Settings.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace vellora {

QString MusicInsertion::windowCaption()
{
    return QStringLiteral("设置朗读音乐");
}

QString MusicInsertion::kindLetter(Kind kind)
{
    switch (kind) {
    case Kind::Once:
        return QStringLiteral("*");
    case Kind::Background:
        return QStringLiteral("-");
    case Kind::Loop:
        return QStringLiteral("+");
    case Kind::None:
        break;
    }
    return {};
}

// The stored volume is clamped to 0..100 before it sets the slider, so a bad setting cannot push
// it out of range.
MusicInsertion::MusicInsertion(Settings &settings, MusicPlayer &preview, QObject *parent)
    : QObject(parent), m_settings(settings), m_preview(preview),
      m_volume(std::clamp(settings.get(keys::InsertVolume), 0, 100)), m_caption(windowCaption())
{
    // The slider is set from the stored volume when the window is made, and its box
    // shows it: a path typed by hand can then be inserted without touching the slider.
    m_volumeText = QString::number(m_volume);
    // When the preview player reports the end of its range, the key goes back to its start
    // caption.
    connect(&m_preview, &MusicPlayer::reachedEnd, this, &MusicInsertion::previewEnded);
}

void MusicInsertion::setPath(const QString &path)
{
    m_path = path;
    // Opening the new file closes whatever preview was playing, so the flag is cleared here rather
    // than through stopPreview().
    m_previewing = false;
    // Only opened to be decoded: its length sets the range.
    const bool opened = isMusicFile(path) && m_preview.open(path);
    // The length is cut to whole seconds: a 125800 ms file gives 125, shown as "2:5".
    const qint64 lengthS = opened ? m_preview.lengthMs() / 1000 : 0;
    if (!opened)
        m_preview.close();
    // Narrowed to int so that an absurd length cannot overflow the slider range.
    m_maximum = int(std::min<qint64>(lengthS, std::numeric_limits<int>::max()));
    m_start = 0;
    m_startText = minutesSecondsText(m_start);
    m_end = m_maximum;
    m_endText = minutesSecondsText(m_end);
    emit changed();
}

void MusicInsertion::chooseFile(const QString &path)
{
    m_settings.set(keys::InsertFolder, QFileInfo(path).path());
    setPath(path);
    // Re-applying the current values sends the volume to the player and the settings and rewrites
    // all three boxes from the sliders, replacing anything typed there.
    moveVolume(m_volume);
    moveStart(m_start);
    moveEnd(m_end);
}

QString MusicInsertion::browseFolder() const
{
    return m_settings.get(keys::InsertFolder);
}

void MusicInsertion::moveVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
    m_volumeText = QString::number(m_volume);
    m_preview.setVolume(m_volume, m_volume);
    m_settings.set(keys::InsertVolume, m_volume);
    emit changed();
}

void MusicInsertion::moveStart(int seconds)
{
    // A running preview was started with the old range, so any move stops it.
    stopPreview();
    m_start = std::clamp(seconds, 0, m_maximum);
    m_startText = minutesSecondsText(m_start);
    // A start pushed past the end drags the end along: a start of 90 with an end of 60 makes both
    // 90 ("1:30").
    if (m_start > m_end) {
        m_end = m_start;
        m_endText = minutesSecondsText(m_end);
    }
    emit changed();
}

void MusicInsertion::moveEnd(int seconds)
{
    stopPreview();
    m_end = std::clamp(seconds, 0, m_maximum);
    m_endText = minutesSecondsText(m_end);
    if (m_end < m_start) {
        m_start = m_end;
        m_startText = minutesSecondsText(m_start);
    }
    emit changed();
}

void MusicInsertion::setVolumeText(const QString &text)
{
    // Typed text is kept as is, with no parsing and no effect on the sliders; only insert() reads
    // it.
    m_volumeText = text;
    emit changed();
}

void MusicInsertion::setStartText(const QString &text)
{
    m_startText = text;
    emit changed();
}

void MusicInsertion::setEndText(const QString &text)
{
    m_endText = text;
    emit changed();
}

QString MusicInsertion::previewCaption() const
{
    return m_previewing ? QStringLiteral("停止音乐") : QStringLiteral("预览音乐");
}

void MusicInsertion::togglePreview()
{
    if (m_previewing)
        stopPreview();
    else
        startPreview();
}

void MusicInsertion::startPreview()
{
    // A file that cannot be decoded previews nothing, and the key keeps its caption.
    if (!isMusicFile(m_path) || !m_preview.open(m_path))
        return;
    m_preview.setVolume(m_volume, m_volume);
    // setEnd() must come after open(), which resets the end to the file's end; the seconds become
    // milliseconds here.
    m_preview.setEnd(qint64(m_end) * 1000);
    m_preview.playFrom(qint64(m_start) * 1000);
    m_previewing = true;
    emit changed();
}

void MusicInsertion::stopPreview()
{
    if (!m_previewing)
        return;
    m_preview.close();
    m_previewing = false;
    emit changed();
}

void MusicInsertion::previewEnded()
{
    // The end report counts only while the player is actually stopped; otherwise the preview keeps
    // its state.
    if (m_preview.state() == MusicPlayer::State::Stopped)
        stopPreview();
}

void MusicInsertion::setCaption(const QString &caption)
{
    // No signal goes out when the caption does not change.
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged();
}

QString MusicInsertion::refusal() const
{
    // The empty boxes are checked in this order, and only the first one missing is named.
    if (m_path.isEmpty())
        return QStringLiteral("无法执行，没有选定：声音地址");
    if (m_volumeText.isEmpty())
        return QStringLiteral("无法执行，没有选定：音乐声量");
    if (m_startText.isEmpty())
        return QStringLiteral("无法执行，没有选定：音乐开始时间");
    if (m_endText.isEmpty())
        return QStringLiteral("无法执行，没有选定：音乐结束时间");
    // A path holding the marker's own separators would be read back as another path or
    // range, and one holding an opening tag would cut the marker in two.
    const QString text = MusicMarker::text(kindLetter(m_kind), m_path, m_volumeText, m_startText, m_endText);
    const bool holdsTag = m_path.contains(u"[*mp3]") || m_path.contains(u"[-mp3]") || m_path.contains(u"[+mp3]");
    // The marker is built and parsed back: a path such as "a=[b.mp3" would parse as "a", because
    // the path ends at its first "=[", so it is refused.
    if (holdsTag || MusicMarker::parse(text).path != m_path || m_path.contains(u"]["))
        return QStringLiteral("无法执行，声音地址含有音乐标记的符号（“=[”“][”等）");
    return {};
}

bool MusicInsertion::insert()
{
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        setCaption(refused);
        return false;
    }
    // A running preview is stopped, and a caption left by an earlier refusal is cleared, before
    // the marker goes out.
    stopPreview();
    setCaption(windowCaption());
    emit markerInserted(MusicMarker::text(kindLetter(m_kind), m_path, m_volumeText, m_startText, m_endText));
    return true;
}

} // namespace vellora
