#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

class QLabel;

namespace vellora {

// A colour button: shows its colour; a click opens the colour dialog, and a colour chosen
// there is picked.
class ColourPicker : public QPushButton {
    Q_OBJECT
public:
    explicit ColourPicker(const QString &name, QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour); // shown, not picked
    void pick(const QColor &colour);      // as if chosen in the dialog

signals:
    void picked(const QColor &colour);

private:
    void chooseInDialog();

    QColor m_colour;
};

// "编辑器颜色设置": the text, highlight and background colours with a preview. "确定" is enabled
// by a pick and hands the three colours on (accepted), which stores them and applies the
// editor format.
class EditorColourWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditorColourWindow(QWidget *parent = nullptr);

    // Opening the window, and "恢复默认字体和字体颜色" while it is open.
    void setColours(const QColor &text, const QColor &highlight, const QColor &background);

    QColor textColour() const;
    QColor highlightColour() const;
    QColor backgroundColour() const;

signals:
    void accepted(const QColor &text, const QColor &highlight, const QColor &background);

private:
    void showPreview();
    void confirm();

    ColourPicker *m_text = nullptr;
    ColourPicker *m_highlight = nullptr;
    ColourPicker *m_background = nullptr;
    QWidget *m_preview = nullptr;
    QLabel *m_textSample = nullptr;
    QLabel *m_highlightSample = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace vellora
