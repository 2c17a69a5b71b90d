/*
 * Records each failed name look-up in three places: a bounded in-memory list, a warning in the
 * varendo.names category, and a line in the error log. The list is shared state guarded by one
 * mutex; NameMisses returns a copy of it and ClearNameMisses empties it under the same lock.
 */
#include "name_lookup.h"

#include "error_handling.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QMutex>

namespace varendo {

namespace {
Q_LOGGING_CATEGORY(lcNames, "varendo.names")

QMutex g_mutex;
QStringList g_misses;
constexpr int kKept = 200;
} // namespace

void ReportNameMiss(const QString &kind, const QString &name, const QString &where)
{
    const QString text = kind + QStringLiteral(" '") + name + u'\''
        + (where.isEmpty() ? QString() : QStringLiteral(" in ") + where);
    {
        QMutexLocker lock(&g_mutex);
        // Keeps at most kKept (200) entries by dropping the oldest first, so the 201st miss evicts
        // the first one recorded.
        if (g_misses.size() >= kKept)
            g_misses.removeFirst();
        g_misses << text;
    }
    qCWarning(lcNames, "%s %s", kNameMissWarning, qUtf8Printable(text));
    AppendErrorLog(ErrorLogLine(QDateTime::currentDateTime(), where, QStringLiteral("NameLookup"),
                                QString::fromLatin1(kNameMissWarning) + u' ' + text));
}

QStringList NameMisses()
{
    QMutexLocker lock(&g_mutex);
    return g_misses;
}

void ClearNameMisses()
{
    QMutexLocker lock(&g_mutex);
    g_misses.clear();
}

} // namespace varendo
