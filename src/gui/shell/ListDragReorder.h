#pragma once

#include <QObject>

class QTreeWidget;

namespace vellora {

// Reorders the rows of a list view by dragging with the left button held: the row
// under the cursor becomes current as the mouse moves (the one beyond it scrolled into
// view), and releasing over another row asks for the move. Where the row goes is the
// list model's rule.
class ListDragReorder : public QObject {
    Q_OBJECT
public:
    explicit ListDragReorder(QTreeWidget *view);

    // A row is being dragged: the selection moving under the pointer is not the user's choice.
    bool dragging() const { return m_source >= 0; }

signals:
    void rowMoved(int from, int to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();

    QTreeWidget *m_view;
    bool m_armed = false;
    // No source until the first movement with the button held.
    int m_source = -1;
};

} // namespace vellora
