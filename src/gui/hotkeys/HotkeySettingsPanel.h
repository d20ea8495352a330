#pragma once

#include <QList>
#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace vellora {

class HotkeyBox;
class HotkeySettingsModel;

// Asks whether the default hotkeys should come back.
class RestoreDefaultsQuestion {
public:
    virtual ~RestoreDefaultsQuestion() = default;
    // The message box "是否要恢复默认热键设置？"; true for Yes.
    virtual bool ask(QWidget *parent);
};

// The "热键设置" part of the settings page: the twenty boxes beside their labels in three
// columns, the scope buttons, "修改热键", "应用设置", "恢复默认热键", and the three single
// hotkeys with their check boxes. Shows the model's state and forwards the user's actions.
class HotkeySettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit HotkeySettingsPanel(HotkeySettingsModel &model, QWidget *parent = nullptr);

    // How "恢复默认热键" asks; a message box by default.
    void setQuestion(RestoreDefaultsQuestion &question) { m_question = &question; }

private:
    void showModel();

    HotkeySettingsModel &m_model;
    RestoreDefaultsQuestion m_defaultQuestion;
    RestoreDefaultsQuestion *m_question = &m_defaultQuestion;
    QList<HotkeyBox *> m_boxes;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_global = nullptr;
    QRadioButton *m_local = nullptr;
    QPushButton *m_modify = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_restore = nullptr;
    std::array<QCheckBox *, 3> m_singleChecks{};
    std::array<HotkeyBox *, 3> m_singleBoxes{};
    bool m_showing = false;
};

} // namespace vellora
