// Builds the demo database at a scale (default 10: 200,000 products, 2,000 customers, about 100,000
// account movements) into a temporary folder and prints the time, the file size and the row counts,
// beside the bare counterpart: the same finished rows written by sqlite3 directly into the same schema
// (every table, the pictures, the secondary indexes, the trigram full-text index, the triggers and the
// statistics), read back from the built file and inserted with one prepared statement per table in one
// transaction, indexes built after the rows as the builder does. The bare file must end with the same
// row count in every table and the same search index answers, or the benchmark stops.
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

// Runs SELECT COUNT(*) on the connection and returns the count, or -1 when the statement fails or
// gives no row. The table name is joined in unquoted, so it must be a plain identifier. The total
// at the end clamps -1 to 0, while the per-table listing prints it as it is.
qint64 count(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Returns (name, sql) pairs from sqlite_master that match the fragment in where. Objects with no
// SQL text, such as the automatic indexes of UNIQUE or PRIMARY KEY, are left out; they come back
// with their CREATE TABLE.
QList<QPair<QByteArray, QByteArray>> schemaObjects(sqlite3 *db, const char *where)
{
    QList<QPair<QByteArray, QByteArray>> out;
    sqlite3_stmt *st = nullptr;
    // The fragment follows AND, so it must be a complete boolean expression. ORDER BY rowid
    // replays the objects in the order sqlite_master holds them.
    const QByteArray sql = QByteArray("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL AND ") + where + " ORDER BY rowid";
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                    QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
    sqlite3_finalize(st);
    return out;
}

// Runs one or several ;-separated statements. On any failure it prints the message and the first
// 200 bytes of the SQL, then exits with status 2, so no timing is reported for a partial copy.
void execOrDie(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "bare: %s\n  %s\n", error, sql.left(200).constData());
        std::exit(2);
    }
}

