/*
 * Builds the mixed-reading settings widgets and keeps them in step with the panel model in both
 * directions. User actions go straight to model slots. Whenever the model emits changed, showModel
 * redraws every control from the model's state, and m_showing stops slider signals raised by that
 * redraw from being sent back. While the model says the group is covered, a label child of the
 * panel lies over the group and takes its mouse input. An event filter keeps that label sized to
 * the group.
 */
#include "gui/reading/MixedReadingPanel.h"

#include "core/reading/mixed/MixedReadingPanelModel.h"
#include "core/reading/voices/HelpPages.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vellora {

namespace {

// Each slider runs from 0 to the model's maximum with single and page steps of 1, so one arrow key
// or track click moves exactly one notch.
QSlider *slider(const QString &objectName, int maximum, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(objectName);
    s->setRange(0, maximum);
    s->setSingleStep(1);
    s->setPageStep(1);
    return s;
}

// Sets both the window-text and button-text colours; used to colour the two language radio
// buttons.
void setTextColour(QWidget *widget, QRgb rgb)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(rgb));
    palette.setColor(QPalette::ButtonText, QColor(rgb));
    widget->setPalette(palette);
}

} // namespace

MixedReadingPanel::MixedReadingPanel(MixedReadingPanelModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("中英混读面板"));

    m_mixed = new QCheckBox(QStringLiteral("允许中英混读（用后台语音库读其中一种语言）"), this);
    m_mixed->setObjectName(QStringLiteral("选择框允许中英混读"));
    m_group = new QGroupBox(QStringLiteral("后台语音库"), this);
    m_group->setObjectName(QStringLiteral("后台语音库分组框"));

    m_readsEnglish = new QRadioButton(QStringLiteral("设为读英文"), m_group);
    m_readsEnglish->setObjectName(QStringLiteral("单选框设为读英文"));
    m_readsChinese = new QRadioButton(QStringLiteral("设为读中文"), m_group);
    m_readsChinese->setObjectName(QStringLiteral("单选框设为读中文"));
    // The button group makes the two radio buttons exclusive, so checking one in showModel
    // unchecks the other.
    auto *radios = new QButtonGroup(m_group);
    radios->addButton(m_readsEnglish);
    radios->addButton(m_readsChinese);
    m_voices = new QComboBox(m_group);
    m_voices->setObjectName(QStringLiteral("语音库列表组合框1"));
    m_voices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_voices->setMaxVisibleItems(20);
    m_refresh = new QPushButton(QStringLiteral("刷新语音库"), m_group);
    m_refresh->setObjectName(QStringLiteral("刷新语音库键1"));
    m_download = new QPushButton(QStringLiteral("下载语音库"), m_group);
    m_download->setObjectName(QStringLiteral("下载语音库键1"));
    m_volume = slider(QStringLiteral("音量多功能条1"), MixedReadingPanelModel::VolumeSliderMax, m_group);
    m_rate = slider(QStringLiteral("语速多功能条1"), MixedReadingPanelModel::RateSliderMax, m_group);
    m_volumeLabel = new QLabel(m_group);
    m_volumeLabel->setObjectName(QStringLiteral("音量标签1"));
    m_rateLabel = new QLabel(m_group);
    m_rateLabel->setObjectName(QStringLiteral("语速标签1"));
    m_longNumbers = new QCheckBox(QStringLiteral("数字读成序号（逐个数字读），当数字长于："), m_group);
    m_longNumbers->setObjectName(QStringLiteral("选择框读成中文数字"));
    m_threshold = new QLineEdit(m_group);
    m_threshold->setObjectName(QStringLiteral("编辑框大于几的数字"));
    m_threshold->setMaximumWidth(60);
    m_digitsAfterLetters = new QCheckBox(QStringLiteral("字母后面的数字读成英文"), m_group);
    m_digitsAfterLetters->setObjectName(QStringLiteral("选择框字母后面的数字"));
    m_note = new QLabel(m_group);
    m_note->setObjectName(QStringLiteral("透明标签5"));
    m_note->setWordWrap(true);

    auto *grid = new QGridLayout(m_group);
    auto *radioRow = new QHBoxLayout;
    radioRow->addWidget(m_readsEnglish);
    radioRow->addWidget(m_readsChinese);
    radioRow->addStretch(1);
    grid->addLayout(radioRow, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("语 音 库："), m_group), 1, 0);
    grid->addWidget(m_voices, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("调节音量："), m_group), 2, 0);
    grid->addWidget(m_volume, 2, 1);
    grid->addWidget(m_volumeLabel, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("调节语速："), m_group), 3, 0);
    grid->addWidget(m_rate, 3, 1);
    grid->addWidget(m_rateLabel, 3, 2);
    auto *keys = new QHBoxLayout;
    keys->addWidget(m_refresh);
    keys->addWidget(m_download);
    keys->addStretch(1);
    grid->addLayout(keys, 4, 0, 1, 3);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(m_longNumbers);
    numberRow->addWidget(m_threshold);
    numberRow->addWidget(new QLabel(QStringLiteral("位"), m_group));
    numberRow->addStretch(1);
    grid->addLayout(numberRow, 5, 0, 1, 3);
    grid->addWidget(m_digitsAfterLetters, 6, 0, 1, 3);
    grid->addWidget(m_note, 7, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_mixed);
    column->addWidget(m_group);

    // Lies over the group while mixed reading is off; it takes the clicks.
    m_cover = new QLabel(this);
    m_cover->setObjectName(QStringLiteral("透明标签禁止"));
    // The cover is a child of the panel, a sibling of the group, and must take mouse events itself
    // so that clicks over the group stop at it.
    m_cover->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Moves and resizes of the group re-place the cover. Hiding the voice drop-down list moves
    // focus to the threshold box.
    m_group->installEventFilter(this);
    m_voices->view()->installEventFilter(this);

    // Buttons connect through clicked, the voice list through activated and the threshold through
    // textEdited. None of these fire for the programmatic updates in showModel, so only the
    // sliders need the m_showing check.
    connect(m_mixed, &QCheckBox::clicked, &m_model, &MixedReadingPanelModel::setMixedReading);
    connect(m_readsChinese, &QRadioButton::clicked, &m_model, &MixedReadingPanelModel::chooseReadsChinese);
    connect(m_readsEnglish, &QRadioButton::clicked, &m_model, &MixedReadingPanelModel::chooseReadsEnglish);
    connect(m_voices, &QComboBox::activated, &m_model, &MixedReadingPanelModel::chooseVoice);
    connect(m_refresh, &QPushButton::clicked, &m_model, &MixedReadingPanelModel::refreshVoices);
    // The download key goes through the replaceable opener rather than calling the browser
    // directly.
    connect(m_download, &QPushButton::clicked, this, [this] { m_openUrl(QUrl(VoiceDownloadPageUrl)); });
    // valueChanged also fires on setValue in showModel; the guard keeps that redraw from reaching
    // the model as a user change.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        if (!m_showing)
            m_model.changeVolume(value);
    });
    connect(m_rate, &QSlider::valueChanged, this, [this](int value) {
        if (!m_showing)
            m_model.changeRate(value);
    });
    connect(m_longNumbers, &QCheckBox::clicked, &m_model, &MixedReadingPanelModel::setLongNumbersAsDigits);
    connect(m_threshold, &QLineEdit::textEdited, &m_model, &MixedReadingPanelModel::editThreshold);
    connect(m_digitsAfterLetters, &QCheckBox::clicked, &m_model, &MixedReadingPanelModel::setDigitsAfterLetters);
    connect(&m_model, &MixedReadingPanelModel::changed, this, &MixedReadingPanel::showModel);
    // The model can ask for focus on the download key or the threshold box. Each lambda runs with
    // that widget as its context, so it is disconnected when the widget is destroyed.
    connect(&m_model, &MixedReadingPanelModel::focusDownloadKeyRequested, m_download,
            [this] { m_download->setFocus(); });
    connect(&m_model, &MixedReadingPanelModel::focusThresholdRequested, m_threshold,
            [this] { m_threshold->setFocus(); });

    // Draws the model's initial state before the panel is first shown.
    showModel();
}

