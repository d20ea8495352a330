/*
 * ColourPicker holds one colour and shows it as its background and tooltip. setColour changes it
 * silently; pick changes it and emits picked, either from code or from the colour dialog. The
 * window joins three pickers to a preview and "确定". Any pick refreshes the preview and enables
 * "确定", and confirming emits the three colours and disables it again. setColours presets the
 * pickers without a pick, so the button stays disabled.
 */
#include "gui/editing/EditorColourWindow.h"

#include <QColorDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

namespace vellora {

ColourPicker::ColourPicker(const QString &name, QWidget *parent) : QPushButton(parent)
{
    setObjectName(name);
    setAutoDefault(false);
    setMinimumWidth(80);
    connect(this, &QPushButton::clicked, this, &ColourPicker::chooseInDialog);
}

void ColourPicker::setColour(const QColor &colour)
{
    m_colour = colour;
    // name() gives "#rrggbb", so any alpha is dropped from both the style and the tooltip.
    setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    setToolTip(colour.name());
}

void ColourPicker::pick(const QColor &colour)
{
    setColour(colour);
    emit picked(colour);
}

void ColourPicker::chooseInDialog()
{
    // A cancelled dialog returns an invalid colour, so nothing changes and nothing is emitted.
    const QColor chosen = QColorDialog::getColor(m_colour, this);
    if (chosen.isValid())
        pick(chosen);
}

EditorColourWindow::EditorColourWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("编辑器颜色设置"));
    setWindowTitle(QStringLiteral("编辑器颜色设置"));
    resize(380, 174);

    m_text = new ColourPicker(QStringLiteral("文本颜色选择器"), this);
    m_highlight = new ColourPicker(QStringLiteral("高亮颜色选择器"), this);
    m_background = new ColourPicker(QStringLiteral("背景颜色选择器"), this);
    auto *pickers = new QFormLayout;
    pickers->addRow(QStringLiteral("文本："), m_text);
    pickers->addRow(QStringLiteral("高亮文本："), m_highlight);
    pickers->addRow(QStringLiteral("背景："), m_background);

    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("预览"));
    m_preview->setAutoFillBackground(true);
    m_textSample = new QLabel(QStringLiteral("文本颜色预览"), m_preview);
    m_textSample->setObjectName(QStringLiteral("文本颜色预览"));
    m_highlightSample = new QLabel(QStringLiteral("朗读时高亮文本颜色"), m_preview);
    m_highlightSample->setObjectName(QStringLiteral("朗读时高亮文本颜色"));
    auto *previewLayout = new QVBoxLayout(m_preview);
    previewLayout->addWidget(m_textSample);
    previewLayout->addWidget(m_highlightSample);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("确定"));
    // Disabled until the first pick, so there is nothing to confirm on opening.
    m_ok->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addLayout(pickers);
    top->addWidget(m_preview, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_ok, 0, Qt::AlignRight);

    // Only picked reaches this lambda; setColour emits nothing, so presets neither refresh the
    // preview nor enable "确定".
    for (ColourPicker *picker : {m_text, m_highlight, m_background})
        connect(picker, &ColourPicker::picked, this, [this] {
            showPreview();
            m_ok->setEnabled(true);
        });
    connect(m_ok, &QPushButton::clicked, this, &EditorColourWindow::confirm);
}

void EditorColourWindow::setColours(const QColor &text, const QColor &highlight, const QColor &background)
{
    m_text->setColour(text);
    m_highlight->setColour(highlight);
    m_background->setColour(background);
    // The pickers' setColour does not touch the preview, so it is refreshed here once all three
    // are set.
    showPreview();
}

QColor EditorColourWindow::textColour() const
{
    return m_text->colour();
}

QColor EditorColourWindow::highlightColour() const
{
    return m_highlight->colour();
}

QColor EditorColourWindow::backgroundColour() const
{
    return m_background->colour();
}

void EditorColourWindow::showPreview()
{
    // The background shows because the preview auto-fills its Window role; each label shows its
    // colour through WindowText.
    QPalette background = m_preview->palette();
    background.setColor(QPalette::Window, m_background->colour());
    m_preview->setPalette(background);
    for (auto [label, colour] : {std::pair{m_textSample, m_text->colour()},
                                 std::pair{m_highlightSample, m_highlight->colour()}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

void EditorColourWindow::confirm()
{
    emit accepted(m_text->colour(), m_highlight->colour(), m_background->colour());
    // Disabling after the emit means a second click cannot resend the same colours until another
    // pick.
    m_ok->setEnabled(false);
}

} // namespace vellora
