#pragma once
// Runs the hint search on a thread of its own, so the window never waits for it. Each answer
// comes back to the thread that owns the runner through a queued call; a new start or Cancel
// stops the running search and drops whatever it still answers.

#include "engine/Hint.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <thread>

namespace plk {

class THintRunner : public QObject {
    Q_OBJECT
public:
    explicit THintRunner(QObject *parent = nullptr);
    ~THintRunner() override;

    // Searches the value for budgetMs; earlier searches are stopped first.
    void Start(const TBoardValue &value, const THintGame &game, qint64 budgetMs);
    void Cancel();
    bool Running() const { return FRunning; }

signals:
    // A better move was found (final: the search has ended with it).
    void Answer(const plk::THintResult &result, bool final);

private:
    void Stop();
    std::thread FThread;
    std::shared_ptr<std::atomic<bool>> FCancel;
    quint64 FGeneration = 0;
    bool FRunning = false;
};

} // namespace plk
