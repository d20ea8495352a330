#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace vellora {

// The two dialogs of the subtitle's tool bar, behind an interface so that tests choose
// without a modal dialog.
class SubtitleDialogs {
public:
    virtual ~SubtitleDialogs() = default;
    // The font dialog preset with font; nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &font) = 0;
    // A colour dialog titled title, preset with initial; nothing when cancelled.
    virtual std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial, const QString &title) = 0;
};

// QFontDialog and QColorDialog.
class StandardSubtitleDialogs final : public SubtitleDialogs {
public:
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &font) override;
    std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial, const QString &title) override;
};

} // namespace vellora
