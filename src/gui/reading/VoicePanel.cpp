/*
 * Builds the voice panel's widgets and keeps them showing a VoicePanelModel. showModel is the only
 * path from model to screen. It runs at construction, on every model change and on every filter
 * edit, regroups the model's voices by language under the filter text, rebuilds the combo box only
 * when its rows differ, and sets the sliders and labels. The m_showing flag marks that redraw, so
 * slider signals it causes are not sent back as user changes. User actions go the other way: a
 * chosen row sends its stored list index, slider moves call changeRate or changeVolume, and the
 * keys refresh the voices or open the download page through a replaceable opener.
 */
#include "gui/reading/VoicePanel.h"

#include "core/reading/voices/HelpPages.h"
#include "core/reading/voices/VoiceGroups.h"
#include "core/reading/voices/VoicePanelModel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>

namespace vellora {

namespace {

// Arrow and page keys both move the slider by one. The start value only holds until the
// constructor's showModel call sets the model's value: 10 for the rate slider, the maximum for any
// other.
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

// Item data of a voice row: its index in the model's list. Headings carry none.
constexpr int ListIndexRole = Qt::UserRole + 1;

// showModel compares rows by this text, so building and comparing must both use this one form.
QString headingText(const QString &language)
{
    return QStringLiteral("—— ") + language + QStringLiteral(" ——");
}

QStandardItem *headingItem(const QString &language)
{
    auto *item = new QStandardItem(headingText(language));
    // With no flags the heading is neither enabled nor selectable, so it cannot be chosen from the
    // list; it also carries no ListIndexRole data.
    item->setFlags(Qt::NoItemFlags);
    QFont bold;
    bold.setBold(true);
    item->setFont(bold);
    return item;
}

QStandardItem *voiceItem(const GroupedVoice &voice)
{
    auto *item = new QStandardItem(voice.description);
    // The model's list index identifies the voice rather than the combo box row; rows shift with
    // headings and filtering, but the index does not.
    item->setData(voice.listIndex, ListIndexRole);
    return item;
}

} // namespace

VoicePanel::VoicePanel(VoicePanelModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("语音库面板"));

    m_voices = new QComboBox(this);
    m_voices->setObjectName(QStringLiteral("语音库列表组合框"));
    m_voices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo box owns this item model; showModel casts back to QStandardItemModel, so the box's
    // model must not be replaced with another kind.
    m_voices->setModel(new QStandardItemModel(m_voices));
    m_voices->setMaxVisibleItems(20);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("语音库筛选框"));
    m_filter->setPlaceholderText(QStringLiteral("查找语音"));
    m_filter->setClearButtonEnabled(true);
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
    auto *voiceRow = new QHBoxLayout;
    voiceRow->addWidget(m_voices, 3);
    voiceRow->addWidget(m_filter, 1);
    grid->addLayout(voiceRow, 0, 1, 1, 2);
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

    // These two filters only give the mouse-over hints on Enter.
    m_voices->installEventFilter(this);
    m_filter->installEventFilter(this);
    // Closing the drop-down list, with or without a choice, hands the focus on.
    m_voices->view()->installEventFilter(this);

    connect(m_voices, &QComboBox::activated, this, &VoicePanel::voiceActivated);
    connect(m_filter, &QLineEdit::textChanged, this, &VoicePanel::showModel);
    // Enter opens the narrowed list, so choosing works from the keyboard alone.
    connect(m_filter, &QLineEdit::returnPressed, m_voices, &QComboBox::showPopup);
    // Skipped while m_showing is set, so showModel's own setValue is not sent back to the model as
    // a user change.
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

    // Fills the controls once; later redraws come from the model's changed signal and from filter
    // edits.
    showModel();
}

bool VoicePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Enter over the box or the filter line sends a status hint, and the popup view's Hide moves
    // focus. Each event is still passed on to QWidget::eventFilter afterwards.
    if (watched == m_voices && event->type() == QEvent::Enter)
        emit statusMessage(QStringLiteral("  单击本下拉菜单选择用来朗读的语音库!"));
    else if (watched == m_filter && event->type() == QEvent::Enter)
        emit statusMessage(QStringLiteral("  输入语言或语音名称的一部分（如 中文、English、female），语音库列表只显示相符的语音!"));
    else if (watched == m_voices->view() && event->type() == QEvent::Hide)
        m_refresh->setFocus();
    return QWidget::eventFilter(watched, event);
}

void VoicePanel::voiceActivated(int row)
{
    // Headings carry no ListIndexRole data, so activating one gives an invalid QVariant and is
    // ignored; a voice row passes its stored model index.
    const QVariant listIndex = m_voices->itemData(row, ListIndexRole);
    if (listIndex.isValid())
        m_model.chooseVoice(listIndex.toInt());
}

void VoicePanel::showModel()
{
    m_showing = true;
    const VoiceBox &box = m_model.box();
    const QList<VoiceGroup> groups = groupVoicesByLanguage(box.items, m_filter->text(), box.current);
    auto *items = static_cast<QStandardItemModel *>(m_voices->model());
    // Rebuilt only when the rows change, so an open list is not disturbed by a slider.
    QList<QPair<QString, QVariant>> rows;
    for (const VoiceGroup &group : groups) {
        // The wanted rows, in the same text and index form that is read back from the box below; a
        // heading is its text with an empty QVariant.
        rows.append({headingText(group.language), QVariant()});
        for (const GroupedVoice &voice : group.voices)
            rows.append({voice.description, voice.listIndex});
    }
    QList<QPair<QString, QVariant>> shown;
    for (int row = 0; row < items->rowCount(); ++row)
        shown.append({items->item(row)->text(), items->item(row)->data(ListIndexRole)});
    // Example: moving a slider changes the model and showModel runs, but the rows come out equal,
    // so the box and its open popup stay as they are. Only a changed voice list or filter clears
    // and refills it.
    if (shown != rows) {
        items->clear();
        for (const VoiceGroup &group : groups) {
            items->appendRow(headingItem(group.language));
            for (const GroupedVoice &voice : group.voices)
                items->appendRow(voiceItem(voice));
        }
    }
    // findData gives -1 when the current voice is filtered out or absent, which leaves the box
    // with no current item.
    m_voices->setCurrentIndex(m_voices->findData(box.current, ListIndexRole));
    m_rate->setValue(m_model.rateSliderValue());
    m_volume->setValue(m_model.volumeSliderValue());
    m_rateLabel->setText(m_model.rateLabelText());
    m_volumeLabel->setText(m_model.volumeLabelText());
    // Cleared only after every setValue call, so all slider signals raised during the redraw are
    // ignored.
    m_showing = false;
}

} // namespace vellora
