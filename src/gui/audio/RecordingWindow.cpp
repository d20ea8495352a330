/*
 * Builds the recording window over a RecordingSession, which holds all recording state. The format
 * boxes, check boxes and size box write the user's choices into the session's settings, and the
 * buttons call session slots. The session's signals drive the window back: showView applies its
 * RecordingView snapshot, the level curve redraws, failures reach the notifier, showSources fills
 * the source list and bringUp raises the window. The save dialog and failure notifier can be
 * passed in; when they are not, the window creates and owns desktop ones.
 */
#include "gui/audio/RecordingWindow.h"

#include "gui/audio/AudioDialogs.h"
#include "gui/audio/LevelCurve.h"
#include "gui/shell/MessageBoxFailureNotifier.h"
#include "gui/shell/NamedControl.h"

#include "core/audio/recording/RecordingSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vellora {

namespace {

// Creates a named combo box, fills it with entries and preselects the current index. Setting the
// index here does not count as a user choice, so nothing is written back to the settings.
QComboBox *formatChoice(QWidget *parent, const char *name, const QStringList &entries, int current)
{
    auto *box = named(new QComboBox(parent), name);
    box->addItems(entries);
    box->setCurrentIndex(current);
    return box;
}

} // namespace

// m_sources is created with m_sourcePanel as its parent. This works only because m_sourcePanel is
// declared before it in the class and is therefore initialized first.
RecordingWindow::RecordingWindow(RecordingSession &session, QWidget *parent, RecordingSaveDialog *saveDialog,
                                 FailureNotifier *failures)
    : QWidget(parent, Qt::Window), m_session(session), m_saveDialog(saveDialog), m_failures(failures),
      m_channels(formatChoice(this, "组合框声道", RecordingSettings::channelEntries(),
                              session.settings().channelIndex())),
      m_sampleRate(formatChoice(this, "组合框采样率", RecordingSettings::sampleRateEntries(),
                                session.settings().sampleRateIndex())),
      m_sampleSize(formatChoice(this, "组合框采样大小", RecordingSettings::sampleSizeEntries(),
                                session.settings().sampleSizeIndex())),
      m_autoRecord(named(new QCheckBox(QStringLiteral("朗读时自动启动录音"), this), "选择框自动录音")),
      m_saveAfterAutoRecord(
          named(new QCheckBox(QStringLiteral("每次停止朗读后打开此窗口，提示我保存自动录音结果！"), this),
                "选择框自动录音完保存")),
      m_pieceSize(named(new QLineEdit(this), "编辑框大小几m")),
      m_record(named(new QPushButton(QStringLiteral("录音"), this), "录音")),
      m_pause(named(new QPushButton(QStringLiteral("暂停"), this), "暂停")),
      m_preview(named(new QPushButton(QStringLiteral("预览"), this), "预览")),
      m_save(named(new QPushButton(QStringLiteral("保存"), this), "保存")),
      m_source(named(new QPushButton(QStringLiteral("设置录音源"), this), "设置录音源")),
      m_status(named(new QLabel(this), "标签状态")), m_hint(named(new QLabel(this), "标签提示")),
      m_note(named(new QLabel(QStringLiteral("提示：录音录的是电脑播放出来的声音（朗读和音乐），不是麦克风的声音；"
                                             "要换录音来源，请点“设置录音源”。"),
                              this),
                   "透明标签1")),
      m_curve(named(new LevelCurve(this), "曲线图控件")), m_sourcePanel(named(new QWidget(this), "录音源面板")),
      m_sources(named(new QListWidget(m_sourcePanel), "录音源列表"))
{
    // With no dialog passed in, the window owns a desktop one in m_ownSaveDialog. Later code goes
    // only through m_saveDialog, so an injected dialog and an owned one are used the same way.
    if (!m_saveDialog) {
        m_ownSaveDialog = std::make_unique<DesktopRecordingSaveDialog>();
        m_saveDialog = m_ownSaveDialog.get();
    }
    // The owned notifier gets this window as its parent for its message boxes.
    if (!m_failures) {
        m_ownFailures = std::make_unique<MessageBoxFailureNotifier>(this);
        m_failures = m_ownFailures.get();
    }
    // The check boxes and size box start from the stored settings; the combo boxes took their
    // indexes in the initializer list.
    RecordingSettings &settings = session.settings();
    m_autoRecord->setChecked(settings.autoRecord());
    m_saveAfterAutoRecord->setChecked(settings.saveAfterAutoRecord());
    m_pieceSize->setText(settings.pieceSize());
    m_pieceSize->setMaximumWidth(60);
    m_hint->setWordWrap(true);
    m_note->setWordWrap(true);
    // The curve starts with the session's current levels rather than empty, and is then refreshed
    // on each levelsChanged.
    m_curve->setPoints(session.levels());

    auto *layout = new QVBoxLayout(this);
    auto *format = new QGridLayout;
    format->addWidget(new QLabel(QStringLiteral("声道："), this), 0, 0);
    format->addWidget(m_channels, 0, 1);
    format->addWidget(new QLabel(QStringLiteral("采样率："), this), 1, 0);
    format->addWidget(m_sampleRate, 1, 1);
    format->addWidget(new QLabel(QStringLiteral("采样大小："), this), 2, 0);
    format->addWidget(m_sampleSize, 2, 1);
    // The empty third column takes the spare width, so the labels and boxes stay at their natural
    // width on the left.
    format->setColumnStretch(2, 1);
    layout->addLayout(format);
    layout->addWidget(m_autoRecord);
    layout->addWidget(m_saveAfterAutoRecord);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(named(new QLabel(QStringLiteral("单个文件大于：        M 自动分段"), this), "标签大小几m"));
    sizeRow->addWidget(m_pieceSize);
    sizeRow->addStretch(1);
    layout->addLayout(sizeRow);
    auto *keys = new QHBoxLayout;
    // The keys are laid out in a fixed order: record, pause, preview, save, source.
    for (QPushButton *key : {m_record, m_pause, m_preview, m_save, m_source})
        keys->addWidget(key);
    keys->addStretch(1);
    layout->addLayout(keys);
    layout->addWidget(m_status);
    layout->addWidget(m_hint);
    layout->addWidget(m_note);
    layout->addWidget(named(new QLabel(QStringLiteral("注意：录音时，如果以下绿线没有波动，表示没有录取到任何声音"), this),
                            "标签注意"));
    layout->addWidget(m_curve);
    // The source panel stays hidden until showSources runs. It gets stretch 1, so the list takes
    // the window's spare height.
    auto *sourceLayout = new QVBoxLayout(m_sourcePanel);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->addWidget(new QLabel(QStringLiteral("录音源（选中即用于下一次录音）："), m_sourcePanel));
    sourceLayout->addWidget(m_sources);
    m_sourcePanel->hide();
    layout->addWidget(m_sourcePanel, 1);

    // activated, clicked and textEdited fire only on user action, not on setCurrentIndex,
    // setChecked or setText. So initializing the controls never writes back into the settings.
    connect(m_channels, &QComboBox::activated, this, [this](int index) { m_session.settings().chooseChannels(index); });
    connect(m_sampleRate, &QComboBox::activated, this,
            [this](int index) { m_session.settings().chooseSampleRate(index); });
    connect(m_sampleSize, &QComboBox::activated, this,
            [this](int index) { m_session.settings().chooseSampleSize(index); });
    connect(m_autoRecord, &QCheckBox::clicked, this, [this](bool on) { m_session.settings().setAutoRecord(on); });
    connect(m_saveAfterAutoRecord, &QCheckBox::clicked, this,
            [this](bool on) { m_session.settings().setSaveAfterAutoRecord(on); });
    connect(m_pieceSize, &QLineEdit::textEdited, &m_session, &RecordingSession::editPieceSize);
    connect(m_record, &QPushButton::clicked, &m_session, &RecordingSession::pressRecord);
    connect(m_pause, &QPushButton::clicked, &m_session, &RecordingSession::pressPause);
    connect(m_preview, &QPushButton::clicked, &m_session, &RecordingSession::pressPreview);
    connect(m_save, &QPushButton::clicked, this, &RecordingWindow::save);
    connect(m_source, &QPushButton::clicked, &m_session, &RecordingSession::openSourceChoice);
    // The item is null when the list is cleared. The placeholder for "no sources" has no flags, so
    // neither case chooses a source.
    connect(m_sources, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item && (item->flags() & Qt::ItemIsSelectable))
            m_session.chooseSource(item->data(Qt::UserRole).toString());
    });

    // From here the session drives the window.
    connect(&m_session, &RecordingSession::changed, this, &RecordingWindow::showView);
    connect(&m_session, &RecordingSession::levelsChanged, this, [this] { m_curve->setPoints(m_session.levels()); });
    connect(&m_session, &RecordingSession::messageWanted, this,
            [this](const QString &title, const QString &text) { m_failures->showFailure(title, text); });
    connect(&m_session, &RecordingSession::sourceChoiceWanted, this, &RecordingWindow::showSources);
    connect(&m_session, &RecordingSession::windowWanted, this, &RecordingWindow::bringUp);
    // Syncs the keys and texts before the first show. The width is fixed at 480 and the height
    // follows the layout's hint.
    showView();
    resize(480, sizeHint().height());
}

