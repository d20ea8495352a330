#pragma once

#include "core/common/ChineseConverter.h"
#include "core/editing/EditorPorts.h"

#include <QString>

namespace vellora {

// The tools of "文本编辑工具" run on the editor: each reads the text it works on, transforms it
// (TextTools) and writes it back as one undo step; a whole-text tool selects the whole
// text first. A tool that would change nothing leaves the editor (and its undo history)
// alone.
class TextToolCommands {
public:
    enum class Tool {
        DeleteEmptyLines,            // "删除全部空行"
        DeleteSelectedCharacters,    // "删除选中的同类字符"
        DeleteLineBreaksInSelection, // "删除选中段落中的换行符"
        IndentFirstLines,            // "首行缩进"
        EmptyLineAfterParagraphs,    // "段后插入空行"
        SelectionToLower,            // "选中字符大写转小写"
        SelectionToUpper,            // "选中字符小写转大写"
        SelectionToHalfWidth,        // "选中字符全角转半角"
        SelectionToFullWidth,        // "选中字符半角转全角"
        ToTraditional,               // "简体转繁体"
        ToSimplified,                // "繁体转简体"
    };

    explicit TextToolCommands(EditableText &editor) : m_editor(editor) {}
    void setConverter(const ChineseConverter &converter) { m_converter = &converter; }

    // Returns whether the editor text changed.
    bool run(Tool tool);

private:
    bool replaceWhole(const QString &changed, const QString &text);
    bool replaceSelected(QString (*transform)(const QString &));

    EditableText &m_editor;
    ChineseConverter m_noConverter;
    const ChineseConverter *m_converter = &m_noConverter;
};

} // namespace vellora
