/*
 * Drives DocumentController through fake views, dialogs and a recording failure notifier to check
 * what opening and saving do with real files in a temporary directory. Each test builds a Fixture
 * that wires one controller to its fakes. Round trips save through one Fixture and reopen through
 * a second, so only the file on disk carries the text across. Special files must be refused with
 * exactly one failure message while the shown document is kept. A watchdog and an address-space
 * cap turn a hang or a runaway read into an ordinary test failure.
 */
#include "core/documents/DocumentController.h"
#include "core/documents/DocumentFile.h"
#include "core/shell/Settings.h"
#include "core/shell/WindowState.h"
#include "fakes/FakeDocumentView.h"
#include "fakes/RecordingFailureNotifier.h"
#include "fakes/TestFiles.h"

#include <QtTest>

#include <condition_variable>
#include <functional>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vellora;
using namespace vellora::test;

namespace {

struct Fixture {
    FakeDocumentView view;
    FakeDocumentDialogs dialogs;
    WindowState state;
    Settings settings;
    RecordingFailureNotifier failures;
    DocumentController controller{view, dialogs, state, settings};

    Fixture()
    {
        // Failures are recorded so tests can count and compare them in failures.texts.
        controller.setFailureNotifier(failures);
        // Set in the body because the view member is constructed before the controller and cannot
        // be handed it earlier.
        view.reportsTo = &controller;
    }
};

// Should opening a FIFO block after all, this opens its other end after a while, so
// that the test fails on the text it then reads instead of hanging. It does nothing
// when released in time.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString &fifo)
        : m_thread([this, path = QFile::encodeName(fifo)] {
              std::unique_lock lock(m_mutex);
              // The predicate returns true once the destructor has set m_done; after 10 seconds
              // without it, wait_for returns false and the thread goes on to open the FIFO.
              if (m_released.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; }))
                  return;
              // O_NONBLOCK keeps the watchdog itself from blocking when no reader is there. In the
              // folder and /dev/zero rows "fifo" does not exist, so fd is negative and nothing is
              // written.
              const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0) {
                  [[maybe_unused]] const ssize_t written = ::write(fd, "leaked", 6);
                  ::close(fd);
              }
          })
    {
    }
    ~FifoWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the mutex so the waiting thread cannot miss it between testing the
            // predicate and going to sleep.
            m_done = true;
        }
        m_released.notify_all();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    // Declared last so the mutex, condition variable and flag are constructed before the thread,
    // which starts in the constructor and uses them at once.
    std::thread m_thread;
};

// Caps the address space a little above what the test uses, so that reading an endless
// device fails at once instead of filling the machine's memory.
class AddressSpaceCap {
public:
    AddressSpaceCap()
    {
        // Saved before anything else so the destructor restores it even when statm cannot be read
        // and nothing was capped.
        getrlimit(RLIMIT_AS, &m_old);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit capped = m_old;
        // Example: 50,000 pages of 4096 bytes are 204,800,000 bytes; adding 536,870,912 gives a
        // soft limit of 741,670,912 bytes.
        capped.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + (qint64(512) << 20));
        // The limit is only ever lowered; an existing limit that is already lower is left alone.
        if (m_old.rlim_cur == RLIM_INFINITY || capped.rlim_cur < m_old.rlim_cur)
            setrlimit(RLIMIT_AS, &capped);
    }
    ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &m_old); }

private:
    rlimit m_old{};
};

