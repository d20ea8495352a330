/*
 * Shows the Mandarin text switch as one check box: a user's click sets the switch, and each change
 * the switch reports is drawn back onto the box.
 */
#include "gui/reading/MandarinTextPanel.h"

#include "core/reading/mandarin/MandarinTextSwitch.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace vellora {

MandarinTextPanel::MandarinTextPanel(MandarinTextSwitch &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    m_box = new QCheckBox(QStringLiteral("朗读时规范数字和多音字"), this);
    m_box->setObjectName(QStringLiteral("选择框规范数字和多音字"));
    m_box->setToolTip(QStringLiteral("普通话语音朗读前把数字、日期、符号和多音字转成正确的读法"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
    // clicked fires only for user actions, not for setChecked in refresh, so redrawing never feeds
    // back into the model.
    connect(m_box, &QCheckBox::clicked, &m_model, &MandarinTextSwitch::setOn);
    connect(&m_model, &MandarinTextSwitch::changed, this, &MandarinTextPanel::refresh);
    refresh();
}

void MandarinTextPanel::refresh()
{
    m_box->setChecked(m_model.isOn());
}

} // namespace vellora
