/*
 * Tests for `MusicPlaylist`: parsing and serialising the playlist file's text format, and list
 * operations that save the file as soon as they change the list. The helpers build entries whose
 * path is "/m/" plus the name, read the names back from a playlist, and give each test a fresh
 * temporary folder whose playlist file is "lang-m.ini". Most tests write a starting file,
 * construct a playlist on that folder, call `load`, act on it, then compare the names, the
 * selection and the file's bytes with `serialize` of the expected entries. The last test injects a
 * `FailingDisk` to check that a failed save leaves the old file in place and is reported.
 */
#include "core/audio/music/MusicPlaylist.h"
#include "core/common/GbkCodec.h"
#include "fakes/FailingDisk.h"
#include "fakes/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// Because each path is "/m/" plus its name, a test can rebuild the expected file bytes from the
// expected names alone.
QList<PlaylistEntry> entriesOf(const QStringList &names)
{
    QList<PlaylistEntry> entries;
    for (const QString &name : names)
        entries.append({name, QStringLiteral("/m/") + name});
    return entries;
}

QStringList namesOf(const MusicPlaylist &playlist)
{
    QStringList names;
    for (const PlaylistEntry &entry : playlist.entries())
        names.append(entry.name);
    return names;
}

// `QTemporaryDir` deletes its folder when the struct is destroyed, so each test starts with no
// playlist file.
struct PlaylistDir {
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("lang-m.ini")); }
    // A playlist loaded from a file holding these entries.
    void write(const QStringList &names) const
    {
        // If the write fails, QVERIFY records the failure and returns from this helper only; the
        // calling test carries on.
        QVERIFY(writeFileBytes(file(), MusicPlaylist::serialize(entriesOf(names))));
    }
};

} // namespace

class MusicPlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void fileRoundTripIsByteExact();
    void reading_data();
    void reading();
    void missingFileIsEmpty();
    void writingSkipsNamelessEntries();
    void add_data();
    void add();
    void pathsTheFileCannotHoldAreRefused_data();
    void pathsTheFileCannotHoldAreRefused();
    void removeSelected_data();
    void removeSelected();
    void clearEmptiesTheFile();
    void drag_data();
    void drag();
    void failedWriteKeepsTheOldFile();
};

void MusicPlaylistTest::fileRoundTripIsByteExact()
{
    // Each record is "++name++path++<//>" followed by CRLF, and the file is stored GBK-encoded;
    // decoding, parsing and serialising again must give back exactly the same bytes.
    const QByteArray bytes = GbkCodec::encode(QStringLiteral("++歌一.mp3++/音乐/歌一.mp3++<//>\r\n"
                                                             "++b.wav++/home/u/b.wav++<//>\r\n"));
    const QList<PlaylistEntry> entries = MusicPlaylist::parse(GbkCodec::decode(bytes));
    QCOMPARE(entries, (QList<PlaylistEntry>{{QStringLiteral("歌一.mp3"), QStringLiteral("/音乐/歌一.mp3")},
                                            {QStringLiteral("b.wav"), QStringLiteral("/home/u/b.wav")}}));
    QCOMPARE(MusicPlaylist::serialize(entries), bytes);
    // The Chinese name is stored as GBK bytes.
    QVERIFY(bytes.contains(QByteArray("\xb8\xe8\xd2\xbb")));
}

void MusicPlaylistTest::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("paths");
    // A record counts only once "<//>" closes it, so empty text and an unclosed record both give
    // no entries.
    QTest::newRow("empty") << "" << QStringList() << QStringList();
    QTest::newRow("no record end") << "++a++/a++" << QStringList() << QStringList();
    QTest::newRow("text after the last end is dropped")
        << "++a++/a++<//>\r\n++b++/b++" << QStringList{"a"} << QStringList{"/a"};
    // Line breaks between records are optional; both LF and CRLF are accepted.
    QTest::newRow("lines ending in LF only") << "++a++/a++<//>\n++b++/b++<//>\n" << QStringList{"a", "b"}
                                            << QStringList{"/a", "/b"};
    QTest::newRow("records without line breaks") << "++a++/a++<//>++b++/b++<//>" << QStringList{"a", "b"}
                                                 << QStringList{"/a", "/b"};
    // Fields are split on "++": "++a<//>" has a name and an empty path, and a bare "<//>" is a
    // record with both fields empty.
    QTest::newRow("missing fields are empty") << "++a<//>\r\n<//>\r\n++c++/c++<//>" << QStringList{"a", "", "c"}
                                              << QStringList{"", "", "/c"};
    // Only the first two fields are used; anything after the path is dropped.
    QTest::newRow("extra fields ignored") << "++a++/a++x++y<//>" << QStringList{"a"} << QStringList{"/a"};
}

