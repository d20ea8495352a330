/*
 * Turns the stored editor settings into a font and two colours and applies them to a plain text
 * editor. An empty name or a size that is not positive leaves Qt's default family or size. Colours
 * are stored as Windows integers and unpacked by colourFromWindowsValue.
 */
#include "gui/shell/EditorFormat.h"

#include "core/shell/FontAliases.h"
#include "core/shell/Settings.h"

#include <QFontDatabase>
#include <QPalette>
#include <QPlainTextEdit>

namespace vellora {

namespace {

// Windows colour value 0x00BBGGRR.
QColor colourFromWindowsValue(int value)
{
    // The low byte is red: for example 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF. The
    // top byte is dropped.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace

EditorFormat EditorFormat::fromSettings(const Settings &settings)
{
    EditorFormat format;
    const QString name = settings.text(QStringLiteral("编辑器字体名称"));
    if (!name.isEmpty())
        format.font.setFamily(installedFontFamily(name, QFontDatabase::families()));
    const int size = settings.integer(QStringLiteral("编辑器字体大小"));
    // A size of 0 or less keeps the default point size.
    if (size > 0)
        format.font.setPointSize(size);
    format.font.setBold(settings.flag(QStringLiteral("编辑器字体字形")));
    format.text = colourFromWindowsValue(settings.integer(QStringLiteral("编辑器文本颜色")));
    format.background = colourFromWindowsValue(settings.integer(QStringLiteral("编辑器背景颜色")));
    return format;
}

void EditorFormat::applyTo(QPlainTextEdit &editor) const
{
    editor.setFont(font);
    QPalette palette = editor.palette();
    // Only Active and Inactive are set, so the Disabled group keeps the style's colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, background);
    }
    editor.setPalette(palette);
}

} // namespace vellora
