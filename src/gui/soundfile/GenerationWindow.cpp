/*
 * Builds the sound file generation window as a thin view over GenerationWindowModel. Each
 * control's user action calls one model setter, and every model change repaints the whole window
 * in showModel, so the model holds all state and the controls only mirror it. In batch scope the
 * output line is hidden and a BatchListPanel takes its place, using the supplied dialogs or ones
 * the window owns. Closing always goes through the model: the window closes only after closeWanted
 * sets m_closeAllowed, which lets closeEvent pass.
 */
#include "gui/soundfile/GenerationWindow.h"

#include "gui/shell/NamedControl.h"

#include "gui/soundfile/BatchListPanel.h"

#include "core/soundfile/GenerationWindowModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellora {

// Qt::Window makes it a top-level window even though it has a parent.
GenerationWindow::GenerationWindow(GenerationWindowModel &model, QWidget *parent, BatchFileDialogs *batchDialogs)
    : QWidget(parent, Qt::Window), m_model(model),
      m_output(named(new QLineEdit(this), "编辑框1")),
      m_busyMark(named(new QLabel(this), "透明标签1")),
      m_mp3(named(new QCheckBox(QStringLiteral(".mp3"), this), "选择框mp3")),
      m_wav(named(new QCheckBox(QStringLiteral(".wav"), this), "选择框wav")),
      m_splitLabel(named(new QLabel(QStringLiteral("单个文件大于：        M 自动分段"), this), "标签大几m")),
      m_splitSize(named(new QLineEdit(this), "编辑框大几m")),
      m_compatible(named(new QCheckBox(QStringLiteral("兼容方式生成声音（生成速度较慢）"), this), "选择框兼容方式")),
      m_speed(named(new QLabel(this), "标签生成速度快慢")),
      m_lrc(named(new QCheckBox(QStringLiteral("同时生成lrc歌词文件"), this), "lrc歌词选择框")),
      m_chime(named(new QCheckBox(QStringLiteral("播放提示音"), this), "选择框播放提示音")),
      m_reveal(named(new QCheckBox(QStringLiteral("打开所在目录"), this), "选择框打开所在目录")),
      m_shutdown(named(new QCheckBox(QStringLiteral("自动关机"), this), "选择框自动关机")),
      m_formatsNote(named(new QLabel(this), "标签两种格式声音")),
      m_note(named(new QLabel(this), "标签注意")),
      m_start(named(new QPushButton(QStringLiteral("开始"), this), "按钮开始")),
      m_cancel(named(new QPushButton(QStringLiteral("取消"), this), "按钮取消")),
      m_progress(named(new QProgressBar(this), "多功能进度条")),
      m_progressCaption(named(new QLabel(QStringLiteral("生成进度："), this), "标签生成进度")),
      m_progressText(named(new QLabel(this), "进度提示标签")),
      m_elapsed(named(new QLabel(this), "标签用时"))
{
    setWindowTitle(model.caption());
    m_output->setReadOnly(true);
    m_note->setWordWrap(true);
    m_formatsNote->setWordWrap(true);
    // The range 0 to 1000 takes the model's per-mille progress as is: 42.5 % arrives as 425.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);

    auto *layout = new QVBoxLayout(this);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(m_output, 1);
    outputRow->addWidget(m_busyMark);
    layout->addLayout(outputRow);
    // Both conditions are needed: without a batch list in the model, batch scope keeps the single
    // output line.
    if (model.scope() == GenerationWindowModel::Scope::Batch && model.batchList()) {
        // The output folder and the list take the output file's place.
        if (!batchDialogs) {
            // Owned dialogs live as long as the window, since the panel keeps only a reference to
            // them.
            m_ownDialogs = std::make_unique<DesktopBatchFileDialogs>();
            batchDialogs = m_ownDialogs.get();
        }
        m_output->hide();
        m_batchPanel = new BatchListPanel(model, *model.batchList(), *batchDialogs, this);
        layout->addWidget(m_batchPanel, 1);
        resize(910, height());
    }
    auto *formats = new QHBoxLayout;
    formats->addWidget(m_mp3);
    formats->addWidget(m_wav);
    formats->addWidget(m_splitLabel);
    formats->addWidget(m_splitSize);
    formats->addStretch(1);
    layout->addLayout(formats);
    layout->addWidget(m_formatsNote);
    auto *mode = new QHBoxLayout;
    mode->addWidget(m_compatible);
    mode->addWidget(m_speed);
    mode->addWidget(m_lrc);
    mode->addStretch(1);
    layout->addLayout(mode);
    auto *finishing = new QHBoxLayout;
    finishing->addWidget(new QLabel(QStringLiteral("生成完毕："), this));
    finishing->addWidget(m_chime);
    finishing->addWidget(m_reveal);
    finishing->addWidget(m_shutdown);
    finishing->addStretch(1);
    layout->addLayout(finishing);
    layout->addWidget(m_note);
    auto *progress = new QHBoxLayout;
    progress->addWidget(m_progressCaption);
    progress->addWidget(m_progress, 1);
    progress->addWidget(m_progressText);
    progress->addWidget(m_elapsed);
    layout->addLayout(progress);
    auto *keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(m_start);
    keys->addWidget(m_cancel);
    layout->addLayout(keys);
    resize(534, sizeHint().height());

    // clicked and textEdited fire only on user action, not on the setChecked and setText calls in
    // showModel, so mirroring the model never calls these setters back.
    connect(m_mp3, &QCheckBox::clicked, &model, &GenerationWindowModel::setMp3);
    connect(m_wav, &QCheckBox::clicked, &model, &GenerationWindowModel::setWav);
    connect(m_compatible, &QCheckBox::clicked, &model, &GenerationWindowModel::setCompatible);
    connect(m_lrc, &QCheckBox::clicked, &model, &GenerationWindowModel::setLrc);
    connect(m_splitSize, &QLineEdit::textEdited, &model, &GenerationWindowModel::setSplitSize);
    connect(m_chime, &QCheckBox::clicked, &model, &GenerationWindowModel::setChime);
    connect(m_reveal, &QCheckBox::clicked, &model, &GenerationWindowModel::setReveal);
    connect(m_shutdown, &QCheckBox::clicked, &model, &GenerationWindowModel::setShutdown);
    // Start goes straight to the model; whether starting is possible is shown through
    // startEnabled.
    connect(m_start, &QPushButton::clicked, &model, [&model] { model.start(); });
    // Cancel asks the same question as closing the window and hands the close to the model instead
    // of closing here.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (confirmClose())
            m_model.close();
    });
    connect(&model, &GenerationWindowModel::changed, this, [this] { showModel(m_model); });
    connect(&model, &GenerationWindowModel::messageWanted, this,
            [this](const QString &title, const QString &text) { QMessageBox::information(this, title, text); });
    // Setting m_closeAllowed first lets the following close() pass closeEvent without asking
    // again.
    connect(&model, &GenerationWindowModel::closeWanted, this, [this] {
        m_closeAllowed = true;
        close();
    });
    showModel(model);
}

