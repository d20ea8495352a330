#pragma once

#include "core/editing/EditorFormatSettings.h"

#include <QColor>
#include <QFont>

class QPlainTextEdit;

namespace vellora {

// The editor format as Qt values, and ApplyEditorFormat on the main editor.
class EditorFormatView {
public:
    static QColor toQColor(RgbColour colour) { return QColor(colour.red, colour.green, colour.blue); }
    static RgbColour fromQColor(const QColor &colour) { return {colour.red(), colour.green(), colour.blue()}; }

    // The stored name drawn with an installed family of the same look (see FontAliases).
    static QFont fontOf(const EditorFormatSettings &format);

    // LineHeight: h + h / 4, h being the height of the text "A" in the font.
    static int lineHeight(const QFont &font);

    // Word wrap, background, font, bold flag and text colour. Only the editor's look
    // changes, not its text: the document stays unmodified and nothing enters the undo
    // history. The highlight colour is read when a sentence is highlighted.
    static void apply(QPlainTextEdit &editor, const EditorFormatSettings &format);
};

} // namespace vellora
