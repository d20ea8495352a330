#pragma once

#include <QObject>

namespace vellora {

// F5 in the editor, with any modifier keys, opens the bookmark window for adding.
// Installed as an event filter on the editor; the key is taken from the editor.
class BookmarkKey : public QObject {
    Q_OBJECT
public:
    explicit BookmarkKey(QObject *parent = nullptr) : QObject(parent) {}

signals:
    void pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace vellora