// Returns the first column of the first row as a 64-bit integer, or -1 when the statement does not
// prepare or gives no row.
qint64 scalar(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// The bare counterpart (see the top): returns the seconds, or -1 when the rows differ.
double bareCopySeconds(const QString &built, const QString &path)
{
    // The read-only handle is used only to read the schema and to run the checks after the copy.
    // The rows themselves are read through the ATTACH on the new connection.
    sqlite3 *src = nullptr;
    sqlite3_open_v2(built.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr);
    // The full-text index's own tables come with its CREATE VIRTUAL TABLE; statistics come from ANALYZE.
    const auto fts = schemaObjects(src, "type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%'");
    // Leaves out SQLite's own tables, including the sqlite_stat tables that ANALYZE refills. For
    // each virtual table S it also leaves out S_..., the storage tables its CREATE VIRTUAL TABLE
    // makes itself; creating them again would fail. ESCAPE makes the underscore literal: "S\_%"
    // matches "S_data" but not "SXY". Virtual tables stay in the list, are created at the first
    // loop and are skipped when rows are copied.
    QByteArray notShadow = "type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";
    for (const auto &f : fts)
        notShadow += " AND name NOT LIKE '" + f.first + "\\_%' ESCAPE '\\'";
    const auto tables = schemaObjects(src, notShadow.constData());
    // The indexes, triggers and views are read before the timer starts, so the schema lookup is
    // not timed.
    const auto indexes = schemaObjects(src, "type = 'index'");
    const auto triggers = schemaObjects(src, "type = 'trigger'");
    const auto views = schemaObjects(src, "type = 'view'");

    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QElapsedTimer timer;
    timer.start();
    // The load runs with an in-memory journal and no syncing. A negative cache_size is in KiB:
    // -262144 is 256 MiB.
    execOrDie(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144");
    // The built file becomes schema src of this connection, so rows are copied by SELECT from src.
    execOrDie(db, "ATTACH DATABASE '" + built.toUtf8() + "' AS src");
    execOrDie(db, "BEGIN");
    // Tables and views are created first. Indexes and triggers come after the rows, so each index
    // is built once from a full table and copying the rows fires no trigger.
    for (const auto &t : tables)
        execOrDie(db, t.second);
    for (const auto &v : views)
        execOrDie(db, v.second);
    for (const auto &t : tables) {
        // Virtual tables get no rows here; the 'rebuild' command below refills them from their
        // content.
        if (t.second.startsWith("CREATE VIRTUAL TABLE"))
            continue;
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(db, QByteArray("SELECT * FROM src.\"" + t.first + "\"").constData(), -1, &read, nullptr);
        const int cols = sqlite3_column_count(read);
        // One positional placeholder per source column, e.g. 3 columns give "VALUES (?,?,?)". This
        // relies on the same column order, which holds because each table was created from the
        // same CREATE TABLE text.
        QByteArray insert = "INSERT INTO main.\"" + t.first + "\" VALUES (?";
        for (int c = 1; c < cols; ++c)
            insert += ",?";
        insert += ')';
        sqlite3_stmt *write = nullptr;
        if (sqlite3_prepare_v2(db, insert.constData(), -1, &write, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare: %s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
        while (sqlite3_step(read) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            if (sqlite3_step(write) != SQLITE_DONE) {
                std::fprintf(stderr, "bare insert into %s: %s\n", t.first.constData(), sqlite3_errmsg(db));
                std::exit(2);
            }
            // Reset lets the one statement be reused. Every parameter is bound again for the next
            // row, so no clearing is needed.
            sqlite3_reset(write);
        }
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }
    for (const auto &i : indexes)
        execOrDie(db, i.second);
    for (const auto &t : triggers)
        execOrDie(db, t.second);
    // For each virtual table, the 'rebuild' command rebuilds the full-text index from its table
    // contents.
    for (const auto &f : fts)
        execOrDie(db, "INSERT INTO \"" + f.first + "\"(\"" + f.first + "\") VALUES('rebuild')");
    // The commit comes before the journal switch, because journal_mode cannot change while a
    // transaction is open.
    execOrDie(db, "COMMIT");
    // analysis_limit=1000 bounds the rows ANALYZE looks at per index. The file ends in WAL mode
    // with NORMAL sync, and all of this is still timed.
    execOrDie(db, "PRAGMA analysis_limit=1000; ANALYZE; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    // The same rows in every table, and the same answers from the full-text index.
    bool same = true;
    for (const auto &t : tables) {
        const QByteArray count = "SELECT COUNT(*) FROM \"" + t.first + "\"";
        // The copy is qualified with main., so the attached source is never counted as the copy.
        if (scalar(src, count) != scalar(db, "SELECT COUNT(*) FROM main.\"" + t.first + "\"")) {
            std::fprintf(stderr, "bare: %s differs\n", t.first.constData());
            same = false;
        }
    }
    for (const auto &f : fts) {
        // The same phrase query runs on both files; each must return the same number of matching
        // rows.
        const QByteArray probe = "SELECT COUNT(*) FROM \"" + f.first + "\" WHERE \"" + f.first + "\" MATCH '\"FIL\"'";
        if (scalar(src, probe) != scalar(db, probe)) {
            std::fprintf(stderr, "bare: the full-text index %s answers differently\n", f.first.constData());
            same = false;
        }
    }
    sqlite3_close(db);
    sqlite3_close(src);
    // On a mismatch it returns -1, and main exits with status 3.
    return same ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int scale = 10;
    QString keep;
    bool bare = true;
    // Any argument that is not a flag is taken as the scale; text that is not a number gives 0,
    // clamped to 1. A "--keep" with no file after it also falls through here and gives scale 1.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--no-bare"))
            bare = false;
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size())
            keep = args[++i];
        else
            scale = qMax(1, args[i].toInt());
    }
    // The temporary folder is deleted on exit, together with the bare copy. Only a --keep path
    // stays.
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("VARENDO.sqlite")) : keep;
    // The connection is named so it can be removed by name once every handle is gone.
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
    // When the step name changes, prints how long the previous step took and restarts the step
    // timer.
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
        // The schema time comes from the same timer, so the build time printed below includes it.
        const qint64 schemaMs = timer.elapsed();
        generateDemoData(db, options);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        std::printf("demo build, scale %d: %.2f s (schema %lld ms)\n", scale, seconds, schemaMs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "build failed: %s\n", e.what());
        return 1;
    }
    // Read again after the build and the print; this value is used for the ratio against the bare
    // copy.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const char *tables[] = {"TB_STOKSABIT", "TB_STOKDEPO", "TB_STOKARAC", "TB_STOKOEM", "TB_STOKRESIM", "TB_RESIM",
                            "tb_carisabit", "TBLCAHAR", "TBLFATUIRS", "TBLSTHAR", "TBLSIPAMAS", "TBLSIPATRA", "tb_siparis",
                            "tb_siparisdetay", "tb_sepet", "TB_CEKSENET", "TB_SANALPOS", "TB_LOGIN", "TB_ARAMA"};
    qint64 total = 0;
    QSqlQuery all(db);
    // LIKE here is unescaped, so the underscore matches any character. The total counts every
    // other table, the full-text index's storage tables included.
    all.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    QStringList names;
    while (all.next())
        names << all.value(0).toString();
    for (const QString &n : std::as_const(names))
        total += qMax<qint64>(0, count(db, n));
    for (const char *t : tables)
        std::printf("  %-18s %10lld rows\n", t, count(db, QString::fromLatin1(t)));
    std::printf("  %-18s %10lld rows in %lld tables\n", "all", total, qint64(names.size()));
    // The query and the handle must be released before removeDatabase, or Qt warns that the
    // connection is still in use. Closing also ends the file's WAL use before its size is read.
    all = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    // Any content still in the -wal file counts toward the size. A missing file has size 0.
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    std::printf("  file size          %10.1f MB\n", double(bytes) / 1048576.0);
    if (!bare)
        return 0;
    // The bare copy is always written inside the temporary folder, even with --keep.
    const double bareSeconds = bareCopySeconds(path, dir.filePath(QStringLiteral("bare.sqlite")));
    if (bareSeconds < 0)
        return 3;
    std::printf("  bare: the same %lld rows, same schema, indexes, search index and pictures, written by sqlite3 "
                "directly: %.2f s (ratio %.1f)\n",
                total, bareSeconds, seconds / qMax(bareSeconds, 1e-9));
    return 0;
}
