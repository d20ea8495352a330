// The settings file ini.ini as any bytes: the profile parser, and the start-up read
// of every setting through the settings store.
#include "FuzzCheck.h"

#include "core/common/GbkCodec.h"
#include "core/shell/DataPaths.h"
#include "core/shell/LoadSettings.h"
#include "core/shell/ProfileFile.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

using namespace vellora;
using vellora::fuzz::check;

namespace {

// Parses the bytes, writes them out, and checks that the written form is a fixed point: parsing
// and writing it again gives the same bytes and the same sections. So whatever the input held, one
// parse already brings it to its final shape.
void checkProfile(const QByteArray &bytes)
{
    ProfileFile file = ProfileFile::parse(bytes);
    const QByteArray written = file.serialize();
    check(written.isEmpty() || written.endsWith("\r\n"), "every line is ended by CR LF");
    check(ProfileFile::parse(written).serialize() == written, "what is written reads back as the same file");
    check(ProfileFile::parse(written).sectionNames() == file.sectionNames(), "sections survive a save");

    const QStringList sections = file.sectionNames();
    // Only keys from the settings table are looked up. Each value found, encoded back to GBK, must
    // fit the parser's value limit.
    for (const QString &section : sections)
        for (const SettingDefinition &definition : settingsTable())
            if (const std::optional<QString> value = file.value(section, definition.key))
                check(GbkCodec::encode(*value).size() <= ProfileFile::MaxValueBytes, "a value is at most 10,239 bytes");

    // A key set reads back, and the file still parses to the same sections.
    const QString section = sections.isEmpty() ? SettingsStore::Section : sections.first();
    // The value holds CJK, a space and a newline. The checks below expect the newline to come back
    // as a space, and they look the key up with spaces around it, so lookup must ignore those
    // spaces.
    const QString value = QStringLiteral("值 one\ntwo");
    file.setValue(section, QStringLiteral("测试键"), value);
    check(file.value(section, QStringLiteral(" 测试键 ")) == QStringLiteral("值 one two"), "a key set reads back");
    check(ProfileFile::parse(file.serialize()).value(section, QStringLiteral("测试键")) == QStringLiteral("值 one two"),
          "a key set survives a save");
}

void checkLoad(const QByteArray &bytes)
{
    // Static, so one folder serves the whole process and each input overwrites the same ini.ini
    // instead of making a folder per run.
    static QTemporaryDir dir;
    check(dir.isValid(), "a temporary folder");
    const DataPaths paths{dir.path(), dir.path(), {}};
    {
        QFile file(paths.iniFile());
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(), "ini.ini written");
    }
    SettingsStore store(paths.iniFile());
    Settings settings;
    const SettingsLoadResult result = LoadSettings(paths, store, settings);
    // The parser and the loader must agree on whether an ini section exists. With no such section,
    // nothing else is checked.
    check(result.sectionFound == ProfileFile::parse(bytes).sectionNames().contains(QStringLiteral("ini")),
          "the settings are found exactly when a section is named ini");
    if (!result.sectionFound)
        return;
    for (const SettingDefinition &definition : settingsTable()) {
        check(settings.contains(definition.key), "every setting is loaded");
        // Integer and colour settings must read back as plain decimal text. For example "007" or "
        // 7" fails, since number(7) gives "7".
        if (definition.kind == SettingKind::Integer || definition.kind == SettingKind::Colour) {
            const QString text = settings.text(definition.key);
            check(QString::number(text.toInt()) == text, "an integer setting is held as a plain number");
        }
    }
    const int roles = settings.get(keys::RoleCount);
    check(roles >= 2 && roles <= 99, "the role count is 2..99");
}

} // namespace

// Every input goes through both checks in turn. A broken property aborts inside check, and the
// driver keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkProfile(bytes);
    checkLoad(bytes);
    return 0;
}
