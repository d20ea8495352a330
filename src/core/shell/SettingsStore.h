#pragma once

#include "core/shell/ProfileFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vellora {

// The private-profile file ini.ini: GBK text with \r\n, one section "ini".
// Lookup follows the Windows profile rules: section and key names compare without
// letter case, blanks around a name are ignored, a value is at most 10,239 bytes.
// Every write replaces the file atomically; failures are silently ignored.
class SettingsStore {
public:
    static inline const QString Section = QStringLiteral("ini");

    explicit SettingsStore(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // The value of key in section "ini", or defaultValue when the key is absent.
    QString read(const QString &key, const QString &defaultValue = QString()) const;
    // Sets key in section "ini", creating the file, section or key as needed.
    void write(const QString &key, const QString &value);
    void write(const QString &key, int value);
    void writeFlag(const QString &key, bool value);

    // Generic profile access, also used for skin and other profile-format files.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;
    void write(const QString &section, const QString &key, const QString &value);
    QStringList sectionNames() const;

    // The whole file parsed once, for reading many keys in one go.
    ProfileFile load() const;
    // Replaces the file's bytes atomically (temporary file, then rename), so a crash or
    // a full disk never leaves a cut-off file. Returns false when nothing was written.
    bool replaceContents(const QByteArray &bytes) const;

private:
    QString m_filePath;
};

} // namespace vellora
