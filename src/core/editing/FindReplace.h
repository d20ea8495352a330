#pragma once

#include "core/editing/EditorPorts.h"

#include <QObject>
#include <QString>

namespace vellora {

// The find-and-replace window's rules over the main editor. The window's caption is the
// state of the last search; the window shows it and forwards its buttons here.
class FindReplace : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, FoundDown, NotFoundDown, FoundUp, NotFoundUp };

    explicit FindReplace(QObject *parent = nullptr);

    void setEditor(EditableText &editor) { m_editor = &editor; }
    void setStatusLine(StatusLine &statusLine) { m_status = &statusLine; }

    State state() const { return m_state; }
    QString caption() const { return captionOf(m_state); }
    static QString captionOf(State state);

    // The text the find box takes when the window opens: the editor's selection, or
    // nothing (the box keeps what it held).
    QString selectionForFindBox() const;

    // "查找下一个", F3: from the caret + 1 to the end, case-sensitive. True when found.
    bool findNext(const QString &findText);
    // "查找上一个", Shift+F3: the last occurrence that ends before the caret. Does nothing
    // after "向上找不到" until a find next has run.
    bool findPrevious(const QString &findText);
    // "替换": the selection when it is the find text, else the next occurrence.
    void replace(const QString &findText, const QString &replaceText);
    // "替换全部" on a text that is not paged: one undo step over the whole text. Returns the
    // number of occurrences replaced.
    int replaceAllInEditor(const QString &findText, const QString &replaceText);

signals:
    void captionChanged(const QString &caption);

private:
    void setState(State state, const QString &status);

    EditableText m_noEditor;
    EditableText *m_editor = &m_noEditor;
    StatusLine m_noStatus;
    StatusLine *m_status = &m_noStatus;
    State m_state = State::Idle;
};

} // namespace vellora
