#pragma once

#include <QObject>
#include <QString>

namespace vellora {

class Settings;

// The MP3 size choice of the settings tab: which entry is chosen, the options box
// (preset options shown read-only, or the custom options to edit) and the stored
// options ("mp3大小", "编码率", "自义定编码率").
class Mp3SizeModel : public QObject {
    Q_OBJECT
public:
    explicit Mp3SizeModel(Settings &settings, QObject *parent = nullptr);

    // Start-up: the stored entry is chosen again, so a preset entry rewrites the stored
    // options with its preset; with the custom entry the custom options are in use.
    void load();

    int entry() const { return m_entry; }
    // The text of the options box, which is also the options in use.
    QString options() const { return m_options; }
    // The options box takes typing only with the custom entry.
    bool editable() const;

    // An entry chosen in the list.
    void chooseEntry(int entry);
    // The options box edited; taken only while the custom entry is chosen.
    void typeOptions(const QString &options);

signals:
    // The entry, the options or whether they can be typed changed.
    void changed();

private:
    Settings &m_settings;
    int m_entry = 1;
    QString m_options;
    QString m_custom;
};

} // namespace vellora
