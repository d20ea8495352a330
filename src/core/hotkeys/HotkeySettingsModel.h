#pragma once

#include "core/hotkeys/HotkeyRegistrar.h"

#include <QObject>
#include <QStringList>

#include <array>

namespace vellora {

class DiskOperations;
class Settings;

// The rules of the "热键设置" part of the settings page: the twenty boxes, the scope
// buttons, "修改热键", "应用设置", "恢复默认热键", the three single hotkeys with their
// check boxes, and the main window's activation for the local scope. The panel shows
// this state and forwards the user's actions.
class HotkeySettingsModel : public QObject {
    Q_OBJECT
public:
    // Single hotkeys, by index 0..2: read the selection, collect it, save the collection.
    static constexpr int SingleCount = 3;
    struct Single {
        bool checked = false;
        QString text;
    };

    HotkeySettingsModel(Settings &settings, HotkeyRegistrar &registrar, QString dataDir, QObject *parent = nullptr);
    // Writes rj.ini through disk (tests).
    void setDisk(DiskOperations *disk) { m_disk = disk; }

    // Start-up: rj.ini read (written with the defaults when missing) into the boxes, the
    // stored scope chosen and applied, then the single hotkeys registered when ticked.
    void startUp();

    const QStringList &texts() const { return m_texts; }
    HotkeyScope scope() const { return m_scope; }
    bool boxesEnabled() const { return m_boxesEnabled; }
    bool modifyEnabled() const { return m_modifyEnabled; }
    bool applyEnabled() const { return m_applyEnabled; }
    const Single &single(int index) const { return m_singles.at(std::size_t(index)); }

    // "修改热键": the twenty are dropped while they are edited.
    void beginEditing();
    // Box `index` (0..19) got text.
    void setText(int index, const QString &text);
    // A scope button was chosen: stored at once, in effect with the next apply.
    void chooseScope(HotkeyScope scope);
    // "应用设置": rj.ini written, the boxes locked, the twenty registered by the scope.
    void apply();
    // "恢复默认热键" after its question: yes puts the defaults in the boxes; either way
    // the boxes are applied.
    void restoreDefaults(bool yes);

    // The main window became the active window, or stopped being it.
    void mainWindowActivated(bool active);

    // A single hotkey's check box was ticked or unticked.
    void setSingleChecked(int index, bool checked);
    // A combination was typed into a single hotkey's box.
    void setSingleText(int index, const QString &text);

signals:
    void changed();
    void statusMessage(const QString &text);

private:
    void registerSingle(int index);

    Settings &m_settings;
    HotkeyRegistrar &m_registrar;
    QString m_dataDir;
    DiskOperations *m_disk = nullptr;
    QStringList m_texts;
    HotkeyScope m_scope = HotkeyScope::None;
    bool m_startedUp = false;
    bool m_boxesEnabled = false;
    bool m_modifyEnabled = true;
    bool m_applyEnabled = false;
    std::array<Single, SingleCount> m_singles;
};

} // namespace vellora
