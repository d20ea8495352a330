#pragma once

#include <QString>

#include <memory>

namespace vellora {

struct GenerationMarkupSettings;
class BackgroundVoice;
class GenerationTextPreparer;
class Mp3Encoder;
class PauseSymbolTable;
class ReadingVoice;
class RoleBook;
class Settings;

// What a sound-file generation is made with, each taken from the settings as they
// are when it starts: the MP3 encoder with the options in use, and the preparer that
// writes voice switches and pauses into the text. Both read nothing afterwards, so
// they can work on another thread while the settings change.
class SoundFileSources {
public:
    // Without speech (no voices, no roles) the preparer knows no voice names and no roles.
    SoundFileSources(const Settings &settings, QString dataDir, const PauseSymbolTable &pauses,
                     const ReadingVoice *readingVoice = nullptr, const BackgroundVoice *backgroundVoice = nullptr,
                     const RoleBook *roles = nullptr);

    // "lame" from the data directory or the PATH, with the options in use.
    std::unique_ptr<Mp3Encoder> makeEncoder() const;
    const QString &dataDir() const { return m_dataDir; }
    std::unique_ptr<GenerationTextPreparer> makeTextPreparer() const;
    // What the preparer is made from; compatible generation cuts its sentences by it.
    GenerationMarkupSettings markupSettings() const;

private:
    const Settings &m_settings;
    QString m_dataDir;
    const PauseSymbolTable &m_pauses;
    const ReadingVoice *m_readingVoice;
    const BackgroundVoice *m_backgroundVoice;
    const RoleBook *m_roles;
};

} // namespace vellora
