/*
 * CaptureFolderDialogs gives the default folder browser and the shell "open". The panel calls them
 * through m_dialogs, which setDialogs can point elsewhere. The panel lays out its check boxes,
 * folder box and browse key. Each toggle emits its own signal. The setters change the boxes with
 * signals blocked, so values given by the owner never come back as user changes. The folder box is
 * read-only; double-clicking it opens the folder, and Browse emits the chosen folder.
 */
#include "gui/capture/CaptureSettingsPanel.h"

#include "gui/shell/NamedControl.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>

namespace vellora {

QString CaptureFolderDialogs::chooseFolder(QWidget *parent, const QString &current)
{
    // QFileDialog gives an empty string when the user cancels.
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("请选择 取屏内容保存成文件要保存在哪个文件夹"),
                                             current);
}

void CaptureFolderDialogs::openFolder(const QString &path)
{
    // The local path is turned into a file URL for the desktop to open.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

CaptureSettingsPanel::CaptureSettingsPanel(QWidget *parent)
    : QWidget(parent), m_showIcon(named(new QCheckBox(QStringLiteral("显示朗读悬浮图标"), this), "显示朗读悬浮图标")),
      m_follow(named(new QCheckBox(QStringLiteral("右键朗读图标跟随"), this), "右键朗读图标跟随")),
      m_save(named(new QCheckBox(QStringLiteral("取屏朗读时，将要朗读内容保存到文件夹："), this), "保存为临时文件")),
      m_folder(named(new QLineEdit(this), "编辑框临时目录")),
      m_browse(named(new QPushButton(QStringLiteral("浏览"), this), "浏览")),
      m_watch(named(new QCheckBox(QStringLiteral("监控且自动朗读剪贴板内容"), this), "监控且自动朗读剪贴板内容")),
      m_hide(named(new QCheckBox(QStringLiteral("朗读剪贴板内容时不在编辑框中显示"), this),
                   "朗读剪贴板内容时不在编辑框中显示"))
{
    // The folder comes from the browser only, so it is always one the user
    // picked.
    m_folder->setReadOnly(true);
    // The panel filters the box's events to catch double-clicks.
    m_folder->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_showIcon, 0, 0);
    grid->addWidget(m_follow, 0, 1);
    // The save check box spans both columns, above the folder box and browse key.
    grid->addWidget(m_save, 1, 0, 1, 2);
    grid->addWidget(m_folder, 2, 0);
    grid->addWidget(m_browse, 2, 1);
    grid->addWidget(m_watch, 3, 0);
    grid->addWidget(m_hide, 3, 1);

    connect(m_showIcon, &QCheckBox::toggled, this, &CaptureSettingsPanel::showIconToggled);
    connect(m_follow, &QCheckBox::toggled, this, &CaptureSettingsPanel::followToggled);
    connect(m_save, &QCheckBox::toggled, this, &CaptureSettingsPanel::saveCapturesToggled);
    connect(m_watch, &QCheckBox::toggled, this, &CaptureSettingsPanel::watchClipboardToggled);
    connect(m_hide, &QCheckBox::toggled, this, &CaptureSettingsPanel::hideClipboardTextToggled);
    connect(m_browse, &QPushButton::clicked, this,
            [this] { emit captureFolderChosen(m_dialogs->chooseFolder(this, m_folder->text())); });
}

namespace {

// The blocker stops toggled for this one setChecked and lifts when it goes out of scope.
void setQuietly(QCheckBox *box, bool on)
{
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

} // namespace

void CaptureSettingsPanel::setShowIcon(bool on)
{
    setQuietly(m_showIcon, on);
}

void CaptureSettingsPanel::setFollow(bool on)
{
    setQuietly(m_follow, on);
}

void CaptureSettingsPanel::setSaveCaptures(bool on)
{
    setQuietly(m_save, on);
}

void CaptureSettingsPanel::setCaptureFolder(const QString &folder)
{
    // No blocking is needed here, because no signal of the folder box is connected.
    m_folder->setText(folder);
}

void CaptureSettingsPanel::setWatchClipboard(bool on)
{
    setQuietly(m_watch, on);
}

void CaptureSettingsPanel::setHideClipboardText(bool on)
{
    setQuietly(m_hide, on);
}

bool CaptureSettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on an empty folder box is passed on rather than opening anything.
    if (watched == m_folder && event->type() == QEvent::MouseButtonDblClick && !m_folder->text().isEmpty()) {
        m_dialogs->openFolder(m_folder->text());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vellora
