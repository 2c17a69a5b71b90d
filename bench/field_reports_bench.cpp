// Salesperson report speed: every report of the "Plasiyer", "Satış Destek" and "Stok" pages, for the
// demo salesperson and for staff, on the periods the pages start with and over a whole year, through the client's statement layer, beside its bare counterpart:
// the statements the procedure ran, recorded with their values and stepped again through sqlite3
// (every column of every row read; the same number of rows checked).
//
//   bench_field_reports DIR [RUNS]       DIR: a database made by "varendo-db create DIR --scale 10"
#include "bench_common.h"
#include "bare_replay.h"
#include "embedded_server.h"
#include "field_reports.h"
#include "program_user.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_field_reports DIR [RUNS]\n");
        return 2;
    }
    const QString dir = args.at(1);
    const int runs = args.value(2, QStringLiteral("9")).toInt();
    EmbeddedServer::registerEngine();
    auto engine = openEngine(EmbeddedSpec(dir, QStringLiteral("bench-field")), QStringLiteral("bench"));
    sqlite3 *db = static_cast<EmbeddedEngine *>(engine.get())->session().handle();
    StatementRecorder recorder(db);

    ReportInputs year;
    year.to = QDate::currentDate();
    year.from = year.to.addYears(-1);
    year.startMonth = year.to.month() % 12 + 1;
    year.endMonth = year.to.month();
    double worst = 0;
    for (const bool wholeYear : {false, true}) {
        std::printf(wholeYear ? "\na whole year (months: the last twelve), median of %d runs\n"
                              : "the periods the pages start with, median of %d runs\n",
                    runs);
        for (const bool staff : {false, true}) {
            TProgramUser user;
            user.KullaniciTipi = staff ? 2 : 1;
            user.Plasiyermi = QStringLiteral("E");
            user.CariPlasiyerKodu = staff ? QString() : QStringLiteral("P01");
            user.PlasiyerKodu = staff ? QStringLiteral("DESTEK") : QStringLiteral("P01");
            user.CariKodu = QStringLiteral("DEMO01");
            for (const ReportDefinition &r : FieldReports()) {
                ReportInputs in = wholeYear ? year : DefaultReportInputs(r, QDate::currentDate());
                in.chosenSalesperson = QStringLiteral("P01");
                in.company = QStringLiteral("torval");
                const ReportCall call = PlanReportCall(r, user, true, in);
                const ReportCall detail = PlanDetailCall(r, call);
                auto runClient = [&] {
                    const RowSet rows = RunReportCall(*engine, call);
                    int n = rows.rowCount();
                    if (detail.runs && n > 0)
                        n += RunReportCall(*engine, detail).rowCount();
                    return n;
                };
                runClient(); // warm-up
                recorder.start();
                const int clientRows = runClient();
                recorder.stop();
                BareReplay bare(db, recorder.statements());
                QList<double> client, bareTimes;
                for (int k = 0; k < runs; ++k) {
                    QElapsedTimer t;
                    t.start();
                    runClient();
                    client << t.nsecsElapsed() / 1e6;
                    t.restart();
                    bare.run();
                    bareTimes << t.nsecsElapsed() / 1e6;
                }
                const double c = median(client), b = median(bareTimes);
                if (!wholeYear)
                    worst = std::max(worst, c);
                std::printf("%-6s %-24s %6d rows  %8.2f ms   [bare: %d statement(s) %8.2f ms, x%.2f]%s\n",
                            staff ? "staff" : "P01", qPrintable(r.page), clientRows, c, bare.size(), b,
                            b > 0 ? c / b : 0.0, c > 300 ? "  over 300 ms" : "");
            }
        }
    }
    std::printf("slowest report on the periods the pages start with: %.2f ms (limit 300 ms)\n", worst);
    return worst > 300 ? 1 : 0;
}
