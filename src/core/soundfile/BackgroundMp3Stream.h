#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class Mp3Encoder;
class PcmSink;

// One MP3 encoder stream whose start and end run on a thread of its own: the encoder
// may be far behind the synthesis, and waiting for it to catch up must never hold the
// thread that shows the window, nor may cancelling wait for it. Its sink takes
// samples from any one other thread (the synthesis thread) in between.
class BackgroundMp3Stream : public QObject {
    Q_OBJECT
public:
    // Starts the encoder and waits until it runs (or failed to start).
    BackgroundMp3Stream(Mp3Encoder &encoder, const QString &mp3Path, int sampleRate, QObject *parent = nullptr);
    // Abandons the stream unless finished was emitted: nothing of its file is left,
    // and nothing waits for the encoder.
    ~BackgroundMp3Stream() override;

    QString mp3Path() const { return m_mp3Path; }
    // Null when the encoder did not start; startError() then says why.
    PcmSink *sink() const;
    QString startError() const;

    // After the last sample: the encoder is ended in the background, and finished is
    // emitted on this object's thread.
    void finishInBackground();

signals:
    void finished(bool ok, const QString &error);

private:
    struct Shared;
    const QString m_mp3Path;
    std::shared_ptr<Shared> m_shared;
};

} // namespace vellora
