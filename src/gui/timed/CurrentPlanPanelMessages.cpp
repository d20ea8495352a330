/*
 * Shows a warning box with the system's refusal message between a fixed lead-in and a reminder
 * that the plan stays.
 */
#include "gui/timed/CurrentPlanPanelMessages.h"

#include <QMessageBox>

namespace vellora {

void showPowerRefusal(QWidget *parent, const QString &message)
{
    QMessageBox::warning(parent, QStringLiteral("定时计划"),
                         QStringLiteral("系统没有执行定时计划：\n") + message +
                             QStringLiteral("\n\n计划仍然有效，可按“取消设定”取消。"));
}

} // namespace vellora
