// Builds the demo database at a scale (default 10: 200,000 products, 2,000 customers, about 100,000
// account movements) into a temporary folder and prints the time, the file size and the row counts,
// beside the time bare SQLite needs to insert the same number of plain rows.
//
//   demo_build [scale] [--keep <file>] [--no-bare]

#include "demo/demo_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace varendo::server;

namespace {

qint64 count(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// The bare tool underneath: the same number of rows, four columns each, one prepared statement,
// one transaction.
double bareInsertSeconds(const QString &path, qint64 rows)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                     "CREATE TABLE t(a TEXT PRIMARY KEY, b TEXT, c REAL, d INTEGER)", nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?)", -1, &st, nullptr);
    for (qint64 i = 0; i < rows; ++i) {
        const QByteArray key = "K" + QByteArray::number(i * 7919 % (rows * 3 + 1)) + "-" + QByteArray::number(i);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "FREN BALATASI ÖN", -1, SQLITE_STATIC);
        sqlite3_bind_double(st, 3, double(i) * 1.5);
        sqlite3_bind_int64(st, 4, i);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double s = double(timer.nsecsElapsed()) / 1e9;
    sqlite3_close(db);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int scale = 10;
    QString keep;
    bool bare = true;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--no-bare"))
            bare = false;
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else
            scale = qMax(1, args[i].toInt());
    }
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("VARENDO.sqlite")) : keep;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(path);
    if (!db.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    DemoOptions options;
    options.scale = scale;
    QString lastStep;
    QElapsedTimer stepTimer;
    stepTimer.start();
    options.progress = [&](int percent, const QString &step) {
        if (step != lastStep) {
            if (!lastStep.isEmpty())
                std::fprintf(stderr, "  %6.2f s  %s\n", double(stepTimer.restart()) / 1000.0, qPrintable(lastStep));
            lastStep = step;
        }
        Q_UNUSED(percent);
    };
    QElapsedTimer timer;
    timer.start();
    try {
        createSchema(db);
        const qint64 schemaMs = timer.elapsed();
        generateDemoData(db, options);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("demo build, scale %d: %.2f s (schema %lld ms)\n", scale, seconds, schemaMs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "build failed: %s\n", e.what());
        return 1;
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const char *tables[] = {"TB_STOKSABIT", "TB_STOKDEPO", "TB_STOKARAC", "TB_STOKOEM", "TB_STOKRESIM", "TB_RESIM",
                            "tb_carisabit", "TBLCAHAR", "TBLFATUIRS", "TBLSTHAR", "TBLSIPAMAS", "TBLSIPATRA", "tb_siparis",
                            "tb_siparisdetay", "tb_sepet", "TB_CEKSENET", "TB_SANALPOS", "TB_LOGIN", "TB_ARAMA"};
    qint64 total = 0;
    QSqlQuery all(db);
    all.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    QStringList names;
    while (all.next())
        names << all.value(0).toString();
    for (const QString &n : std::as_const(names))
        total += qMax<qint64>(0, count(db, n));
    for (const char *t : tables)
        std::printf("  %-18s %10lld rows\n", t, count(db, QString::fromLatin1(t)));
    std::printf("  %-18s %10lld rows in %lld tables\n", "all", total, qint64(names.size()));
    all = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    std::printf("  file size          %10.1f MB\n", double(bytes) / 1048576.0);
    if (!bare)
        return 0;
    const double bareSeconds = bareInsertSeconds(dir.filePath(QStringLiteral("bare.sqlite")), total);
    std::printf("  bare SQLite insert of %lld plain rows: %.2f s (ratio %.1f)\n", total, bareSeconds,
                seconds / qMax(bareSeconds, 1e-9));
    return 0;
}
