/*
 * Holds the state of the hotkey settings (the twenty box texts, the scope, which boxes and buttons
 * are enabled, and the three single hotkeys) and pushes each change into Settings and the
 * HotkeyRegistrar. startUp comes first: it loads rj.ini, hands the parsed table to the registrar,
 * applies it unless the scope is None, and then registers the ticked singles. The registrar only
 * ever receives parsed combinations, never box text. Each change emits changed so the panel can
 * redraw.
 */
#include "core/hotkeys/HotkeySettingsModel.h"

#include "core/hotkeys/HotkeyTable.h"
#include "core/hotkeys/HotkeyText.h"
#include "core/shell/Settings.h"

namespace vellora {

namespace {

// Ties a single hotkey's index to its two settings keys and to the id it is registered under.
struct SingleKeys {
    FlagKey checked;
    TextKey text;
    int id;
};

// Indexed by the single's index 0..2, in the same order as hotkey_ids 21..23.
const std::array<SingleKeys, HotkeySettingsModel::SingleCount> &singleKeys()
{
    static const std::array<SingleKeys, HotkeySettingsModel::SingleCount> table = {{
        {keys::HotkeyReadsSelection, keys::ReadSelectionHotkey, hotkey_ids::ReadSelection},
        {keys::CollectSelection, keys::CollectSelectionHotkey, hotkey_ids::CollectSelection},
        {keys::SaveCollectedText, keys::SaveCollectedTextHotkey, hotkey_ids::SaveCollected},
    }};
    return table;
}

} // namespace

HotkeySettingsModel::HotkeySettingsModel(Settings &settings, HotkeyRegistrar &registrar, QString dataDir,
                                         QObject *parent)
    : QObject(parent), m_settings(settings), m_registrar(registrar), m_dataDir(std::move(dataDir))
{
    // Twenty empty texts until startUp, so texts() and setText work before the model is started.
    for (int i = 0; i < hotkey_ids::TableCount; ++i)
        m_texts.append(QString());
}

void HotkeySettingsModel::startUp()
{
    m_texts = HotkeyTableFile::load(m_dataDir);
    QList<KeyCombination> combinations;
    for (const QString &text : std::as_const(m_texts))
        combinations.append(hotkey_text::parse(text));
    m_registrar.setTable(combinations);

    m_scope = hotkeyScopeFromText(m_settings.get(keys::HotkeyScope));
    // With scope None the table is only stored: rj.ini is not rewritten and the twenty stay
    // unregistered.
    if (m_scope == HotkeyScope::None) {
        m_boxesEnabled = false;
        m_applyEnabled = false;
        m_modifyEnabled = true;
    } else {
        apply();
    }

    for (int i = 0; i < SingleCount; ++i) {
        const SingleKeys &entry = singleKeys()[std::size_t(i)];
        Single &single = m_singles[std::size_t(i)];
        single.checked = m_settings.get(entry.checked);
        single.text = m_settings.get(entry.text);
        if (single.checked)
            registerSingle(i);
    }
    // Until this is set, setText and chooseScope change state without enabling the apply button.
    m_startedUp = true;
    emit changed();
}

void HotkeySettingsModel::beginEditing()
{
    m_modifyEnabled = false;
    // The table stays dropped until apply. mainWindowActivated leaves it alone while modify is
    // disabled.
    m_registrar.unregisterTable();
    m_boxesEnabled = true;
    m_applyEnabled = true;
    emit changed();
}

void HotkeySettingsModel::setText(int index, const QString &text)
{
    // An index outside 0..19 and unchanged text are ignored without emitting changed.
    if (index < 0 || index >= m_texts.size() || m_texts.at(index) == text)
        return;
    m_texts[index] = text;
    if (m_startedUp)
        m_applyEnabled = true;
    emit changed();
}

void HotkeySettingsModel::chooseScope(HotkeyScope scope)
{
    m_scope = scope;
    m_settings.set(keys::HotkeyScope, hotkeyScopeText(scope));
    if (m_startedUp)
        m_applyEnabled = true;
    emit changed();
}

void HotkeySettingsModel::apply()
{
    const FileWriteResult written = m_disk ? HotkeyTableFile::save(m_dataDir, m_texts, *m_disk)
                                           : HotkeyTableFile::save(m_dataDir, m_texts);
    // A failed save is only reported; the boxes are still locked and the table still registered
    // from memory.
    if (!written)
        emit statusMessage(QStringLiteral("热键设置未能保存：") + written.error);
    m_boxesEnabled = false;
    m_applyEnabled = false;
    m_modifyEnabled = true;

    // An empty box holds no hotkey, as the next start-up reads it from rj.ini.
    QList<KeyCombination> combinations;
    for (const QString &text : std::as_const(m_texts))
        combinations.append(hotkey_text::parse(text));
    // Unregistering first makes setTable only store the new table. With scope None the twenty then
    // stay dropped, and otherwise registerTable adds them in a single pass.
    m_registrar.unregisterTable();
    m_registrar.setTable(combinations);
    // Local registers here too, even if the main window is not active; mainWindowActivated drops
    // the table when the window next loses activation.
    if (m_scope != HotkeyScope::None)
        m_registrar.registerTable();
    emit changed();
}

void HotkeySettingsModel::restoreDefaults(bool yes)
{
    // No keeps the boxes as they are, but they are still written and registered.
    if (yes)
        m_texts = defaultHotkeyTexts();
    apply();
}

void HotkeySettingsModel::mainWindowActivated(bool active)
{
    // While the boxes are edited the twenty stay dropped.
    if (m_scope != HotkeyScope::Local || !m_modifyEnabled)
        return;
    // Each branch checks the current state, so repeated activation signals do not trigger a full
    // reregister.
    if (active && !m_registrar.tableRegistered())
        m_registrar.registerTable();
    else if (!active && m_registrar.tableRegistered())
        m_registrar.unregisterTable();
}

void HotkeySettingsModel::setSingleChecked(int index, bool checked)
{
    if (index < 0 || index >= SingleCount)
        return;
    const SingleKeys &entry = singleKeys()[std::size_t(index)];
    m_singles[std::size_t(index)].checked = checked;
    m_settings.set(entry.checked, checked);
    // Ticking registers the stored text. Unticking drops the id whether or not it was registered.
    if (checked)
        registerSingle(index);
    else
        m_registrar.unregisterSingle(entry.id);
    emit changed();
}

void HotkeySettingsModel::setSingleText(int index, const QString &text)
{
    if (index < 0 || index >= SingleCount)
        return;
    const SingleKeys &entry = singleKeys()[std::size_t(index)];
    Single &single = m_singles[std::size_t(index)];
    single.text = text;
    m_settings.set(entry.text, text);
    // An unticked single only stores its text; it is registered with that text when next ticked.
    if (single.checked)
        registerSingle(index);
    emit changed();
}

void HotkeySettingsModel::registerSingle(int index)
{
    const SingleKeys &entry = singleKeys()[std::size_t(index)];
    const KeyCombination combination = hotkey_text::parse(m_singles[std::size_t(index)].text);
    // Text that does not parse drops the single, so an older combination does not stay registered.
    if (combination.isEmpty())
        m_registrar.unregisterSingle(entry.id);
    else
        m_registrar.registerSingle(entry.id, combination);
}

} // namespace vellora
