/*
 * Maps each tool to a TextTools function or to the Chinese converter and writes the result back
 * through the editor. Whole-text tools go through replaceWhole, which selects everything, replaces
 * it and puts the caret back. Selection tools go through replaceSelected, which replaces the
 * selection and selects the new text. Both return false without touching the editor when the
 * transform changes nothing.
 */
#include "core/editing/TextToolCommands.h"

#include "core/editing/TextTools.h"

#include <algorithm>

namespace vellora {

bool TextToolCommands::replaceWhole(const QString &changed, const QString &text)
{
    if (changed == text)
        return false;
    // Only the selection start is kept. If the text shrinks below it, the caret is clamped: caret
    // 50 and a 30-character result leave it at 30.
    const int caret = m_editor.selectionStart();
    m_editor.select(0, int(text.size()));
    m_editor.replaceSelection(changed);
    // The reader stays where they were instead of being taken to the end of the text.
    m_editor.select(std::min(caret, int(changed.size())), 0);
    return true;
}

bool TextToolCommands::replaceSelected(QString (*transform)(const QString &))
{
    const QString selected = m_editor.selectedText();
    // With no selection there is nothing to transform.
    if (selected.isEmpty())
        return false;
    const QString changed = transform(selected);
    if (changed == selected)
        return false;
    const int start = m_editor.selectionStart();
    m_editor.replaceSelection(changed);
    // The changed text stays selected, ready for the next tool.
    m_editor.select(start, int(changed.size()));
    return true;
}

bool TextToolCommands::run(Tool tool)
{
    switch (tool) {
    case Tool::DeleteEmptyLines: {
        const QString text = m_editor.text();
        return replaceWhole(TextTools::deleteEmptyLines(text), text);
    }
    case Tool::DeleteSelectedCharacters: {
        // The selection is only the pattern: its occurrences go from the whole text, not just from
        // the selection.
        const QString pattern = m_editor.selectedText();
        if (pattern.isEmpty())
            return false;
        const QString text = m_editor.text();
        return replaceWhole(TextTools::deleteOccurrences(text, pattern), text);
    }
    case Tool::DeleteLineBreaksInSelection:
        return replaceSelected(&TextTools::deleteLineBreaks);
    case Tool::IndentFirstLines: {
        const QString text = m_editor.text();
        return replaceWhole(TextTools::indentFirstLines(text), text);
    }
    case Tool::EmptyLineAfterParagraphs: {
        const QString text = m_editor.text();
        return replaceWhole(TextTools::insertEmptyLineAfterParagraphs(text), text);
    }
    case Tool::SelectionToLower:
        return replaceSelected(&TextTools::latinToLower);
    case Tool::SelectionToUpper:
        return replaceSelected(&TextTools::latinToUpper);
    case Tool::SelectionToHalfWidth:
        return replaceSelected(&TextTools::toHalfWidth);
    case Tool::SelectionToFullWidth:
        return replaceSelected(&TextTools::toFullWidth);
    case Tool::ToTraditional: {
        const QString text = m_editor.text();
        return replaceWhole(m_converter->toTraditional(text), text);
    }
    case Tool::ToSimplified: {
        const QString text = m_editor.text();
        return replaceWhole(m_converter->toSimplified(text), text);
    }
    }
    // Reached only for a value outside the enumerators.
    return false;
}

} // namespace vellora
