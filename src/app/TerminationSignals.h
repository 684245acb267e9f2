#pragma once
// Turns SIGTERM and SIGINT into a signal on the GUI thread, so that the application quits
// through its event loop: the handler only writes a byte to a pipe that a notifier watches.
#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void terminationRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
