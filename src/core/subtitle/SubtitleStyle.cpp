/*
 * Loads the desktop subtitle's style from the settings and writes each change back.
 * SubtitleSettings holds one SubtitleStyle, built once by fromSettings. Each setter updates that
 * copy, stores the value and emits styleChanged or coloursChanged. setCustomColours stores
 * nothing, and setOpenAtStart emits nothing.
 */
#include "core/subtitle/SubtitleStyle.h"

#include "core/common/TextNumber.h"
#include "core/shell/Settings.h"

namespace vellora {

namespace {
constexpr int DefaultFontSize = 36;
}

// This initializer reads colourName, so it relies on colourName being declared, and therefore
// initialized, before colours.
SubtitleStyle::SubtitleStyle() : colours(subtitleColourSchemeOrDefault(colourName)) { }

SubtitleStyle SubtitleStyle::fromSettings(const Settings &settings)
{
    SubtitleStyle style;
    style.openAtStart = settings.get(keys::DesktopSubtitles);
    style.speed = settings.get(keys::SubtitleSpeed);
    style.colourName = settings.get(keys::SubtitleColour);
    // An unknown stored name falls back to the default scheme, and the next line takes that
    // scheme's name, so the name and the colours agree.
    style.colours = subtitleColourSchemeOrDefault(style.colourName);
    style.colourName = style.colours.name;
    const int size = settings.get(keys::SubtitleFontSize);
    style.fontSize = size >= 1 ? size : DefaultFontSize;
    style.fontName = settings.get(keys::SubtitleFontName);
    style.highlightRead = settings.get(keys::HighlightReadSubtitles);
    style.wholeSentence = settings.get(keys::SubtitleWholeSentence);
    return style;
}

SubtitleSettings::SubtitleSettings(Settings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_style(SubtitleStyle::fromSettings(settings))
{
}

void SubtitleSettings::setOpenAtStart(bool open)
{
    m_style.openAtStart = open;
    m_settings.set(keys::DesktopSubtitles, open);
}

void SubtitleSettings::setSpeedText(const QString &text)
{
    // The parsed number is stored, not the text, so a text without a number stores 0.
    m_style.speed = leadingNumber(text);
    m_settings.set(keys::SubtitleSpeed, m_style.speed);
    emit styleChanged();
}

void SubtitleSettings::setHighlightRead(bool on)
{
    m_style.highlightRead = on;
    m_settings.set(keys::HighlightReadSubtitles, on);
    emit styleChanged();
}

bool SubtitleSettings::chooseColourScheme(const QString &name)
{
    const SubtitleColourScheme *scheme = findSubtitleColourScheme(name);
    if (!scheme)
        return false;
    m_style.colours = *scheme;
    // The name is stored only after findSubtitleColourScheme accepted it, so the settings never
    // hold an unknown scheme name through this path.
    m_style.colourName = name;
    m_settings.set(keys::SubtitleColour, name);
    emit coloursChanged();
    return true;
}

void SubtitleSettings::setCustomColours(quint32 textTop, quint32 textBottom, quint32 readTop, quint32 readBottom)
{
    // Masking keeps only the 0xRRGGBB bits. Nothing is written to the settings, and the cleared
    // name marks the colours as custom.
    m_style.colours = {QString(), textTop & 0xFFFFFF, textBottom & 0xFFFFFF, readTop & 0xFFFFFF, readBottom & 0xFFFFFF};
    m_style.colourName.clear();
    emit coloursChanged();
}

void SubtitleSettings::setFont(const QString &name, int size)
{
    // A size below 1 changes nothing and emits nothing, the same floor fromSettings applies.
    if (size < 1)
        return;
    m_style.fontName = name;
    m_style.fontSize = size;
    m_settings.set(keys::SubtitleFontSize, size);
    m_settings.set(keys::SubtitleFontName, name);
    emit styleChanged();
}

void SubtitleSettings::setWholeSentence(bool on)
{
    m_style.wholeSentence = on;
    m_settings.set(keys::SubtitleWholeSentence, on);
    emit styleChanged();
}

} // namespace vellora
