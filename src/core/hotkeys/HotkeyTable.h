#pragma once

#include "core/common/AtomicFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// When a hotkey's action runs at all; outside its limit it does nothing and shows nothing.
enum class HotkeyLimit {
    Always,
    WhileReading,  // a run is reading
    NormalReading, // the reading kind is "普通朗读", not role reading
    FirstTabs,     // the main tab control shows its page 0 or 1
};

// What the status line says after the action.
enum class HotkeyStatus {
    Fixed,       // `status`
    None,        // nothing
    IfStopped,   // `stoppedStatus` when the action stopped reading first, else `status`
    RateLabel,   // `status` and the rate label's text
    VolumeLabel, // `status` and the volume label's text
    FirstTabs,   // `status`, only while the main tab control shows page 0 or 1
};

// One hotkey: its number (the id it is registered under), the stable name scripts use
// (`vellora --action NAME`), the command it runs, its box's label and default, its limit
// and its status text.
struct HotkeyAction {
    int id;
    QString name;
    QString commandId;
    QString label;
    QString defaultText;
    HotkeyLimit limit = HotkeyLimit::Always;
    HotkeyStatus statusKind = HotkeyStatus::Fixed;
    QString status;
    QString stoppedStatus;
};

// Ids of the three single hotkeys, after the twenty of the table (1..20).
namespace hotkey_ids {
inline constexpr int TableCount = 20;
inline constexpr int ReadSelection = 21;
inline constexpr int CollectSelection = 22;
inline constexpr int SaveCollected = 23;
} // namespace hotkey_ids

// The twenty reading hotkeys in table order (ids 1..20).
const QList<HotkeyAction> &hotkeyTable();
// The three single hotkeys (ids 21..23); their combinations are settings of their own.
const QList<HotkeyAction> &singleHotkeys();
// The action of an id or of a name; null when there is none.
const HotkeyAction *hotkeyAction(int id);
const HotkeyAction *hotkeyActionNamed(const QString &name);

// Every action a hotkey can run, by its stable name, with the command it runs: the
// twenty in table order, then the three single ones. The names, stable once published:
//   start pause stop previous-sentence next-sentence rewind forward previous-article
//   next-article slower faster louder quieter music-insert music-background recording
//   sound-file batch-sound-files desktop-subtitle fullscreen-subtitle
//   read-selection collect-selection save-collected
struct HotkeyActionName {
    QString name;
    QString commandId;
};
QList<HotkeyActionName> hotkeyActionNames();

// The twenty default texts, in table order.
QStringList defaultHotkeyTexts();

// "rj.ini" in the data folder: the twenty texts in table order, each followed by "\r\n",
// in GB18030.
class HotkeyTableFile {
public:
    static QString path(const QString &dataDir);
    static QByteArray bytes(const QStringList &texts);
    // The twenty texts; a missing file is written with the defaults first. A file with
    // fewer lines leaves the texts without a line empty. A file that can neither be read
    // nor written gives the defaults, so that the hotkeys still work this session.
    static QStringList load(const QString &dataDir);
    // Replaces the file at once; on failure the old file stays as it was.
    static FileWriteResult save(const QString &dataDir, const QStringList &texts);
    static FileWriteResult save(const QString &dataDir, const QStringList &texts, DiskOperations &disk);
};

} // namespace vellora
