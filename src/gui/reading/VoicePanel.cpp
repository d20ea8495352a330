#include "gui/reading/VoicePanel.h"

#include "core/reading/voices/HelpPages.h"
#include "core/reading/voices/VoicePanelModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace vellora {

namespace {

QSlider *stepSlider(const QString &objectName, int maximum, QWidget *parent)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(objectName);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(maximum == VoicePanelModel::RateSliderMax ? 10 : maximum);
    return slider;
}

} // namespace

VoicePanel::VoicePanel(VoicePanelModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("语音库面板"));

    m_voices = new QComboBox(this);
    m_voices->setObjectName(QStringLiteral("语音库列表组合框"));
    m_voices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_rate = stepSlider(QStringLiteral("语速多功能条"), VoicePanelModel::RateSliderMax, this);
    m_volume = stepSlider(QStringLiteral("音量多功能条"), VoicePanelModel::VolumeSliderMax, this);
    m_rateLabel = new QLabel(this);
    m_rateLabel->setObjectName(QStringLiteral("语速标签"));
    m_volumeLabel = new QLabel(this);
    m_volumeLabel->setObjectName(QStringLiteral("音量标签"));
    m_refresh = new QPushButton(QStringLiteral("刷新语音库"), this);
    m_refresh->setObjectName(QStringLiteral("刷新语音库键"));
    m_download = new QPushButton(QStringLiteral("下载语音库"), this);
    m_download->setObjectName(QStringLiteral("下载语音库键"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("语 音 库："), this), 0, 0);
    grid->addWidget(m_voices, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("调节语速："), this), 1, 0);
    grid->addWidget(m_rate, 1, 1);
    grid->addWidget(m_rateLabel, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("调节音量："), this), 2, 0);
    grid->addWidget(m_volume, 2, 1);
    grid->addWidget(m_volumeLabel, 2, 2);
    auto *keys = new QHBoxLayout;
    keys->addWidget(m_refresh);
    keys->addWidget(m_download);
    keys->addStretch(1);
    grid->addLayout(keys, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    m_voices->installEventFilter(this);
    // Closing the drop-down list, with or without a choice, hands the focus on.
    m_voices->view()->installEventFilter(this);

    connect(m_voices, &QComboBox::activated, &m_model, &VoicePanelModel::chooseVoice);
    connect(m_rate, &QSlider::valueChanged, this, [this](int value) {
        if (!m_showing)
            m_model.changeRate(value);
    });
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        if (!m_showing)
            m_model.changeVolume(value);
    });
    connect(m_refresh, &QPushButton::clicked, &m_model, &VoicePanelModel::refreshVoices);
    connect(m_download, &QPushButton::clicked, this, [this] { m_openUrl(QUrl(VoiceDownloadPageUrl)); });
    connect(&m_model, &VoicePanelModel::focusRefreshKeyRequested, m_refresh, [this] { m_refresh->setFocus(); });
    connect(&m_model, &VoicePanelModel::changed, this, &VoicePanel::showModel);

    showModel();
}

bool VoicePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_voices && event->type() == QEvent::Enter)
        emit statusMessage(QStringLiteral("  单击本下拉菜单选择用来朗读的语音库!"));
    else if (watched == m_voices->view() && event->type() == QEvent::Hide)
        m_refresh->setFocus();
    return QWidget::eventFilter(watched, event);
}

void VoicePanel::showModel()
{
    m_showing = true;
    const QStringList &items = m_model.box().items;
    QStringList shown;
    for (int i = 0; i < m_voices->count(); ++i)
        shown << m_voices->itemText(i);
    if (shown != items) {
        m_voices->clear();
        m_voices->addItems(items);
    }
    m_voices->setCurrentIndex(m_model.box().current);
    m_rate->setValue(m_model.rateSliderValue());
    m_volume->setValue(m_model.volumeSliderValue());
    m_rateLabel->setText(m_model.rateLabelText());
    m_volumeLabel->setText(m_model.volumeLabelText());
    m_showing = false;
}

} // namespace vellora
