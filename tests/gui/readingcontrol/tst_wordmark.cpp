/*
 * Checks that SpokenWordMark, wired to the controller, the speaker and the editor view as Rig's
 * constructor does, marks the word that the fake engine reports inside the highlighted sentence.
 * The mark follows both engines, receives each utterance from the speaker and each sentence start
 * from the controller, and turns its wordMarked and wordCleared signals into calls on the view.
 * When reading reports that it has stopped, the mark is cleared. The rig reads the editor's extra
 * selections back as ranges, with the sentence highlight first and the word mark after it.
 */
#include "core/reading/control/ReadingController.h"
#include "core/reading/position/SpokenWordMark.h"
#include "fakes/gui/ReadingWindowRig.h"
#include "gui/reading/EditorReadingView.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace vellora;
using namespace vellora::test;

namespace {

// The reading window with the word mark wired to it the way the program does.
struct Rig : ReadingWindowRig {
    // The mark is a member of this Rig, so it lives exactly as long as the window it draws on in
    // these tests.
    SpokenWordMark mark;

    explicit Rig(bool on)
    {
        // on picks the setting's value, and the mark is enabled from that setting before any
        // reading starts.
        settings.setInMemory(QStringLiteral("逐词高亮"), on ? QStringLiteral("真") : QStringLiteral("假"));
        mark.setEnabled(settings.flag(QStringLiteral("逐词高亮")));
        mark.follow(mainEngine);
        mark.follow(secondEngine);
        ReadingController &reading = ui->controller();
        // The utterance and the sentence start together let an engine offset land at the right
        // editor position: offset 1 in the second sentence becomes 5, because its text begins at
        // 4, one past the line break at 3.
        QObject::connect(&reading.speaker(), &SentenceSpeaker::utteranceGiven, &mark, &SpokenWordMark::utteranceGiven);
        QObject::connect(&reading, &ReadingController::sentenceStarted, &mark, &SpokenWordMark::sentenceStarted);
        // Only a false value clears the mark, so a pause, which leaves reading on, keeps it.
        QObject::connect(&reading, &ReadingController::readingChanged, &mark, [this](bool stillReading) {
            if (!stillReading)
                mark.clear();
        });
        EditorReadingView &view = ui->editorView();
        // Each lambda has the mark as its context object, so the connections end when the mark is
        // destroyed.
        QObject::connect(&mark, &SpokenWordMark::wordMarked, &mark,
                         [&view](int start, int length) { view.markWord(start, length); });
        QObject::connect(&mark, &SpokenWordMark::wordCleared, &mark, [&view] { view.clearWordMark(); });
        window.show();
    }
    // Returns every extra selection as a start/end pair, in the editor's order.
    QList<QPair<int, int>> selections() const
    {
        QList<QPair<int, int>> ranges;
        for (const QTextEdit::ExtraSelection &s : window.editor()->extraSelections())
            ranges.append({s.cursor.selectionStart(), s.cursor.selectionEnd()});
        return ranges;
    }
};

} // namespace

class TestWordMark : public QObject {
    Q_OBJECT
private slots:
    void marksTheWordBeingRead()
    {
        Rig rig(true);
        rig.window.editor()->setPlainText(QStringLiteral("你好。\n世界。"));
        rig.ui->resetProgress();
        rig.ui->controller().startReading();
        // Right after the start only the sentence highlight 0..3 exists, and the word mark waits
        // for the engine.
        QCOMPARE(rig.selections(), (QList<QPair<int, int>>{{0, 3}}));
        rig.clock.advance(1); // the engine starts the sentence

        // One character at offset 1 gives the mark 1..2, inside the first sentence.
        QVERIFY(rig.mainEngine.reachWord(1, 1));
        QCOMPARE(rig.selections(), (QList<QPair<int, int>>{{0, 3}, {1, 2}}));
        const QList<QTextEdit::ExtraSelection> shown = rig.window.editor()->extraSelections();
        const QColor highlight = shown.first().format.foreground().color();
        // The highlight sets a foreground colour and the word mark sets a background colour, so
        // each is read from its own brush.
        const QColor word = shown.last().format.background().color();
        QCOMPARE(word, rig.ui->editorView().wordMarkColour());
        // A lighter shade of the highlight colour: nearer the white background, same hue.
        QVERIFY(word.lightness() > highlight.lightness());
        QCOMPARE(word.hue(), highlight.hue());

        // Pausing keeps the mark.
        rig.ui->controller().togglePause();
        QVERIFY(rig.ui->controller().isPaused());
        QCOMPARE(rig.selections().size(), 2);
        rig.ui->controller().togglePause();

        // The next sentence begins with the line break, which the engine never sees.
        for (int step = 0; step < 100 && rig.mainEngine.soundingText() != QStringLiteral("世界。"); ++step)
            rig.clock.advance(10);
        // The new highlight 3..7 includes the line break at 3, and the old word mark is gone.
        QCOMPARE(rig.selections(), (QList<QPair<int, int>>{{3, 7}}));
        QVERIFY(rig.mainEngine.reachWord(1, 1));
        QCOMPARE(rig.selections(), (QList<QPair<int, int>>{{3, 7}, {5, 6}}));

        // Stopping takes the mark away with the highlight.
        rig.ui->controller().stopReading();
        // Stopping emits readingChanged(false), which clears the mark in the view along with the
        // sentence highlight.
        QVERIFY(rig.selections().isEmpty());
        QVERIFY(!rig.ui->editorView().isWordMarked());
    }

    void offByDefaultMarksNothing()
    {
        Rig rig(false);
        rig.window.editor()->setPlainText(QStringLiteral("你好。"));
        rig.ui->resetProgress();
        rig.ui->controller().startReading();
        rig.clock.advance(1);
        // The engine still reports a word, but with the setting off only the sentence highlight
        // remains.
        QVERIFY(rig.mainEngine.reachWord(0, 1));
        QCOMPARE(rig.selections(), (QList<QPair<int, int>>{{0, 3}}));
    }
};

QTEST_MAIN(TestWordMark)
#include "tst_wordmark.moc"
