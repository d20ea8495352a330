/*
 * Builds the insert-music tab as a view of MusicInsertion and of the companion's option for
 * inserted music. User edits go straight to the model's setters, and every change the model or the
 * companion reports reruns showModel, which rewrites all controls from the model. Sliders are
 * written under a signal blocker and text boxes only when their text differs. The other controls
 * listen only to signals that fire for the user, so a redraw does not loop back into the model.
 */
#include "gui/audio/MusicInsertionPage.h"

#include "gui/audio/AudioDialogs.h"
#include "gui/shell/NamedControl.h"

#include "core/audio/music/MusicInsertion.h"
#include "core/audio/music/ReadingMusicCompanion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace vellora {

namespace {

// Shared set-up for the three slider and number-box rows built in the constructor.
QSlider *horizontalSlider(QWidget *parent, const char *name)
{
    auto *slider = named(new QSlider(Qt::Horizontal, parent), name);
    slider->setMinimumWidth(200);
    return slider;
}

QLineEdit *numberBox(QWidget *parent, const char *name)
{
    auto *box = named(new QLineEdit(parent), name);
    box->setMaximumWidth(70);
    return box;
}

// A box the user may be typing into is only rewritten when its text is another one,
// so the cursor stays where it is.
void showText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void showValue(QSlider *slider, int maximum, int value)
{
    // The blocker keeps valueChanged from reaching moveVolume, moveStart or moveEnd. The maximum
    // is set first so a new value above the old maximum is not clamped: with old maximum 60 and
    // new 180, setting 120 first would leave 60.
    const QSignalBlocker blocker(slider);
    slider->setMaximum(maximum);
    slider->setValue(value);
}

} // namespace

