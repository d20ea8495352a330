#pragma once

#include <QObject>

class QTreeWidget;

namespace vellora {

// Drag reordering of a list view's rows, the gesture of the reading list: the first
// move with the left button held takes the selected row as the source; the row under
// the pointer becomes the target and is selected (the row beyond it scrolled into
// view); the release asks for the move. The view's own selection and the model stay
// the owner's business.
class RowDragReorder : public QObject {
    Q_OBJECT
public:
    explicit RowDragReorder(QTreeWidget &view);

    bool dragging() const { return m_source >= 0; }

signals:
    void moveRequested(int from, int to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reset();

    QTreeWidget &m_view;
    bool m_pressed = false;
    int m_source = -1;
    int m_target = -1;
};

} // namespace vellora
