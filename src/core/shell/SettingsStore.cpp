#include "core/shell/SettingsStore.h"

#include <QFile>
#include <QSaveFile>

namespace vellora {

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath)) {}

ProfileFile SettingsStore::load() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ProfileFile::parse(file.readAll());
}

bool SettingsStore::replaceContents(const QByteArray &bytes) const
{
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QString SettingsStore::read(const QString &key, const QString &defaultValue) const
{
    return read(Section, key, defaultValue);
}

QString SettingsStore::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    return load().value(section, key, defaultValue);
}

void SettingsStore::write(const QString &key, const QString &value)
{
    write(Section, key, value);
}

void SettingsStore::write(const QString &key, int value)
{
    write(Section, key, QString::number(value));
}

void SettingsStore::writeFlag(const QString &key, bool value)
{
    write(Section, key, value ? QStringLiteral("真") : QStringLiteral("假"));
}

void SettingsStore::write(const QString &section, const QString &key, const QString &value)
{
    QFile current(m_filePath);
    ProfileFile file;
    if (current.exists()) {
        // An unreadable file is left alone rather than replaced by a single key.
        if (!current.open(QIODevice::ReadOnly))
            return;
        file = ProfileFile::parse(current.readAll());
        current.close();
    }
    file.setValue(section, key, value);
    // A failed write is ignored: the caller keeps its in-memory value.
    replaceContents(file.serialize());
}

QStringList SettingsStore::sectionNames() const
{
    return load().sectionNames();
}

} // namespace vellora
