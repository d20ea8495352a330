#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vellora {

// What the clipboard reader asks of reading. The default reads nothing.
class ClipboardSpeech {
public:
    virtual ~ClipboardSpeech() = default;
    virtual bool readingInProgress() const { return false; }
    virtual void stopReading() {}
    // "粘贴并朗读": a new document with the text, saved as a capture file when the option
    // is on, and read.
    virtual void pasteAndRead(const QString &) {}
    // Normal reading in the first mode, the reading voice applied afresh, and the text
    // spoken without showing it; the end of that speech comes back as
    // ClipboardReader::chunkSpoken.
    virtual void speakChunk(const QString &) {}
};

// Reads every text copied to the clipboard while it is on. With "不显示朗读剪贴板内容"
// the text is spoken past the editor, in pieces of about ChunkBytes so that a very long
// text does not go to the speech engine at once. The program feeds it the clipboard's
// changes and the end of each spoken piece.
class ClipboardReader : public QObject {
    Q_OBJECT
public:
    // Bytes of GB18030 text spoken at once, at least; a piece runs on to the next CR LF.
    static constexpr qsizetype ChunkBytes = 400'000;

    explicit ClipboardReader(QObject *parent = nullptr);
    void setSpeech(ClipboardSpeech &speech) { m_speech = &speech; }

    bool isOn() const { return m_on; }
    // Turning it off drops the text not yet spoken.
    void setOn(bool on);
    bool hidesText() const { return m_hidden; }
    // "不显示朗读剪贴板内容"; unticking it drops the text not yet spoken.
    void setHidesText(bool hidden);

    // The clipboard changed; text is its text ("" when it holds none). textToSave is
    // emitted for the text to be kept as a capture file.
    void clipboardChanged(const QString &text);
    // The speech of the last piece ended.
    void chunkSpoken();

    // The GB18030 bytes not yet spoken.
    const QByteArray &pending() const { return m_pending; }

    // Splits off the next piece to speak from pending bytes: all of them up to ChunkBytes,
    // else up to and including the CR of the first CR LF whose CR is at byte ChunkBytes
    // (counting from 1) or later; all of them when there is none.
    static QByteArray takeChunk(QByteArray &pending);

signals:
    void textToSave(const QString &text);

private:
    void speakNext();

    ClipboardSpeech m_noSpeech;
    ClipboardSpeech *m_speech = &m_noSpeech;
    bool m_on = false;
    bool m_hidden = false;
    QByteArray m_pending;
};

} // namespace vellora
