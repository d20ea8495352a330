#pragma once

#include <QPoint>
#include <QWidget>

class QActionGroup;
class QFrame;
class QLineEdit;
class QMenu;
class QToolButton;

namespace vellora {

class SubtitleDialogs;
class SubtitleSettings;

// The small window above the subtitle: the speed box and the buttons for highlighting,
// colours, font, locking and closing. It changes the settings; locking and closing are
// the subtitle window's business and are only asked for.
class SubtitleToolBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int BoxWidth = 312;
    static constexpr int BoxHeight = 32;

    SubtitleToolBar(SubtitleSettings &settings, SubtitleDialogs &dialogs, QWidget *parent = nullptr);

    QMenu *colourMenu() const { return m_colourMenu; }
    // Asks for four colours in turn (text top and bottom, read part top and bottom);
    // cancelling any of them keeps the colours as they were.
    void chooseCustomColours();
    void chooseFont();

signals:
    void lockRequested();
    void closeRequested();
    // The colour menu is about to pop up (the show/hide timer must not hide it).
    void colourMenuRequested();
    // The tool bar was dragged to topLeft.
    void dragged(const QPoint &topLeft);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QToolButton *addButton(const QString &objectName, const QString &text, const QString &glyph);
    void showColourMenu();
    void markColourScheme();

    SubtitleSettings &m_settings;
    SubtitleDialogs &m_dialogs;
    QFrame *m_box = nullptr;
    QLineEdit *m_speed = nullptr;
    QToolButton *m_highlight = nullptr;
    QToolButton *m_colour = nullptr;
    QMenu *m_colourMenu = nullptr;
    QActionGroup *m_schemes = nullptr;
    QPoint m_dragOffset;
};

} // namespace vellora