void MusicPlaylistTest::reading()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, paths);
    const QList<PlaylistEntry> entries = MusicPlaylist::parse(text);
    QCOMPARE(entries.size(), names.size());
    for (int i = 0; i < entries.size(); ++i) {
        QCOMPARE(entries[i].name, names[i]);
        QCOMPARE(entries[i].path, paths[i]);
    }
}

void MusicPlaylistTest::missingFileIsEmpty()
{
    PlaylistDir dir;
    MusicPlaylist playlist(dir.dir.path());
    // Loading a file that does not exist gives an empty list with no selection (-1) and does not
    // create the file.
    playlist.load();
    QCOMPARE(playlist.size(), 0);
    QCOMPARE(playlist.selected(), -1);
    QVERIFY(!QFileInfo::exists(dir.file()));
}

void MusicPlaylistTest::writingSkipsNamelessEntries()
{
    PlaylistDir dir;
    // The first record has an empty name.
    QVERIFY(writeFileBytes(dir.file(), QByteArrayLiteral("++++/lost++<//>\r\n++a++/a++<//>\r\n")));
    MusicPlaylist playlist(dir.dir.path());
    playlist.load();
    // Read as the list shows it: the nameless row keeps its place until the next write.
    QCOMPARE(namesOf(playlist), (QStringList{"", "a"}));
    // `add` saves at once, and that save drops the nameless record; the new entry's name "b" is
    // the last part of the path "/b".
    playlist.add({QStringLiteral("/b")});
    QCOMPARE(readFileBytes(dir.file()), QByteArrayLiteral("++a++/a++<//>\r\n++b++/b++<//>\r\n"));
}

void MusicPlaylistTest::add_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("after");
    // `add` names each entry after the last part of its path, skips a path that is already listed
    // or repeated in the same call, and matches whole paths exactly, case included, never names.
    QTest::newRow("to an empty list") << QStringList() << QStringList{"/m/a.mp3", "/m/b.mp3"}
                                      << QStringList{"a.mp3", "b.mp3"};
    QTest::newRow("listed path skipped") << QStringList{"a.mp3"} << QStringList{"/m/a.mp3", "/m/c.mp3"}
                                         << QStringList{"a.mp3", "c.mp3"};
    QTest::newRow("twice in one choice") << QStringList() << QStringList{"/m/a.mp3", "/m/a.mp3"}
                                         << QStringList{"a.mp3"};
    QTest::newRow("same name, other folder") << QStringList{"a.mp3"} << QStringList{"/n/a.mp3"}
                                             << QStringList{"a.mp3", "a.mp3"};
    QTest::newRow("path match is exact") << QStringList{"a.mp3"} << QStringList{"/m/A.mp3"}
                                         << QStringList{"a.mp3", "A.mp3"};
}

void MusicPlaylistTest::add()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, added);
    QFETCH(QStringList, after);
    PlaylistDir dir;
    dir.write(before);
    MusicPlaylist playlist(dir.dir.path());
    playlist.load();
    // An empty returned message means no path was refused.
    QVERIFY(playlist.add(added).isEmpty());
    QCOMPARE(namesOf(playlist), after);
    // Saved at once, as the list now stands.
    QCOMPARE(readFileBytes(dir.file()), MusicPlaylist::serialize(playlist.entries()));
    // New entries go at the end of the list.
    QCOMPARE(playlist.entries().last().path, added.last());
}

void MusicPlaylistTest::pathsTheFileCannotHoldAreRefused_data()
{
    QTest::addColumn<QString>("path");
    // Each path would break the record format: "++" is the field separator, "<//>" ends a record,
    // a trailing "+" would merge with the "++" written after the path, and a line break splits the
    // record across lines.
    QTest::newRow("++ in a folder") << "/home/u/C++/a.mp3";
    QTest::newRow("record end") << "/m/a<//>b.mp3";
    QTest::newRow("trailing +") << "/m/a.mp3+";
    QTest::newRow("line break") << "/m/a\nb.mp3";
}

void MusicPlaylistTest::pathsTheFileCannotHoldAreRefused()
{
    QFETCH(QString, path);
    PlaylistDir dir;
    MusicPlaylist playlist(dir.dir.path());
    playlist.load();
    // The refused path is named in the returned message, while the other path in the same call is
    // still added and saved; reloading shows that the file holds only that entry.
    const QString message = playlist.add({path, QStringLiteral("/m/ok.mp3")});
    QVERIFY(message.contains(path));
    QCOMPARE(namesOf(playlist), QStringList{"ok.mp3"});
    playlist.load();
    QCOMPARE(namesOf(playlist), QStringList{"ok.mp3"});
}

