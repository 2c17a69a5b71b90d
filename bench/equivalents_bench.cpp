// Equivalents of a product on a large database: the client's call of ap_MuadilStok (statement layer,
// dialect adapter, procedure, row set) beside the bare SQLite statement the procedure runs, recorded
// as SQLite ran it and stepped again directly. Groups of every size the database holds are measured.
//
//   bench_equivalents DIR [CUSTOMER] [RUNS]
// DIR holds VARENDO.sqlite (varendo-db create DIR --scale 10).

#include "bare_replay.h"
#include "bench_common.h"
#include "catalogue_groups.h"
#include "db_query.h"
#include "embedded_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_equivalents DIR [CUSTOMER] [RUNS]\n");
        return 1;
    }
    EmbeddedServer::registerEngine();
    std::unique_ptr<StatementEngine> engine = openEngine(EmbeddedSpec(args.at(1), QStringLiteral("bench")), QStringLiteral("bench"));
    auto *embedded = static_cast<EmbeddedEngine *>(engine.get());
    sqlite3 *handle = embedded->session().handle();
    const QString customer = args.size() > 2 ? args.at(2) : QStringLiteral("DEMO01");
    const int runs = args.size() > 3 ? args.at(3).toInt() : 21;

    // One group of each size (the first by number), largest first.
    DbQuery groups(*engine, QStringLiteral("SELECT n, MIN(g) AS g FROM (SELECT MUADILID AS g, COUNT(*) AS n FROM TB_STOKSABIT "
                                           "WHERE MUADILID <> 0 GROUP BY MUADILID) GROUP BY n ORDER BY n DESC"));
    const RowSet sizes = groups.exec();

    QTextStream out(stdout);
    out << "group\tproducts\tclient ms\tbare ms\tratio\n";
    QList<double> clientAll, bareAll;
    for (int i = 0; i < sizes.rowCount(); ++i) {
        const QString group = asText(sizes.value(i, u"g"));
        StatementRecorder recorder(handle);
        recorder.start();
        const RowSet first = MuadilStok(*engine, customer, group, false);
        recorder.stop();
        BareReplay bare(handle, recorder.statements());
        if (bare.run("STOK_KODU").size() != first.rowCount()) {
            std::fprintf(stderr, "row counts differ for group %s\n", qPrintable(group));
            return 3;
        }
        QList<double> client, raw;
        for (int r = 0; r < runs + 2; ++r) {
            QElapsedTimer t;
            t.start();
            const RowSet rows = MuadilStok(*engine, customer, group, false);
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            bare.run();
            const double bareMs = t.nsecsElapsed() / 1e6;
            if (r < 2)
                continue; // warm-up
            client << ms;
            raw << bareMs;
        }
        const double mc = median(client), mb = median(raw);
        clientAll << mc;
        bareAll << mb;
        out << group << '\t' << first.rowCount() << '\t' << QString::number(mc, 'f', 2) << '\t'
            << QString::number(mb, 'f', 2) << '\t' << QString::number(mb > 0 ? mc / mb : 0, 'f', 2) << '\n';
    }
    const double mc = median(clientAll), mb = median(bareAll);
    out << "median over groups\t\t" << QString::number(mc, 'f', 2) << '\t' << QString::number(mb, 'f', 2) << '\t'
        << QString::number(mb > 0 ? mc / mb : 0, 'f', 2) << '\n';
    return mc < 20.0 ? 0 : 4;
}
