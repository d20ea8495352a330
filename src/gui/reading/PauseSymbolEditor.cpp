/*
 * Builds the pause-symbol settings group and keeps it in step with its editor model. Typing, key
 * clicks and check boxes go straight to model slots. Choosing a table row tells the model and
 * opens that row's pause cell, and a finished cell edit goes back as the row's pause text. Each
 * changed signal from the model redraws through showModel, which sets m_showing so the table
 * signals raised by its own updates are not reported back. The two "<" labels open help pages when
 * clicked.
 */
#include "gui/reading/PauseSymbolEditor.h"

#include "core/reading/voices/HelpPages.h"
#include "core/reading/segmentation/PauseSymbolEditorModel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vellora {

namespace {

// Column 0 holds the editable pause time, column 1 the read-only symbol.
enum Column { PauseColumn = 0, SymbolColumn = 1 };

// The label only looks clickable; the click itself is caught by the group's event filter.
QLabel *helpLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("<"), parent);
    label->setObjectName(objectName);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

PauseSymbolEditor::PauseSymbolEditor(PauseSymbolEditorModel &model, QWidget *parent)
    : QGroupBox(QStringLiteral("句子停顿符号设置"), parent), m_model(model),
      m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("句子停顿符号设置"));

    auto *boxLabel = new QLabel(QStringLiteral("句子停顿符号："), this);
    m_symbolBox = new QLineEdit(this);
    m_symbolBox->setObjectName(QStringLiteral("停顿符号框"));
    m_symbolsHelp = helpLabel(QStringLiteral("停顿符号帮助标签"), this);

    auto *hint1 = new QLabel(QStringLiteral("1.请直接在上面的编辑框中输入，用于句子停顿的符号。然后确认输入！"), this);
    hint1->setObjectName(QStringLiteral("停顿符号提示标签1"));
    hint1->setWordWrap(true);
    auto *hint2 = new QLabel(
        QStringLiteral("2.第一步如有修改，请先确认输入！再单击以下列表中的数字，为符号设定对应的停顿时间。"), this);
    hint2->setObjectName(QStringLiteral("停顿符号提示标签2"));
    hint2->setWordWrap(true);
    m_timesHelp = helpLabel(QStringLiteral("停顿时间帮助标签"), this);

    m_confirm = new QPushButton(QStringLiteral("确认输入"), this);
    m_confirm->setObjectName(QStringLiteral("按钮确认"));
    m_apply = new QPushButton(QStringLiteral("应用设置"), this);
    m_apply->setObjectName(QStringLiteral("按钮应用设置"));
    // Starts with the model's clear caption; showModel then sets whatever caption the model's
    // toggle state gives.
    m_toggle = new QPushButton(PauseSymbolEditorModel::clearCaption(), this);
    m_toggle->setObjectName(QStringLiteral("按钮清空停顿符号"));

    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("停顿符号列表框"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("停顿时间（秒）"), QStringLiteral("停顿符号")});
    m_list->verticalHeader()->setVisible(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts from a row choice, always in the pause cell.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_lineBreak = new QCheckBox(QStringLiteral("回车/换行符"), this);
    m_lineBreak->setObjectName(QStringLiteral("选择框允许换行符"));
    m_includeTail = new QCheckBox(
        QStringLiteral("朗读时包含尾部符号（如果不包含有些语音库语气助词无法体现；包含有些语音库会读出符号）"), this);
    m_includeTail->setObjectName(QStringLiteral("选择框朗读时包含尾部符号"));

    auto *layout = new QVBoxLayout(this);
    auto *boxRow = new QHBoxLayout;
    boxRow->addWidget(boxLabel);
    boxRow->addWidget(m_symbolBox, 1);
    boxRow->addWidget(m_symbolsHelp);
    layout->addLayout(boxRow);
    layout->addWidget(hint1);
    auto *keys = new QHBoxLayout;
    keys->addWidget(m_confirm);
    keys->addWidget(m_toggle);
    keys->addWidget(m_lineBreak);
    keys->addStretch(1);
    layout->addLayout(keys);
    auto *hintRow = new QHBoxLayout;
    hintRow->addWidget(hint2, 1);
    hintRow->addWidget(m_timesHelp);
    layout->addLayout(hintRow);
    layout->addWidget(m_list, 1);
    auto *applyRow = new QHBoxLayout;
    applyRow->addWidget(m_apply);
    applyRow->addStretch(1);
    layout->addLayout(applyRow);
    layout->addWidget(m_includeTail);

    m_symbolsHelp->installEventFilter(this);
    m_timesHelp->installEventFilter(this);

    connect(m_symbolBox, &QLineEdit::textEdited, &m_model, &PauseSymbolEditorModel::editBox);
    connect(m_confirm, &QPushButton::clicked, &m_model, &PauseSymbolEditorModel::confirm);
    connect(m_apply, &QPushButton::clicked, &m_model, &PauseSymbolEditorModel::apply);
    connect(m_toggle, &QPushButton::clicked, &m_model, &PauseSymbolEditorModel::toggle);
    connect(m_lineBreak, &QCheckBox::clicked, &m_model, &PauseSymbolEditorModel::setLineBreakAllowed);
    connect(m_includeTail, &QCheckBox::clicked, &m_model, &PauseSymbolEditorModel::setIncludeTail);
    // A click on any cell of a row and a keyboard move of the current cell to another row both
    // count as choosing that row.
    connect(m_list, &QTableWidget::cellClicked, this, [this](int row, int) { rowChosen(row); });
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (row != previousRow)
            rowChosen(row);
    });
    // cellChanged also fires when showRows replaces items; pauseEdited skips those through
    // m_showing.
    connect(m_list, &QTableWidget::cellChanged, this, &PauseSymbolEditor::pauseEdited);
    connect(&m_model, &PauseSymbolEditorModel::changed, this, &PauseSymbolEditor::showModel);

    showModel();
}

