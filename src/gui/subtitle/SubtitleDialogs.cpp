/*
 * Wraps the standard Qt font and colour dialogs, turning a cancel into an empty optional.
 */
#include "gui/subtitle/SubtitleDialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace vellora {

std::optional<QFont> StandardSubtitleDialogs::chooseFont(QWidget *parent, const QFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (!ok)
        return std::nullopt;
    return chosen;
}

std::optional<QColor> StandardSubtitleDialogs::chooseColour(QWidget *parent, const QColor &initial,
                                                            const QString &title)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, title);
    // getColor gives no separate cancel flag; it returns an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace vellora
