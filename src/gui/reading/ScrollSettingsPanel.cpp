/*
 * Builds the scroll settings controls and keeps them, and an optional menu item, in step with a
 * ReadingScroller. User changes go straight to the scroller. The check box and the menu item both
 * call setAllowed, which stores the flag and then redraws every control through showSettings. The
 * radio buttons set the style and the spin box sets the row. showSettings reads the scroller's
 * state back with the check box, menu item and spin box blocked, so a redraw never feeds into the
 * scroller. The constructor does not call it, so the controls show their defaults until it runs.
 */
#include "gui/reading/ScrollSettingsPanel.h"

#include "core/reading/position/ReadingScroller.h"

#include <QAction>
#include <QCheckBox>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vellora {

ScrollSettingsPanel::ScrollSettingsPanel(ReadingScroller &scroller, QAction *menuItem, QWidget *parent)
    : QWidget(parent), m_scroller(scroller), m_menuItem(menuItem)
{
    setObjectName(QStringLiteral("滚屏设置"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    m_allowed = new QCheckBox(QStringLiteral("允许朗读时，朗读编辑框自动向下滚屏"), this);
    m_allowed->setObjectName(QStringLiteral("自动向下滚屏框"));
    layout->addWidget(m_allowed);

    m_atBottom = new QRadioButton(QStringLiteral("到底部就自动向上滚动"), this);
    m_atBottom->setObjectName(QStringLiteral("单选框到底部就自动向上滚动"));
    m_centre = new QRadioButton(QStringLiteral("滚屏后被朗读内容居中显示"), this);
    m_centre->setObjectName(QStringLiteral("单选框朗读内容居中显示"));
    layout->addWidget(m_atBottom);
    layout->addWidget(m_centre);

    // The row box sits inside the third choice's text, where its blanks are.
    auto *rowLine = new QHBoxLayout;
    m_atRow = new QRadioButton(QStringLiteral("滚屏后被朗读内容在第"), this);
    m_atRow->setObjectName(QStringLiteral("单选框朗读内容x行显示"));
    // The button's own text stops before the spin box, but its accessible name spans the whole
    // sentence with a gap where the number goes, so a screen reader announces the choice as one
    // phrase.
    m_atRow->setAccessibleName(QStringLiteral("滚屏后被朗读内容在第       行显示"));
    m_row = new QSpinBox(this);
    m_row->setObjectName(QStringLiteral("编辑框滚几行"));
    // Any row from 0 to 999 can be entered; the value goes to setRowFromBox as it is, and what the
    // scroller does with it is decided there.
    m_row->setRange(0, 999);
    rowLine->addWidget(m_atRow);
    rowLine->addWidget(m_row);
    rowLine->addWidget(new QLabel(QStringLiteral("行显示"), this));
    rowLine->addStretch(1);
    layout->addLayout(rowLine);

    if (m_menuItem) {
        // Made checkable so it can mirror the allowed flag; toggled also fires on setChecked,
        // which is why showSettings blocks the action while writing it.
        m_menuItem->setCheckable(true);
        connect(m_menuItem, &QAction::toggled, this, &ScrollSettingsPanel::setAllowed);
    }
    connect(m_allowed, &QCheckBox::toggled, this, &ScrollSettingsPanel::setAllowed);
    connect(m_atBottom, &QRadioButton::clicked, this, [this] { m_scroller.setStyle(ReadingScroller::Style::AtBottom); });
    connect(m_centre, &QRadioButton::clicked, this, [this] { m_scroller.setStyle(ReadingScroller::Style::Centre); });
    connect(m_atRow, &QRadioButton::clicked, this, [this] { m_scroller.setStyle(ReadingScroller::Style::AtRow); });
    // Every value change, whether typed or stepped, is forwarded; showSettings blocks this signal
    // when it writes the stored row back.
    connect(m_row, &QSpinBox::valueChanged, this, [this](int row) { m_scroller.setRowFromBox(row); });
}

void ScrollSettingsPanel::setAllowed(bool allowed)
{
    m_scroller.setScrollingAllowed(allowed);
    // Redraws from the scroller rather than from the incoming flag, so the box and the menu item
    // agree whichever of them started the change.
    showSettings();
}

void ScrollSettingsPanel::showSettings()
{
    const QSignalBlocker blockBox(m_allowed);
    const QSignalBlocker blockRow(m_row);
    const bool allowed = m_scroller.scrollingAllowed();
    m_allowed->setChecked(allowed);
    if (m_menuItem) {
        const QSignalBlocker blockMenu(m_menuItem);
        m_menuItem->setChecked(allowed);
    }
    // The three buttons are siblings and so auto-exclusive, so checking one clears the others;
    // setChecked does not emit clicked, so the style is not sent to the scroller again.
    switch (m_scroller.style()) {
    case ReadingScroller::Style::AtBottom: m_atBottom->setChecked(true); break;
    case ReadingScroller::Style::Centre: m_centre->setChecked(true); break;
    case ReadingScroller::Style::AtRow: m_atRow->setChecked(true); break;
    }
    m_row->setValue(m_scroller.storedRow());
}

} // namespace vellora
