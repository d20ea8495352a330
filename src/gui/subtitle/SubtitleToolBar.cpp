/*
 * Builds a frameless, always-on-top tool strip for the subtitle and routes its controls into
 * SubtitleSettings: the speed box, the highlight toggle, the colour-scheme menu with its custom
 * entry, and the font dialog. The lock and close buttons only emit signals for the owner to act
 * on. The check marks in the colour menu follow the settings' coloursChanged signal rather than
 * the clicks. Custom colours and fonts go through SubtitleDialogs. Dragging the strip with the
 * left button moves the window and reports where it went.
 */
#include "gui/subtitle/SubtitleToolBar.h"

#include "core/subtitle/SubtitleStyle.h"
#include "gui/subtitle/SubtitleDialogs.h"

#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace vellora {

namespace {

// A one-character picture for a button: the box is too narrow for the buttons' words,
// which stay their text and tool tip.
QIcon glyphIcon(const QString &glyph)
{
    // The glyph is drawn centred in light grey on a transparent 20×20 pixmap, to suit the dark
    // box.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(15);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(240, 240, 240));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

QColor rgb(quint32 value)
{
    // Stored colours are 0xRRGGBB; alpha is forced opaque, so 0x336699 becomes 0xFF336699, and
    // value() strips it again.
    return QColor::fromRgb(QRgb(0xFF000000u | value));
}

quint32 value(const QColor &colour)
{
    return colour.rgb() & 0xFFFFFFu;
}

} // namespace

// Tool and frameless flags give a borderless strip that stays above the subtitle and other
// windows.
SubtitleToolBar::SubtitleToolBar(SubtitleSettings &settings, SubtitleDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_settings(settings),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("字幕工具条"));
    setFixedSize(BoxWidth, BoxHeight);
    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("图片框1"));
    m_box->setGeometry(0, 0, BoxWidth, BoxHeight);
    m_box->setAutoFillBackground(true);
    QPalette palette = m_box->palette();
    palette.setColor(QPalette::Window, QColor(48, 48, 48));
    palette.setColor(QPalette::WindowText, QColor(240, 240, 240));
    m_box->setPalette(palette);

    auto *layout = new QHBoxLayout(m_box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    auto *label = new QLabel(QStringLiteral("字幕显示速度："), m_box);
    layout->addWidget(label);
    m_speed = new QLineEdit(m_box);
    m_speed->setObjectName(QStringLiteral("编辑框z"));
    m_speed->setFixedWidth(40);
    // 'g' with 15 digits shows 1.5 as "1.5", without trailing zeros.
    m_speed->setText(QString::number(settings.style().speed, 'g', 15));
    layout->addWidget(m_speed);
    // The connection is made after the text is set, so the initial value is not written back to
    // the settings.
    connect(m_speed, &QLineEdit::textChanged, this, [this](const QString &text) { m_settings.setSpeedText(text); });

    m_highlight =
        addButton(QStringLiteral("高亮显示已读字幕按钮"), QStringLiteral("高亮显示已读字幕"), QStringLiteral("亮"));
    m_highlight->setCheckable(true);
    // As with the speed box, the state is set before connecting, so filling the button does not
    // write back.
    m_highlight->setChecked(settings.style().highlightRead);
    connect(m_highlight, &QToolButton::toggled, this, [this](bool on) { m_settings.setHighlightRead(on); });

    m_colour = addButton(QStringLiteral("设置字幕颜色按钮"), QStringLiteral("设置字幕颜色"), QStringLiteral("色"));
    m_colourMenu = new QMenu(QStringLiteral("颜色搭配"), this);
    m_colourMenu->setObjectName(QStringLiteral("颜色搭配"));
    m_schemes = new QActionGroup(this);
    // Exclusive, so checking one scheme unchecks the previous one.
    m_schemes->setExclusive(true);
    for (const SubtitleColourScheme &scheme : subtitleColourSchemes()) {
        QAction *action = m_colourMenu->addAction(scheme.name);
        action->setCheckable(true);
        m_schemes->addAction(action);
        // The scheme's name is captured by value, so each action names its own scheme.
        connect(action, &QAction::triggered, this, [this, name = scheme.name] { m_settings.chooseColourScheme(name); });
    }
    m_colourMenu->addSeparator();
    QAction *custom = m_colourMenu->addAction(QStringLiteral("自定义颜色"));
    connect(custom, &QAction::triggered, this, &SubtitleToolBar::chooseCustomColours);
    connect(&m_settings, &SubtitleSettings::coloursChanged, this, &SubtitleToolBar::markColourScheme);
    markColourScheme();
    // A click opens the menu through showColourMenu, which first emits colourMenuRequested.
    connect(m_colour, &QToolButton::clicked, this, &SubtitleToolBar::showColourMenu);

    QToolButton *font = addButton(QStringLiteral("字体大小按钮"), QStringLiteral("设置字体大小"), QStringLiteral("字"));
    connect(font, &QToolButton::clicked, this, &SubtitleToolBar::chooseFont);
    QToolButton *lock = addButton(QStringLiteral("锁定按钮"), QStringLiteral("锁定桌面字幕"), QStringLiteral("锁"));
    connect(lock, &QToolButton::clicked, this, &SubtitleToolBar::lockRequested);
    QToolButton *close = addButton(QStringLiteral("关闭字幕按钮1"), QStringLiteral("关闭字幕"), QStringLiteral("关"));
    connect(close, &QToolButton::clicked, this, &SubtitleToolBar::closeRequested);
    layout->addStretch();
}

