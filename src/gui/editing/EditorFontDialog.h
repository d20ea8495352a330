#pragma once

#include "core/editing/EditorFormatSettings.h"

#include <QDialog>

class QFontDialog;

namespace vellora {

class ColourPicker;

// "字体大小设置": the font dialog, preset with the editor's font name, size, bold flag and text
// colour. chosen() gives what to store on OK (EditorFormatSettings::storeFont).
class EditorFontDialog : public QDialog {
    Q_OBJECT
public:
    EditorFontDialog(const EditorFormatSettings &current, QWidget *parent = nullptr);

    struct Choice {
        QString fontName;
        int fontSize = 12;
        bool bold = false;
        RgbColour text;
    };
    Choice chosen() const;

    QFontDialog *fontChooser() const { return m_fonts; }
    ColourPicker *colourPicker() const { return m_colour; }

private:
    EditorFormatSettings m_current;
    QFontDialog *m_fonts = nullptr;
    ColourPicker *m_colour = nullptr;
};

} // namespace vellora
