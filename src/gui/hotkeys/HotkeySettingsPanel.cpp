/*
 * Builds the hotkey settings panel over a HotkeySettingsModel and keeps the two in step both ways.
 * The user's actions go straight to the model: a typed combination, a scope button or check box
 * that is toggled, and the three buttons. The model's changed signal runs showModel, which
 * rewrites every widget from the model's state. showModel raises m_showing while it writes, and
 * the toggled handlers ignore changes made then, so redrawing never feeds back into the model.
 * Each box's index in hotkeyTable is the index it hands to the model's setText.
 */
#include "gui/hotkeys/HotkeySettingsPanel.h"

#include "core/hotkeys/HotkeySettingsModel.h"
#include "core/hotkeys/HotkeyTable.h"
#include "gui/hotkeys/HotkeyBox.h"
#include "gui/shell/NamedControl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vellora {

bool RestoreDefaultsQuestion::ask(QWidget *parent)
{
    // The dialog is modal, and any result other than Yes counts as false.
    QMessageBox box(QMessageBox::Question, QStringLiteral("要恢复默认热键设置？"),
                    QStringLiteral("是否要恢复默认热键设置？"), QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

HotkeySettingsPanel::HotkeySettingsPanel(HotkeySettingsModel &model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("热键设置"));
    auto *layout = new QVBoxLayout(this);

    auto *scopes = new QGroupBox(this);
    auto *scopeLayout = new QVBoxLayout(scopes);
    m_none = named(new QRadioButton(QStringLiteral("关闭全部热键"), scopes), "关闭全部热键");
    m_global = named(new QRadioButton(QStringLiteral("当前程序还在运行就有效（全局热键）"), scopes),
                     "当前程序还在运行就有效（全局热键）");
    m_local = named(new QRadioButton(QStringLiteral("当前程序被激活有效（局部热键）"), scopes),
                    "当前程序被激活有效（局部热键）");
    for (QRadioButton *button : {m_none, m_global, m_local})
        scopeLayout->addWidget(button);
    layout->addWidget(scopes);

    // Boxes 1–9, 10–18 and 19–20 in three columns, each beside its label.
    auto *grid = new QGridLayout;
    const QList<HotkeyAction> &table = hotkeyTable();
    for (int i = 0; i < table.size(); ++i) {
        // Entries 0–8 go to column 0, entries 9–17 to column 1 and the rest to column 2. For
        // example, i = 12 gives column 1, row 3, and i = 19 gives column 2, row 1.
        const int column = i < 9 ? 0 : i < 18 ? 1 : 2;
        const int row = i < 9 ? i : i < 18 ? i - 9 : i - 18;
        auto *label = new QLabel(table.at(i).label, this);
        auto *box = new HotkeyBox(this);
        box->setObjectName(QStringLiteral("编辑框t%1").arg(i + 1));
        label->setBuddy(box);
        // Each column takes two grid columns, with the label at column*2 and its box just after
        // it, so the grid has six columns.
        grid->addWidget(label, row, column * 2);
        grid->addWidget(box, row, column * 2 + 1);
        m_boxes.append(box);
        // i is captured by value, so each box reports its own index to the model.
        connect(box, &HotkeyBox::combinationTyped, this, [this, i](const QString &text) { m_model.setText(i, text); });
    }
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    m_modify = named(new QPushButton(QStringLiteral("修改热键"), this), "修改热键");
    m_apply = named(new QPushButton(QStringLiteral("应用设置"), this), "按钮热键生效设置");
    m_restore = named(new QPushButton(QStringLiteral("恢复默认热键"), this), "恢复默认热键");
    for (QPushButton *button : {m_modify, m_apply, m_restore})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    // This loop expects at least three single hotkeys, and entry i pairs with boxNames[i] and with
    // index i of the model's singles.
    const QList<HotkeyAction> &singles = singleHotkeys();
    const std::array<const char *, 3> boxNames = {"编辑框f1", "编辑框f8", "编辑框f9"};
    for (int i = 0; i < 3; ++i) {
        auto *row = new QHBoxLayout;
        m_singleChecks[std::size_t(i)] = new QCheckBox(singles.at(i).label, this);
        m_singleChecks[std::size_t(i)]->setObjectName(singles.at(i).label);
        m_singleBoxes[std::size_t(i)] = named(new HotkeyBox(this), boxNames[std::size_t(i)]);
        row->addWidget(m_singleChecks[std::size_t(i)]);
        row->addWidget(m_singleBoxes[std::size_t(i)]);
        if (i == 0) {
            // The note wraps rather than widening the settings page past the window.
            auto *note = named(new QLabel(QStringLiteral("键朗读选中的文本（本热键全局有效，如要不需要请取消选中）"), this),
                               "键朗读选中的文本（本热键全局有效，如要不需要请取消选中）");
            note->setWordWrap(true);
            // Stretch factor 1 lets the note take the row's spare width.
            row->addWidget(note, 1);
        } else {
            row->addStretch();
        }
        layout->addLayout(row);
        connect(m_singleChecks[std::size_t(i)], &QCheckBox::toggled, this, [this, i](bool checked) {
            // This is skipped while showModel sets the check boxes, so only the user's clicks
            // reach the model.
            if (!m_showing)
                m_model.setSingleChecked(i, checked);
        });
        connect(m_singleBoxes[std::size_t(i)], &HotkeyBox::combinationTyped, this,
                [this, i](const QString &text) { m_model.setSingleText(i, text); });
    }
    layout->addStretch();

    // Only the button that turns on reports, so switching from one scope to another makes a single
    // call; the other button's toggled(false) is ignored.
    connect(m_none, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            m_model.chooseScope(HotkeyScope::None);
    });
    connect(m_global, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            m_model.chooseScope(HotkeyScope::Global);
    });
    connect(m_local, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            m_model.chooseScope(HotkeyScope::Local);
    });
    connect(m_modify, &QPushButton::clicked, &m_model, &HotkeySettingsModel::beginEditing);
    connect(m_apply, &QPushButton::clicked, &m_model, &HotkeySettingsModel::apply);
    // The answer goes to the model as it is. The question is the default message box unless
    // setQuestion replaced it.
    connect(m_restore, &QPushButton::clicked, this, [this] { m_model.restoreDefaults(m_question->ask(this)); });
    connect(&m_model, &HotkeySettingsModel::changed, this, &HotkeySettingsPanel::showModel);
    // Fills the widgets from the model's state before the first change arrives.
    showModel();
}

