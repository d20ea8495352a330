#pragma once

#include "core/audio/music/BackgroundMusic.h"
#include "core/audio/music/MusicMarker.h"
#include "core/audio/music/MusicMarkerHandler.h"
#include "core/audio/music/MusicPlaylist.h"
#include "core/audio/music/ReadingMusicCompanion.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeMusicPlayer.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"
#include "fakes/TestFiles.h"

#include <QSignalSpy>

#include <memory>

namespace vellora::test {

// The music part as the program puts it together, on fake players and a fake clock,
// with settings at their fresh defaults and music files that exist (their bytes are
// never decoded: the fake players only look at the paths).
struct MusicRig {
    TestDataDir data;
    FakeClock clock;
    FakeMusicPlayer markerPlayer;
    FakeMusicPlayer playlistPlayer;
    MusicPlaylist playlist{data.dir.path()};
    std::unique_ptr<MusicMarkerHandler> markers;
    std::unique_ptr<BackgroundMusic> background;
    std::unique_ptr<ReadingMusicCompanion> companion;

    MusicRig() { setDefaultSettings(data.settings); }

    // Made after the settings and the playlist are as the test wants them.
    void build()
    {
        markers = std::make_unique<MusicMarkerHandler>(markerPlayer);
        background = std::make_unique<BackgroundMusic>(data.settings, playlist, playlistPlayer, clock);
        companion = std::make_unique<ReadingMusicCompanion>(data.settings, *markers, *background);
    }

    // A file that exists, to be named in markers and the playlist.
    QString musicFile(const QString &name)
    {
        const QString path = data.dir.filePath(name);
        if (!QFileInfo::exists(path) && !writeFileBytes(path, QByteArrayLiteral("ID3")))
            qFatal("cannot make a music file");
        return path;
    }

    // The marker text for a file of this rig; the range as "m:s-m:s".
    QString marker(const QString &kindLetter, const QString &name, const QString &range,
                   const QString &volume = QStringLiteral("50"))
    {
        const QStringList times = range.split(QLatin1Char('-'));
        return MusicMarker::text(kindLetter, musicFile(name), volume, times.value(0), times.value(1));
    }
};

} // namespace vellora::test
