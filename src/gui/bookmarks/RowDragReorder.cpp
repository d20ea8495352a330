/*
 * Reorders a tree's rows by dragging, through an event filter on its viewport. A left press arms
 * it. The first move takes the selected current row as the source, and each later move sets the
 * target to the row under the pointer and selects it. The release emits moveRequested(source,
 * target) and resets. A move without the left button held resets the state and is passed on.
 */
#include "gui/bookmarks/RowDragReorder.h"

#include <QMouseEvent>
#include <QTreeWidget>

namespace vellora {

// The view is the parent, so the filter is deleted with it.
RowDragReorder::RowDragReorder(QTreeWidget &view) : QObject(&view), m_view(view)
{
    m_view.viewport()->installEventFilter(this);
}

void RowDragReorder::reset()
{
    m_pressed = false;
    m_source = -1;
    m_target = -1;
    m_view.viewport()->unsetCursor();
}

bool RowDragReorder::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            reset();
            m_pressed = true;
        }
        return false;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton) || !m_pressed) {
            reset();
            return false;
        }
        if (m_source < 0) {
            QTreeWidgetItem *selected = m_view.currentItem();
            // With no selected current row, no drag starts and the move goes on to the view.
            if (!selected || !selected->isSelected())
                return false;
            m_source = m_view.indexOfTopLevelItem(selected);
            m_view.viewport()->setCursor(Qt::DragMoveCursor);
        }
        if (QTreeWidgetItem *under = m_view.itemAt(mouse->position().toPoint())) {
            m_target = m_view.indexOfTopLevelItem(under);
            m_view.setCurrentItem(under);
            // Scrolls one row past the target in the drag's direction. For source 2 and target 5,
            // row 6 is scrolled into view.
            const int beside = m_source < m_target ? m_target + 1 : m_target - 1;
            if (QTreeWidgetItem *next = m_view.topLevelItem(beside))
                m_view.scrollToItem(next);
        }
        // A drag move is consumed, so the view does not run its own selection dragging.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        const int source = m_source;
        const int target = m_target;
        reset();
        // A click without a drag emits nothing, and its release goes on to the view.
        if (source < 0 || target < 0)
            return false;
        emit moveRequested(source, target);
        return true;
    }
    default: return false;
    }
}

} // namespace vellora
