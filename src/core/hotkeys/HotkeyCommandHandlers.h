#pragma once

#include "core/hotkeys/HotkeyDispatcher.h"

#include <QObject>

namespace vellora {

class CommandRegistry;
class ReadingController;
class ReadingNavigator;
class VoicePanelModel;

// The handlers of the commands the hotkeys brought: previous/next sentence, rewind and
// forward, and the rate and volume steps. The subtitle and selection-capture commands
// stay disabled until those features attach handlers and enable them.
class HotkeyCommandHandlers {
public:
    HotkeyCommandHandlers(CommandRegistry &commands, ReadingController &reading, ReadingNavigator &navigator,
                          VoicePanelModel &voice);
};

// The program's state as the hotkeys' limits and texts see it. The main tab page is
// followed through setMainTabIndex (the tab control's currentChanged).
class ReadingHotkeyContext : public QObject, public HotkeyContext {
    Q_OBJECT
public:
    ReadingHotkeyContext(const ReadingController &reading, const VoicePanelModel &voice, QObject *parent = nullptr);

    bool isReading() const override;
    bool isNormalReading() const override;
    int mainTabIndex() const override { return m_tab; }
    QString rateLabelText() const override;
    QString volumeLabelText() const override;

    void setMainTabIndex(int index) { m_tab = index; }

private:
    const ReadingController &m_reading;
    const VoicePanelModel &m_voice;
    int m_tab = 0;
};

} // namespace vellora
