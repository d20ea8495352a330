/*
 * Turns the stored editor format into Qt values and puts them on an editor: font, wrap mode and
 * palette.
 */
#include "gui/editing/EditorFormatView.h"

#include "core/shell/FontAliases.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPalette>
#include <QPlainTextEdit>

namespace vellora {

QFont EditorFormatView::fontOf(const EditorFormatSettings &format)
{
    QFont font;
    // An empty name keeps the default family. Otherwise the stored name is mapped to an installed
    // family out of QFontDatabase::families().
    if (!format.fontName.isEmpty())
        font.setFamily(installedFontFamily(format.fontName, QFontDatabase::families()));
    // A size of 0 or less keeps the default point size.
    if (format.fontSize > 0)
        font.setPointSize(format.fontSize);
    font.setBold(format.bold);
    return font;
}

int EditorFormatView::lineHeight(const QFont &font)
{
    const int h = QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("A")).height();
    // If "A" is 16 px high, the line height is 16 + 4 = 20. Integer division drops fractions, so
    // an h of 3 stays 3.
    return h + h / 4;
}

void EditorFormatView::apply(QPlainTextEdit &editor, const EditorFormatSettings &format)
{
    editor.setLineWrapMode(format.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    editor.setFont(fontOf(format));
    QPalette palette = editor.palette();
    // Only the Active and Inactive groups are set; the Disabled colours stay as they were.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, toQColor(format.text));
        palette.setColor(group, QPalette::Base, toQColor(format.background));
    }
    editor.setPalette(palette);
}

} // namespace vellora