bool MixedReadingPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is never consumed: the base filter decides, so the group and the list still handle
    // their own resize, move and hide.
    if (watched == m_group && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeCover();
    else if (watched == m_voices->view() && event->type() == QEvent::Hide)
        m_threshold->setFocus(); // the list closed, with or without a choice
    return QWidget::eventFilter(watched, event);
}

void MixedReadingPanel::placeCover()
{
    // The group's geometry is in the panel's coordinates, the same as the cover's, so copying it
    // lays the cover exactly over the group. raise puts the cover above the group in stacking
    // order.
    if (m_model.covered()) {
        m_cover->setGeometry(m_group->geometry());
        m_cover->raise();
        m_cover->show();
    } else {
        // When not covered, the cover is shrunk to nothing rather than hidden, so it blocks no
        // clicks.
        m_cover->setGeometry(0, 0, 0, 0);
    }
}

void MixedReadingPanel::showModel()
{
    m_showing = true;
    m_mixed->setChecked(m_model.mixedReading());
    // The cover blocks the mouse; keyboard focus is kept out of the group as well.
    m_group->setEnabled(!m_model.covered());
    placeCover();

    const bool chinese = m_model.readsChinese();
    m_readsChinese->setChecked(chinese);
    m_readsEnglish->setChecked(!chinese);
    // The chosen language's button takes its own colour and the other turns grey. For example,
    // with readsChinese false, English gets ChosenEnglishColour and Chinese gets UnchosenColour.
    setTextColour(m_readsEnglish, chinese ? UnchosenColour : ChosenEnglishColour);
    setTextColour(m_readsChinese, chinese ? ChosenChineseColour : UnchosenColour);

    const QStringList &items = m_model.box().items;
    QStringList shown;
    for (int i = 0; i < m_voices->count(); ++i)
        shown << m_voices->itemText(i);
    // The list is rebuilt only when its texts differ from the model's items, so an unchanged list
    // is left alone on each redraw. The current index is set from the model either way.
    if (shown != items) {
        m_voices->clear();
        m_voices->addItems(items);
    }
    m_voices->setCurrentIndex(m_model.box().current);

    m_volume->setValue(m_model.volumeSliderValue());
    m_rate->setValue(m_model.rateSliderValue());
    m_volumeLabel->setText(m_model.volumeLabelText());
    m_rateLabel->setText(m_model.rateLabelText());
    m_longNumbers->setChecked(m_model.longNumbersAsDigits());
    // The threshold is set only when it differs, because setText would reset the cursor and undo
    // history of a value the user is typing.
    if (m_threshold->text() != m_model.thresholdText())
        m_threshold->setText(m_model.thresholdText());
    m_digitsAfterLetters->setChecked(m_model.digitsAfterLetters());
    // Windows line breaks in the note become plain newlines before display.
    m_note->setText(QString(m_model.noteText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_showing = false;
}

} // namespace vellora
