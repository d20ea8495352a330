#pragma once

#include "core/audio/recording/Recorder.h"

#include <QString>
#include <QStringList>

namespace vellora {

class Settings;

// The recording window's settings: the three format choices (entries and the index
// kept for each), the two check boxes and the size box, each stored as soon as it is
// changed.
class RecordingSettings {
public:
    explicit RecordingSettings(Settings &settings);

    // The entries of "组合框声道", "组合框采样率" and "组合框采样大小", in order.
    static const QStringList &channelEntries();
    static const QStringList &sampleRateEntries();
    static const QStringList &sampleSizeEntries();

    // The chosen entries; an index stored outside its list reads as the default entry.
    int channelIndex() const;
    int sampleRateIndex() const;
    int sampleSizeIndex() const;
    // Choosing an entry stores its index; an index outside the list is refused (false)
    // and the choice stays.
    bool chooseChannels(int index);
    bool chooseSampleRate(int index);
    bool chooseSampleSize(int index);

    // The format the chosen entries give: channels from the 声道 choice (单声道 1,
    // 立体声双声道 2), rate and bits from the texts of the chosen entries.
    RecordingFormat format() const;

    // "朗读时自动启动录音".
    bool autoRecord() const;
    void setAutoRecord(bool on);
    // "每次停止朗读后打开此窗口，提示我保存自动录音结果！".
    bool saveAfterAutoRecord() const;
    void setSaveAfterAutoRecord(bool on);

    // The size box, as typed; stored as typed.
    QString pieceSize() const;
    void setPieceSize(const QString &megabytes);

    // Where the save dialog opens: the folder of the last saved recording.
    QString saveFolder() const;
    void setSaveFolder(const QString &folder);

private:
    Settings &m_settings;
};

} // namespace vellora
