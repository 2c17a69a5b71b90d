#pragma once
// What a refused ODBC link must look like in the foundation's tests.

#include <QString>

namespace varendo::test {

// FreeTDS was loaded and reported that it could not reach the server ("[FreeTDS][SQL Server]Unable to
// connect ..."). Not this: the driver manager could not load the driver ("Can't open lib"), the driver
// name is unknown ("Data source name not found"), or the Qt ODBC plug-in is missing.
inline bool IsFreeTdsConnectFailure(const QString &message)
{
    return message.contains(QLatin1String("[FreeTDS]")) && message.contains(QLatin1String("Unable to connect"))
        && !message.contains(QLatin1String("Can't open lib"));
}

} // namespace varendo::test
