#include "core/reading/control/ReadingCommands.h"

#include "core/reading/control/ReadingController.h"
#include "core/reading/control/ReadingEditor.h"
#include "core/reading/control/ReadingPanel.h"
#include "core/shell/WindowState.h"

namespace vellora {

void ReadingCommands::readOneRunIn(int index, bool withHandling)
{
    // Stop first, so that the stop's own restoring of a mode cannot undo the switch,
    // and so the new run does not queue behind the sentence being spoken. A repeat
    // waiting between passes belongs to the run too.
    if (m_reading.runInProgress())
        m_reading.stopReading();
    m_reading.setModeAfterRun(m_reading.modes().index());
    if (withHandling)
        m_reading.modes().choose(index);
    else
        m_reading.modes().showWithoutHandling(index);
    m_reading.startReading();
    // A run that never began (an empty editor, no selection: a spoken notice instead)
    // has no stop to bring the mode before back; the switch was for this run only.
    if (!m_reading.runInProgress())
        m_reading.restoreModeAfterRun();
}

void ReadingCommands::readFromCursor()
{
    if (!m_reading.hasText()) {
        m_reading.speakNotice(QString());
        return;
    }
    readOneRunIn(int(ReadMode::FromCursor), false);
}

void ReadingCommands::readFromSentenceAt(int position)
{
    if (m_reading.hasText()) {
        // The blanks that part it from the sentence before are not read first.
        int start = m_reading.sentenceStartAt(position);
        const QString lead = m_editor.textRange(start, position - start);
        for (const QChar c : lead) {
            if (!c.isSpace())
                break;
            ++start;
        }
        m_editor.select(start, 0);
    }
    readFromCursor();
}

void ReadingCommands::readSelectionOnly()
{
    readOneRunIn(int(ReadMode::SelectionOnly), true);
}

void ReadingCommands::pasteAndRead()
{
    readPasted(m_panel.clipboardText());
}

void ReadingCommands::readPasted(const QString &text)
{
    if (text.isEmpty())
        return;
    readAsNewDocument(text, true);
}

void ReadingCommands::readText(const QString &text)
{
    readAsNewDocument(text, false);
    m_window.setCaption(ReadingController::taskCaption());
    m_reading.markTaskRun();
}

void ReadingCommands::readAsNewDocument(const QString &text, bool keep)
{
    if (m_reading.runInProgress())
        m_reading.stopReading();
    m_reading.startNewDocument();
    if (m_reading.kind() != ReadingKind::Normal)
        m_panel.showReadingPage();
    if (m_reading.mode() != ReadMode::Normal)
        m_reading.modes().choose(int(ReadMode::Normal));
    m_editor.setText(text);
    if (keep)
        m_keeper->keep(text);
    m_reading.startReading();
}

} // namespace vellora
