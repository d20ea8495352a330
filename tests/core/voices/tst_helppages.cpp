/*
 * Tests how the location of a help page is chosen from candidate folders. helpPageUrl takes the
 * first folder that holds the page. When none holds it, the URL still names the page in the folder
 * beside the executable. helpFolders puts the help folder beside the executable first in the list.
 * writePage creates the folder and a minimal HTML file so the page exists on disk.
 */
#include "core/reading/voices/HelpPages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

namespace {

void writePage(const QString &folder, const QString &page)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QFile closes when it goes out of scope, which flushes the bytes before the test looks up the
    // page.
    file.write("<html></html>");
}

} // namespace

class HelpPagesTest : public QObject {
    Q_OBJECT
private slots:
    void pageBesideTheExecutableComesFirst();
    void sourceTreeServesWhenNothingIsBesideTheExecutable();
    void missingPageNamesItsPlaceBesideTheExecutable();
    void shippedPagesExist();
};

void HelpPagesTest::pageBesideTheExecutableComesFirst()
{
    QTemporaryDir exe, source;
    writePage(exe.filePath(QStringLiteral("help")), PauseSymbolsHelpPage);
    writePage(source.path(), PauseSymbolsHelpPage);
    const QStringList folders{exe.filePath(QStringLiteral("help")), source.path()};
    // Both folders hold the page, so the first folder in the list wins.
    QCOMPARE(helpPageUrl(PauseSymbolsHelpPage, folders),
             QUrl::fromLocalFile(exe.filePath(QStringLiteral("help/")) + PauseSymbolsHelpPage));
    // Given the executable's folder, helpFolders must list its help subfolder first.
    QCOMPARE(helpFolders(exe.path()).first(), exe.filePath(QStringLiteral("help")));
}

void HelpPagesTest::sourceTreeServesWhenNothingIsBesideTheExecutable()
{
    QTemporaryDir exe, source;
    writePage(source.path(), PauseTimesHelpPage);
    const QStringList folders{exe.filePath(QStringLiteral("help")), source.path()};
    // The first folder was never created, so the second folder serves the page.
    QCOMPARE(helpPageUrl(PauseTimesHelpPage, folders), QUrl::fromLocalFile(source.filePath(PauseTimesHelpPage)));
}

void HelpPagesTest::missingPageNamesItsPlaceBesideTheExecutable()
{
    QTemporaryDir exe;
    const QUrl url = helpPageUrl(PauseTimesHelpPage, {exe.filePath(QStringLiteral("help"))});
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), exe.filePath(QStringLiteral("help/")) + PauseTimesHelpPage);
}

void HelpPagesTest::shippedPagesExist()
{
    // From a test's own folder, the pages are found through the source tree.
    const QStringList folders = helpFolders(QCoreApplication::applicationDirPath());
    for (const QString &page : {PauseSymbolsHelpPage, PauseTimesHelpPage}) {
        const QUrl url = helpPageUrl(page, folders);
        // QVERIFY2 prints the path that was looked for when the file is missing.
        QVERIFY2(QFile::exists(url.toLocalFile()), qPrintable(url.toLocalFile()));
    }
}

QTEST_GUILESS_MAIN(HelpPagesTest)
#include "tst_helppages.moc"
