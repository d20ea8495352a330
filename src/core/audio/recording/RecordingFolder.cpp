#include "core/audio/recording/RecordingFolder.h"

#include "core/common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace vellora {

namespace {

// The target a temporary of AtomicFileWriter was made for: ".1.wav.vellora-tmp-XXXXXX"
// belongs to "1.wav". Empty for any other name.
QString temporaryTarget(const QString &fileName)
{
    static const QString marker = QStringLiteral(".vellora-tmp-");
    if (!fileName.startsWith(u'.'))
        return {};
    const qsizetype at = fileName.indexOf(marker);
    if (at <= 1)
        return {};
    const QString target = fileName.mid(1, at - 1);
    return AtomicFileWriter::isTemporaryName(fileName, target) ? target : QString();
}

} // namespace

RecordingFolder::RecordingFolder(const QString &dataDir) : m_path(dataDir + u'/' + folderName()) {}

QString RecordingFolder::segmentPath(int number) const
{
    return m_path + u'/' + QString::number(number) + QStringLiteral(".wav");
}

bool RecordingFolder::isSegmentName(const QString &fileName)
{
    static const QRegularExpression segment(QStringLiteral("\\A[0-9]+\\.wav\\z"));
    return segment.match(fileName).hasMatch();
}

int RecordingFolder::clear() const
{
    const QDir dir(m_path);
    if (!dir.exists())
        return 0;
    int removed = 0;
    QStringList temporaryTargets;
    // Files and links only (a link is removed, never what it points to); folders stay
    // whatever their name.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (isSegmentName(name)) {
            if (QFile::remove(dir.filePath(name)))
                ++removed;
            continue;
        }
        const QString target = temporaryTarget(name);
        if (isSegmentName(target) && !temporaryTargets.contains(target))
            temporaryTargets.append(target);
    }
    if (!temporaryTargets.isEmpty())
        removed += AtomicFileWriter::removeStaleTemporaries(m_path, temporaryTargets);
    return removed;
}

} // namespace vellora