void MusicPlaylistTest::removeSelected_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    // After a removal the selection keeps its index, so it falls on the next entry; if the last
    // entry was removed it moves back one; with -1 nothing is removed.
    QTest::newRow("first") << 0 << QStringList{"b", "c"} << 0;
    QTest::newRow("middle stays at its index") << 1 << QStringList{"a", "c"} << 1;
    QTest::newRow("last: the one before") << 2 << QStringList{"a", "b"} << 1;
    QTest::newRow("none selected") << -1 << QStringList{"a", "b", "c"} << -1;
}

void MusicPlaylistTest::removeSelected()
{
    QFETCH(int, selected);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    PlaylistDir dir;
    dir.write({"a", "b", "c"});
    MusicPlaylist playlist(dir.dir.path());
    playlist.load();
    playlist.select(selected);
    playlist.removeSelected();
    QCOMPARE(namesOf(playlist), after);
    QCOMPARE(playlist.selected(), selectedAfter);
    QCOMPARE(readFileBytes(dir.file()), MusicPlaylist::serialize(entriesOf(after)));

    // Removing the only entry leaves nothing selected.
    MusicPlaylist single(dir.dir.path());
    // `load` reads the file as it stands when called, here holding only "x", even though the
    // playlist was constructed before this write.
    dir.write({"x"});
    single.load();
    single.select(0);
    single.removeSelected();
    QCOMPARE(single.size(), 0);
    QCOMPARE(single.selected(), -1);
}

void MusicPlaylistTest::clearEmptiesTheFile()
{
    PlaylistDir dir;
    dir.write({"a", "b"});
    MusicPlaylist playlist(dir.dir.path());
    playlist.load();
    playlist.select(1);
    // `clear` keeps the file and empties it to zero bytes rather than deleting it.
    playlist.clear();
    QCOMPARE(playlist.size(), 0);
    QCOMPARE(playlist.selected(), -1);
    QVERIFY(QFileInfo::exists(dir.file()));
    QCOMPARE(readFileBytes(dir.file()), QByteArray());
}

void MusicPlaylistTest::drag_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("after");
    // A moved entry ends at index `to` in both directions: from 0 to 2 on a,b,c,d it leaves
    // b,c,a,d, landing just after "c"; from 3 to 1 it leaves a,d,b,c, taking "b"'s place and
    // pushing it down.
    QTest::newRow("down: just after the target") << 0 << 2 << QStringList{"b", "c", "a", "d"};
    QTest::newRow("down one") << 1 << 2 << QStringList{"a", "c", "b", "d"};
    QTest::newRow("down to the last") << 1 << 3 << QStringList{"a", "c", "d", "b"};
    QTest::newRow("up: takes the target's place") << 3 << 1 << QStringList{"a", "d", "b", "c"};
    QTest::newRow("up to the first") << 2 << 0 << QStringList{"c", "a", "b", "d"};
}

void MusicPlaylistTest::drag()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, after);
    PlaylistDir dir;
    dir.write({"a", "b", "c", "d"});
    MusicPlaylist playlist(dir.dir.path());
    playlist.load();
    playlist.move(from, to);
    QCOMPARE(namesOf(playlist), after);
    // The path goes with its name.
    QCOMPARE(playlist.entries()[to].path, QStringLiteral("/m/") + after[to]);
    // The selection follows the moved entry to its new index.
    QCOMPARE(playlist.selected(), to);
    QCOMPARE(readFileBytes(dir.file()), MusicPlaylist::serialize(entriesOf(after)));
}

void MusicPlaylistTest::failedWriteKeepsTheOldFile()
{
    PlaylistDir dir;
    dir.write({"a", "b"});
    const QByteArray before = readFileBytes(dir.file());
    // A disk whose writes fail with ENOSPC.
    FailingDisk disk(FailingDisk::Write, ENOSPC, 5);
    MusicPlaylist playlist(dir.dir.path(), &disk);
    playlist.load();
    QSignalSpy failed(&playlist, &MusicPlaylist::saveFailed);

    playlist.add({QStringLiteral("/m/c")});
    // After the failed save the file still has its old bytes, `saveFailed` fired once and
    // `saveError` holds a message.
    QCOMPARE(readFileBytes(dir.file()), before);
    QCOMPARE(failed.count(), 1);
    QVERIFY(!playlist.saveError().isEmpty());
    // Hidden files are listed too, so this also shows that no stray file is left beside the
    // playlist.
    QCOMPARE(QDir(dir.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lang-m.ini"});

    // Once writes succeed again, the next save clears `saveError`; the list in memory still held
    // "c" from the failed add, so the file now holds b and c.
    disk.setFailing(FailingDisk::Nothing);
    playlist.select(0);
    playlist.removeSelected();
    QVERIFY(playlist.saveError().isEmpty());
    QCOMPARE(readFileBytes(dir.file()), MusicPlaylist::serialize(entriesOf({"b", "c"})));
}

QObject *createMusicPlaylistTest()
{
    // The caller owns the returned object.
    return new MusicPlaylistTest;
}

#include "tst_musicplaylist.moc"
