#pragma once

#include <QObject>
#include <QString>

namespace vellora {

class CommandRegistry;
struct HotkeyAction;

// What the hotkeys' limits and status texts look at. The defaults: idle, normal reading,
// the first tab page shown, no label texts.
class HotkeyContext {
public:
    virtual ~HotkeyContext() = default;
    virtual bool isReading() const { return false; }
    // The reading kind is "普通朗读" (not role reading).
    virtual bool isNormalReading() const { return true; }
    // The page the main tab control "高级选择夹" shows.
    virtual int mainTabIndex() const { return 0; }
    // The texts of the labels "语速标签" and "音量标签".
    virtual QString rateLabelText() const { return {}; }
    virtual QString volumeLabelText() const { return {}; }
};

// Runs what a pressed hotkey stands for: the command of its action, within the action's
// limit, and then the action's text in the status line. Scripts reach the same actions
// by name (`vellora --action NAME`).
class HotkeyDispatcher : public QObject {
    Q_OBJECT
public:
    HotkeyDispatcher(CommandRegistry &commands, const HotkeyContext &context, QObject *parent = nullptr);

    // What an action did.
    enum class Outcome {
        Ran,
        OutsideLimit, // nothing done, nothing shown
        Inactive,     // the feature is not there (yet): said in the status line
        Unknown,      // no action has that id or name
    };

    // A registered combination was pressed (HotkeyBackend::activated).
    Outcome activate(int id);
    // The action of that name (see hotkeyActionNames()).
    Outcome runAction(const QString &name);

signals:
    void statusMessage(const QString &text);

private:
    Outcome run(const HotkeyAction &action);
    bool withinLimit(const HotkeyAction &action) const;

    CommandRegistry &m_commands;
    const HotkeyContext &m_context;
};

} // namespace vellora
