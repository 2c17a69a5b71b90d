/*
 * Holds one process-wide interrupter function behind a mutex: setStatementInterrupter stores it,
 * and InterruptStatement calls it on the given engine.
 */
#include "statement_interrupt.h"

#include <QMutex>
#include <QMutexLocker>

namespace varendo {

namespace {
QMutex &mutex()
{
    static QMutex m;
    return m;
}
std::function<void(StatementEngine &)> &interrupter()
{
    static std::function<void(StatementEngine &)> f;
    return f;
}
} // namespace

void setStatementInterrupter(std::function<void(StatementEngine &)> f)
{
    QMutexLocker lock(&mutex());
    interrupter() = std::move(f);
}

void InterruptStatement(StatementEngine &engine)
{
    std::function<void(StatementEngine &)> f;
    {
        QMutexLocker lock(&mutex());
        // The function is copied under the lock and called outside it, so a replacement set
        // meanwhile cannot destroy it while it runs.
        f = interrupter();
    }
    if (f)
        f(engine);
}

} // namespace varendo
