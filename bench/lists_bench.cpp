// The ready-made stock lists and the hourly watch-list check on a large database: each list as the
// page asks for it (statement layer, dialect adapter, procedure, row set, grid model) beside the bare
// SQLite statements the procedure ran (recorded, prepared once, stepped, every column read), with
// the same rows on both sides. The watch-list check runs for a customer with 200 watched products
// (written for the run and removed afterwards).
//
//   bench_lists DIR [CUSTOMER] [RUNS]
// DIR holds VARENDO.sqlite (varendo-db create DIR --scale 10).

#include "bare_replay.h"
#include "bench_common.h"
#include "db_query.h"
#include "embedded_server.h"
#include "grid_model.h"
#include "stock_lists.h"
#include "watch_list.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

// One list to measure: the label printed in the first column, the statement text, its named
// parameters (keys keep the leading colon) and the column whose values both sides must return in
// the same order.
struct Call {
    QString name;
    QString sql;
    QVariantHash params;
    const char *key; // column compared between both sides
};

// Looks the column index up once by name, then reads that column from every row as text, in row
// order; the caller compares the lists as ordered wholes, so order matters.
QStringList column(const RowSet &rows, const char *name)
{
    QStringList out;
    const int c = rows.columnIndex(QString::fromLatin1(name));
    for (int r = 0; r < rows.rowCount(); ++r)
        out << rows.value(r, c).toString();
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    // Only set when the variable is empty, so a platform chosen by the caller is kept; otherwise
    // QApplication runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_lists DIR [CUSTOMER] [RUNS]\n");
        return 1;
    }
    EmbeddedServer::registerEngine();
    // The static_cast is unchecked, so the spec must open an embedded engine; the raw handle taken
    // from it is shared by the recorder and the bare replay, so both sides run on one connection.
    std::unique_ptr<StatementEngine> engine = openEngine(EmbeddedSpec(args.at(1), QStringLiteral("bench")), QStringLiteral("bench"));
    auto *embedded = static_cast<EmbeddedEngine *>(engine.get());
    sqlite3 *handle = embedded->session().handle();
    const QString customer = args.size() > 2 ? args.at(2) : QStringLiteral("DEMO01");
    // The loop below makes RUNS + 1 passes and drops the first, so the default gives 11 timed
    // samples per side; a non-numeric RUNS becomes 0.
    const int runs = args.size() > 3 ? args.at(3).toInt() : 11;
    const QDate today = QDate::currentDate();
    const QVariant cari = customer;

    // Date ranges are counted back from today: ":ILK" is 10 or 30 days earlier and ":SON" is
    // today. Some lists bind a null QVariant and one binds an empty QString.
    const QList<Call> calls = {
        {QStringLiteral("arrivals (10 days)"), StokListeSql::BugunGiren,
         {{QStringLiteral(":CARIKOD"), cari}, {QStringLiteral(":ILK"), today.addDays(-10)}, {QStringLiteral(":SON"), today}}, "stok_kodu"},
        {QStringLiteral("departures (30 days)"), StokListeSql::BugunCikan,
         {{QStringLiteral(":CARIKOD"), cari}, {QStringLiteral(":ILK"), today.addDays(-30)}, {QStringLiteral(":SON"), today}}, "stok_kodu"},
        {QStringLiteral("best sellers"), StokListeSql::CokSatan, {{QStringLiteral(":CARIKOD"), cari}}, "stok_kodu"},
        {QStringLiteral("purchased products"), StokListeSql::AlinanUrunler, {{QStringLiteral(":CARIKOD"), cari}}, "stok_kodu"},
        {QStringLiteral("dormant stock (30 days)"), StokListeSql::HareketsizStok,
         {{QStringLiteral(":CARIKOD"), cari}, {QStringLiteral(":DAY"), 30}}, "stok_kodu"},
        {QStringLiteral("price changes (10 days)"), StokListeSql::FiyatiDegisen,
         {{QStringLiteral(":CARIKOD"), cari}, {QStringLiteral(":DAY"), 10}}, "stok_kodu"},
        {QStringLiteral("critical stock"), StokListeSql::KritikStok, {}, "stok_kodu"},
        {QStringLiteral("search log (30 days)"), StokListeSql::AramaSorgulama,
         {{QStringLiteral(":PLAKODU"), QVariant()}, {QStringLiteral(":BASTARIH"), today.addDays(-30)}, {QStringLiteral(":BITTARIH"), today}},
         "KULLID"},
        {QStringLiteral("catalogues"), StokListeSql::Katalog, {}, "katalogisim"},
        {QStringLiteral("OEM prices"), StokListeSql::OemListe, {{QStringLiteral(":MARKA"), QString()}}, "oem_kodu"},
        {QStringLiteral("salesperson watch lists"), TakipSql::Tum, {{QStringLiteral(":PLASIYERKODU"), QVariant()}}, "stok_kodu"},
    };

    QTextStream out(stdout);
    out << "list\trows\tclient ms\tbare ms\tratio\n";
    RowSetModel model;
    // For each list: record the statements of one client run, replay them bare and check the key
    // column, then time both sides in alternating passes and print the medians.
    auto measure = [&](const QString &name, const QString &sql, const QVariantHash &params, const char *key) {
        auto clientRun = [&] {
            DbQuery q(*engine, sql);
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                q.bind(it.key(), it.value());
            RowSet r = q.exec();
            // The keys are read before the move, because the model takes the row set and r can no
            // longer be read afterwards.
            const QStringList keys = column(r, key);
            model.setRowSet(std::move(r));
            return keys;
        };
        // The recorder sees only the statements SQLite runs on this handle between start and stop,
        // so the replay covers exactly one client run.
        StatementRecorder recorder(handle);
        recorder.start();
        const QStringList clientKeys = clientRun();
        recorder.stop();
        // Setting BENCH_DUMP_SQL prints each recorded statement to stderr, labelled with the list
        // name.
        if (qEnvironmentVariableIsSet("BENCH_DUMP_SQL"))
            for (const QByteArray &st : recorder.statements())
                std::fprintf(stderr, "-- %s\n%s;\n", qPrintable(name), st.constData());
        BareReplay bare(handle, recorder.statements());
        // Any difference in values or order ends the program with code 3, before any timing.
        if (bare.run(key) != clientKeys) {
            std::fprintf(stderr, "rows differ for %s\n", qPrintable(name));
            std::exit(3);
        }
        QList<double> client, raw;
        for (int i = 0; i < runs + 1; ++i) {
            QElapsedTimer t;
            t.start();
            clientRun();
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            bare.run();
            const double bareMs = t.nsecsElapsed() / 1e6;
            if (i == 0)
                continue; // warm-up
            client << ms;
            raw << bareMs;
        }
        // The ratio is client over bare; if the bare median is 0, 0 is printed in its place.
        const double mc = median(client), mb = median(raw);
        out << name << '\t' << clientKeys.size() << '\t' << QString::number(mc, 'f', 2) << '\t' << QString::number(mb, 'f', 2)
            << '\t' << QString::number(mb > 0 ? mc / mb : 0, 'f', 2) << '\n';
        out.flush();
    };
    for (const Call &c : calls)
        measure(c.name, c.sql, c.params, c.key);

    // The hourly check: 200 watched products of one customer, in stock or not as they come.
    const QString watcher = QStringLiteral("BENCH-TAKIP");
    auto run = [&](const QString &sql, const QVariantHash &p = {}) { engine->execute(sql, p); };
    // Clearing first matters because a mismatch exits with code 3 before the cleanup below runs,
    // which would leave rows for this customer.
    run(QStringLiteral("DELETE FROM tb_stoktakiplistesi WHERE CARI_KODU = :C"), {{QStringLiteral("C"), watcher}});
    // Active products in STOK_KODU order, skipping the first 1000 and taking the next 200, each
    // with quantity 2; with fewer than 1200 active products fewer rows are written.
    run(QStringLiteral("INSERT INTO tb_stoktakiplistesi (CARI_KODU, STOK_KODU, MIKTAR) "
                       "SELECT :C, STOK_KODU, 2 FROM TB_STOKSABIT WHERE AKTIF = 1 ORDER BY STOK_KODU LIMIT 200 OFFSET 1000"),
        {{QStringLiteral("C"), watcher}});
    measure(QStringLiteral("watch-list check (200 watched)"), TakipSql::Gelenler, {{QStringLiteral(":cari_kodu"), watcher}},
            "stok_kodu");
    // Removes the rows written above; this step only runs if every measurement matched.
    run(QStringLiteral("DELETE FROM tb_stoktakiplistesi WHERE CARI_KODU = :C"), {{QStringLiteral("C"), watcher}});
    return 0;
}
