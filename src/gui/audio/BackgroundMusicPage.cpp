/*
 * Builds the background-music tab as a view of three models. User actions go straight to
 * MusicPlaylist, BackgroundMusic or ReadingMusicCompanion, and each model signal redraws only its
 * part through a show method. Every show method reads its state from the models rather than from
 * the signal. Each either blocks the widget's signals while writing or writes through calls that
 * do not emit the connected signals, so a redraw never travels back into the models as if the user
 * had acted. The constructor calls all show methods once at its end, so the page starts out
 * matching the models.
 */
#include "gui/audio/BackgroundMusicPage.h"

#include "gui/audio/AudioDialogs.h"
#include "gui/shell/ListDragReorder.h"
#include "gui/shell/NamedControl.h"

#include "core/audio/music/BackgroundMusic.h"
#include "core/audio/music/MusicInsertion.h"
#include "core/audio/music/MusicPlaylist.h"
#include "core/audio/music/ReadingMusicCompanion.h"
#include "core/shell/FailureNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vellora {

// The models, dialogs and notifier are held by reference and must outlive the page, since the
// connected lambdas and the show methods use them; the widgets are children of the page.
BackgroundMusicPage::BackgroundMusicPage(BackgroundMusic &music, MusicPlaylist &playlist,
                                         ReadingMusicCompanion &companion, MusicFileDialogs &dialogs,
                                         FailureNotifier &failures, QWidget *parent)
    : QWidget(parent), m_music(music), m_playlist(playlist), m_companion(companion), m_dialogs(dialogs),
      m_failures(failures), m_list(named(new QTreeWidget(this), "超级列表框1")),
      m_path(named(new QLineEdit(this), "编辑框2")), m_play(named(new QPushButton(this), "开始")),
      m_progress(named(new QSlider(Qt::Horizontal, this), "播放进度条")),
      m_left(named(new QSlider(Qt::Horizontal, this), "左声进度条")),
      m_right(named(new QSlider(Qt::Horizontal, this), "右声进度条")),
      m_leftValue(named(new QLabel(this), "透明标签左声")), m_rightValue(named(new QLabel(this), "透明标签右声")),
      m_leftEqualsRight(named(new QCheckBox(QStringLiteral("左声道 = 右声道"), this), "选择框左等于右声道")),
      m_mode(named(new QComboBox(this), "顺序")),
      m_await(named(new QCheckBox(QStringLiteral("朗读完，还没播放完音乐，请播放完音乐"), this),
                    "选择框播放完音乐")),
      m_menu(named(new QMenu(this), "背景音乐列表菜单"))
{
    // Column 0 holds the entry name and column 1 its path, the order showEntries fills them in.
    m_list->setColumnCount(2);
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The name fills the list; the path is the entry's value, never shown.
    m_list->setColumnHidden(1, true);
    // With the last section not stretching, column 0 is the one that takes the list's full width.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_path->setReadOnly(true);
    auto *previousKey = named(new QPushButton(QStringLiteral("上一首"), this), "上一首");
    auto *nextKey = named(new QPushButton(QStringLiteral("下一首"), this), "下一首");
    auto *addKey = named(new QPushButton(QStringLiteral("添加"), this), "添加");
    auto *removeKey = named(new QPushButton(QStringLiteral("删除"), this), "删除");
    m_left->setRange(0, 100);
    m_right->setRange(0, 100);
    // The combo's indices 0 to 2 are the play mode numbers: showOptions sets the index straight
    // from playMode(), and activated hands the index to choosePlayMode.
    m_mode->addItems({QStringLiteral("朗读时没有背景音乐"), QStringLiteral("单曲循环-播放音乐"),
                      QStringLiteral("列表循环-播放音乐")});

    QAction *addItem = m_menu->addAction(QStringLiteral("添加"));
    QAction *removeItem = m_menu->addAction(QStringLiteral("删除"));
    QAction *clearItem = m_menu->addAction(QStringLiteral("全部删除"));
    m_menu->addSeparator();
    QAction *playItem = m_menu->addAction(QStringLiteral("播放"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto *listKeys = new QHBoxLayout;
    listKeys->addWidget(addKey);
    listKeys->addWidget(removeKey);
    listKeys->addStretch(1);
    layout->addLayout(listKeys);
    layout->addWidget(m_path);
    auto *playRow = new QHBoxLayout;
    playRow->addWidget(previousKey);
    playRow->addWidget(m_play);
    playRow->addWidget(nextKey);
    playRow->addWidget(m_progress, 1);
    layout->addLayout(playRow);
    auto *channels = new QGridLayout;
    channels->addWidget(new QLabel(QStringLiteral("左声道："), this), 0, 0);
    channels->addWidget(m_left, 0, 1);
    channels->addWidget(m_leftValue, 0, 2);
    channels->addWidget(new QLabel(QStringLiteral("右声道："), this), 1, 0);
    channels->addWidget(m_right, 1, 1);
    channels->addWidget(m_rightValue, 1, 2);
    channels->addWidget(m_leftEqualsRight, 0, 3, 2, 1);
    layout->addLayout(channels);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("播放顺序："), this));
    modeRow->addWidget(m_mode, 1);
    layout->addLayout(modeRow);
    layout->addWidget(m_await);

    connect(addKey, &QPushButton::clicked, this, &BackgroundMusicPage::add);
    connect(addItem, &QAction::triggered, this, &BackgroundMusicPage::add);
    // Removing acts on the playlist's selection, which follows the list's current row through the
    // currentItemChanged connection below.
    connect(removeKey, &QPushButton::clicked, &m_playlist, &MusicPlaylist::removeSelected);
    connect(removeItem, &QAction::triggered, &m_playlist, &MusicPlaylist::removeSelected);
    connect(clearItem, &QAction::triggered, &m_playlist, &MusicPlaylist::clear);
    connect(playItem, &QAction::triggered, &m_music, &BackgroundMusic::playEntry);
    connect(m_list, &QTreeWidget::itemDoubleClicked, &m_music, [this] { m_music.playEntry(); });
    // The request position comes in viewport coordinates and is mapped to the screen for the
    // popup.
    connect(m_list, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
    // Only user changes reach the playlist, because the show methods block the list's signals; a
    // null item, when no row is current, selects nothing.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            m_playlist.select(m_list->indexOfTopLevelItem(item));
    });
    // Rows dragged within the list are forwarded to the playlist as moves.
    connect(new ListDragReorder(m_list), &ListDragReorder::rowMoved, &m_playlist, &MusicPlaylist::move);
    connect(m_play, &QPushButton::clicked, &m_music, &BackgroundMusic::pressPlayButton);
    connect(previousKey, &QPushButton::clicked, &m_music, &BackgroundMusic::previous);
    connect(nextKey, &QPushButton::clicked, &m_music, &BackgroundMusic::next);
    // Clicks and keys seek at once; a drag seeks where it is let go.
    connect(m_progress, &QSlider::valueChanged, this, [this](int value) {
        // While the handle is held, each step of the drag is skipped; the release connection below
        // sends the final position once.
        if (!m_progress->isSliderDown())
            m_music.seek(value);
    });
    connect(m_progress, &QSlider::sliderReleased, this, [this] { m_music.seek(m_progress->value()); });
    connect(m_left, &QSlider::valueChanged, &m_music, &BackgroundMusic::setLeftChannel);
    connect(m_right, &QSlider::valueChanged, &m_music, &BackgroundMusic::setRightChannel);
    // clicked, unlike toggled, fires only for the user, so setChecked in showChannels does not
    // call back into the music.
    connect(m_leftEqualsRight, &QCheckBox::clicked, &m_music, &BackgroundMusic::setLeftEqualsRight);
    // activated fires only on a user choice, not on the setCurrentIndex in showOptions.
    connect(m_mode, &QComboBox::activated, &m_music, &BackgroundMusic::choosePlayMode);
    connect(m_await, &QCheckBox::clicked, &m_companion, &ReadingMusicCompanion::setAwaitPlaylistMusic);

    // playModeChanged and awaitOptionsChanged both go to showOptions, which rewrites both the mode
    // and the await box.
    connect(&m_playlist, &MusicPlaylist::entriesChanged, this, &BackgroundMusicPage::showEntries);
    connect(&m_playlist, &MusicPlaylist::selectionChanged, this, &BackgroundMusicPage::showSelection);
    // Save errors are shown under the insertion window's caption, with the error text appended to
    // the message.
    connect(&m_playlist, &MusicPlaylist::saveFailed, this, [this](const QString &error) {
        m_failures.showFailure(MusicInsertion::windowCaption(), QStringLiteral("播放列表没有保存好：") + error);
    });
    connect(&m_music, &BackgroundMusic::playButtonChanged, this, &BackgroundMusicPage::showPlayButton);
    connect(&m_music, &BackgroundMusic::progressChanged, this, &BackgroundMusicPage::showProgress);
    connect(&m_music, &BackgroundMusic::channelsChanged, this, &BackgroundMusicPage::showChannels);
    connect(&m_music, &BackgroundMusic::playModeChanged, this, &BackgroundMusicPage::showOptions);
    connect(&m_companion, &ReadingMusicCompanion::awaitOptionsChanged, this, &BackgroundMusicPage::showOptions);

    showEntries();
    showPlayButton();
    showProgress();
    showChannels();
    showOptions();
}

