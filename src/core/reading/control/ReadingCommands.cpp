#include "core/reading/control/ReadingCommands.h"

#include "core/reading/control/ReadingController.h"
#include "core/reading/control/ReadingEditor.h"
#include "core/reading/control/ReadingPanel.h"

namespace vellora {

void ReadingCommands::switchTemporarily(int index, bool withHandling)
{
    // Stop first, so that the stop's own restoring of a saved mode cannot undo the
    // switch, and so the new run does not queue behind the sentence being spoken.
    // A repeat waiting between passes belongs to the run too.
    if (m_reading.runInProgress())
        m_reading.stopReading();
    m_reading.state().savedMode = QString::number(m_reading.modes().index());
    if (withHandling)
        m_reading.modes().choose(index);
    else
        m_reading.modes().showWithoutHandling(index);
    m_reading.startReading();
    // A run that never began (an empty editor, no selection: a spoken notice instead)
    // has no stop to bring the mode before back; the switch was for this run only.
    ReadingState &state = m_reading.state();
    if (!m_reading.runInProgress() && !state.savedMode.isEmpty()) {
        const int saved = state.savedMode.toInt();
        state.savedMode.clear();
        m_reading.modes().choose(saved);
    }
}

void ReadingCommands::readFromCursor()
{
    if (m_reading.editor().textLength() == 0) {
        m_reading.speakNotice(QString());
        return;
    }
    switchTemporarily(int(ReadMode::FromCursor), false);
}

void ReadingCommands::readSelectionOnly()
{
    switchTemporarily(int(ReadMode::SelectionOnly), true);
}

void ReadingCommands::pasteAndRead()
{
    const QString text = m_reading.panel().clipboardText();
    if (text.isEmpty())
        return;
    readAsNewDocument(text);
}

void ReadingCommands::readText(const QString &text)
{
    readAsNewDocument(text);
    const QString caption = QString::fromUtf8(ReadingController::TaskCaption);
    m_reading.panel().setCaption(caption);
}

void ReadingCommands::readAsNewDocument(const QString &text)
{
    // The document part replaces the document when there is one; reading's own reset
    // must happen either way.
    if (m_reading.runInProgress())
        m_reading.stopReading();
    m_reading.document().startNewDocument();
    m_reading.resetForNewDocument();
    if (m_reading.state().kind != ReadingKind::Normal)
        m_reading.panel().showReadingPage();
    if (m_reading.modes().mode() != ReadMode::Normal)
        m_reading.modes().choose(int(ReadMode::Normal));
    m_reading.editor().setText(text);
    m_reading.startReading();
}

} // namespace vellora
