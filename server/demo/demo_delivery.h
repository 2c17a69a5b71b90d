#pragma once
// Demo data of the delivery-note and account areas that the main generator leaves out: ERP orders the
// open-line rule must skip, a customer whose overdue debt is exactly the warning limit, and the
// e-document viewer's address.

#include <QDate>

struct sqlite3;

namespace varendo::server::demo {

// Marks some open ERP order lines "P" and turns some ERP order headers into type 1, type 3 and
// "Y" (updated) documents, so the lists show what they leave out. Deterministic.
void BuildDeliveryDemo(sqlite3 *db);

// Brings `cariKod`'s overdue debt (older than the settings' VADE_GECMISGUN days, as the due-date check
// reckons it on `today`) to exactly VADE_ALTLIMIT + `aboveLimit` with one movement: a collection when
// it is above, an old opening balance when below. Returns the overdue amount afterwards.
double BuildOverdueDemo(sqlite3 *db, const QString &cariKod, const QDate &today, double aboveLimit);

// The demo's e-document viewer address in the server settings.
void BuildEDocumentSetting(sqlite3 *db);

} // namespace varendo::server::demo
