#pragma once

#include "core/documents/PageLayout.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace vellora {

// The page bar 图片框翻页 under the editor: "<<", five page-number buttons, ">>",
// the page label, the page box and "Go". It shows state and forwards clicks.
class PageBar : public QWidget {
    Q_OBJECT
public:
    explicit PageBar(QWidget *parent = nullptr);

    void setButtons(const PageButtonNumbers &buttons);
    void setLabel(const QString &text);
    void setPageBoxItems(int pageCount);
    void setPageBoxText(const QString &text);
    QString pageBoxText() const;

signals:
    void previousClicked();
    void nextClicked();
    void pageButtonClicked(int slot);
    void goClicked();

private:
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    std::array<QPushButton *, 5> m_numbers{};
    QLabel *m_label = nullptr;
    QComboBox *m_pageBox = nullptr;
    QPushButton *m_go = nullptr;
};

} // namespace vellora
