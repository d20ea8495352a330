#pragma once

#include <QWidget>

class QAction;
class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace vellora {

class ReadingScroller;

// The scroll settings of the settings page: whether the editor follows the reading
// (check box 自动向下滚屏框, mirrored by the menu item "允许滚动条自动向下滚动"), the
// three scroll styles and the row box 编辑框滚几行.
class ScrollSettingsPanel : public QWidget {
    Q_OBJECT
public:
    ScrollSettingsPanel(ReadingScroller &scroller, QAction *menuItem, QWidget *parent = nullptr);

    // The controls from the settings (start-up).
    void showSettings();

private:
    void setAllowed(bool allowed);

    ReadingScroller &m_scroller;
    QAction *m_menuItem;
    QCheckBox *m_allowed = nullptr;
    QRadioButton *m_atBottom = nullptr;
    QRadioButton *m_centre = nullptr;
    QRadioButton *m_atRow = nullptr;
    QSpinBox *m_row = nullptr;
};

} // namespace vellora