QToolButton *SubtitleToolBar::addButton(const QString &objectName, const QString &text, const QString &glyph)
{
    auto *button = new QToolButton(m_box);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->setIcon(glyphIcon(glyph));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedSize(26, 26);
    m_box->layout()->addWidget(button);
    return button;
}

void SubtitleToolBar::showColourMenu()
{
    emit colourMenuRequested();
    m_colourMenu->popup(m_colour->mapToGlobal(QPoint(0, m_colour->height())));
}

void SubtitleToolBar::markColourScheme()
{
    const QString name = m_settings.style().colourName;
    // Only an action whose text equals the stored name stays checked; an empty or unknown name
    // leaves none checked.
    for (QAction *action : m_schemes->actions())
        action->setChecked(action->text() == name);
    if (name.isEmpty() && m_schemes->checkedAction())
        m_schemes->checkedAction()->setChecked(false);
}

void SubtitleToolBar::chooseCustomColours()
{
    const SubtitleColourScheme current = m_settings.style().colours;
    // The four colours are asked for in order, each dialog preset with the current value.
    const quint32 initial[] = {current.textTop, current.textBottom, current.readTop, current.readBottom};
    const QString titles[] = {QStringLiteral("字幕文字上部颜色"), QStringLiteral("字幕文字下部颜色"),
                              QStringLiteral("已读字幕上部颜色"), QStringLiteral("已读字幕下部颜色")};
    quint32 chosen[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<QColor> colour = m_dialogs.chooseColour(this, rgb(initial[i]), titles[i]);
        // Cancelling any of the four dialogs drops the earlier choices and keeps the current
        // colours.
        if (!colour)
            return;
        chosen[i] = value(*colour);
    }
    // The settings change once, with all four colours together.
    m_settings.setCustomColours(chosen[0], chosen[1], chosen[2], chosen[3]);
}

void SubtitleToolBar::chooseFont()
{
    const SubtitleStyle &style = m_settings.style();
    QFont preset(style.fontName);
    // The stored pixel size is offered as a point size, so the dialog shows the same number.
    preset.setPointSize(style.fontSize);
    const std::optional<QFont> chosen = m_dialogs.chooseFont(this, preset);
    if (!chosen)
        return;
    // The dialog speaks in points; the stored size is the em size in pixels, and the
    // same number is shown both ways.
    const int size = chosen->pixelSize() > 0 ? chosen->pixelSize() : qRound(chosen->pointSizeF());
    // Example: picking 24 points in the dialog stores 24 as the pixel size.
    m_settings.setFont(chosen->family(), size);
}

void SubtitleToolBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragOffset = event->globalPosition().toPoint() - pos();
    QWidget::mousePressEvent(event);
}

void SubtitleToolBar::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() gives the held buttons; a move event carries no button of its own.
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        // dragged reports the new top-left corner.
        emit dragged(pos());
    }
    QWidget::mouseMoveEvent(event);
}

} // namespace vellora
