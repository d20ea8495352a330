/*
 * Builds the role page and mirrors a RoleBook. rowsReplaced rebuilds every row, rowChanged
 * refreshes one row, and selectedRoleChanged re-marks the selected row. User edits go straight to
 * the book's setters with the row number captured, so the panel keeps no role data beyond its
 * widgets. Row numbers start at 1, and m_rows holds row n at index n-1. One event filter on all
 * row controls recognises them by the row property and object name; it gives status hints and
 * opens the quick-input key's right-click menu.
 */
#include "gui/reading/RolePanel.h"

#include "core/reading/roles/RoleBook.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vellora {

namespace {

// The selected row's four boxes get the coloured background, and every other row's boxes get
// white.
const QString SelectedStyle = QStringLiteral("QLineEdit { background: rgb(151,217,190); }");
const QString PlainStyle = QStringLiteral("QLineEdit { background: white; }");

// All rows share one object name per control kind, and the row property carries the row number.
// eventFilter needs both: the property to recognise row controls, and the name to tell their kinds
// apart.
template <typename W>
W *tagged(W *widget, const QString &objectName, int number)
{
    widget->setObjectName(objectName);
    widget->setProperty(RolePanel::RowProperty, number);
    return widget;
}

} // namespace

RolePanel::RolePanel(RoleBook &book, QWidget *parent) : QWidget(parent), m_book(book)
{
    setObjectName(QStringLiteral("角色图片框底"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto *top = new QHBoxLayout;
    auto *quickLabel = new QLabel(QStringLiteral("快速输入："), this);
    quickLabel->setObjectName(QStringLiteral("透明快速输入"));
    top->addWidget(quickLabel);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("角色数量："), this));
    m_count = new QLineEdit(this);
    m_count->setObjectName(QStringLiteral("编辑框角色数量"));
    m_count->setMaximumWidth(50);
    m_count->setText(QString::number(book.storedRoleCount()));
    m_count->setToolTip(QStringLiteral("重新启动后生效"));
    top->addWidget(m_count);
    m_autoSave = new QCheckBox(QStringLiteral("角色朗读保存文件和停止朗读后自动将：语音库信息保存到该文件中"), this);
    m_autoSave->setObjectName(QStringLiteral("选择框自动保存角色信息"));
    m_autoSave->setChecked(book.savesIntoDocuments());
    top->addWidget(m_autoSave);
    layout->addLayout(top);

    m_scroll = new QScrollArea(this);
    // A resizable widget lets the rows panel follow the viewport's width.
    m_scroll->setWidgetResizable(true);
    m_scroll->verticalScrollBar()->setObjectName(QStringLiteral("多功能条角色定位"));
    // A wheel notch (three steps) moves the rows 15 pixels.
    m_scroll->verticalScrollBar()->setSingleStep(5);
    m_rowsPanel = new QWidget(m_scroll);
    m_rowsPanel->setObjectName(QStringLiteral("角色图片框"));
    m_rowsLayout = new QVBoxLayout(m_rowsPanel);
    m_rowsLayout->setContentsMargins(2, 2, 2, 2);
    m_rowsLayout->setSpacing(7);
    m_scroll->setWidget(m_rowsPanel);
    m_scroll->setMinimumHeight(140);
    layout->addWidget(m_scroll, 1);

    m_keyMenu = new QMenu(QStringLiteral("输入角色名称"), this);
    m_keyMenu->setObjectName(QStringLiteral("输入角色名称"));
    QAction *ctrl = m_keyMenu->addAction(QStringLiteral("允许按 Ctrl键 输入角色名称"));
    ctrl->setObjectName(QStringLiteral("允许按 Ctrl键 输入角色名称"));
    ctrl->setCheckable(true);
    ctrl->setChecked(book.ctrlEntersName());
    // This is connected after setChecked, so the initial state is not written back to the book.
    connect(ctrl, &QAction::toggled, this, [this](bool on) { m_book.setCtrlEntersName(on); });

    // textEdited fires only on user typing, so the setText in makeRows does not write the count
    // back.
    connect(m_count, &QLineEdit::textEdited, this, [this](const QString &text) { m_book.setStoredRoleCount(text); });
    connect(m_autoSave, &QCheckBox::clicked, this, [this](bool on) { m_book.setSavesIntoDocuments(on); });
    connect(&book, &RoleBook::rowsReplaced, this, &RolePanel::makeRows);
    connect(&book, &RoleBook::rowChanged, this, &RolePanel::showRow);
    connect(&book, &RoleBook::selectedRoleChanged, this, &RolePanel::showSelection);
    connect(&book, &RoleBook::refused, this, &RolePanel::refusalShown);
    // The first build runs after the connections, so later book signals reach rows that already
    // exist.
    makeRows();
}

