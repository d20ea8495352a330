#pragma once

#include "core/editing/WindowsColour.h"

#include <QString>

namespace vellora {

class Settings;

// EditorFormat: the editor's font, colours and word wrap as stored in the settings
// ("编辑器字体名称", "编辑器字体大小", "编辑器字体字形", "编辑器文本颜色", "编辑器背景颜色", "编辑器高亮文本", "换行").
struct EditorFormatSettings {
    QString fontName = QStringLiteral("宋体");
    int fontSize = 12;
    bool bold = false;                   // "真" is bold, anything else regular
    RgbColour text{0, 0, 0};             // "0"
    RgbColour background{255, 255, 255}; // "16777215"
    RgbColour highlight{0, 0, 255};      // "16711680"
    bool wordWrap = true;                // anything but "假"

    bool operator==(const EditorFormatSettings &) const = default;

    static EditorFormatSettings load(const Settings &settings);

    // The font dialog's OK: name, size, "真"/"假" and the text colour.
    static void storeFont(Settings &settings, const QString &name, int size, bool bold, RgbColour text);
    // The colour window's "确定".
    static void storeColours(Settings &settings, RgbColour text, RgbColour highlight, RgbColour background);
    // "自动换行": the opposite of the check mark the menu item carried.
    static void storeWordWrap(Settings &settings, bool wrap);
    // "恢复默认字体和字体颜色": the six font and colour keys back to their defaults (the style as
    // "", word wrap unchanged).
    static void restoreDefaults(Settings &settings);
};

} // namespace vellora
