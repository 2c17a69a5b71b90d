#pragma once
// Schema and demo data of the embedded central database.

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>

class QSqlDatabase;

namespace varendo::server {

struct DemoOptions {
    // 1 = the everyday demo (about 20,000 products), 10 = the benchmark set.
    int scale = 1;
    quint32 seed = 20261212;
    // Called now and then while building; percent runs 0..100.
    std::function<void(int percent, const QString &step)> progress;
    // When > 0, overrides the product count the scale gives (tests use a few hundred).
    int products = 0;
    // When > 0, overrides the customer count the scale gives.
    int customers = 0;
    // The day the data is built around (orders of last week, cheques due today, current banners).
    // Invalid = today.
    QDate referenceDate;
};

// Creates every table, view, index and trigger (runs the schema files in order).
// Throws std::runtime_error naming the file and statement that failed.
void createSchema(QSqlDatabase &db);

// Fills an empty schema with the demo distributor. Deterministic for a given seed and size.
// Throws std::runtime_error on failure (the transaction is rolled back).
void generateDemoData(QSqlDatabase &db, const DemoOptions &options);

// Number of products / customers the options produce (for progress texts and tests).
int demoProductCount(const DemoOptions &options);
int demoCustomerCount(const DemoOptions &options);

} // namespace varendo::server