// Every Unicode scalar value from `first` up to (not including) `end`, except surrogates
// and the two the editor takes for line breaks (a lone CR and U+2029 come back as "\n").
QString editorCharacters(char32_t first, char32_t end)
{
    QList<char32_t> codePoints;
    for (char32_t c = first; c < end; ++c) {
        // Example: first 0 and end 0x10000 keep 65,536 − 2,048 − 2 = 63,486 code points. A chunk
        // above U+FFFF keeps all 65,536, each stored as two UTF-16 units.
        if ((c < 0xD800 || c > 0xDFFF) && c != u'\r' && c != 0x2029)
            codePoints << c;
    }
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

// A small file in each encoding a document can be saved in; "" stands for a new document.
void addEncodingRows(const std::function<void(const char *, const QByteArray &, const QString &)> &add)
{
    // With empty bytes the tests open nothing, and the new document is expected to reopen as
    // GB18030.
    add("GB18030", QByteArray(), QStringLiteral("GB18030"));
    add("UTF-8", QByteArray("\xE4\xB8\xAD\xE6\x96\x87\n"), QStringLiteral("UTF-8"));
    add("UTF-8 with mark", QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD"), QStringLiteral("UTF-8 (BOM)"));
    add("UTF-16LE", QByteArray::fromHex("fffe2d4e"), QStringLiteral("UTF-16LE"));
    add("UTF-16BE", QByteArray::fromHex("feff4e2d"), QStringLiteral("UTF-16BE"));
}

} // namespace

class DocumentOpeningTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void linkToARegularFileIsRead();
    void everyCharacterReopensAsSaved_data();
    void everyCharacterReopensAsSaved();
    void unpairedSurrogateIsSavedAsQuestionMark_data();
    void unpairedSurrogateIsSavedAsQuestionMark();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void DocumentOpeningTest::init()
{
    // Replacing the pointer removes the previous directory. The FIFO and link rows both create
    // "fifo" and "bad", which therefore must not already exist.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DocumentOpeningTest::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    const QString special = QStringLiteral("这是一个设备、管道或套接字，不是普通文件。");
    QTest::newRow("FIFO") << "fifo" << special;
    QTest::newRow("link to a FIFO") << "link to fifo" << special;
    QTest::newRow("endless device") << "/dev/zero" << special;
    QTest::newRow("folder") << "folder" << QStringLiteral("这是一个文件夹，不是文本文件。");
}

// Each is told at once, with its reason; the shown document stays as it was.
void DocumentOpeningTest::onlyRegularFilesAreRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString bad = path(QStringLiteral("bad"));
    const QString fifo = path(QStringLiteral("fifo"));
    if (kind == QLatin1String("/dev/zero"))
        bad = kind;
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(bad));
    else
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == QLatin1String("link to fifo"))
        QVERIFY(QFile::link(fifo, bad));
    else if (kind == QLatin1String("fifo"))
        bad = fifo;
    QVERIFY(writeFileBytes(path("shown.txt"), "shown"));
    Fixture f;
    f.controller.openPath(path("shown.txt"));
    // An open, edited document lets the checks below show that a refused open touches neither its
    // path nor its unsaved text.
    f.view.setEditorText(QStringLiteral("shown, edited"));

    {
        // At the end of this scope the cap is lifted first, then the watchdog is released and
        // joined, all before any comparison.
        const FifoWatchdog watchdog(fifo);
        const AddressSpaceCap cap;
        f.controller.openPath(bad);
    }
    QCOMPARE(f.failures.texts.size(), 1);
    // The message names the path as given, which in the link row is the link and not the FIFO.
    QCOMPARE(f.failures.texts.first(), QStringLiteral("无法打开：") + bad + QStringLiteral("\n") + reason);
    QCOMPARE(f.controller.document().path, path("shown.txt"));
    QCOMPARE(f.view.text, QStringLiteral("shown, edited"));

    // The same refusal one level down: a failure is set, no bytes come back, and tryRead reports
    // false.
    const DocumentFile::ReadResult read = DocumentFile::readDocument(bad);
    QVERIFY(read.failure.has_value());
    QVERIFY(read.bytes.isEmpty());
    QVERIFY(!DocumentFile::tryRead(bad));
}

void DocumentOpeningTest::linkToARegularFileIsRead()
{
    QVERIFY(writeFileBytes(path("real.txt"), "\xD6\xD0\xCE\xC4"));
    QVERIFY(QFile::link(path("real.txt"), path("link.txt")));
    Fixture f;
    f.controller.openPath(path("link.txt"));
    QCOMPARE(f.failures.texts, QStringList());
    QCOMPARE(f.view.text, QStringLiteral("中文"));
    // The document keeps the link's path, not the target's.
    QCOMPARE(f.controller.document().path, path("link.txt"));
}

