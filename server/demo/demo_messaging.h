#pragma once

#include <QDate>

struct sqlite3;

namespace varendo::server::demo {

// The banner schedule's edges (a banner ending today, one starting later today, one whose picture
// is damaged), a picture message for the salespeople and a reminder for DEMO01.
void addMessagingSchedule(sqlite3 *db, const QDate &today);

} // namespace varendo::server::demo
