/*
 * Turns clipboard changes into reading. While the text is shown, the whole text goes to
 * pasteAndRead. Otherwise the text is kept as GB18030 bytes in m_pending and spoken piece by
 * piece, with each chunkSpoken taking the next piece until none is left. Turning either option off
 * empties m_pending.
 */
#include "core/capture/ClipboardReader.h"

#include "core/common/GbkCodec.h"

namespace vellora {

ClipboardReader::ClipboardReader(QObject *parent) : QObject(parent) {}

void ClipboardReader::setOn(bool on)
{
    m_on = on;
    if (!on)
        m_pending.clear();
}

void ClipboardReader::setHidesText(bool hidden)
{
    m_hidden = hidden;
    if (!hidden)
        m_pending.clear();
}

void ClipboardReader::clipboardChanged(const QString &text)
{
    if (!m_on || text.isEmpty())
        return;
    if (!m_hidden) {
        m_speech->pasteAndRead(text);
        return;
    }
    if (m_speech->readingInProgress())
        m_speech->stopReading();
    // A new text replaces whatever was still pending.
    m_pending = GbkCodec::encode(text);
    emit textToSave(text);
    speakNext();
}

void ClipboardReader::chunkSpoken()
{
    if (!m_on)
        return;
    if (!m_pending.isEmpty())
        speakNext();
    else if (m_speech->readingInProgress())
        m_speech->stopReading();
}

void ClipboardReader::speakNext()
{
    const QByteArray chunk = takeChunk(m_pending);
    m_speech->speakChunk(GbkCodec::decode(chunk));
}

QByteArray ClipboardReader::takeChunk(QByteArray &pending)
{
    QByteArray chunk;
    if (pending.size() <= ChunkBytes) {
        chunk.swap(pending);
        return chunk;
    }
    // CR and LF never occur inside a GB18030 character: the cut leaves both halves whole.
    const qsizetype cr = pending.indexOf("\r\n", ChunkBytes - 1);
    if (cr < 0) {
        chunk.swap(pending);
        return chunk;
    }
    // The piece ends with the CR, so the rest starts with its LF; for example, a CR at index
    // 400010 gives a piece of 400011 bytes.
    chunk = pending.left(cr + 1);
    pending.remove(0, cr + 1);
    return chunk;
}

} // namespace vellora
