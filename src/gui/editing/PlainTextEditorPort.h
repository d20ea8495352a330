#pragma once

#include "core/editing/EditingCommands.h"
#include "core/editing/EditorPorts.h"

#include <QPointer>

class QPlainTextEdit;

namespace vellora {

// The main editor as the editing tools see it, and the edit commands of the menu "编辑" on
// it. Line breaks of the editor (paragraph and line separators) are one "\n" each.
class PlainTextEditorPort final : public EditableText {
public:
    explicit PlainTextEditorPort(QPlainTextEdit *editor);

    QString text() const override;
    int selectionStart() const override;
    int selectionLength() const override;
    void select(int start, int length) override;
    void replaceSelection(const QString &text) override;
    void focusEditor() override;

    // "撤消", "重复", "剪切", "复制", "粘贴", "删除", "全选", "选中光标之前的内容", "选中光标之后的内容". False for a
    // command that is not one of them.
    bool runEditCommand(EditingCommand command);

private:
    QPointer<QPlainTextEdit> m_editor;
};

} // namespace vellora