RecordingWindow::~RecordingWindow() = default;

// Applies one RecordingView snapshot in full on each change. The save key's text never changes;
// only its enabled state does. The source key and source list share one enabled flag.
void RecordingWindow::showView()
{
    const RecordingView view = m_session.view();
    setWindowTitle(view.caption);
    m_record->setText(view.recordText);
    m_record->setEnabled(view.recordEnabled);
    m_pause->setText(view.pauseText);
    m_pause->setEnabled(view.pauseEnabled);
    m_preview->setText(view.previewText);
    m_preview->setEnabled(view.previewEnabled);
    m_save->setEnabled(view.saveEnabled);
    for (QComboBox *box : {m_channels, m_sampleRate, m_sampleSize})
        box->setEnabled(view.formatEnabled);
    m_source->setEnabled(view.sourceEnabled);
    m_sources->setEnabled(view.sourceEnabled);
    m_status->setText(view.statusText);
    m_hint->setText(view.hintText);
    m_note->setVisible(view.noteVisible);
}

void RecordingWindow::showSources()
{
    {
        // Signals are blocked while the list is cleared and refilled, so selecting the already
        // chosen source does not call chooseSource again. The blocker ends with the inner scope,
        // before the panel is shown.
        const QSignalBlocker blocker(m_sources);
        m_sources->clear();
        const QList<RecordingSource> sources = m_session.sources();
        const QString chosen = m_session.chosenSource();
        for (const RecordingSource &source : sources) {
            auto *item = new QListWidgetItem(source.description, m_sources);
            item->setData(Qt::UserRole, source.name);
            // If no source name matches the chosen one, the list is left without a current item.
            if (source.name == chosen)
                m_sources->setCurrentItem(item);
        }
        // An empty source list gets one unselectable placeholder line instead.
        if (sources.isEmpty()) {
            auto *none = new QListWidgetItem(QStringLiteral("（没有找到可以录音的声音来源）"), m_sources);
            none->setFlags(Qt::NoItemFlags);
        }
    }
    m_sourcePanel->show();
    bringUp();
}

void RecordingWindow::bringUp()
{
    // Only the minimized bit is cleared, so a maximized window stays maximized. It is then shown,
    // raised and activated.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void RecordingWindow::save()
{
    const QString path = m_saveDialog->chooseSavePath(this, m_session.saveFolder(), RecordingSession::saveFilters());
    // A cancelled dialog gives an empty path, and nothing is saved.
    if (!path.isEmpty())
        m_session.save(path);
}

} // namespace vellora
