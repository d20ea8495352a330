// The selection of another X client (xclip) read into the editor by the read command,
// through the program's own X11 selection source.
#include "CaptureRig.h"
#include "core/commands/CommandTable.h"
#include "core/reading/control/ReadingController.h"
#include "platform/x11/X11SelectionSource.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// What xclip reads back from PRIMARY: that its owner is up and answering.
QString primaryText()
{
    QProcess out;
    out.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary"), QStringLiteral("-o")});
    if (!out.waitForFinished(5000))
        return {};
    return QString::fromUtf8(out.readAllStandardOutput());
}

} // namespace

class CaptureX11Test : public QObject {
    Q_OBJECT
private slots:
    void selectionOfAnotherClientIsRead();
};

void CaptureX11Test::selectionOfAnotherClientIsRead()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs the X server of the test harness (DISPLAY)");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        QSKIP("needs xclip");

    const QString text = QStringLiteral("别的程序里选中的句子。");
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("primary"),
                                          QStringLiteral("-i"), QStringLiteral("-quiet")});
    QVERIFY(xclip.waitForStarted());
    xclip.write(text.toUtf8());
    xclip.closeWriteChannel();
    QTRY_COMPARE_WITH_TIMEOUT(primaryText(), text, 10'000);

    FakeClock giveUpClock; // the owner answers; the give-up is not what is tested here
    CaptureDevices devices;
    devices.selection = std::make_unique<X11SelectionSource>(QByteArray(), giveUpClock.createTimer());
    Rig rig(std::move(devices));
    rig.settings.set(keys::ShowFloatingIcon, false);
    rig.capture->startUp();

    QCOMPARE(rig.commands.trigger(command_ids::SelectionRead), CommandRegistry::Outcome::Ran);
    QTRY_COMPARE_WITH_TIMEOUT(rig.editorText(), text, 10'000);
    QVERIFY(rig.reading().isReading());

    xclip.terminate();
    xclip.waitForFinished();
}

QTEST_MAIN(CaptureX11Test)
#include "tst_capturex11.moc"
