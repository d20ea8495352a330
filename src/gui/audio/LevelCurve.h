#pragma once

#include <QList>
#include <QWidget>

namespace vellora {

// The recording level as a green line through the latest samples (16-bit values,
// zero in the middle): a flat line means nothing is being heard.
class LevelCurve : public QWidget {
    Q_OBJECT
public:
    explicit LevelCurve(QWidget *parent = nullptr);

    void setPoints(const QList<int> &points);
    const QList<int> &points() const { return m_points; }

    QSize sizeHint() const override { return {300, 60}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<int> m_points;
};

} // namespace vellora
