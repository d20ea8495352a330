/*
 * Turns the batch list into conversion jobs whose output names avoid clashes, hands them out in
 * order, and prepares each job's text and window caption. buildBatchJobs checks the folder and
 * list first, then names each input file still present after its base, adding a row suffix for a
 * repeated name and a "(n)" suffix when sound files of that base already exist.
 */
#include "core/soundfile/BatchJobs.h"

#include "core/common/GbkCodec.h"
#include "core/documents/TextFileDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace vellora {

namespace {

// "第一章.txt" -> "第一章"; a name without an extension stays whole.
QString baseOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // dot > 0 keeps a name such as ".txt" whole rather than giving an empty base.
    return dot > 0 ? fileName.first(dot) : fileName;
}

// Any file a generation with this base would write: the WAV, the MP3, the lyric file
// and the first numbered part.
// The first sound or lyric file of that base name already in the folder, or "".
QString existingSoundFile(const QDir &folder, const QString &base)
{
    // For base "abc" the five checks are "abc.wav", "abc.mp3", "abc.lrc", "abc1.mp3" and
    // "abc1.lrc".
    for (const char *suffix : {".wav", ".mp3", ".lrc", "1.mp3", "1.lrc"})
        if (QFileInfo::exists(folder.filePath(base + QLatin1String(suffix))))
            return base + QLatin1String(suffix);
    return {};
}

} // namespace

BatchStart buildBatchJobs(const QList<BatchRow> &rows, const QString &folder)
{
    BatchStart start;
    if (folder.trimmed().isEmpty()) {
        start.message = QStringLiteral("请单击：浏览，设定生成文件保存到哪个文件夹！");
        start.title = QStringLiteral("文件保存到哪里？");
        return start;
    }
    if (rows.isEmpty()) {
        start.message = QStringLiteral("还没有可生成文件，请添加文本文件！");
        start.title = QStringLiteral("请添加文件！");
        return start;
    }
    const QDir dir(folder);
    QSet<QString> used;
    QStringList renamed;
    for (int i = 0; i < rows.size(); ++i) {
        const QFileInfo input(rows.at(i).path);
        // Missing files are skipped without a message, but the index i is kept so the job still
        // selects its own row.
        if (!input.isFile())
            continue;
        const QString name = input.fileName();
        QString base = baseOf(name);
        if (used.contains(name)) {
            // Example: a second "第一章.txt" at i = 3 gets base "第一章-4b".
            base += QStringLiteral("-%1b").arg(i + 1);
            used.insert(name + QStringLiteral("-%1b").arg(i + 1));
        } else {
            used.insert(name);
        }
        if (const QString existing = existingSoundFile(dir, base); !existing.isEmpty()) {
            QString free;
            // Counts from 2 until a base has no sound file on disk and is not already taken in
            // this run; the first free one is used.
            for (int n = 2;; ++n) {
                free = base + QStringLiteral("(%1)").arg(n);
                if (existingSoundFile(dir, free).isEmpty() && !used.contains(free))
                    break;
            }
            renamed.append(QStringLiteral("「%1」已存在，改用名字「%2」").arg(existing, free));
            used.insert(free);
            base = free;
        }
        start.jobs.append({i, input.filePath(), dir.filePath(base + QStringLiteral(".wav"))});
    }
    if (start.jobs.isEmpty()) {
        start.message = QStringLiteral("要生成文件不存在或已经被删除，请重新添加文本文件！");
        start.title = QStringLiteral("请添加文件！");
    } else if (!renamed.isEmpty()) {
        start.message = renamed.join(u'\n');
        start.title = QStringLiteral("文件已存在");
    }
    return start;
}

std::optional<BatchJob> BatchQueue::next()
{
    if (!hasNext())
        return std::nullopt;
    // Post-increment returns the current job and advances the count reported by started().
    return m_jobs.at(m_started++);
}

QString readBatchText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return GbkCodec::decode(DecodeTextFile(file.readAll()));
}

QString batchCaption(ReadingKind kind, const QString &fileName)
{
    return (kind == ReadingKind::Role ? QStringLiteral("Vellora 5.9 - 批量生成-角色生成声音   正在生成：")
                                      : QStringLiteral("Vellora 5.9 - 批量生成-生成声音   正在生成："))
           + fileName;
}

} // namespace vellora
