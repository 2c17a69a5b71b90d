/*
 * Keeps one engine factory per connection kind in a process-wide map guarded by a mutex.
 * registerEngineFactory fills the map, and openEngine builds a link with the factory registered
 * for the spec's kind.
 */
#include "statement_engine.h"

#include "db_error.h"

#include <QMutex>
#include <QMutexLocker>
#include <map>

namespace varendo {

namespace {
QMutex factoryLock;
std::map<ConnectionSpec::Kind, EngineFactory> &factories()
{
    static std::map<ConnectionSpec::Kind, EngineFactory> map;
    return map;
}
} // namespace

void registerEngineFactory(ConnectionSpec::Kind kind, EngineFactory factory)
{
    QMutexLocker lock(&factoryLock);
    // Registering a kind again replaces its earlier factory.
    factories()[kind] = std::move(factory);
}

std::unique_ptr<StatementEngine> openEngine(const ConnectionSpec &spec, const QString &connectionName)
{
    EngineFactory factory;
    {
        QMutexLocker lock(&factoryLock);
        auto it = factories().find(spec.kind);
        if (it != factories().end())
            factory = it->second;
    }
    // The factory is copied out under the lock and called after the lock is released, so a slow
    // login does not block other opens or registrations. A kind with no factory throws DbError.
    if (!factory)
        throw DbError(spec.kind == ConnectionSpec::Kind::Embedded
                          ? QStringLiteral("The embedded database server is not available in this program")
                          : QStringLiteral("The ODBC database link is not available in this program"));
    return factory(spec, connectionName);
}

} // namespace varendo
