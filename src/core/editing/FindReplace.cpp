#include "core/editing/FindReplace.h"

#include <algorithm>

namespace vellora {

FindReplace::FindReplace(QObject *parent) : QObject(parent)
{
}

QString FindReplace::captionOf(State state)
{
    switch (state) {
    case State::Idle:
        break;
    case State::FoundDown:
        return QStringLiteral("查找和替换 - 向下查找");
    case State::NotFoundDown:
        return QStringLiteral("查找和替换 - 向下找不到您要查找的文本！");
    case State::FoundUp:
        return QStringLiteral("查找和替换 - 向上查找！");
    case State::NotFoundUp:
        return QStringLiteral("查找和替换 - 向上找不到您要查找的文本！");
    }
    return QStringLiteral("查找和替换");
}

void FindReplace::setState(State state, const QString &status)
{
    m_status->showStatus(status);
    if (state == m_state)
        return;
    m_state = state;
    emit captionChanged(caption());
}

QString FindReplace::selectionForFindBox() const
{
    return m_editor->selectionLength() > 0 ? m_editor->selectedText() : QString();
}

bool FindReplace::findNext(const QString &findText)
{
    m_editor->focusEditor();
    // An empty find text would match everywhere; it finds nothing.
    const qsizetype found =
        findText.isEmpty() ? -1 : m_editor->text().indexOf(findText, m_editor->selectionStart() + 1, Qt::CaseSensitive);
    if (found < 0) {
        setState(State::NotFoundDown, captionOf(State::NotFoundDown));
        return false;
    }
    m_editor->select(int(found), int(findText.size()));
    setState(State::FoundDown, QStringLiteral("查找和替换 - 向下查找！"));
    return true;
}

bool FindReplace::findPrevious(const QString &findText)
{
    if (m_state == State::NotFoundUp)
        return false;
    // On characters, not on the bytes of the system code page: the same match for every
    // GB18030 text, and never one that starts in the middle of a character.
    const int caret = m_editor->selectionStart();
    const QString before = m_editor->text().left(caret);
    const qsizetype found = findText.isEmpty() ? -1 : before.lastIndexOf(findText, -1, Qt::CaseSensitive);
    if (found < 0) {
        m_editor->select(caret, m_editor->selectionLength());
        setState(State::NotFoundUp, captionOf(State::NotFoundUp));
    } else {
        m_editor->select(int(found), int(findText.size()));
        setState(State::FoundUp, captionOf(State::FoundUp));
    }
    m_editor->focusEditor();
    return found >= 0;
}

void FindReplace::replace(const QString &findText, const QString &replaceText)
{
    // With an empty find box the empty selection would "equal" it and the replace text be
    // typed in at the caret.
    if (findText.isEmpty())
        return;
    if (m_editor->selectedText() == findText) {
        m_editor->replaceSelection(replaceText);
        return;
    }
    findNext(findText);
    if (m_editor->selectedText() != findText)
        return;
    const int start = m_editor->selectionStart();
    m_editor->replaceSelection(replaceText);
    // The caret goes back by the length of the find text, so that the next replace (which
    // searches from caret + 1) takes the occurrence right after this one.
    const int caret = std::max(0, start + int(replaceText.size()) - int(findText.size()));
    m_editor->select(caret, 0);
}

int FindReplace::replaceAllInEditor(const QString &findText, const QString &replaceText)
{
    if (findText.isEmpty())
        return 0;
    const QString text = m_editor->text();
    const int count = int(text.count(findText, Qt::CaseSensitive));
    if (count == 0)
        return 0;
    QString replaced = text;
    replaced.replace(findText, replaceText, Qt::CaseSensitive);
    m_editor->select(0, int(text.size()));
    m_editor->replaceSelection(replaced);
    return count;
}

} // namespace vellora
