#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace vellora {

class CurrentPlan;
class PlanClock;

// The group "当前计划：" of the "定时" tab: shows the timed plan and the clock, and
// forwards the user's choices to the plan. Pointing at a power choice asks for its hint
// in the status line; a right click on one offers the countdown music option.
class CurrentPlanPanel : public QWidget {
    Q_OBJECT
public:
    CurrentPlanPanel(CurrentPlan &plan, PlanClock &clock, QWidget *parent = nullptr);

    // The popup menu "提示音乐菜单", for the tests.
    QMenu *countdownMusicMenu() const { return m_musicMenu; }

signals:
    // A text for the status line.
    void statusTextRequested(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPlan();
    void showMusicMenu(QRadioButton *radio, const QPoint &pos);
    bool isPowerChoice(QObject *object) const;

    CurrentPlan &m_plan;
    QCheckBox *m_afterReading = nullptr;
    QComboBox *m_hour = nullptr;
    QComboBox *m_minute = nullptr;
    QComboBox *m_whichReading = nullptr;
    QLabel *m_prompt = nullptr;
    QButtonGroup *m_choices = nullptr;
    QRadioButton *m_readText = nullptr;
    QRadioButton *m_readList = nullptr;
    QPushButton *m_button = nullptr;
    QLabel *m_now = nullptr;
    QMenu *m_musicMenu = nullptr;
    QAction *m_musicAction = nullptr;
};

} // namespace vellora
