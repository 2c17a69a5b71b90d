#pragma once
// Small pieces every benchmark shares: the median of a run and the link to a generated database.

#include "statement_engine.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace varendo::bench {

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The embedded link to a database made by `varendo-db create` (the demo installation's login).
inline ConnectionSpec EmbeddedSpec(const QString &dir, const QString &applicationName)
{
    ConnectionSpec s;
    s.kind = ConnectionSpec::Kind::Embedded;
    s.host = dir;
    s.database = QStringLiteral("VARENDO");
    s.userName = QStringLiteral("varendo");
    s.password = QStringLiteral("VarendoDemo2026");
    s.applicationName = applicationName;
    return s;
}

} // namespace varendo::bench
