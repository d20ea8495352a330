#pragma once

#include "core/soundfile/Mp3Encoder.h"

#include <QString>
#include <QStringList>

namespace vellora {

// MP3 files made by the LAME command-line encoder. The program is run with an
// argument list (never through a shell), so a typed option can only ever be an
// argument. Output goes to a temporary name beside the MP3 and is renamed when the
// encoder has ended well, so no half file ever carries the MP3's name.
class LameEncoder final : public Mp3Encoder {
public:
    // program: the encoder to run; options: the encoder options as typed, split into
    // arguments here.
    LameEncoder(QString program, const QString &options);

    // The encoder the program uses: "lame" in the data directory when it is there and
    // executable, else "lame" from the PATH.
    static QString programFor(const QString &dataDir);
    // Where the output is written until it is complete.
    static QString partialPathFor(const QString &mp3Path);

    const QString &program() const { return m_program; }
    const QStringList &optionArguments() const { return m_options; }

    bool encodeFile(const QString &wavPath, const QString &mp3Path, std::stop_token stop, QString *error) override;
    // The returned sink's write may be called from one other thread; finish and abort
    // from the thread that started the stream.
    std::unique_ptr<PcmSink> startStream(const QString &mp3Path, int sampleRate, QString *error) override;

private:
    QString m_program;
    QStringList m_options;
};

} // namespace vellora
