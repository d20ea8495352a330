#pragma once

#include "core/subtitle/SubtitleColours.h"

#include <QObject>
#include <QString>

namespace vellora {

class Settings;

// How the desktop subtitle looks and paces itself, as stored in the settings.
struct SubtitleStyle {
    bool openAtStart = false; // "初始桌面字幕"
    double speed = 2.5; // "字幕速度": base characters per second
    QString colourName = QStringLiteral("绿色"); // "字幕颜色"; empty for custom colours
    SubtitleColourScheme colours; // the colours in use
    int fontSize = 36; // "字幕字体大小": em size in pixels
    QString fontName = QStringLiteral("黑体"); // "字幕字体名称"
    bool highlightRead = false; // "高亮显示已读字幕"
    bool wholeSentence = false; // "字幕显示整句"

    SubtitleStyle();
    // A font size below one pixel would leave nothing to see and no piece to cut,
    // so such a stored size counts as the default 36.
    static SubtitleStyle fromSettings(const Settings &settings);
};

// The subtitle's settings as the tool bar and the menus change them: every change is
// stored at once and announced, so the window only shows what it is given.
class SubtitleSettings : public QObject {
    Q_OBJECT
public:
    explicit SubtitleSettings(Settings &settings, QObject *parent = nullptr);

    const SubtitleStyle &style() const { return m_style; }

    void setOpenAtStart(bool open);
    // The speed box's text, by the usual text-to-number rule; a text without a number
    // is speed 0. Takes effect from the next sentence (the pace is computed then).
    void setSpeedText(const QString &text);
    void setHighlightRead(bool on);
    // One of the seven scheme names; false (and nothing changes) for any other name.
    bool chooseColourScheme(const QString &name);
    // Colours picked by hand ("自定义颜色"). They hold for this session: the stored
    // scheme name stays, so the next start shows the named scheme again.
    void setCustomColours(quint32 textTop, quint32 textBottom, quint32 readTop, quint32 readBottom);
    void setFont(const QString &name, int size);
    void setWholeSentence(bool on);

signals:
    // Speed, highlight, font or whole-sentence mode changed.
    void styleChanged();
    // The colours changed: the shown text is to be redrawn at once.
    void coloursChanged();

private:
    Settings &m_settings;
    SubtitleStyle m_style;
};

} // namespace vellora
