#pragma once

#include <QPoint>
#include <QWidget>

class QToolButton;

namespace vellora {

// The little pad that pops up at the mouse after a right click anywhere on the
// screen: the read button, and the collect button while collecting (the pad is
// then twice as wide). It takes no focus and only tells which button was
// pressed.
class FollowPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int ButtonSize = 21;

    explicit FollowPad(QWidget *parent = nullptr);

    // Wide shows the collect button beside the read button.
    void setWide(bool wide);
    bool isWide() const { return m_wide; }
    // Shows the pad with its top-left corner there, without taking the focus.
    void showAt(QPoint topLeft);

signals:
    // Left click on the read button: read what was collected and the selection.
    void readClicked();
    // Right click on the read button.
    void startCollectingRequested();
    // Left click on the collect button.
    void collectClicked();
    void statusMessage(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *m_read = nullptr;
    QToolButton *m_collect = nullptr;
    bool m_wide = false;
};

} // namespace vellora
