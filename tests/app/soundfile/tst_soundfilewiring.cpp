/*
 * Checks that SoundFileSources builds MP3 encoders and generation text preparers from the current
 * settings, voices, pause table and role book. The rig builds the wirings in dependency order:
 * documents, voices, reading joined to voices, roles from the reading controller, the MP3 size
 * panel, and finally sources pointed at the reading voice, background voice and role book. The two
 * applySettings calls come last so the stored settings reach the voices and the panel. Each make
 * call takes a snapshot: an encoder keeps the options in use when it was made, and later changes
 * go only into the next one.
 */
#include "app/DocumentsWiring.h"
#include "app/Mp3SizeWiring.h"
#include "app/ReadingWiring.h"
#include "app/RoleWiring.h"
#include "app/SoundFileSources.h"
#include "app/VoiceWiring.h"
#include "core/reading/mixed/GenerationRuns.h"
#include "core/reading/roles/RoleBook.h"
#include "core/shell/FailureNotifier.h"
#include "core/soundfile/GenerationText.h"
#include "fakes/RecordingNotifier.h"
#include "fakes/gui/MainWindowRig.h"
#include "gui/soundfile/Mp3SizePanel.h"
#include "platform/lame/LameEncoder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

struct Rig : MainWindowRig {
    // Data directory for roles and sources; the encoder test puts its own lame script here.
    QTemporaryDir dataDir;
    RecordingNotifier notifier;
    FailureNotifier failures;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<VoiceWiring> voices;
    std::unique_ptr<ReadingWiring> reading;
    std::unique_ptr<RoleWiring> roles;
    std::unique_ptr<Mp3SizeWiring> mp3Size;
    std::unique_ptr<SoundFileSources> sources;

    Rig()
    {
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        voices = std::make_unique<VoiceWiring>(window, settings, mainEngine, secondEngine, &notifier);
        reading = std::make_unique<ReadingWiring>(window, windowState, settings, commands, table, mainEngine,
                                                  secondEngine);
        // Reading is joined to voices before roles is built from the reading controller.
        reading->connectVoices(*voices);
        roles = std::make_unique<RoleWiring>(window, settings, dataDir.path(), reading->controller(), *voices,
                                             documents->controller(), failures);
        mp3Size = std::make_unique<Mp3SizeWiring>(window, settings);
        // sources is declared last, so it is destroyed before the voices and role book it points
        // at.
        sources = std::make_unique<SoundFileSources>(settings, dataDir.path(), table, &voices->readingVoice(),
                                                     &voices->backgroundVoice(), &roles->book());
        voices->applySettings();
        mp3Size->applySettings();
    }
};

} // namespace

class TestSoundFileWiring : public QObject {
    Q_OBJECT
private slots:
    void mp3SizeRowIsOnTheSettingsPage();
    void encoderTakesTheOptionsInUseWhenMade();
    void encoderFromTheDataDirectoryWins();
    void preparerTakesVoicesPausesAndRoles();
};

void TestSoundFileWiring::mp3SizeRowIsOnTheSettingsPage()
{
    Rig rig;
    QWidget *settingsPage = rig.window.tabs()->widget(MainWindow::SettingsPage);
    QVERIFY(rig.mp3Size->panel());
    QVERIFY(settingsPage->isAncestorOf(rig.mp3Size->panel()));
    // Start-up chose the stored entry again: the preset replaced the stored options.
    QCOMPARE(rig.settings.get(keys::Mp3Bitrate), QStringLiteral("+b#128#++resample#16"));
    QCOMPARE(rig.mp3Size->panel()->findChild<QLineEdit *>(QStringLiteral("编辑框mp3"))->text(),
             QStringLiteral("-b 128 --resample 16"));
}

