/*
 * Stands in for the editor and the status line. FakeEditor keeps its text and selection as plain
 * fields that tests set and read directly, and FakeStatusLine collects each shown message in
 * order.
 */
#pragma once

#include "core/editing/EditorPorts.h"

#include <QStringList>

namespace vellora::test {

// The editor in memory: a text, a selection and the undo steps taken.
struct FakeEditor : EditableText {
    QString content;
    int start = 0;
    int length = 0;
    int undoSteps = 0;
    int focusCount = 0;

    QString text() const override { return content; }
    int selectionStart() const override { return start; }
    int selectionLength() const override { return length; }
    void select(int s, int l) override
    {
        start = s;
        length = l;
    }
    // Works like a real edit: the caret ends just after the new text, nothing stays selected, and
    // one undo step is counted.
    void replaceSelection(const QString &replacement) override
    {
        content.replace(start, length, replacement);
        start += int(replacement.size());
        length = 0;
        ++undoSteps;
    }
    void focusEditor() override { ++focusCount; }
};

struct FakeStatusLine : StatusLine {
    QStringList shown;
    void showStatus(const QString &text) override { shown << text; }
};

} // namespace vellora::test
