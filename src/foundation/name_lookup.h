#pragma once
// A look-up of a control, action, column or page by its name that finds nothing is an error: the
// names drift between a page and the window that sets it up, and a silent no-op hides the drift.
// Every such miss goes through ReportNameMiss: one warning line (category "varendo.names"), one
// line in the program's error log, and the list of this run's misses that tests check.

#include <QString>
#include <QStringList>

namespace varendo {

// The fixed start of the warning line; tests turn warnings that start with it into failures.
inline constexpr const char *kNameMissWarning = "Name look-up found nothing:";

// `kind` says what was looked for ("column", "widget", "page", "action"), `where` in what (a grid,
// a window); `name` is the name that was not found.
void ReportNameMiss(const QString &kind, const QString &name, const QString &where = QString());

// The misses of this run, oldest first ("kind 'name' in where").
QStringList NameMisses();
void ClearNameMisses();

} // namespace varendo
