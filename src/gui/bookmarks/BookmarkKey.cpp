#include "gui/bookmarks/BookmarkKey.h"

#include <QKeyEvent>

namespace vellora {

bool BookmarkKey::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_F5)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // No window shortcut on F5 takes the key from the editor.
        event->accept();
        return true;
    }
    if (!key->isAutoRepeat())
        emit pressed();
    return true;
}

} // namespace vellora