bool PauseSymbolEditor::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse release on either help label opens the page helpPageUrl builds from that page and
    // the folders helpFolders gives for the program's directory. The event is passed on, not
    // consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_symbolsHelp)
            m_openUrl(helpPageUrl(PauseSymbolsHelpPage, helpFolders(QCoreApplication::applicationDirPath())));
        else if (watched == m_timesHelp)
            m_openUrl(helpPageUrl(PauseTimesHelpPage, helpFolders(QCoreApplication::applicationDirPath())));
    }
    return QGroupBox::eventFilter(watched, event);
}

void PauseSymbolEditor::rowChosen(int row)
{
    // Current-cell changes raised by a redraw are not user choices. Row -1 comes when no cell is
    // current.
    if (m_showing || row < 0 || row >= m_list->rowCount())
        return;
    // The model learns the row first; then the pause cell opens for editing, and the edit returns
    // through cellChanged to pauseEdited.
    m_model.selectRow(row);
    if (QTableWidgetItem *pause = m_list->item(row, PauseColumn))
        m_list->editItem(pause);
}

void PauseSymbolEditor::pauseEdited(int row, int column)
{
    // Only pause cells are editable, and edits raised by showRows are skipped; the cell text goes
    // to the model as typed.
    if (m_showing || column != PauseColumn)
        return;
    if (QTableWidgetItem *pause = m_list->item(row, PauseColumn))
        m_model.setRowPause(row, pause->text());
}

void PauseSymbolEditor::showRows()
{
    const auto &rows = m_model.rows();
    // Rows are compared cell by cell with the model. For example, if all three rows match, the
    // table is left alone and an open pause editor survives the redraw.
    bool same = m_list->rowCount() == rows.size();
    for (int i = 0; same && i < rows.size(); ++i) {
        // Both items exist for every row, since the rebuild below always fills both columns.
        same = m_list->item(i, PauseColumn)->text() == rows.at(i).pauseTime
               && m_list->item(i, SymbolColumn)->text() == rows.at(i).symbol;
    }
    if (same)
        return; // keeps an edit in progress undisturbed
    // Otherwise the table takes the model's row count and every cell is replaced. Symbol cells
    // lose their editable flag, so only pause times can be typed.
    m_list->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_list->setItem(i, PauseColumn, new QTableWidgetItem(rows.at(i).pauseTime));
        auto *symbol = new QTableWidgetItem(rows.at(i).symbol);
        symbol->setFlags(symbol->flags() & ~Qt::ItemIsEditable);
        m_list->setItem(i, SymbolColumn, symbol);
    }
}

void PauseSymbolEditor::showModel()
{
    m_showing = true;
    // The box is set only when it differs, so a user typing in it keeps their cursor.
    if (m_symbolBox->text() != m_model.boxText())
        m_symbolBox->setText(m_model.boxText());
    showRows();
    m_confirm->setEnabled(m_model.confirmEnabled());
    m_apply->setEnabled(m_model.applyEnabled());
    m_toggle->setText(m_model.toggleCaption());
    m_lineBreak->setChecked(m_model.lineBreakAllowed());
    m_includeTail->setChecked(m_model.includeTail());
    m_showing = false;
}

} // namespace vellora
