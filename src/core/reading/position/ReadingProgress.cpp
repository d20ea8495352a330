/*
 * Holds the bar's value and maximum and pushes both to the panel through show. setValue skips show
 * when the clamped value is unchanged, follow skips it when neither number changes, and reset
 * always shows.
 */
#include "core/reading/position/ReadingProgress.h"

#include "core/reading/control/ReadingPanel.h"

#include <algorithm>

namespace vellora {

void ReadingProgress::setValue(int value)
{
    value = std::clamp(value, 0, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    show();
}

void ReadingProgress::reset(int textLength)
{
    m_maximum = std::max(1, textLength);
    m_value = 0;
    show();
}

void ReadingProgress::follow(int textLength)
{
    const int maximum = std::max(1, textLength);
    const int value = std::min(m_value, maximum);
    if (maximum == m_maximum && value == m_value)
        return;
    m_maximum = maximum;
    m_value = value;
    show();
}

void ReadingProgress::show()
{
    m_panel.showProgress(m_value, m_maximum);
}

} // namespace vellora
