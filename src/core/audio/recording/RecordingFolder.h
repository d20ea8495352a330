#pragma once

#include <QString>

namespace vellora {

// The folder the recorder writes its segment files into: DataDir/录音, with "1.wav",
// "2.wav", … for the completed segments and "0.wav" for the rest written at the stop.
// The folder may hold other things (the user's own files, folders); only the program's
// own segment files are ever removed from it.
class RecordingFolder {
public:
    explicit RecordingFolder(const QString &dataDir);

    static QString folderName() { return QStringLiteral("录音"); }
    const QString &path() const { return m_path; }
    // number 0 is the unfinished rest.
    QString segmentPath(int number) const;

    // Whether fileName is the name of a segment file: ASCII digits, then ".wav".
    static bool isSegmentName(const QString &fileName);

    // Removes the segment files, and the temporaries left of them by a write that never
    // finished (those still being filled stay), from the folder itself: nothing in a
    // subfolder, no folder and no other file. Failures are passed over: what cannot be
    // removed stays. Returns how many files went.
    int clear() const;

private:
    QString m_path;
};

} // namespace vellora
