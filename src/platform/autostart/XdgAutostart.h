/*
 * Declares an autostart entry kept as a desktop file, whose path is worked out once, from an
 * explicit configuration home or from defaultConfigHome().
 */
#pragma once

#include "core/shell/Autostart.h"

namespace vellora {

// $XDG_CONFIG_HOME/autostart/vellora.desktop (default ~/.config/autostart).
class XdgAutostart final : public AutostartEntry {
public:
    // configHome empty: taken from the environment.
    XdgAutostart(QString program, QStringList arguments, QString configHome = QString());

    // The path fixed at construction, whether or not the file exists.
    QString filePath() const { return m_filePath; }

    bool exists() const override;
    bool add() override;
    bool remove() override;

    static QString defaultConfigHome();

private:
    QString m_program;
    QStringList m_arguments;
    QString m_filePath;
};

} // namespace vellora
