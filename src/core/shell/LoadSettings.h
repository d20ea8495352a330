#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

class Settings;
class SettingsStore;
struct DataPaths;

// The bytes of a first-start ini.ini: "[ini]\r\n皮肤名称=新浪" in GBK, no final line break.
QByteArray firstStartSettingsBytes();

// What the load found, for the start-up to act on.
struct SettingsLoadResult {
    // The file had a section named exactly "ini"; false for an empty or unreadable file.
    bool sectionFound = false;
    // DataDir exists and can be written: settings and other data files are kept.
    bool dataDirWritable = false;
    // Why the first-start ini.ini could not be written (a full disk, a read-only folder);
    // empty when it was written or was there already.
    QString writeError;
};

// Creates DataDir and a first-start ini.ini when missing (a failed write leaves no file
// behind, not even an empty one), then reads every key of the settings table into
// `settings` (integers converted, "角色数量" clamped to 2..99).
// A file without a section named exactly "ini" leaves `settings` untouched.
SettingsLoadResult LoadSettings(const DataPaths &paths, SettingsStore &store, Settings &settings);

// The same reading for commands that only use the settings (vellora --say): nothing is
// created or written; without ini.ini the first-start settings apply. False when the
// file has no "ini" section (then `settings` is untouched).
bool ReadSettings(const DataPaths &paths, const SettingsStore &store, Settings &settings);

} // namespace vellora
