#include "shell/HintRunner.h"

#include <QMetaObject>
#include <QPointer>

namespace plk {

THintRunner::THintRunner(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<plk::THintResult>("plk::THintResult");
}

THintRunner::~THintRunner()
{
    Stop();
}

void THintRunner::Stop()
{
    if (FCancel)
        FCancel->store(true);
    // The search looks at the flag after every game it plays to the end: a join is a matter
    // of microseconds.
    if (FThread.joinable())
        FThread.join();
    FCancel.reset();
    FRunning = false;
}

void THintRunner::Cancel()
{
    ++FGeneration;
    Stop();
}

void THintRunner::Start(const TBoardValue &value, const THintGame &game, qint64 budgetMs)
{
    Cancel();
    const quint64 generation = FGeneration;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    FCancel = cancel;
    FRunning = true;
    QPointer<THintRunner> self(this);
    // Answers are handed over through the event loop; one that arrives after a newer start or
    // a cancel is dropped by its generation.
    auto post = [self, generation, cancel](const THintResult &result, bool final) {
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, result, final] {
                if (!self || self->FGeneration != generation)
                    return;
                if (final)
                    self->FRunning = false;
                emit self->Answer(result, final);
            },
            Qt::QueuedConnection);
    };
    FThread = std::thread([value, game, budgetMs, generation, cancel, post] {
        THintLimits limits;
        limits.BudgetMs = budgetMs;
        limits.Seed = quint32(generation) * 2654435761u + 1u;
        limits.Cancel = cancel.get();
        const THintResult result = FindHint(value, game, limits, {}, [&](const THintResult &r) { post(r, false); });
        post(result, true);
    });
}

} // namespace plk
