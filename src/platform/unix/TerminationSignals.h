#pragma once

#include <QObject>

class QSocketNotifier;

namespace vellora {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the event loop, so a session that
// ends the program this way still gets the settings saved by the exit steps.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested();

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace vellora
