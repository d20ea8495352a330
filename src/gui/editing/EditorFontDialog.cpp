#include "gui/editing/EditorFontDialog.h"

#include "gui/editing/EditorColourWindow.h"
#include "gui/editing/EditorFormatView.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellora {

EditorFontDialog::EditorFontDialog(const EditorFormatSettings &current, QWidget *parent)
    : QDialog(parent), m_current(current)
{
    setObjectName(QStringLiteral("字体大小设置"));
    setWindowTitle(QStringLiteral("字体"));
    // The font chooser embedded as a widget, so that the text colour sits beside it.
    m_fonts = new QFontDialog(EditorFormatView::fontOf(current), this);
    m_fonts->setWindowFlags(Qt::Widget);
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    m_colour = new ColourPicker(QStringLiteral("颜色"), this);
    m_colour->setColour(EditorFormatView::toQColor(current.text));
    auto *colourRow = new QFormLayout;
    colourRow->addRow(QStringLiteral("颜色："), m_colour);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

EditorFontDialog::Choice EditorFontDialog::chosen() const
{
    const QFont font = m_fonts->currentFont();
    Choice choice;
    // The stored name stays when its stand-in family was kept, so that "宋体" is not
    // replaced by the name of the Linux font that draws it.
    choice.fontName =
        font.family() == EditorFormatView::fontOf(m_current).family() ? m_current.fontName : font.family();
    choice.fontSize = font.pointSize() > 0 ? font.pointSize() : m_current.fontSize;
    choice.bold = font.bold();
    choice.text = EditorFormatView::fromQColor(m_colour->colour());
    return choice;
}

} // namespace vellora
