/*
 * Builds the page bar row and keeps its widgets in step with the state handed in from outside. The
 * constructor lays out "<<", five number buttons, ">>", the label, the editable page box and "Go",
 * all of fixed size except the box, with stretch at the end. The setters only show state. Clicks
 * leave as signals: the number buttons send their 0-based slot, and Enter in the page box fires
 * goClicked just as "Go" does. Number buttons stay blank and disabled until setButtons gives them
 * a page number.
 */
#include "gui/documents/PageBar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vellora {

namespace {

// The current page's button: white on the page buttons' highlight colour, also when
// hot; the others black on white.
const char *CurrentStyle = "QPushButton { color: white; background: #3C8CE7; border: 1px solid #2A6FC0; }"
                           "QPushButton:hover { color: white; background: #3C8CE7; }";
// The :disabled rule keeps an empty, disabled slot white with black text like the others, instead
// of in the style's disabled look.
const char *NormalStyle = "QPushButton { color: black; background: white; border: 1px solid #B2C5D3; }"
                          "QPushButton:hover { color: black; background: white; }"
                          "QPushButton:disabled { color: black; background: white; }";

// NoFocus means a click on any page button leaves keyboard focus on whatever widget had it.
QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PageBar::PageBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("图片框翻页"));
    auto *layout = new QHBoxLayout(this);
    // "<<" at 1 px, so the number buttons start 32 px from the left, one pixel apart.
    layout->setContentsMargins(1, 0, 2, 0);
    layout->setSpacing(1);

    m_previous = makeButton(QStringLiteral("<<"), QStringLiteral("超级上"), this);
    m_previous->setFixedSize(30, 18);
    layout->addWidget(m_previous);
    // Slot indices run from 0 to 4, while the object name and the "slot" property are 1-based:
    // slot 2 is named "超级3", has property 3 and emits pageButtonClicked(2).
    for (int slot = 0; slot < 5; ++slot) {
        auto *button = makeButton(QString(), QStringLiteral("超级%1").arg(slot + 1), this);
        button->setProperty("slot", slot + 1);
        button->setFixedSize(30, 18);
        button->setStyleSheet(QString::fromLatin1(NormalStyle));
        // Each number button starts blank and disabled; only setButtons gives it a number and
        // enables it.
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, [this, slot] { emit pageButtonClicked(slot); });
        layout->addWidget(button);
        m_numbers[size_t(slot)] = button;
    }
    m_next = makeButton(QStringLiteral(">>"), QStringLiteral("超级下"), this);
    m_next->setFixedSize(30, 18);
    layout->addWidget(m_next);
    // Six pixels between ">>" and the page label.
    layout->addSpacing(6);

    m_label = new QLabel(QStringLiteral("页：0/0"), this);
    m_label->setObjectName(QStringLiteral("超级页"));
    layout->addWidget(m_label);

    m_pageBox = new QComboBox(this);
    m_pageBox->setObjectName(QStringLiteral("编辑框页"));
    m_pageBox->setEditable(true);
    // NoInsert keeps a typed page number out of the item list; it is read back only through
    // pageBoxText.
    m_pageBox->setInsertPolicy(QComboBox::NoInsert);
    m_pageBox->setMinimumWidth(60);
    layout->addWidget(m_pageBox);

    m_go = makeButton(QStringLiteral("Go"), QStringLiteral("超级go"), this);
    m_go->setFixedHeight(18);
    layout->addWidget(m_go);
    layout->addStretch(1);

    connect(m_previous, &QPushButton::clicked, this, &PageBar::previousClicked);
    connect(m_next, &QPushButton::clicked, this, &PageBar::nextClicked);
    connect(m_go, &QPushButton::clicked, this, &PageBar::goClicked);
    // Enter in the box's line edit does the same as clicking "Go".
    connect(m_pageBox->lineEdit(), &QLineEdit::returnPressed, this, &PageBar::goClicked);
}

// A number of 0 or less leaves its slot blank and disabled. currentSlot is compared with the
// 0-based slot: numbers {6,7,8,9,10} with currentSlot 2 highlight "8". A currentSlot outside 0–4
// highlights none.
void PageBar::setButtons(const PageButtonNumbers &buttons)
{
    for (int slot = 0; slot < 5; ++slot) {
        QPushButton *button = m_numbers[size_t(slot)];
        const int number = buttons.numbers[size_t(slot)];
        button->setText(number > 0 ? QString::number(number) : QString());
        button->setEnabled(number > 0);
        button->setStyleSheet(QString::fromLatin1(slot == buttons.currentSlot ? CurrentStyle : NormalStyle));
    }
}

void PageBar::setLabel(const QString &text)
{
    m_label->setText(text);
}

// Clearing first stops repeated calls from stacking items. A pageCount of 3 gives "1", "2", "3"
// with "1" current; a count of 0 leaves the box empty.
void PageBar::setPageBoxItems(int pageCount)
{
    m_pageBox->clear();
    QStringList items;
    items.reserve(pageCount);
    for (int page = 1; page <= pageCount; ++page)
        items << QString::number(page);
    m_pageBox->addItems(items);
    if (pageCount > 0)
        m_pageBox->setCurrentIndex(0);
}

void PageBar::setPageBoxText(const QString &text)
{
    m_pageBox->setEditText(text);
}

// On an editable combo this is the edit text, so it may be whatever was typed; it is not checked
// here.
QString PageBar::pageBoxText() const
{
    return m_pageBox->currentText();
}

} // namespace vellora
