#include "core/shell/LoadSettings.h"

#include "core/common/GbkCodec.h"
#include "core/common/TextNumber.h"
#include "core/shell/DataPaths.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace vellora {

QByteArray firstStartSettingsBytes()
{
    return GbkCodec::encode(QStringLiteral("[ini]\r\n皮肤名称=新浪"));
}

namespace {

// Every key of the settings table from the file's "ini" section into `settings`.
bool readKeys(const DataPaths &paths, const ProfileFile &file, Settings &settings)
{
    // Byte for byte "ini": a section spelt otherwise does not count as the settings.
    if (!file.sectionNames().contains(SettingsStore::Section, Qt::CaseSensitive))
        return false;
    for (const SettingDefinition &definition : settingsTable()) {
        QString fallback = definition.defaultValue;
        if (definition.key == keys::CaptureFolder.text)
            fallback = paths.dataDir + QStringLiteral("/ntxt");
        QString value = file.value(SettingsStore::Section, definition.key, fallback);
        if (definition.kind == SettingKind::Integer || definition.kind == SettingKind::Colour) {
            int number = truncatedInteger(value);
            if (definition.key == keys::RoleCount.text)
                number = std::clamp(number, 2, 99);
            value = QString::number(number);
        }
        settings.setInMemory(definition.key, value);
    }
    return true;
}

} // namespace

SettingsLoadResult LoadSettings(const DataPaths &paths, SettingsStore &store, Settings &settings)
{
    SettingsLoadResult result;
    result.dataDirWritable = QDir().mkpath(paths.dataDir) && QFileInfo(paths.dataDir).isWritable();
    bool firstStartUnsaved = false;
    if (!QFileInfo::exists(store.filePath()) && !store.replaceContents(firstStartSettingsBytes())) {
        result.dataDirWritable = false;
        result.writeError = store.lastWriteError();
        firstStartUnsaved = true;
    }

    // A first start whose file could not be made (a full disk, a read-only folder) still
    // runs on the first-start settings rather than on empty ones (black text on black).
    const ProfileFile file = firstStartUnsaved ? ProfileFile::parse(firstStartSettingsBytes()) : store.load();
    result.sectionFound = readKeys(paths, file, settings);
    return result;
}

bool ReadSettings(const DataPaths &paths, const SettingsStore &store, Settings &settings)
{
    const bool exists = QFileInfo::exists(store.filePath());
    return readKeys(paths, exists ? store.load() : ProfileFile::parse(firstStartSettingsBytes()), settings);
}

} // namespace vellora