void TestSoundFileWiring::encoderTakesTheOptionsInUseWhenMade()
{
    Rig rig;
    auto *size = rig.mp3Size->panel()->findChild<QComboBox *>(QStringLiteral("组合框mp3大小"));
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to act as the user.
    size->setCurrentIndex(0);
    emit size->activated(0);
    const std::unique_ptr<Mp3Encoder> encoder = rig.sources->makeEncoder();
    const auto *lame = dynamic_cast<const LameEncoder *>(encoder.get());
    QVERIFY(lame);
    // With no lame in the data directory, the program is the bare name "lame".
    QCOMPARE(lame->program(), QStringLiteral("lame"));
    QCOMPARE(lame->optionArguments(), (QStringList{QStringLiteral("-b"), QStringLiteral("16"),
                                                   QStringLiteral("--resample"), QStringLiteral("16")}));
    // A change afterwards is for the next encoder.
    size->setCurrentIndex(2);
    emit size->activated(2);
    // The first encoder still holds 16 after the change, so its options were taken when it was
    // made.
    QCOMPARE(lame->optionArguments().at(1), QStringLiteral("16"));
    const std::unique_ptr<Mp3Encoder> next = rig.sources->makeEncoder();
    // Entry 2 gives a bitrate of 160 to the next encoder.
    QCOMPARE(dynamic_cast<const LameEncoder *>(next.get())->optionArguments().at(1), QStringLiteral("160"));
}

void TestSoundFileWiring::encoderFromTheDataDirectoryWins()
{
    Rig rig;
    // An executable script named lame in the data directory is chosen over the bare name, and its
    // absolute path becomes the program.
    const QString own = QDir(rig.dataDir.path()).filePath(QStringLiteral("lame"));
    QFile file(own);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    const std::unique_ptr<Mp3Encoder> encoder = rig.sources->makeEncoder();
    QCOMPARE(dynamic_cast<const LameEncoder *>(encoder.get())->program(), QFileInfo(own).absoluteFilePath());
}

void TestSoundFileWiring::preparerTakesVoicesPausesAndRoles()
{
    Rig rig;
    // A 0.5 pause after 。 becomes <silence msec="500"/> in the prepared markup.
    rig.table.setUserEntries({{QStringLiteral("。"), QStringLiteral("0.5")}});
    rig.settings.set(keys::MixedLanguageReading, true);
    rig.settings.set(keys::Voice, 0);
    rig.settings.set(keys::SecondVoice, 1);
    rig.settings.set(keys::Volume, 70);
    // Expected reading-voice switch at volume 70 and rate 0; the background voice switch below
    // uses volume 100.
    const QString reading = voiceSwitchMarkup(QStringLiteral("Chinese Mandarin 中文普通话"), QStringLiteral("70"),
                                              QStringLiteral("0"));
    const QString background =
        voiceSwitchMarkup(QStringLiteral("English - Great Britain"), QStringLiteral("100"), QStringLiteral("0"));

    const std::unique_ptr<GenerationTextPreparer> preparer = rig.sources->makeTextPreparer();
    const PreparedGenerationText mixed = preparer->prepare(QStringLiteral("你好Hello。"), ReadingKind::Normal);
    QVERIFY(mixed.isMarkup);
    // With mixed-language reading on, the Chinese run uses the reading voice and the English run
    // the background voice, then the reading voice returns for 。 and its pause.
    QCOMPARE(mixed.text, reading + QStringLiteral("你好") + background + QStringLiteral("Hello") + reading
                             + QStringLiteral("。<silence msec=\"500\"/>"));

    // Role rows as the role page holds them.
    QVERIFY(rig.roles->book().setName(1, QStringLiteral("张三")));
    rig.roles->book().setVoice(1, QStringLiteral("English - Great Britain"));
    rig.roles->book().setVolume(1, QStringLiteral("55"));
    rig.roles->book().setRate(1, QStringLiteral("2"));
    // In role reading the 张三： prefix is dropped and the rest uses that role's voice, volume 55 and
    // rate 2.
    const PreparedGenerationText roles =
        rig.sources->makeTextPreparer()->prepare(QStringLiteral("张三：好。"), ReadingKind::Role);
    QCOMPARE(roles.text, voiceSwitchMarkup(QStringLiteral("English - Great Britain"), QStringLiteral("55"),
                                           QStringLiteral("2"))
                             + QStringLiteral("好。<silence msec=\"500\"/>"));
    // Text that names no role is refused with a message instead of markup.
    QCOMPARE(rig.sources->makeTextPreparer()->prepare(QStringLiteral("好。"), ReadingKind::Role).refusal,
             QStringLiteral("没有可朗读的角色，无法生成声音，请设置好角色！"));
}

QTEST_MAIN(TestSoundFileWiring)
#include "tst_soundfilewiring.moc"
