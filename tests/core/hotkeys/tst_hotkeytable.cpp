/*
 * Checks the hotkey action table against the command table, and the file that stores the twenty
 * hotkey texts: its exact default bytes, its creation on first load, round trips, short files and
 * failing writes. Each test uses its own temporary folder. The readAll and writeAll helpers reach
 * the file with QFile directly, so what is written or read is checked apart from the code under
 * test.
 */
#include "core/commands/CommandTable.h"
#include "core/hotkeys/HotkeyTable.h"
#include "core/hotkeys/HotkeyText.h"
#include "fakes/FailingDisk.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY returns from this helper only, so a failed open ends the helper while the calling
    // test goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestHotkeyTable : public QObject {
    Q_OBJECT
private slots:
    void actionsRunKnownCommands();
    void defaultFileIsByteExact();
    void missingFileIsWrittenWithDefaults();
    void roundTrip();
    void shortFileLeavesBoxesEmpty();
    void failedWriteKeepsOldFile();
};

void TestHotkeyTable::actionsRunKnownCommands()
{
    // Names are what scripts type; the commands are what runs. A typo in either would
    // make an action silently unreachable.
    QSet<QString> commands;
    for (const CommandDefinition &definition : commandTable())
        commands.insert(definition.id);
    QSet<QString> names;
    const QList<HotkeyActionName> all = hotkeyActionNames();
    // There are 23 actions while the file holds 20 texts.
    QCOMPARE(all.size(), 23);
    for (const HotkeyActionName &action : all) {
        // Each action's command id must be a real command, and the failure message prints the one
        // that is not.
        QVERIFY2(commands.contains(action.commandId), qPrintable(action.commandId));
        QVERIFY2(!names.contains(action.name), qPrintable(action.name));
        names.insert(action.name);
        // Each name must also be found by the lookup by name.
        QVERIFY2(hotkeyActionNamed(action.name), qPrintable(action.name));
    }
    // The ids run from 1 to 23 with no gap, and 24 has no action.
    for (int id = 1; id <= 23; ++id)
        QCOMPARE(hotkeyAction(id)->id, id);
    QVERIFY(!hotkeyAction(24));
    // Every default text must parse to a non-empty combination.
    for (const QString &text : defaultHotkeyTexts())
        QVERIFY2(!hotkey_text::parse(text).isEmpty(), qPrintable(text));
}

void TestHotkeyTable::defaultFileIsByteExact()
{
    QTemporaryDir dir;
    // save returns a FileWriteResult that tests as true on success.
    QVERIFY(HotkeyTableFile::save(dir.path(), defaultHotkeyTexts()));
    // GB18030: the arrows are two bytes each (← A1FB, → A1FA, ↑ A1FC, ↓ A1FD).
    const QByteArray expected = QByteArray("Alt+ Z\r\nAlt+ X\r\nAlt+ C\r\nAlt+ A\r\nAlt+ S\r\nCtrl+ -\r\nCtrl+ =\r\n"
                                           "Shift+ -\r\nShift+ =\r\n"
                                           "Ctrl+ \xA1\xFB\r\nCtrl+ \xA1\xFA\r\nCtrl+ \xA1\xFC\r\nCtrl+ \xA1\xFD\r\n"
                                           "Alt+ Q\r\nAlt+ W\r\nAlt+ E\r\nAlt+ D\r\nAlt+ F\r\nAlt+ V\r\nF11\r\n");
    // Every line, the last one included, ends with CRLF.
    QCOMPARE(readAll(HotkeyTableFile::path(dir.path())), expected);
}

void TestHotkeyTable::missingFileIsWrittenWithDefaults()
{
    QTemporaryDir dir;
    // Loading from a folder with no file returns the defaults and writes them to the file.
    QCOMPARE(HotkeyTableFile::load(dir.path()), defaultHotkeyTexts());
    QCOMPARE(readAll(HotkeyTableFile::path(dir.path())), HotkeyTableFile::bytes(defaultHotkeyTexts()));
}

void TestHotkeyTable::roundTrip()
{
    QTemporaryDir dir;
    QStringList texts = defaultHotkeyTexts();
    // The three replacements cover the space key's name, the text "无" and an empty string; the
    // round trip shows that an empty box and "无" stay distinct on disk.
    texts[0] = QStringLiteral("Ctrl+Shift+Alt+ 空格");
    texts[5] = QStringLiteral("无");
    texts[19] = QString();
    QVERIFY(HotkeyTableFile::save(dir.path(), texts));
    const QByteArray written = readAll(HotkeyTableFile::path(dir.path()));
    QCOMPARE(HotkeyTableFile::load(dir.path()), texts);
    // Loading does not rewrite an existing file.
    QCOMPARE(readAll(HotkeyTableFile::path(dir.path())), written);
}

void TestHotkeyTable::shortFileLeavesBoxesEmpty()
{
    QTemporaryDir dir;
    // Three lines with no CRLF after the last; loading pads the list to 20 with empty texts.
    writeAll(HotkeyTableFile::path(dir.path()), QByteArray("Alt+ 1\r\nAlt+ 2\r\nAlt+ 3"));
    const QStringList texts = HotkeyTableFile::load(dir.path());
    QCOMPARE(texts.size(), 20);
    QCOMPARE(texts.mid(0, 3), (QStringList{"Alt+ 1", "Alt+ 2", "Alt+ 3"}));
    for (int i = 3; i < 20; ++i)
        QVERIFY(texts.at(i).isEmpty());
}

void TestHotkeyTable::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    QVERIFY(HotkeyTableFile::save(dir.path(), defaultHotkeyTexts()));
    const QByteArray before = readAll(HotkeyTableFile::path(dir.path()));
    QStringList changed = defaultHotkeyTexts();
    changed[0] = QStringLiteral("F2");
    // Each step of the save is failed once with ENOSPC, and the old file must come through each
    // time.
    for (const auto step : {test::FailingDisk::Write, test::FailingDisk::Sync, test::FailingDisk::Rename}) {
        test::FailingDisk disk(step, ENOSPC, 10);
        const FileWriteResult result = HotkeyTableFile::save(dir.path(), changed, disk);
        QVERIFY(!result);
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(readAll(HotkeyTableFile::path(dir.path())), before);
    }
    // QDir::Hidden also lists dot files, so a temporary file left by a failed save would show up
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rj.ini"});
}

QTEST_GUILESS_MAIN(TestHotkeyTable)
#include "tst_hotkeytable.moc"
