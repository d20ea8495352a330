/*
 * Reads the editor's format from the settings into one struct, and writes back the parts each
 * dialog or menu item changes. load reads every field at once. Each store function writes only its
 * own keys, so storeFont and storeColours both set the text colour and whichever is called later
 * wins.
 */
#include "core/editing/EditorFormatSettings.h"

#include "core/shell/Settings.h"

namespace vellora {

EditorFormatSettings EditorFormatSettings::load(const Settings &settings)
{
    EditorFormatSettings format;
    format.fontName = settings.get(keys::EditorFontName);
    format.fontSize = settings.get(keys::EditorFontSize);
    format.bold = settings.get(keys::EditorFontStyle);
    // Colours are stored as Windows colour values and turned into RgbColour here; the store
    // functions convert them back with toWindowsValue.
    format.text = RgbColour::fromWindowsValue(settings.get(keys::EditorTextColour));
    format.background = RgbColour::fromWindowsValue(settings.get(keys::EditorBackgroundColour));
    format.highlight = RgbColour::fromWindowsValue(settings.get(keys::EditorHighlightColour));
    format.wordWrap = settings.get(keys::WrapLines);
    return format;
}

void EditorFormatSettings::storeFont(Settings &settings, const QString &name, int size, bool bold, RgbColour text)
{
    settings.set(keys::EditorFontName, name);
    settings.set(keys::EditorFontSize, size);
    settings.set(keys::EditorFontStyle, bold);
    settings.set(keys::EditorTextColour, text.toWindowsValue());
}

void EditorFormatSettings::storeColours(Settings &settings, RgbColour text, RgbColour highlight, RgbColour background)
{
    settings.set(keys::EditorTextColour, text.toWindowsValue());
    settings.set(keys::EditorHighlightColour, highlight.toWindowsValue());
    settings.set(keys::EditorBackgroundColour, background.toWindowsValue());
}

void EditorFormatSettings::storeWordWrap(Settings &settings, bool wrap)
{
    settings.set(keys::WrapLines, wrap);
}

void EditorFormatSettings::restoreDefaults(Settings &settings)
{
    settings.set(keys::EditorFontName, QStringLiteral("宋体"));
    // The other keys are written as raw text, the same texts noted beside the struct's defaults.
    // The style becomes an empty string, which counts as regular. Word wrap is left alone.
    settings.setText(keys::EditorFontSize.toString(), QStringLiteral("12"));
    settings.setText(keys::EditorFontStyle.toString(), QString());
    settings.setText(keys::EditorTextColour.toString(), QStringLiteral("0"));
    settings.setText(keys::EditorBackgroundColour.toString(), QStringLiteral("16777215"));
    settings.setText(keys::EditorHighlightColour.toString(), QStringLiteral("16711680"));
}

} // namespace vellora