MusicInsertionPage::MusicInsertionPage(MusicInsertion &insertion, ReadingMusicCompanion &companion,
                                       MusicFileDialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_insertion(insertion), m_companion(companion), m_dialogs(dialogs),
      m_path(named(new QLineEdit(this), "编辑框1")), m_volume(horizontalSlider(this, "多功能条音量")),
      m_volumeBox(numberBox(this, "编辑框音量")), m_start(horizontalSlider(this, "多功能条开始")),
      m_startBox(numberBox(this, "编辑框开始")), m_end(horizontalSlider(this, "多功能条结束")),
      m_endBox(numberBox(this, "编辑框结束")), m_kinds(new QButtonGroup(this)),
      m_preview(named(new QPushButton(this), "超级预览")),
      m_await(named(new QCheckBox(QStringLiteral("朗读完，还没播放完背景音乐，请播放完背景音乐"), this),
                    "选择框播放完插入背景音乐"))
{
    auto *browseKey = named(new QPushButton(QStringLiteral("浏览"), this), "浏览");
    auto *insertKey = named(new QPushButton(QStringLiteral("插入音乐"), this), "插入音乐");
    auto *help = named(new QLabel(QStringLiteral("朗读时遇到 插入音乐 就会播放一次音乐再继续朗读。\n"
                                                 "朗读时遇到 插入背景音乐 就会开始播放音乐（播放一次），且同时开始朗读。\n"
                                                 "朗读时遇到 插入循环背景音乐 就会开始播放音乐（循环播放），且同时开始朗读。"),
                                  this),
                       "标签插入音乐说明");
    help->setWordWrap(true);
    m_volume->setRange(0, 100);

    const struct {
        const char *text;
        const char *name;
        MusicInsertion::Kind kind;
    } kinds[] = {
        {"插入音乐", "单选框插入音乐", MusicInsertion::Kind::Once},
        {"插入背景音乐", "单选框插入背景音乐", MusicInsertion::Kind::Background},
        {"插入循环背景音乐", "单选框插入循环背景音乐", MusicInsertion::Kind::Loop},
    };
    auto *kindRow = new QHBoxLayout;
    for (const auto &kind : kinds) {
        auto *radio = named(new QRadioButton(QString::fromUtf8(kind.text), this), kind.name);
        // Each radio's id is the Kind as an int, so idClicked casts it straight back and showModel
        // finds the radio for the model's kind.
        m_kinds->addButton(radio, int(kind.kind));
        kindRow->addWidget(radio);
    }
    kindRow->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("音乐："), this));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browseKey);
    layout->addLayout(pathRow);
    auto *grid = new QGridLayout;
    const struct {
        const char *caption;
        QSlider *slider;
        QLineEdit *box;
    } rows[] = {{"音量：", m_volume, m_volumeBox}, {"开始：", m_start, m_startBox}, {"结束：", m_end, m_endBox}};
    // Row 0 is volume, 1 start and 2 end; column 0 holds the caption, 1 the slider and 2 the
    // number box.
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(rows[row].caption), this), row, 0);
        grid->addWidget(rows[row].slider, row, 1);
        grid->addWidget(rows[row].box, row, 2);
    }
    layout->addLayout(grid);
    layout->addLayout(kindRow);
    auto *keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(m_preview);
    keys->addWidget(insertKey);
    layout->addLayout(keys);
    layout->addWidget(m_await);
    layout->addWidget(help);
    layout->addStretch(1);

    connect(browseKey, &QPushButton::clicked, this, &MusicInsertionPage::browse);
    // textEdited fires only for typing, not for setText, so showModel rewriting these boxes never
    // calls the setters back.
    connect(m_path, &QLineEdit::textEdited, &m_insertion, &MusicInsertion::setPath);
    connect(m_volume, &QSlider::valueChanged, &m_insertion, &MusicInsertion::moveVolume);
    connect(m_start, &QSlider::valueChanged, &m_insertion, &MusicInsertion::moveStart);
    connect(m_end, &QSlider::valueChanged, &m_insertion, &MusicInsertion::moveEnd);
    connect(m_volumeBox, &QLineEdit::textEdited, &m_insertion, &MusicInsertion::setVolumeText);
    connect(m_startBox, &QLineEdit::textEdited, &m_insertion, &MusicInsertion::setStartText);
    connect(m_endBox, &QLineEdit::textEdited, &m_insertion, &MusicInsertion::setEndText);
    // idClicked fires only on a user click, not on setChecked in showModel.
    connect(m_kinds, &QButtonGroup::idClicked, this,
            [this](int id) { m_insertion.setKind(MusicInsertion::Kind(id)); });
    connect(m_preview, &QPushButton::clicked, &m_insertion, &MusicInsertion::togglePreview);
    connect(insertKey, &QPushButton::clicked, &m_insertion, &MusicInsertion::insert);
    connect(m_await, &QCheckBox::clicked, &m_companion, &ReadingMusicCompanion::setAwaitInsertedMusic);
    connect(&m_insertion, &MusicInsertion::changed, this, &MusicInsertionPage::showModel);
    // The await box lives on this page, so a change of the companion's options redraws the whole
    // page like a model change.
    connect(&m_companion, &ReadingMusicCompanion::awaitOptionsChanged, this, &MusicInsertionPage::showModel);
    // Fills every control once so the page starts out matching the model.
    showModel();
}

void MusicInsertionPage::showModel()
{
    showText(m_path, m_insertion.path());
    showValue(m_volume, 100, m_insertion.volume());
    // Start and end share the model's maximum in seconds; volume stays fixed at 0 to 100, as set
    // in the constructor.
    showValue(m_start, m_insertion.maximumSeconds(), m_insertion.startSeconds());
    showValue(m_end, m_insertion.maximumSeconds(), m_insertion.endSeconds());
    showText(m_volumeBox, m_insertion.volumeText());
    showText(m_startBox, m_insertion.startText());
    showText(m_endBox, m_insertion.endText());
    // button() gives null for an id with no radio, and then whichever radio was checked stays
    // checked.
    if (QAbstractButton *kind = m_kinds->button(int(m_insertion.kind())))
        kind->setChecked(true);
    m_preview->setText(m_insertion.previewCaption());
    m_await->setChecked(m_companion.awaitInsertedMusic());
}

void MusicInsertionPage::browse()
{
    // A cancelled dialog returns an empty path and leaves the model as it was.
    const QString path = m_dialogs.chooseMusicFile(this, m_insertion.browseFolder());
    if (!path.isEmpty())
        m_insertion.chooseFile(path);
}

} // namespace vellora