void HotkeySettingsPanel::showModel()
{
    m_showing = true;
    const QStringList &texts = m_model.texts();
    for (int i = 0; i < m_boxes.size() && i < texts.size(); ++i) {
        // A box whose text already matches is left alone, so redrawing does not touch it.
        if (m_boxes.at(i)->text() != texts.at(i))
            m_boxes.at(i)->setText(texts.at(i));
        m_boxes.at(i)->setEnabled(m_model.boxesEnabled());
    }
    // setChecked on a radio button unchecks its siblings in the group box and emits toggled, which
    // m_showing keeps from reaching the model.
    switch (m_model.scope()) {
    case HotkeyScope::None: m_none->setChecked(true); break;
    case HotkeyScope::Global: m_global->setChecked(true); break;
    case HotkeyScope::Local: m_local->setChecked(true); break;
    }
    m_modify->setEnabled(m_model.modifyEnabled());
    m_apply->setEnabled(m_model.applyEnabled());
    for (int i = 0; i < 3; ++i) {
        const HotkeySettingsModel::Single &single = m_model.single(i);
        m_singleChecks[std::size_t(i)]->setChecked(single.checked);
        if (m_singleBoxes[std::size_t(i)]->text() != single.text)
            m_singleBoxes[std::size_t(i)]->setText(single.text);
    }
    m_showing = false;
}

} // namespace vellora