void DocumentOpeningTest::everyCharacterReopensAsSaved_data()
{
    QTest::addColumn<QByteArray>("opened"); // the file the document came from
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<uint>("first");
    addEncodingRows([](const char *name, const QByteArray &opened, const QString &encoding) {
        // Seventeen chunks from U+0000 through U+10FFFF for each of five encodings, 85 rows in
        // all.
        for (char32_t first = 0; first < 0x110000; first += 0x10000)
            QTest::addRow("%s U+%04X", name, uint(first)) << opened << encoding << uint(first);
    });
}

// Save, reopen, same text: in every encoding a document is saved in, in chunks that
// cover all of Unicode.
void DocumentOpeningTest::everyCharacterReopensAsSaved()
{
    QFETCH(QByteArray, opened);
    QFETCH(QString, encoding);
    QFETCH(uint, first);
    const QString text = editorCharacters(first, first + 0x10000);
    Fixture f;
    // When bytes are given, the document first takes that file's encoding, and the saved file must
    // reopen in that same encoding.
    if (!opened.isEmpty()) {
        QVERIFY(writeFileBytes(path("opened.txt"), opened));
        f.controller.openPath(path("opened.txt"));
    }
    f.view.setEditorText(text);
    // The fake dialog answers Save As with this path.
    f.dialogs.saveAnswer = path("saved.txt");
    QVERIFY(f.controller.saveDocumentAs());

    Fixture reopened;
    reopened.controller.openPath(path("saved.txt"));
    QCOMPARE(textEncodingName(reopened.controller.document().encoding), encoding);
    const QString &back = reopened.view.text;
    // Used only for the message: the first differing UTF-16 unit, with -1 for a side that ended
    // first, e.g. a result one unit short prints its length and -1.
    const auto [differs, expected] = std::mismatch(back.begin(), back.end(), text.begin(), text.end());
    QVERIFY2(back == text, qPrintable(QStringLiteral("from position %1: %2 instead of %3")
                                          .arg(differs - back.begin())
                                          .arg(differs == back.end() ? -1 : differs->unicode(), 0, 16)
                                          .arg(expected == text.end() ? -1 : expected->unicode(), 0, 16)));
}

void DocumentOpeningTest::unpairedSurrogateIsSavedAsQuestionMark_data()
{
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QString>("encoding");
    addEncodingRows([](const char *name, const QByteArray &opened, const QString &encoding) {
        QTest::newRow(name) << opened << encoding;
    });
}

// The one thing no encoding holds: half a surrogate pair, as the editor may hold it.
void DocumentOpeningTest::unpairedSurrogateIsSavedAsQuestionMark()
{
    QFETCH(QByteArray, opened);
    QFETCH(QString, encoding);
    Fixture f;
    if (!opened.isEmpty()) {
        QVERIFY(writeFileBytes(path("opened.txt"), opened));
        f.controller.openPath(path("opened.txt"));
    }
    // 0xD800 is followed by a character that is not a low surrogate, and 0xDC00 has no high
    // surrogate before it, so both are unpaired and each must come back as '?'.
    f.view.setEditorText(QStringLiteral("中") + QChar(0xD800) + QStringLiteral("文") + QChar(0xDC00));
    f.dialogs.saveAnswer = path("saved.txt");
    QVERIFY(f.controller.saveDocumentAs());

    Fixture reopened;
    reopened.controller.openPath(path("saved.txt"));
    QCOMPARE(reopened.view.text, QStringLiteral("中?文?"));
    QCOMPARE(textEncodingName(reopened.controller.document().encoding), encoding);
}

QTEST_GUILESS_MAIN(DocumentOpeningTest)
#include "tst_documentopening.moc"
