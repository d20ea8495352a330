/*
 * Builds the MP3 size row and keeps it in step with Mp3SizeModel. Choosing a list entry or typing
 * in the options box goes to the model, and the model's changed signal redraws the row through
 * showModel. A left-button release on the label is caught by the event filter and opens the help
 * page through the replaceable opener. showModel blocks the widgets' signals while it writes to
 * them, so showing the model never feeds back into it.
 */
#include "gui/soundfile/Mp3SizePanel.h"

#include "core/reading/voices/HelpPages.h"
#include "core/soundfile/EncoderOptions.h"
#include "core/soundfile/Mp3SizeModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace vellora {

// The opener defaults to QDesktopServices, so the panel works with no setup; setUrlOpener can swap
// it out.
Mp3SizePanel::Mp3SizePanel(Mp3SizeModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("mp3大小设置"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    m_label = new QLabel(QStringLiteral("生成mp3文件大小："), this);
    m_label->setObjectName(QStringLiteral("透明标签12"));
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->setToolTip(QStringLiteral("单击查看帮助"));
    // A QLabel has no click signal, so this panel filters the label's events and treats a left
    // release as the help request.
    m_label->installEventFilter(this);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("组合框mp3大小"));
    // Combo indices follow the order of sizeEntries(), which lets showModel pass m_model.entry()
    // straight to setCurrentIndex.
    for (const encoder_options::SizeEntry &entry : encoder_options::sizeEntries())
        m_size->addItem(entry.label);

    m_options = new QLineEdit(this);
    m_options->setObjectName(QStringLiteral("编辑框mp3"));
    m_options->setAccessibleName(QStringLiteral("MP3 编码参数"));

    layout->addWidget(m_label);
    layout->addWidget(m_size);
    layout->addWidget(m_options, 1);

    // activated and textEdited fire only on user actions, not on the programmatic updates in
    // showModel.
    connect(m_size, &QComboBox::activated, &m_model, &Mp3SizeModel::chooseEntry);
    connect(m_options, &QLineEdit::textEdited, &m_model, &Mp3SizeModel::typeOptions);
    connect(&m_model, &Mp3SizeModel::changed, this, &Mp3SizePanel::showModel);
    showModel();
}

bool Mp3SizePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Returning true consumes the release, so the label does nothing else with it.
        m_openUrl(helpPageUrl(Mp3SizeHelpPage, helpFolders(QCoreApplication::applicationDirPath())));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Mp3SizePanel::showModel()
{
    const QSignalBlocker blockSize(m_size);
    m_size->setCurrentIndex(m_model.entry());
    // Preset options are shown as plain text; the custom options as a box to type in.
    const bool editable = m_model.editable();
    m_options->setReadOnly(!editable);
    m_options->setFrame(editable);
    // Comparing first leaves the text alone while the user types, because setText would move the
    // cursor to the end.
    if (m_options->text() != m_model.options()) {
        const QSignalBlocker blockOptions(m_options);
        m_options->setText(m_model.options());
    }
}

} // namespace vellora
