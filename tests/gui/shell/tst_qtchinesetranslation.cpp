/*
 * Tests QtChineseTranslation, which installs Qt's own Chinese translation for as long as the
 * object lives. With an English default locale, a standard Cancel button reads 取消 while a
 * translation object exists, and the non-native file dialog's look-in label loses its English
 * text. Both revert once the object is destroyed. An empty directory loads nothing and leaves the
 * English text.
 */
#include "gui/shell/QtChineseTranslation.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

namespace {

QString cancelButtonText()
{
    // A fresh button box picks up whichever translator is installed at the moment it is built.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

class QtChineseTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsSpeakChineseWhateverTheLocale();
    void missingFilesKeepQtsEnglish();
};

void QtChineseTranslationTest::dialogsSpeakChineseWhateverTheLocale()
{
    const QString file = QtChineseTranslation::installedDirectory() + QStringLiteral("/qtbase_zh_CN.qm");
    // Without the file the test is skipped, except under CI, where it fails.
    if (!QFile::exists(file)) {
        if (qEnvironmentVariable("CI") == QStringLiteral("true"))
            QFAIL("qtbase_zh_CN.qm missing: scripts/install-deps.sh installs qt6-translations-l10n");
        QSKIP("qtbase_zh_CN.qm missing (scripts/install-deps.sh installs qt6-translations-l10n)");
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(cancelButtonText(), QStringLiteral("Cancel"));
    {
        const QtChineseTranslation translation;
        QVERIFY(translation.isLoaded());
        QCOMPARE(cancelButtonText(), QStringLiteral("取消"));
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QVERIFY2(!lookIn->text().contains(QLatin1String("Look in")), qPrintable(lookIn->text()));
    }
    // Gone with its owner.
    QCOMPARE(cancelButtonText(), QStringLiteral("Cancel"));
}

void QtChineseTranslationTest::missingFilesKeepQtsEnglish()
{
    QTemporaryDir empty;
    const QtChineseTranslation translation(empty.path());
    QVERIFY(!translation.isLoaded());
    QCOMPARE(cancelButtonText(), QStringLiteral("Cancel"));
}

QTEST_MAIN(QtChineseTranslationTest)
#include "tst_qtchinesetranslation.moc"
