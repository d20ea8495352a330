#include "app/DocumentsWiring.h"
#include "core/commands/CommandTable.h"
#include "core/documents/DocumentController.h"
#include "core/shell/Settings.h"
#include "gui/documents/PageBar.h"
#include "gui/shell/MainWindow.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace vellora;

class DocumentsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void placesItsControls();
    void fileArgumentOpensAsIfDropped();
    void readArgumentOpensAndReads();
    void roleTabDecidesTheRoleWriter();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }
};

void DocumentsWiringTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void DocumentsWiringTest::placesItsControls()
{
    MainWindow window;
    Settings settings;
    CommandRegistry commands(commandTable());
    DocumentsWiring documents(window, settings, commands);
    QMenu tray;
    documents.addTrayItems(&tray);
    window.show();

    QVBoxLayout *column = window.editorPanelLayout();
    QCOMPARE(column->indexOf(&documents.pageBar()), column->indexOf(window.editor()) + 1);
    QVERIFY(!documents.pageBar().isVisible());
    auto *import = window.findChild<QPushButton *>(QStringLiteral("导入外部文本键"));
    QVERIFY(import && import->isVisible());
    QVERIFY(window.tabs()->widget(MainWindow::ReadingPage)->isAncestorOf(import));
    QCOMPARE(tray.actions().last()->text(), QStringLiteral("导入外部文本并朗读"));
}

void DocumentsWiringTest::fileArgumentOpensAsIfDropped()
{
    const QString path = write("a.txt", "\xE7\xAC\xAC\xE4\xB8\x80");
    MainWindow window;
    Settings settings;
    CommandRegistry commands(commandTable());
    DocumentsWiring documents(window, settings, commands);
    bool read = false;
    documents.setReadNow([&read] { read = true; });
    documents.openFromCommandLine({path}, QString());
    QCOMPARE(window.editor()->toPlainText(), QStringLiteral("第一"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Vellora 5.9  [ a.txt ]"));
    QCOMPARE(settings.text(QStringLiteral("初始目录")), m_dir->path() + "/");
    QVERIFY(!read);
}

void DocumentsWiringTest::readArgumentOpensAndReads()
{
    const QString path = write("b.txt", "text");
    MainWindow window;
    Settings settings;
    CommandRegistry commands(commandTable());
    DocumentsWiring documents(window, settings, commands);
    QString shownWhenReading;
    documents.setReadNow([&] { shownWhenReading = window.editor()->toPlainText(); });
    documents.openFromCommandLine({}, path);
    QCOMPARE(shownWhenReading, QStringLiteral("text"));
}

void DocumentsWiringTest::roleTabDecidesTheRoleWriter()
{
    const QString path = write("c.txt", "old");
    MainWindow window;
    Settings settings;
    settings.setInMemory(QStringLiteral("自动保存角色语音库信息"), QStringLiteral("真"));
    CommandRegistry commands(commandTable());
    DocumentsWiring documents(window, settings, commands);
    DocumentController &docs = documents.controller();
    docs.hooks().buildRoleTable = [] { return QByteArray("R\r\n"); };
    docs.openPath(path);
    window.editor()->setPlainText(QStringLiteral("new"));

    window.tabs()->setCurrentIndex(MainWindow::ReadingPage);
    QVERIFY(docs.saveDocument());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    file.close();

    window.tabs()->setCurrentIndex(MainWindow::RolePage);
    QVERIFY(docs.saveDocument());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("R\r\n<#~-~(^_^)~-~#>new"));
}

QTEST_MAIN(DocumentsWiringTest)
#include "tst_documentswiring.moc"
