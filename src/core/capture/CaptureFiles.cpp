#include "core/capture/CaptureFiles.h"

#include "core/common/AtomicFile.h"
#include "core/common/Clock.h"
#include "core/documents/EditorText.h"
#include "core/common/GbkCodec.h"
#include "core/shell/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vellora {

namespace {

constexpr int NamePrefixBytes = 12;

// Characters no file name may hold here or on a FAT or NTFS stick the folder may be on.
bool fitsInFileName(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate)
        return false;
    if (QChar::isSpace(c))
        return false;
    return c > 0xFFFF || !QStringView(u"/\\:*?\"<>|").contains(QChar(char16_t(c)));
}

QString dateText(const QDate &day)
{
    return QString::number(day.year()) + u'-' + QString::number(day.month()) + u'-' + QString::number(day.day());
}

// The name with "(n)" before ".txt".
QString numbered(const QString &name, int n)
{
    QString base = name;
    base.chop(4);
    return base + QStringLiteral("(") + QString::number(n) + QStringLiteral(").txt");
}

bool holds(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.size() == bytes.size() && file.readAll() == bytes;
}

} // namespace

CaptureFiles::CaptureFiles(Settings &settings, const Clock &clock, QObject *parent)
    : QObject(parent), m_settings(settings), m_clock(clock)
{
}

QString CaptureFiles::fileNameFor(const QString &text, const QDate &day)
{
    QString name;
    int bytes = 0;
    for (int i = 0; i < text.size();) {
        const int length = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        // The first bytes are counted before anything is dropped, as the text is stored.
        bytes += int(GbkCodec::encode(character).size());
        if (bytes > NamePrefixBytes)
            break;
        if (fitsInFileName(character.toUcs4().value(0)))
            name += character;
    }
    // A leading dot would hide the file; ".." must never name a folder.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("本文");
    return name + u'-' + dateText(day) + QStringLiteral(".txt");
}

QString CaptureFiles::chosenFolder(const QString &chosen, const QString &defaultFolder)
{
    return chosen.isEmpty() ? defaultFolder : chosen;
}

QString CaptureFiles::save(const QString &text, bool force)
{
    if (!force && !m_settings.get(keys::SaveCapturedText))
        return {};
    const QString folder = m_settings.get(keys::CaptureFolder);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        emit failed(QStringLiteral("无法创建取屏内容保存文件夹：") + folder);
        return {};
    }
    const QByteArray bytes = EditorText::toDocumentBytes(text);
    const QString name = fileNameFor(text, m_clock.now().date());
    const QDir dir(folder);
    // A file of the same name with the same text is that capture again; any other file
    // is kept and the new text gets the next free number.
    QString path = dir.filePath(name);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && holds(path, bytes)) {
            emit saved(path);
            return path;
        }
        path = dir.filePath(numbered(name, n));
    }
    const FileWriteResult written = AtomicFileWriter::writeFile(path, {bytes});
    if (!written) {
        emit failed(QStringLiteral("无法保存取屏内容：") + path + QStringLiteral("\n") + written.error);
        return {};
    }
    emit saved(path);
    return path;
}

} // namespace vellora
