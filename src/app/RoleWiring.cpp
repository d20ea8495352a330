#include "app/RoleWiring.h"

#include "app/VoiceWiring.h"
#include "core/documents/DocumentController.h"
#include "core/documents/DocumentPorts.h"
#include "core/reading/control/ReadingController.h"
#include "core/reading/roles/RoleBook.h"
#include "core/reading/roles/RoleRun.h"
#include "core/reading/voices/VoicePanelModel.h"
#include "core/shell/FailureNotifier.h"
#include "gui/reading/RolePanel.h"
#include "gui/shell/MainWindow.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vellora {

// The role table as the documents see it: written in front of a saved text while a
// page other than normal reading is shown and saving roles is on; a header read from
// a file always becomes the rows.
class RoleWiring::DocumentPort final : public DocumentRoles {
public:
    DocumentPort(RoleBook &book, QTabWidget &tabs) : m_book(book), m_tabs(tabs) {}
    bool writesHeaderOnSave() const override
    {
        return m_tabs.currentIndex() != MainWindow::ReadingPage && m_book.savesIntoDocuments();
    }
    QByteArray roleTable() override { return m_book.buildTable(); }
    bool takeHeader(const QByteArray &header) override
    {
        m_book.applyHeader(header);
        return true;
    }

private:
    RoleBook &m_book;
    QTabWidget &m_tabs;
};

RoleWiring::RoleWiring(MainWindow &window, Settings &settings, const QString &dataDir, ReadingController &reading,
                       VoiceWiring &voices, DocumentController &documents, FailureNotifier &failures)
    : m_window(window),
      m_reading(reading),
      m_voices(voices),
      m_documents(documents),
      m_book(std::make_unique<RoleBook>(settings, dataDir + QStringLiteral("/xxx.ini"))),
      m_run(std::make_unique<RoleRun>(m_book->table())),
      m_documentPort(std::make_unique<DocumentPort>(*m_book, *window.tabs()))
{
    // The rows exist from start-up on, filled from the role table file.
    m_book->createRows(true);
    m_panel = new RolePanel(*m_book);
    window.pageLayout(MainWindow::RolePage)->addWidget(m_panel);
    reading.setRoleRun(*m_run);
    voices.panelModel().setRoleTarget(m_book.get());
    documents.setRoles(*m_documentPort);

    connect(m_panel, &RolePanel::statusMessage, &window, &MainWindow::showStatus);
    connect(m_panel, &RolePanel::insertRequested, this, &RoleWiring::insertIntoEditor);
    connect(m_book.get(), &RoleBook::refused, this, [&failures](const QString &message) {
        failures.showFailure(QStringLiteral("角色名称"), message);
    });
    connect(m_book.get(), &RoleBook::writeFailed, this, [&failures, dataDir](const QString &error) {
        failures.showFailure(QStringLiteral("角色表保存失败"),
                             QStringLiteral("无法写入：") + dataDir + QStringLiteral("/xxx.ini\n") + error);
    });
    connect(window.tabs(), &QTabWidget::currentChanged, this, &RoleWiring::pageShown);
    // Every stop saves the reading list; the role table goes into the document then too.
    connect(&reading, &ReadingController::progressSettled, this, [this] {
        if (m_window.tabs()->currentIndex() == MainWindow::RolePage)
            m_documents.saveRoleHeaderOnStop();
    });
    window.editor()->installEventFilter(this);
    pageShown(window.tabs()->currentIndex());
}

RoleWiring::~RoleWiring()
{
    m_voices.panelModel().setRoleTarget(nullptr);
}

void RoleWiring::pageShown(int index)
{
    const bool rolePage = index == MainWindow::RolePage;
    m_book->setPageShown(rolePage);
    if (index != MainWindow::ReadingPage && !rolePage)
        return; // the other pages leave the reading kind as it was
    m_reading.setKind(rolePage ? ReadingKind::Role : ReadingKind::Normal);
    m_voices.panelModel().showPage(rolePage);
    // The reading keys and the voice controls serve both reading pages: they go to the
    // page shown, in their order, above the role rows.
    QVBoxLayout *from = m_window.pageLayout(rolePage ? MainWindow::ReadingPage : MainWindow::RolePage);
    QVBoxLayout *to = m_window.pageLayout(rolePage ? MainWindow::RolePage : MainWindow::ReadingPage);
    QList<QWidget *> shared;
    for (int i = 0; i < from->count(); ++i)
        if (QWidget *widget = from->itemAt(i)->widget(); widget && widget != m_panel)
            shared.append(widget);
    for (int i = 0; i < shared.size(); ++i)
        to->insertWidget(i, shared.at(i));
}

void RoleWiring::insertIntoEditor(const QString &text)
{
    QPlainTextEdit *editor = m_window.editor();
    editor->textCursor().insertText(text);
    editor->setFocus();
}

bool RoleWiring::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.editor() && event->type() == QEvent::KeyRelease &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control && m_book->ctrlEntersName() &&
        m_window.tabs()->currentIndex() == MainWindow::RolePage)
        insertIntoEditor(m_book->markerOf(m_book->selectedRole()));
    return QObject::eventFilter(watched, event);
}

} // namespace vellora
