#pragma once

#include <QWidget>

class QCheckBox;

namespace vellora {

class MandarinTextSwitch;

// The check box "朗读时规范数字和多音字" on the settings page: shows the switch and
// forwards the user's clicks to it.
class MandarinTextPanel : public QWidget {
    Q_OBJECT
public:
    explicit MandarinTextPanel(MandarinTextSwitch &model, QWidget *parent = nullptr);

private:
    void refresh();

    MandarinTextSwitch &m_model;
    QCheckBox *m_box = nullptr;
};

} // namespace vellora
