#pragma once
// A logout, `kill` or Ctrl+C in a terminal end the game as its Quit button does: the loop ends,
// the window writes its settings on the way out, nothing is asked and nothing is recorded. The
// signal handler only writes a byte into a pipe; everything else happens on the event loop.

#include <QObject>

class QSocketNotifier;

namespace plk {

class TQuitOnSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM, SIGINT and SIGHUP for as long as it lives.
    explicit TQuitOnSignals(QObject *parent = nullptr);
    ~TQuitOnSignals() override;

    // A signal came: the loop was told to end, or, before it ran, must not be entered.
    bool Requested() const { return FRequested; }

private:
    void Arrived();

    QSocketNotifier *FNotifier = nullptr;
    bool FRequested = false;
};

} // namespace plk
