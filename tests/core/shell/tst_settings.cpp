/*
 * Tests the settings layer end to end. SettingsStore reads and writes one INI file in GBK with
 * lenient, profile-style lookup. It keeps writes pending until a zero-delay timer from its clock
 * fires at the end of the event-loop turn, or flush() is called, and rereads the file before each
 * write so outside changes survive. Settings keeps every value as text and converts it by the kind
 * that settingsTable() declares, through string accessors or typed keys. LoadSettings creates the
 * data folder and first-start file or reads the [ini] section into Settings, and resolveDataPaths
 * chooses the folder; FakeClock, FailingDisk and SmallTmpfs make batching and failures repeatable.
 */
#include "core/common/GbkCodec.h"
#include "core/shell/DataPaths.h"
#include "core/shell/LoadSettings.h"
#include "core/shell/Settings.h"
#include "core/shell/SettingsStore.h"
#include "core/shell/SettingsTable.h"
#include "fakes/FailingDisk.h"
#include "fakes/FakeClock.h"
#include "fakes/SmallTmpfs.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace vellora;
using vellora::test::FailingDisk;
using vellora::test::FakeClock;
using vellora::test::SmallTmpfs;

namespace {

QByteArray gbk(const QString &text)
{
    return GbkCodec::encode(text);
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing file and an empty one compare
    // alike.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY in a void helper returns from the helper only; the calling test records the failure
    // and carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

DataPaths pathsIn(const QString &dir)
{
    DataPaths paths;
    paths.exeDir = dir;
    // iniFile() then lies directly in this folder (see dataPathsChoice, where it is dataDir +
    // "/ini.ini").
    paths.dataDir = dir + QStringLiteral("/Velloraini");
    return paths;
}

// Whether settings.set(key, value) compiles: a value of the wrong type must not.
template <typename Key, typename Value>
concept Settable = requires(Settings &settings, Key key, Value value) { settings.set(key, value); };

// The Settable concept tests at compile time whether set() accepts a value type for a key kind;
// each kind takes only its own type.
static_assert(Settable<FlagKey, bool> && Settable<LenientFlagKey, bool> && Settable<IntegerKey, int>
              && Settable<ColourKey, int> && Settable<RealKey, double> && Settable<TextKey, QString>);
// An integer key refuses double, bool and qint64, and a colour key takes int but not double.
static_assert(!Settable<FlagKey, int> && !Settable<IntegerKey, double> && !Settable<IntegerKey, bool>
              && !Settable<IntegerKey, qint64> && !Settable<ColourKey, double> && !Settable<TextKey, int>);
// get() returns the kind's own type: int, bool, double or QString.
static_assert(std::is_same_v<decltype(std::declval<Settings>().get(keys::Volume)), int>
              && std::is_same_v<decltype(std::declval<Settings>().get(keys::AllowScrolling)), bool>
              && std::is_same_v<decltype(std::declval<Settings>().get(keys::SubtitleSpeed)), double>
              && std::is_same_v<decltype(std::declval<Settings>().get(keys::SkinName)), QString>);

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void firstStartWritesExactBytesAndDefaults()
    {
        QTemporaryDir tmp;
        const DataPaths paths = pathsIn(tmp.path());
        SettingsStore store(paths.iniFile());
        Settings settings(&store);
        // The data folder does not exist yet, so LoadSettings creates it and writes the
        // first-start file.
        LoadSettings(paths, store, settings);

        QVERIFY(QFileInfo(paths.dataDir).isDir());
        // The file holds the [ini] line and a single key=value pair, given here as raw GBK bytes,
        // with no line end after the pair.
        const QByteArray expected = QByteArray("[ini]\r\n") + QByteArray::fromHex("c6a4b7f4c3fbb3c6") + "="
            + QByteArray::fromHex("d0c2c0cb");
        QCOMPARE(readBytes(paths.iniFile()), expected);

        // Every other key takes its table default; integer and colour defaults are compared in the
        // decimal form that toInt gives.
        for (const SettingDefinition &definition : settingsTable()) {
            if (definition.key == setting_keys::SkinName || definition.key == setting_keys::CaptureFolder)
                continue;
            QString expectedValue = definition.defaultValue;
            if (definition.kind == SettingKind::Integer || definition.kind == SettingKind::Colour)
                expectedValue = QString::number(definition.defaultValue.toInt());
            QCOMPARE(settings.text(definition.key), expectedValue);
        }
        // A first start sets 新浪 rather than the table default, which is abc (see
        // existingFileWithoutKeyGivesTableDefault); the capture folder is derived from the data
        // folder.
        QCOMPARE(settings.text(setting_keys::SkinName), QStringLiteral("新浪"));
        QCOMPARE(settings.text(setting_keys::CaptureFolder), paths.dataDir + QStringLiteral("/ntxt"));
        QCOMPARE(settings.real(setting_keys::SubtitleSpeed), 2.5);
        QCOMPARE(settings.integer(setting_keys::RoleCount), 6);
        // A key read by its text directly, not through setting_keys; after a first start it reads
        // -1.
        QCOMPARE(settings.integer(QStringLiteral("a打开上次未读完文件为")), -1);
        QVERIFY(settings.flag(setting_keys::MainWindowVisible));
    }

    void existingFileWithoutKeyGivesTableDefault()
    {
        QTemporaryDir tmp;
        const DataPaths paths = pathsIn(tmp.path());
        QDir().mkpath(paths.dataDir);
        writeBytes(paths.iniFile(), "[ini]\r\n");
        SettingsStore store(paths.iniFile());
        Settings settings;
        LoadSettings(paths, store, settings);
        // A file that exists but lacks the key gets the table default, not the first-start value.
        QCOMPARE(settings.text(setting_keys::SkinName), QStringLiteral("abc"));
    }

    void fileWithoutIniSectionKeepsBuiltInValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("other section") << gbk(QStringLiteral("[other]\r\n程序主界面可视=真\r\n"));
        QTest::newRow("keys before any section") << gbk(QStringLiteral("程序主界面可视=真\r\n"));
        // For LoadSettings, [INI] counts as no [ini] section.
        QTest::newRow("section spelt INI") << gbk(QStringLiteral("[INI]\r\n程序主界面可视=真\r\n"));
    }
    void fileWithoutIniSectionKeepsBuiltInValues()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        const DataPaths paths = pathsIn(tmp.path());
        QDir().mkpath(paths.dataDir);
        writeBytes(paths.iniFile(), content);
        SettingsStore store(paths.iniFile());
        Settings settings;
        const SettingsLoadResult result = LoadSettings(paths, store, settings);
        // Without the section nothing is loaded, yet the folder counts as writable and the file
        // keeps its bytes.
        QVERIFY(!result.sectionFound);
        QVERIFY(result.dataDirWritable);
        for (const SettingDefinition &definition : settingsTable()) {
            // Not even defaults are filled in: every key is absent and reads as empty text and 0,
            // and the visible flag reads false.
            QVERIFY2(!settings.contains(definition.key), qPrintable(definition.key));
            QCOMPARE(settings.text(definition.key), QString());
            QCOMPARE(settings.integer(definition.key), 0);
        }
        QVERIFY(!settings.flag(setting_keys::MainWindowVisible));
        QCOMPARE(readBytes(paths.iniFile()), content);
    }

    void loadTellsWhetherDataDirCanBeWritten()
    {
        QTemporaryDir tmp;
        {
            // A folder that does not exist yet is created, so it is writable and the first-start
            // section counts as found.
            const DataPaths paths = pathsIn(tmp.filePath(QStringLiteral("fresh")));
            SettingsStore store(paths.iniFile());
            Settings settings;
            const SettingsLoadResult result = LoadSettings(paths, store, settings);
            QVERIFY(result.dataDirWritable);
            QVERIFY(result.sectionFound);
        }
        {
            // Beneath a plain file no folder can be made, whoever runs the test.
            writeBytes(tmp.filePath(QStringLiteral("plain")), "x");
            const DataPaths paths = pathsIn(tmp.filePath(QStringLiteral("plain")));
            SettingsStore store(paths.iniFile());
            Settings settings;
            const SettingsLoadResult result = LoadSettings(paths, store, settings);
            QVERIFY(!result.dataDirWritable);
            // Nothing could be saved, but the session runs on the first-start settings.
            QVERIFY(result.sectionFound);
            QCOMPARE(settings.text(setting_keys::SkinName), QStringLiteral("新浪"));
            QVERIFY(settings.flag(setting_keys::MainWindowVisible));
            // The first-start colours are in force, and background and text differ.
            QVERIFY(settings.get(keys::EditorBackgroundColour) != settings.get(keys::EditorTextColour));
        }
    }

    void loadConvertsValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        // The role count is held to 2..99: 1 and -7 become 2, and 150 becomes 99.
        QTest::newRow("role count below range") << "角色数量" << "1" << "2";
        QTest::newRow("role count above range") << "角色数量" << "150" << "99";
        QTest::newRow("role count negative") << "角色数量" << "-7" << "2";
        QTest::newRow("role count inside") << "角色数量" << "12" << "12";
        // Integers keep the leading number and truncate toward zero: 55.9 gives 55, -3.7 gives -3,
        // 80abc gives 80, and no number gives 0.
        QTest::newRow("integer truncated") << "音量" << "55.9" << "55";
        QTest::newRow("negative truncated toward zero") << "语速" << "-3.7" << "-3";
        QTest::newRow("integer leading number") << "音量" << "80abc" << "80";
        QTest::newRow("integer not a number") << "音量" << "abc" << "0";
        QTest::newRow("integer present but empty") << "音量" << "" << "0";
        // Reals keep their fraction; texts, flags and colours are kept as stored, and a flag is
        // interpreted only when read.
        QTest::newRow("real keeps fraction") << "字幕速度" << "3.75" << "3.75";
        QTest::newRow("text present but empty") << "皮肤名称" << "" << "";
        QTest::newRow("flag stays text") << "窗口总在最前" << "abc" << "abc";
        QTest::newRow("colour as number") << "编辑器背景颜色" << "255" << "255";
    }
    void loadConvertsValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        QTemporaryDir tmp;
        const DataPaths paths = pathsIn(tmp.path());
        QDir().mkpath(paths.dataDir);
        // One key in an [ini] section; the conversion happens during LoadSettings, so text()
        // already returns the converted value.
        writeBytes(paths.iniFile(), gbk(QStringLiteral("[ini]\r\n%1=%2\r\n").arg(key, stored)));
        SettingsStore store(paths.iniFile());
        Settings settings;
        LoadSettings(paths, store, settings);
        QCOMPARE(settings.text(key), loaded);
    }

    void flagRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        // The two lenient flags read true for anything but 假, empty text included; 程序主界面可视 reads
        // true only for 真.
        QTest::newRow("scroll abc is true") << "允许滚屏" << "abc" << true;
        QTest::newRow("scroll empty is true") << "允许滚屏" << "" << true;
        QTest::newRow("scroll false") << "允许滚屏" << "假" << false;
        QTest::newRow("wrap abc is true") << "换行" << "abc" << true;
        QTest::newRow("wrap false") << "换行" << "假" << false;
        QTest::newRow("visible abc is false") << "程序主界面可视" << "abc" << false;
        QTest::newRow("visible true") << "程序主界面可视" << "真" << true;
        QTest::newRow("visible empty") << "程序主界面可视" << "" << false;
    }
    void flagRules()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        Settings settings;
        // setInMemory sets the text directly, with no store, so only the reading rule is tested.
        settings.setInMemory(key, value);
        QCOMPARE(settings.flag(key), expected);
    }

    void profileLookupRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString absent = QStringLiteral("<absent>");
        // Blanks and tabs around the stored name and around the value are trimmed.
        QTest::newRow("blanks around stored name") << gbk("[ini]\r\n  字幕字体名称 \t= 黑体 \r\n") << "字幕字体名称" << "黑体";
        QTest::newRow("blanks around asked name") << gbk("[ini]\r\n字幕字体名称=楷体\r\n") << "字幕字体名称 " << "楷体";
        // Letter case is ignored in key names, and also in section names, along with the blanks
        // inside the brackets.
        QTest::newRow("letter case of key") << gbk("[ini]\r\nCtrl键输入角色名称=真\r\n") << "CTRL键输入角色名称" << "真";
        QTest::newRow("letter case and blanks of section") << gbk("[ Ini ]\r\nmp3大小=3\r\n") << "mp3大小" << "3";
        // A key present with an empty value gives empty text, not the default; an absent key gives
        // the default passed to read.
        QTest::newRow("present but empty") << gbk("[ini]\r\n初始目录=\r\n") << "初始目录" << "";
        QTest::newRow("absent gives default") << gbk("[ini]\r\n初始目录=x\r\n") << "音量" << absent;
        // The first of duplicate keys wins, and a key under another section is not seen even
        // though [ini] comes first.
        QTest::newRow("first of duplicate keys") << gbk("[ini]\r\n音量=1\r\n音量=2\r\n") << "音量" << "1";
        QTest::newRow("key in other section not seen") << gbk("[ini]\r\n[x]\r\n音量=5\r\n") << "音量" << absent;
        // Bare LF line ends are accepted, and only the first = splits the key from the value.
        QTest::newRow("LF-only lines") << gbk("[ini]\n音量=7\n") << "音量" << "7";
        QTest::newRow("value with equals sign") << gbk("[ini]\r\n编码率=a=b\r\n") << "编码率" << "a=b";
        // The ideographic space U+3000 is not trimmed as a blank.
        QTest::newRow("ideographic space kept") << gbk("[ini]\r\nx=\u3000y\r\n") << "x" << "\u3000y";
    }
    void profileLookupRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        writeBytes(path, content);
        SettingsStore store(path);
        // read's second argument is what an absent key returns.
        QCOMPARE(store.read(key, QStringLiteral("<absent>")), expected);
    }

    void valueIsCutAt10239Bytes()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        // 5,120 two-byte characters = 10,240 bytes: the last one does not fit.
        const QString longValue(5120, QChar(u'汉'));
        writeBytes(path, gbk(QStringLiteral("[ini]\r\nk=")) + gbk(longValue) + "\r\n");
        SettingsStore store(path);
        const QString read = store.read(QStringLiteral("k"));
        // 5,119 characters are 10,238 bytes; the 5,120th would make 10,240, over the 10,239-byte
        // limit, so it is dropped whole rather than split.
        QCOMPARE(read.size(), 5119);
        QCOMPARE(gbk(read).size(), 10238);
        writeBytes(path, "[ini]\r\nk=" + QByteArray(12000, 'a') + "\r\n");
        // Single-byte text is cut at exactly 10,239 bytes.
        QCOMPARE(store.read(QStringLiteral("k")).size(), 10239);
    }

    void writeAddressesSameKeyWithBlanks()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        writeBytes(path, gbk(QStringLiteral("[ini]\r\n皮肤名称=新浪\r\n字幕字体名称=黑体\r\n")));
        SettingsStore store(path);
        // The key with a trailing blank names the existing line, which is replaced in place; no
        // second line is added and the other lines keep their bytes.
        store.write(QStringLiteral("字幕字体名称 "), QStringLiteral("楷体"));
        QVERIFY(store.flush());
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n皮肤名称=新浪\r\n字幕字体名称=楷体\r\n")));
        QCOMPARE(store.read(QStringLiteral("字幕字体名称")), QStringLiteral("楷体"));
    }

    void writeKeepsOtherBytesAndAddsKeys()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        writeBytes(path, firstStartSettingsBytes());
        SettingsStore store(path);
        store.write(QStringLiteral("音量"), 80);
        store.writeFlag(QStringLiteral("窗口总在最前"), true);
        QVERIFY(store.flush());
        // New keys join [ini] after its existing lines, in the order first written, and the flag
        // is written as 真.
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n皮肤名称=新浪\r\n音量=80\r\n窗口总在最前=真\r\n")));

        // A new key joins its own section, before the next one and its blank separator.
        // The file was replaced from outside since the last flush: its new bytes count.
        writeBytes(path, gbk(QStringLiteral("[ini]\r\na=1\r\n\r\n[x]\r\nb=2\r\n")));
        store.write(QStringLiteral("c"), QStringLiteral("3"));
        // A section not yet in the file is appended at the end, with no blank line before it.
        store.write(QStringLiteral("y"), QStringLiteral("n"), QStringLiteral("4"));
        QVERIFY(store.flush());
        QCOMPARE(readBytes(path), QByteArray("[ini]\r\na=1\r\nc=3\r\n\r\n[x]\r\nb=2\r\n[y]\r\nn=4\r\n"));
    }

    void writeCreatesMissingFileAndSection()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        SettingsStore store(path);
        store.write(QStringLiteral("音量"), QStringLiteral("9"));
        QVERIFY(store.flush());
        // Writing to a missing file creates it with the [ini] line first.
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n音量=9\r\n")));
    }

    void lineBreakInValueCannotForgeKeys()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        SettingsStore store(path);
        // Only the store is involved, not the file: read answers from the pending writes.
        store.write(QStringLiteral("初始目录"), QStringLiteral("a\r\n音量=0"));
        QCOMPARE(store.read(QStringLiteral("音量"), QStringLiteral("<absent>")), QStringLiteral("<absent>"));
        // Each CR and LF in the value becomes a blank, so the text stays on its key's line and no
        // 音量 key appears.
        QCOMPARE(store.read(QStringLiteral("初始目录")), QStringLiteral("a  音量=0"));
    }

    void everyKeyRoundTripsThroughGbk()
    {
        QTemporaryDir tmp;
        const DataPaths paths = pathsIn(tmp.path());
        SettingsStore store(paths.iniFile());
        Settings writer(&store);
        LoadSettings(paths, store, writer);
        // Integers and colours are 2 + i % 90, that is 2 to 91, inside the role-count range, so no
        // clamping changes them. Texts mix Chinese, Latin, a currency sign and a character outside
        // the basic plane.
        const auto valueFor = [](const SettingDefinition &d, int i) {
            switch (d.kind) {
            case SettingKind::Integer:
            case SettingKind::Colour:
                return QString::number(2 + i % 90); // inside the role-count range
            case SettingKind::Real:
                return QStringLiteral("4.25");
            case SettingKind::Flag:
            case SettingKind::LenientFlag:
                return i % 2 ? QStringLiteral("真") : QStringLiteral("假");
            case SettingKind::Text:
                break;
            }
            return QStringLiteral("文本%1 ü €𠀀").arg(i);
        };
        const auto &table = settingsTable();
        for (int i = 0; i < table.size(); ++i)
            writer.setText(table[i].key, valueFor(table[i], i));
        QVERIFY(store.flush());

        const QByteArray bytes = readBytes(paths.iniFile());
        QVERIFY(!bytes.contains("\xEF\xBF\xBD"));
        // The key is found in its GBK form, and no doubled CR or LF appears, so no line was split
        // or left empty.
        QVERIFY(bytes.contains(gbk(QStringLiteral("程序主界面可视="))));
        QVERIFY(!bytes.contains("\r\r") && !bytes.contains("\n\n"));

        // Read back from the bytes, by a store that did not write them.
        SettingsStore fresh(paths.iniFile());
        Settings reader;
        // The file already has the section, so LoadSettings reads it instead of writing a
        // first-start one, and every value reads back as written.
        LoadSettings(paths, fresh, reader);
        for (int i = 0; i < table.size(); ++i)
            QCOMPARE(reader.text(table[i].key), valueFor(table[i], i));
    }

    void settersStoreTextAndStringReadsFollow()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        SettingsStore store(path);
        Settings settings(&store);
        // Typed setters keep text: 42, 假 and 3.5.
        settings.setInteger(QStringLiteral("音量"), 42);
        settings.setFlag(QStringLiteral("窗口总在最前"), false);
        settings.setReal(setting_keys::SubtitleSpeed, 3.5);
        QCOMPARE(settings.integer(QStringLiteral("音量")), 42);
        QVERIFY(!settings.flag(QStringLiteral("窗口总在最前")));
        // The store answers with what it is about to write.
        QCOMPARE(store.read(QStringLiteral("音量")), QStringLiteral("42"));
        QCOMPARE(store.read(QStringLiteral("窗口总在最前")), QStringLiteral("假"));
        QCOMPARE(store.read(setting_keys::SubtitleSpeed), QStringLiteral("3.5"));
        QVERIFY(store.flush());
        // A fresh store reads only the file, so these reads show what flush wrote.
        const SettingsStore fresh(path);
        QCOMPARE(fresh.read(QStringLiteral("音量")), QStringLiteral("42"));
        QCOMPARE(fresh.read(QStringLiteral("窗口总在最前")), QStringLiteral("假"));
        QCOMPARE(fresh.read(setting_keys::SubtitleSpeed), QStringLiteral("3.5"));
    }

    void typedAccessorsFollowTheKind()
    {
        Settings settings;
        settings.set(keys::Volume, 42);
        settings.set(keys::AlwaysOnTop, true);
        settings.set(keys::WrapLines, false);
        settings.set(keys::SubtitleSpeed, 3.25);
        // Colours are kept in decimal, so 0x0000FF is kept as 255.
        settings.set(keys::EditorHighlightColour, 0x0000FF);
        settings.set(keys::SkinName, QStringLiteral("新浪"));
        // Kept as the same texts the string setters keep, under the key's own name.
        QCOMPARE(settings.text(QStringLiteral("音量")), QStringLiteral("42"));
        QCOMPARE(settings.text(QStringLiteral("窗口总在最前")), QStringLiteral("真"));
        QCOMPARE(settings.text(QStringLiteral("换行")), QStringLiteral("假"));
        QCOMPARE(settings.text(QStringLiteral("字幕速度")), QStringLiteral("3.25"));
        QCOMPARE(settings.text(QStringLiteral("编辑器高亮文本")), QStringLiteral("255"));
        QCOMPARE(settings.text(QStringLiteral("皮肤名称")), QStringLiteral("新浪"));
        QCOMPARE(settings.get(keys::Volume), 42);
        QVERIFY(settings.get(keys::AlwaysOnTop));
        QVERIFY(!settings.get(keys::WrapLines));
        QCOMPARE(settings.get(keys::SubtitleSpeed), 3.25);
        QCOMPARE(settings.get(keys::EditorHighlightColour), 255);
        QCOMPARE(settings.get(keys::SkinName), QStringLiteral("新浪"));

        // Texts from the file follow the kind's rule.
        settings.setInMemory(QStringLiteral("允许滚屏"), QStringLiteral("abc"));
        settings.setInMemory(QStringLiteral("程序主界面可视"), QStringLiteral("abc"));
        settings.setInMemory(QStringLiteral("音量"), QStringLiteral("55.9"));
        // A real keeps its leading number, so 2.5秒 gives 2.5.
        settings.setInMemory(QStringLiteral("字幕速度"), QStringLiteral("2.5秒"));
        // 16777215 is 0xFFFFFF written in decimal, read back as a colour.
        settings.setInMemory(QStringLiteral("编辑器背景颜色"), QStringLiteral("16777215"));
        QVERIFY(settings.get(keys::AllowScrolling));
        QVERIFY(!settings.get(keys::MainWindowVisible));
        QCOMPARE(settings.get(keys::Volume), 55);
        QCOMPARE(settings.get(keys::SubtitleSpeed), 2.5);
        QCOMPARE(settings.get(keys::EditorBackgroundColour), 0xFFFFFF);
        // text() still returns what was stored; only get() applies the kind's rule.
        QCOMPARE(settings.text(keys::MainWindowVisible), QStringLiteral("abc"));
        // Never loaded: what the empty text means for the kind.
        QVERIFY(!settings.get(keys::HalfHourChime));
        QCOMPARE(settings.get(keys::ScrollLines), 0);
        QCOMPARE(settings.get(keys::RecordingFolder), QString());
    }

    void everyTypedKeyNamesItsTableEntry()
    {
        qsizetype count = 0;
// VELLORA_SETTINGS expands this block once per typed key. Each expansion checks that the key's
// name text finds a table entry with that same key, and that the table and the typed key both
// carry the stated kind.
#define VELLORA_CHECK_KEY(name, text, expectedKind, defaultValue)                                                    \
    {                                                                                                        \
        const SettingDefinition *definition = findSetting(keys::name.toString());                            \
        QVERIFY2(definition, #name);                                                                         \
        QCOMPARE(definition->key, QStringLiteral(text));                                                     \
        QVERIFY2(definition->kind == SettingKind::expectedKind && keys::name.kind == SettingKind::expectedKind, #name);     \
        ++count;                                                                                             \
    }
        VELLORA_SETTINGS(VELLORA_CHECK_KEY)
#undef VELLORA_CHECK_KEY
        QCOMPARE(settingsTable().size(), count);
        // The count matching the table size ties the macro list to the table, and this set rules
        // out a table key appearing twice.
        QSet<QString> seen;
        for (const SettingDefinition &definition : settingsTable()) {
            QVERIFY2(!seen.contains(definition.key), qPrintable(definition.key));
            seen.insert(definition.key);
        }
        // The earlier names still name the same keys.
        QCOMPARE(setting_keys::SkinName, QStringLiteral("皮肤名称"));
        QCOMPARE(setting_keys::MainWindowVisible, keys::MainWindowVisible.toString());
        QCOMPARE(setting_keys::CaptureFolder, keys::CaptureFolder.toString());
    }

    void changesInOneTurnAreWrittenTogether()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        writeBytes(path, firstStartSettingsBytes());
        FakeClock clock;
        // With FakeClock, no timer fires until the test advances it.
        SettingsStore store(path, clock);
        Settings settings(&store);
        settings.set(keys::Volume, 80);
        settings.set(keys::AlwaysOnTop, true);
        settings.set(keys::Volume, 81);
        // After trimming this is the 音量 key, so 82 replaces 81.
        store.write(QStringLiteral(" 音量 "), 82); // the same key, spelt with blanks
        settings.set(keys::SkinName, QStringLiteral("abc"));
        // Nothing reaches the file during the turn; one write is due at its end.
        QCOMPARE(readBytes(path), firstStartSettingsBytes());
        QVERIFY(store.hasPendingWrites());
        // All five changes share one pending timer.
        QCOMPARE(clock.activeTimerCount(), 1);

        // advance(0) fires the zero-delay timer. The existing 皮肤名称 line is replaced in place; 音量
        // and 窗口总在最前 are then added in the order first written, 音量 with its last value 82.
        clock.advance(0);
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n皮肤名称=abc\r\n音量=82\r\n窗口总在最前=真\r\n")));
        QVERIFY(!store.hasPendingWrites());
        QCOMPARE(clock.activeTimerCount(), 0);

        // The next change starts the next batch.
        settings.set(keys::AlwaysOnTop, false);
        // A change after the write arms a new timer.
        QCOMPARE(clock.activeTimerCount(), 1);
        clock.advance(0);
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n皮肤名称=abc\r\n音量=82\r\n窗口总在最前=假\r\n")));
    }

    void pendingChangesReachTheFileWhenTheEventLoopTurns()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        SettingsStore store(path);
        Settings settings(&store);
        // The default store uses a real clock, so the file appears only once the event loop runs.
        settings.set(keys::Volume, 70);
        settings.set(keys::SubtitleSpeed, 3.5);
        QVERIFY(!QFile::exists(path));
        // QTRY_COMPARE spins the event loop until the comparison passes or times out.
        QTRY_COMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n音量=70\r\n字幕速度=3.5\r\n")));
        QVERIFY(!store.hasPendingWrites());
    }

    void flushWritesPendingKeysAtOnce()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        FakeClock clock;
        {
            SettingsStore store(path, clock);
            Settings settings(&store);
            settings.set(keys::MainWindowVisible, false);
            settings.set(keys::WindowLeft, 120);
            // flush writes at once and cancels the pending timer.
            QVERIFY(store.flush());
            QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n程序主界面可视=假\r\n初始窗口左边=120\r\n")));
            QCOMPARE(clock.activeTimerCount(), 0);
            QVERIFY(store.flush()); // nothing pending: nothing to do

            // A store that goes away writes what is still pending.
            settings.set(keys::WindowTop, 90);
        }
        QCOMPARE(readBytes(path),
                 gbk(QStringLiteral("[ini]\r\n程序主界面可视=假\r\n初始窗口左边=120\r\n初始窗口顶边=90\r\n")));
    }

    void changesFromOutsideBetweenFlushesAreKept()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        FakeClock clock;
        SettingsStore store(path, clock);
        Settings settings(&store);
        settings.set(keys::Volume, 1);
        clock.advance(0);
        // The file is changed from outside after the first write.
        writeBytes(path, gbk(QStringLiteral("[ini]\r\n音量=1\r\n语速=5\r\n")));
        // read sees the outside change, and the next write rereads the file, so 语速=5 survives
        // beside the new 音量.
        QCOMPARE(store.read(QStringLiteral("语速")), QStringLiteral("5"));
        settings.set(keys::Volume, 2);
        clock.advance(0);
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n音量=2\r\n语速=5\r\n")));
    }

    void failedWriteLeavesFileIntactAndMemoryInForce()
    {
        QTemporaryDir tmp;
        const QString dir = tmp.filePath(QStringLiteral("data"));
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/ini.ini");
        const QByteArray before = gbk(QStringLiteral("[ini]\r\n音量=50\r\n"));
        writeBytes(path, before);
        // The owner may read and enter the folder but not write in it.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const bool rootIgnoresModes = ::geteuid() == 0;
        // Root ignores directory modes; write permission is given back before skipping, so the
        // temporary folder can be removed.
        if (rootIgnoresModes) {
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QSKIP("running as root: directory modes do not stop writes");
        }
        SettingsStore store(path);
        Settings settings(&store);
        settings.setInteger(QStringLiteral("音量"), 90);
        // flush fails while the folder is read-only; the file keeps its old bytes and the
        // in-memory 90 stays in force.
        QVERIFY(!store.flush());
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(readBytes(path), before);
        QCOMPARE(settings.integer(QStringLiteral("音量")), 90);
        // The key stayed pending, so once the folder is writable again a plain flush writes it.
        QVERIFY(store.flush());
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n音量=90\r\n")));
    }

    void unreadableFileIsNotReplacedByOneKey()
    {
        if (::geteuid() == 0)
            QSKIP("running as root: file modes do not stop reads");
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        const QByteArray before = gbk(QStringLiteral("[ini]\r\n音量=50\r\n皮肤名称=abc\r\n"));
        writeBytes(path, before);
        // Write-only: the store cannot read the file it merges into, so flush fails instead of
        // writing a file that holds only 语速.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        SettingsStore store(path);
        store.write(QStringLiteral("语速"), 3);
        QVERIFY(!store.flush());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(readBytes(path), before);
        // Readable again: the key joins what the file holds.
        QVERIFY(store.flush());
        // Once the file is readable, 语速 is added after the existing keys.
        QCOMPARE(readBytes(path), before + gbk(QStringLiteral("语速=3\r\n")));
    }

    void failedWriteKeepsKeysPendingForTheNextFlush()
    {
        // The file's folder is itself a file: no temporary file can be made beside it.
        QTemporaryDir tmp;
        const QString folder = tmp.filePath(QStringLiteral("blocker"));
        writeBytes(folder, "not a folder");
        FakeClock clock;
        SettingsStore store(folder + QStringLiteral("/ini.ini"), clock);
        Settings settings(&store);
        settings.setText(QStringLiteral("皮肤名称"), QStringLiteral("abc"));
        clock.advance(0);
        QVERIFY(!store.flush());
        // The blocking file is untouched, and the value stays in memory and pending.
        QCOMPARE(readBytes(folder), QByteArray("not a folder"));
        QCOMPARE(settings.text(QStringLiteral("皮肤名称")), QStringLiteral("abc"));
        QVERIFY(store.hasPendingWrites());
        // No retries of its own: the next change or flush tries again.
        QCOMPARE(clock.activeTimerCount(), 0);

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        // A new change schedules a write again, which now succeeds and carries both keys.
        settings.set(keys::Volume, 5);
        clock.advance(0);
        QVERIFY(!store.hasPendingWrites());
        QCOMPARE(readBytes(folder + QStringLiteral("/ini.ini")), gbk(QStringLiteral("[ini]\r\n皮肤名称=abc\r\n音量=5\r\n")));
    }

    void fullDiskKeepsTheFileAndIsToldOncePerKind()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("ini.ini"));
        const QByteArray before = gbk(QStringLiteral("[ini]\r\n音量=50\r\n"));
        writeBytes(path, before);
        FakeClock clock;
        // FailingDisk makes the store's writes fail with ENOSPC until setFailing changes it.
        FailingDisk disk(FailingDisk::Write, ENOSPC, 5);
        SettingsStore store(path, clock, disk);
        // writeFailed carries the error text.
        QSignalSpy told(&store, &SettingsStore::writeFailed);
        Settings settings(&store);

        settings.set(keys::Volume, 90);
        clock.advance(0);
        QCOMPARE(readBytes(path), before);
        QCOMPARE(told.size(), 1);
        // The message is the system text for ENOSPC, also kept as lastWriteError.
        QCOMPARE(told.at(0).at(0).toString(), qt_error_string(ENOSPC));
        QCOMPARE(store.lastWriteError(), qt_error_string(ENOSPC));
        // The value stays in force in memory although the file still holds 50.
        QCOMPARE(settings.get(keys::Volume), 90);

        // Every turn with a change tries again; the same failure is not told again.
        settings.set(keys::Rate, 3);
        clock.advance(0);
        QVERIFY(!store.flush());
        // The same error again is not told a second time.
        QCOMPARE(told.size(), 1);

        // Another kind of failure is told.
        disk.setFailing(FailingDisk::Sync, EIO);
        QVERIFY(!store.flush());
        // A different errno, here from the sync step, is told.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.at(1).at(0).toString(), qt_error_string(EIO));
        QCOMPARE(readBytes(path), before);

        // After a write that worked, the first failure is told again.
        disk.setFailing(FailingDisk::Nothing);
        QVERIFY(store.flush());
        // A write that works clears lastWriteError and forgets which failure was last told, so the
        // next ENOSPC is told again.
        QVERIFY(store.lastWriteError().isEmpty());
        QCOMPARE(readBytes(path), gbk(QStringLiteral("[ini]\r\n音量=90\r\n语速=3\r\n")));
        disk.setFailing(FailingDisk::Write, ENOSPC);
        settings.set(keys::Volume, 10);
        QVERIFY(!store.flush());
        QCOMPARE(told.size(), 3);
        // Failed writes leave no temporary or hidden file in the folder.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ini.ini")});
    }

    void firstStartOnAFullDiskLeavesNoEmptyFile_data()
    {
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("injected full disk") << false;
        // The second row fills a real 64 KiB tmpfs, so the failure comes from the filesystem
        // rather than from the fake.
        QTest::newRow("full 64 KiB tmpfs") << true;
    }

    void firstStartOnAFullDiskLeavesNoEmptyFile()
    {
        QFETCH(bool, realDisk);
        SmallTmpfs tmpfs;
        if (realDisk && !tmpfs.isMounted())
            QSKIP(qPrintable(tmpfs.whyNot()));
        QTemporaryDir tmp;
        DataPaths paths;
        paths.dataDir = realDisk ? tmpfs.path() : tmp.path();
        if (realDisk)
            QVERIFY(tmpfs.fill());
        FakeClock clock;
        FailingDisk disk(realDisk ? FailingDisk::Nothing : FailingDisk::Write, ENOSPC);
        SettingsStore store(paths.iniFile(), clock, disk);
        Settings settings;
        // The first-start file cannot be written, so the folder counts as not writable and the
        // error text is returned.
        const SettingsLoadResult result = LoadSettings(paths, store, settings);
        QVERIFY(!result.dataDirWritable);
        QCOMPARE(result.writeError, qt_error_string(ENOSPC));
        // No empty or half-written ini.ini is left behind.
        QVERIFY(!QFileInfo::exists(paths.iniFile()));
        // The session still runs on the first-start settings, held in memory only.
        QCOMPARE(settings.text(setting_keys::SkinName), QStringLiteral("新浪"));
        // Only the tmpfs's own filler file may remain in the folder.
        QCOMPARE(QDir(paths.dataDir).entryList(QDir::Files | QDir::Hidden),
                 realDisk ? QStringList{QStringLiteral("filler")} : QStringList());
    }

    void dataPathsChoice_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("exeWritable");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("explicitDir");
        // Order of choice: the command line, then the environment, then beside the executable if
        // writable, then XDG_DATA_HOME, then ~/.local/share.
        QTest::newRow("beside executable") << "" << "" << true << "" << "/opt/v/Velloraini" << "";
        // The command line wins over the environment, and whichever folder is chosen from either
        // is also kept as explicitDataDir.
        QTest::newRow("command line wins") << "/d/cli" << "/d/env" << true << "" << "/d/cli" << "/d/cli";
        // The trailing slash is dropped, and the environment wins even though the executable's
        // folder is read-only.
        QTest::newRow("environment") << "" << "/d/env/" << false << "/x" << "/d/env" << "/d/env";
        // Under the XDG base, the path gains vellora/Velloraini.
        QTest::newRow("read-only exe dir, XDG") << "" << "" << false << "/x/share" << "/x/share/vellora/Velloraini" << "";
        QTest::newRow("read-only exe dir, no XDG") << "" << "" << false << "" << "/home/u/.local/share/vellora/Velloraini" << "";
        // A relative XDG_DATA_HOME is ignored, and the home-based path is used.
        QTest::newRow("relative XDG ignored") << "" << "" << false << "rel" << "/home/u/.local/share/vellora/Velloraini" << "";
    }
    void dataPathsChoice()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, environment);
        QFETCH(bool, exeWritable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, dataDir);
        QFETCH(QString, explicitDir);
        // DataDirInputs is plain data, so the choice is tested with no real folders or
        // environment.
        DataDirInputs inputs;
        inputs.exeDir = QStringLiteral("/opt/v");
        inputs.commandLineDir = commandLine;
        inputs.environmentDir = environment;
        inputs.exeDirWritable = exeWritable;
        inputs.xdgDataHome = xdgDataHome;
        inputs.homeDir = QStringLiteral("/home/u");
        const DataPaths paths = resolveDataPaths(inputs);
        QCOMPARE(paths.exeDir, QStringLiteral("/opt/v"));
        QCOMPARE(paths.dataDir, dataDir);
        QCOMPARE(paths.explicitDataDir, explicitDir);
        // In every row the ini file is ini.ini directly in the chosen folder.
        QCOMPARE(paths.iniFile(), dataDir + QStringLiteral("/ini.ini"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
