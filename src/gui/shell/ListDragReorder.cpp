/*
 * Turns a left-button drag over a tree widget's viewport into a request to move a top-level row. A
 * press only arms the drag. The first move with the button held takes the current row as the
 * source and shows the move cursor, and later moves make the row under the pointer current. A
 * release over another row emits rowMoved; the reordering itself is left to whoever handles that
 * signal.
 */
#include "gui/shell/ListDragReorder.h"

#include <QMouseEvent>
#include <QTreeWidget>

namespace vellora {

// Parented to the view, so it is deleted with it.
ListDragReorder::ListDragReorder(QTreeWidget *view) : QObject(view), m_view(view)
{
    m_view->viewport()->installEventFilter(this);
}

void ListDragReorder::reset()
{
    // The cursor is only set once a source is taken, so it is only unset then.
    if (m_source >= 0)
        m_view->viewport()->unsetCursor();
    m_armed = false;
    m_source = -1;
}

bool ListDragReorder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            reset();
            m_armed = true;
        }
        return false; // the view selects the row pressed
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        if (!m_armed || !(move->buttons() & Qt::LeftButton)) {
            reset();
            return false;
        }
        if (m_source < 0) {
            // The source is the row the press made current, since the press was left to the view.
            m_source = m_view->indexOfTopLevelItem(m_view->currentItem());
            if (m_source < 0) {
                m_armed = false;
                return false;
            }
            m_view->viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (QTreeWidgetItem *under = m_view->itemAt(move->position().toPoint())) {
            const int row = m_view->indexOfTopLevelItem(under);
            m_view->setCurrentItem(under);
            // Example: dragging down from row 2 over row 5 scrolls row 6 into view, and dragging
            // up over row 1 scrolls row 0; past either end topLevelItem gives null and nothing
            // scrolls.
            if (QTreeWidgetItem *beyond = m_view->topLevelItem(row > m_source ? row + 1 : row - 1))
                m_view->scrollToItem(beyond);
        }
        // Consumed, so the view does not run its own drag selection.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Copied first because reset clears m_source.
        const int source = m_source;
        reset();
        if (source < 0)
            return false;
        QTreeWidgetItem *under = m_view->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        const int row = under ? m_view->indexOfTopLevelItem(under) : -1;
        // No signal for a release on the source row or outside any row.
        if (row >= 0 && row != source)
            emit rowMoved(source, row);
        return true;
    }
    default:
        return false;
    }
}

} // namespace vellora
