#pragma once

#include <QColor>
#include <QFont>

class QPlainTextEdit;

namespace vellora {

class Settings;

// The editor's stored font and colours ("编辑器字体名称", "编辑器字体大小", "编辑器字体字形",
// "编辑器文本颜色", "编辑器背景颜色") as Qt values. A Windows font name is drawn with an
// installed family of the same style; the stored name itself stays as it is.
struct EditorFormat {
    QFont font;
    QColor text;
    QColor background;

    static EditorFormat fromSettings(const Settings &settings);
    void applyTo(QPlainTextEdit &editor) const;
};

} // namespace vellora
