/*
 * Keeps the mode box index and the repeat-count text in step with the panel and the settings. Each
 * mode has its own stored count under repeatCountKey, so loading or choosing a mode shows that
 * mode's count, and every edit of the box is written through at once. An empty box falls back to
 * "1" when editing ends or a run starts.
 */
#include "core/reading/control/ReadingModeControl.h"

#include "core/common/TextNumber.h"
#include "core/reading/control/ReadingPanel.h"
#include "core/shell/Settings.h"

namespace vellora {

namespace {
// An index beyond the box's items falls back to the first mode.
int validIndex(int index)
{
    // A stored -1, or an index equal to ReadModeCount, reads as 0, so readModeFromIndex only ever
    // gets an index within range.
    return index >= 0 && index < ReadModeCount ? index : 0;
}
} // namespace

ReadingModeControl::ReadingModeControl(Settings &settings, ReadingPanel &panel) : m_settings(settings), m_panel(panel) {}

void ReadingModeControl::loadFromSettings()
{
    m_index = validIndex(m_settings.integer(QStringLiteral("朗读模式")));
    m_panel.showModeIndex(m_index);
    showRepeat(m_settings.text(repeatCountKey(mode())));
}

void ReadingModeControl::choose(int index)
{
    m_index = validIndex(index);
    m_panel.showModeIndex(m_index);
    showRepeat(m_settings.text(repeatCountKey(mode())));
    m_settings.setInteger(QStringLiteral("朗读模式"), m_index);
}

void ReadingModeControl::showWithoutHandling(int index)
{
    m_index = validIndex(index);
    m_panel.showModeIndex(m_index);
}

int ReadingModeControl::repeatCount() const
{
    return truncatedInteger(m_repeatText);
}

void ReadingModeControl::editRepeatText(const QString &text)
{
    m_repeatText = text;
    m_settings.setText(repeatCountKey(mode()), text);
}

void ReadingModeControl::finishRepeatEdit()
{
    if (m_repeatText.isEmpty()) {
        showRepeat(QStringLiteral("1"));
        // showRepeat has already set m_repeatText to "1", so "1" is what gets stored for this
        // mode.
        m_settings.setText(repeatCountKey(mode()), m_repeatText);
    }
}

void ReadingModeControl::fillEmptyRepeat()
{
    if (m_repeatText.isEmpty()) {
        showRepeat(QStringLiteral("1"));
        m_settings.setText(repeatCountKey(mode()), m_repeatText);
    }
}

void ReadingModeControl::showRepeat(const QString &text)
{
    m_repeatText = text;
    m_panel.showRepeatText(text);
}

} // namespace vellora
