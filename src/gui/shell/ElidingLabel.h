#pragma once

#include <QLabel>

namespace vellora {

// A one-line label that never widens its window: a text longer than the room it has is
// drawn cut with "…", and the whole text shows as its tooltip. text() stays the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as it is drawn in the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};

} // namespace vellora
