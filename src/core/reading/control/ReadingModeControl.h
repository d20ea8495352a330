#pragma once

#include "core/reading/control/ReadMode.h"

#include <QString>

namespace vellora {

class ReadingPanel;
class Settings;

// The mode box 朗读模式组合框 and the repeat-count box 次编辑框: the mode in force and
// the repeat count shown, each mode with its own stored count.
class ReadingModeControl {
public:
    ReadingModeControl(Settings &settings, ReadingPanel &panel);

    ReadMode mode() const { return readModeFromIndex(m_index); }
    int index() const { return m_index; }

    // Start-up: the stored mode "朗读模式" and its repeat count.
    void loadFromSettings();
    // A choice in the mode box, with its handling: show the mode's stored count, store
    // the index. (Ending a run in progress first is the reading control's part.)
    void choose(int index);
    // Shows index without the handling: the count shown and "朗读模式" stay.
    void showWithoutHandling(int index);

    QString repeatText() const { return m_repeatText; }
    // The number in the box; a text that is not a number reads as 0 (without end).
    int repeatCount() const;
    // Every change of the box text is written to the current mode's key.
    void editRepeatText(const QString &text);
    // Leaving the box: an empty box gets "1" back.
    void finishRepeatEdit();
    // An empty box is read as "1" when a run starts.
    void fillEmptyRepeat();

private:
    void showRepeat(const QString &text);

    Settings &m_settings;
    ReadingPanel &m_panel;
    int m_index = 0;
    QString m_repeatText = QStringLiteral("1");
};

} // namespace vellora