void BackgroundMusicPage::showEntries()
{
    {
        // Blocking the list keeps clear() and the new rows from emitting currentItemChanged, which
        // would push passing rows into playlist.select while the list is half rebuilt.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (const PlaylistEntry &entry : m_playlist.entries())
            m_list->addTopLevelItem(new QTreeWidgetItem(QStringList{entry.name, entry.path}));
    }
    // Called after the blocker's scope so the current row is restored from the playlist;
    // showSelection blocks the list again itself.
    showSelection();
}

void BackgroundMusicPage::showSelection()
{
    const QSignalBlocker blocker(m_list);
    // topLevelItem gives null for an index outside the list, so a playlist with no selection in
    // range leaves no current item and no highlighted row.
    QTreeWidgetItem *selected = m_list->topLevelItem(m_playlist.selected());
    m_list->setCurrentItem(selected);
    if (selected)
        m_list->scrollToItem(selected);
    else
        m_list->clearSelection();
    // The path box shows the selected entry's path, the column the list keeps hidden.
    m_path->setText(m_playlist.selectedPath());
}

void BackgroundMusicPage::showPlayButton()
{
    // The model decides between pause and play; the page only takes the matching standard icon
    // from the style.
    m_play->setIcon(style()->standardIcon(m_music.showsPause() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_play->setToolTip(m_music.playButtonTip());
}

void BackgroundMusicPage::showProgress()
{
    // The handle the user holds is not pulled away under the mouse.
    if (m_progress->isSliderDown())
        return;
    const QSignalBlocker blocker(m_progress);
    // The maximum is set before the value, so a position past the old maximum is not clamped: with
    // old maximum 60 and new 200, setting 150 first would leave 60. The blocker keeps valueChanged
    // from seeking the music.
    m_progress->setMaximum(m_music.progressMaximum());
    m_progress->setValue(m_music.progressPosition());
}

void BackgroundMusicPage::showChannels()
{
    {
        const QSignalBlocker leftBlocker(m_left);
        const QSignalBlocker rightBlocker(m_right);
        // Blocked so writing the model's volumes back does not call setLeftChannel or
        // setRightChannel again; the number labels take the same values.
        m_left->setValue(m_music.leftChannel());
        m_right->setValue(m_music.rightChannel());
    }
    m_leftValue->setText(QString::number(m_music.leftChannel()));
    m_rightValue->setText(QString::number(m_music.rightChannel()));
    m_leftEqualsRight->setChecked(m_music.leftEqualsRight());
}

void BackgroundMusicPage::showOptions()
{
    // Neither setCurrentIndex nor setChecked emits the activated or clicked signals connected
    // above, so no blocker is needed here.
    m_mode->setCurrentIndex(m_music.playMode());
    m_await->setChecked(m_companion.awaitPlaylistMusic());
}

void BackgroundMusicPage::add()
{
    // The dialog opens in the music model's add folder; a cancelled dialog gives an empty list and
    // nothing is added.
    const QStringList paths = m_dialogs.chooseMusicFiles(this, m_music.addFolder());
    if (paths.isEmpty())
        return;
    // A non-empty text from add is shown as a failure; an empty one shows nothing.
    const QString refused = m_music.add(paths);
    if (!refused.isEmpty())
        m_failures.showFailure(MusicInsertion::windowCaption(), refused);
}

} // namespace vellora