RolePanel::Row RolePanel::makeRow(int number)
{
    Row row;
    row.frame = new QWidget(m_rowsPanel);
    auto *line = new QHBoxLayout(row.frame);
    line->setContentsMargins(0, 0, 0, 0);
    row.radio = tagged(new QRadioButton(row.frame), QStringLiteral("角色单选框"), number);
    row.key = tagged(new QPushButton(row.frame), QStringLiteral("超级快速输入键"), number);
    row.name = tagged(new QLineEdit(row.frame), QStringLiteral("角色名称框"), number);
    row.voice = tagged(new QLineEdit(row.frame), QStringLiteral("角色语音库框"), number);
    row.volume = tagged(new QLineEdit(row.frame), QStringLiteral("角色音量框"), number);
    row.rate = tagged(new QLineEdit(row.frame), QStringLiteral("角色语速框"), number);
    // With auto-exclusive off, clicking a checked radio would uncheck it; the clicked handler's
    // showSelection puts the check back from the book.
    row.radio->setAutoExclusive(false); // the book says which row is selected
    row.volume->setMaximumWidth(50);
    row.rate->setMaximumWidth(50);
    line->addWidget(row.radio);
    line->addWidget(row.key);
    line->addWidget(row.name, 1);
    line->addWidget(row.voice, 2);
    line->addWidget(row.volume);
    line->addWidget(row.rate);
    for (QWidget *widget : {static_cast<QWidget *>(row.radio), static_cast<QWidget *>(row.key),
                            static_cast<QWidget *>(row.name), static_cast<QWidget *>(row.voice),
                            static_cast<QWidget *>(row.volume), static_cast<QWidget *>(row.rate)})
        widget->installEventFilter(this);

    // The marker is fetched at click time, so it reflects the book's current state for that row.
    connect(row.key, &QPushButton::clicked, this, [this, number] { emit insertRequested(m_book.markerOf(number)); });
    connect(row.radio, &QRadioButton::clicked, this, [this, number] {
        m_book.selectRole(number);
        // The selection is shown at once, without waiting for selectedRoleChanged, and focus then
        // moves to this row's voice box.
        showSelection();
        m_rows.at(number - 1).voice->setFocus();
    });
    // setText in showRow does not emit textEdited, so a book update never loops back into the
    // book.
    connect(row.name, &QLineEdit::textEdited, this, [this, number](const QString &text) { m_book.setName(number, text); });
    connect(row.voice, &QLineEdit::textEdited, this, [this, number](const QString &text) { m_book.setVoice(number, text); });
    connect(row.volume, &QLineEdit::textEdited, this, [this, number](const QString &text) { m_book.setVolume(number, text); });
    connect(row.rate, &QLineEdit::textEdited, this, [this, number](const QString &text) { m_book.setRate(number, text); });
    return row;
}

void RolePanel::makeRows()
{
    // Deleting a frame deletes its child controls and drops their connections, including the
    // lambdas that capture the row number.
    for (const Row &row : std::as_const(m_rows))
        delete row.frame;
    m_rows.clear();
    // One row per table entry, numbered 1 to count. Each row is appended before showRow(number),
    // which looks it up by that number.
    for (int number = 1; number <= m_book.table().count(); ++number) {
        m_rows.append(makeRow(number));
        m_rowsLayout->addWidget(m_rows.last().frame);
        showRow(number);
    }
    m_rowsLayout->addStretch(1);
    // The box shows storedRoleCount, which is read separately from the table count that sets how
    // many rows exist.
    m_count->setText(QString::number(m_book.storedRoleCount()));
    showSelection();
}

void RolePanel::showRow(int number)
{
    // Out-of-range numbers, such as 0 or a row beyond those built, are ignored.
    if (number < 1 || number > m_rows.size())
        return;
    const Row &row = m_rows.at(number - 1);
    const RoleRow &stored = m_book.table().row(number);
    // Set only when different, so the cursor of the box being typed in stays.
    const auto show = [](QLineEdit *box, const QString &text) {
        if (box->text() != text)
            box->setText(text);
    };
    show(row.name, stored.name);
    show(row.voice, stored.voice);
    show(row.volume, stored.volume);
    show(row.rate, stored.rate);
    // The key's caption is always the name; a button has no typing cursor to keep.
    row.key->setText(stored.name);
}

void RolePanel::showSelection()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        // selectedRole is compared with 1-based numbers, so a value of 0 or one outside the rows
        // leaves every row unchecked and white.
        const bool selected = i + 1 == m_book.selectedRole();
        const Row &row = m_rows.at(i);
        row.radio->setChecked(selected);
        for (QLineEdit *box : {row.name, row.voice, row.volume, row.rate})
            box->setStyleSheet(selected ? SelectedStyle : PlainStyle);
    }
}

bool RolePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Objects without the row property pass straight to the base class.
    if (!watched->property(RowProperty).isValid())
        return QWidget::eventFilter(watched, event);
    const QString name = watched->objectName();
    // The quick-input key is handled only here, so its FocusIn never reaches the hint branch
    // below.
    if (name == QLatin1String("超级快速输入键")) {
        if (event->type() == QEvent::Enter)
            emit statusMessage(QStringLiteral("  单击：向编辑框中快速输入角色名称。单击右键：弹出 允许按Ctrl键输入角色名称 菜单操作！"));
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_keyMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            // The release is consumed after the menu opens, so the key does not also process it.
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Each box kind gets its own hint when it gains focus.
        if (name == QLatin1String("角色名称框"))
            emit statusMessage(QStringLiteral("  请输入角色名称。"));
        else if (name == QLatin1String("角色语音库框"))
            emit statusMessage(QStringLiteral("  请通过调节：语音库 。为当前角色设定可用语音库。"));
        else if (name == QLatin1String("角色音量框"))
            emit statusMessage(QStringLiteral("  请通过调节：调节音量。为当前角色设定朗读音量。"));
        else if (name == QLatin1String("角色语速框"))
            emit statusMessage(QStringLiteral("  请通过调节：调节语速。为当前角色设定朗读语速。"));
        else if (name == QLatin1String("角色单选框"))
            emit statusMessage(QStringLiteral("  请通过调节：调节音量、调节语速、语音库、为当前角色设定相关朗读参数。"));
    }
    // Every event the filter does not consume still reaches the watched control.
    return QWidget::eventFilter(watched, event);
}

} // namespace vellora