// Defined here, where DesktopBatchFileDialogs is a complete type, so that m_ownDialogs can be
// destroyed.
GenerationWindow::~GenerationWindow() = default;

// Copies every displayed value from the model on each change, so no control keeps a value the
// model no longer has.
void GenerationWindow::showModel(const GenerationWindowModel &model)
{
    setWindowTitle(model.caption());
    m_output->setText(model.outputPath());
    m_busyMark->setText(model.busyMark());
    m_mp3->setChecked(model.mp3());
    // The mp3 box can be checked yet disabled, while the wav box is hidden rather than disabled.
    m_mp3->setEnabled(model.mp3Enabled());
    m_wav->setChecked(model.wav());
    m_wav->setVisible(model.wavVisible());
    m_splitLabel->setVisible(model.splitSizeVisible());
    m_splitSize->setVisible(model.splitSizeVisible());
    if (m_splitSize->text() != model.splitSize())
        m_splitSize->setText(model.splitSize()); // not while typing: the cursor stays
    m_compatible->setChecked(model.compatible());
    m_speed->setText(model.speedText());
    m_lrc->setChecked(model.lrc());
    m_chime->setChecked(model.chime());
    m_reveal->setChecked(model.reveal());
    m_shutdown->setChecked(model.shutdown());
    m_formatsNote->setText(model.formatsNote());
    m_note->setText(model.note());
    // Red text marks a warning note, grey an ordinary one.
    m_note->setStyleSheet(model.noteIsWarning() ? QStringLiteral("color: rgb(255,0,0);") : QStringLiteral("color: grey;"));
    m_start->setEnabled(model.startEnabled());
    // The bar, its caption, its text and the elapsed time appear and disappear together.
    for (QWidget *widget : {static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_progressCaption),
                            static_cast<QWidget *>(m_progressText), static_cast<QWidget *>(m_elapsed)})
        widget->setVisible(model.progressVisible());
    m_progress->setValue(model.progressPermille());
    m_progressText->setText(model.progressVisible() ? model.progressText() : QString());
    m_elapsed->setText(model.elapsedText());
    // While the model counts down, each change lifts the window above the others so it stays in
    // sight.
    if (model.countingDown())
        raise();
}

// Maps the model's close question to a Yes/No box; true means the model may be told to close.
bool GenerationWindow::confirmClose()
{
    switch (m_model.closeQuestion()) {
    case GenerationWindowModel::CloseQuestion::None:
        return true;
    case GenerationWindowModel::CloseQuestion::StopGeneration:
        return QMessageBox::question(this, QStringLiteral("您真的要关闭本程序口吗？"),
                                     QStringLiteral("您正在生成声音文件，是否要停止生成？"))
               == QMessageBox::Yes;
    case GenerationWindowModel::CloseQuestion::CancelShutdown:
        return QMessageBox::question(this, QStringLiteral("取消执行自动关机？"), QStringLiteral("是否要取消执行自动关机？"))
               == QMessageBox::Yes;
    }
    // Reached only for a value outside the three listed cases, and then refuses.
    return false;
}

void GenerationWindow::closeEvent(QCloseEvent *event)
{
    // A close that the model asked for goes through unchanged.
    if (m_closeAllowed)
        return QWidget::closeEvent(event);
    // The model closes the window once the generation has stopped cleanly.
    event->ignore();
    // Even with no question to ask, the window does not close here; it waits for the model's
    // closeWanted.
    if (confirmClose())
        m_model.close();
}

} // namespace vellora
