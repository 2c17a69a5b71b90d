// Quick-text search on a large database: the client's call of ap_Liste (statement layer, dialect
// adapter, procedure, row set, grid model) beside the bare SQLite statements the procedure runs
// (prepared once, stepped, every column read), and the same search without the trigram index.
//
//   bench_catalogue_search DIR [CUSTOMER] [RUNS]
// DIR holds VARENDO.sqlite (varendo-db create DIR --scale 10).

#include "bench_common.h"
#include "catalogue_queries.h"
#include "db_query.h"
#include "embedded_server.h"
#include "grid_model.h"
#include "procedures/catalogue_search.h"
#include "program_user.h"
#include "search_criteria.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include "bare_replay.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

// Bare SQLite: prepare once, bind by name, step, read every column; returns rows.
struct Bare : BarePreparedCache {

    // Parameter names lose their first character, the prefix sign, before the lookup; a name
    // missing from params gives an invalid QVariant and is bound as empty text. Only Int and
    // LongLong go in as integers, all other values as UTF-8 text.
    int run(const QString &sql, const QVariantHash &params)
    {
        sqlite3_stmt *s = prepare(sql);
        for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(s, i)).mid(1);
            const QVariant v = params.value(name);
            if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, i, v.toLongLong());
            else {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
        }
        int rows = 0;
        const int cols = sqlite3_column_count(s);
        // The sink is volatile so the column reads are not optimised away as unused.
        volatile qint64 sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < cols; ++c) {
                switch (sqlite3_column_type(s, c)) {
                case SQLITE_INTEGER: sink += sqlite3_column_int64(s, c); break;
                case SQLITE_FLOAT: sink += qint64(sqlite3_column_double(s, c)); break;
                // Text and blob values are fetched as well as sized, so each value is really
                // produced and not only measured.
                case SQLITE_TEXT: sink += sqlite3_column_bytes16(s, c); sqlite3_column_text16(s, c); break;
                case SQLITE_BLOB: sink += sqlite3_column_bytes(s, c); sqlite3_column_blob(s, c); break;
                default: break;
                }
            }
        }
        // Reset keeps the prepared statement in the cache for the next call; its old bindings are
        // overwritten by the next run.
        sqlite3_reset(s);
        return rows;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_catalogue_search DIR [CUSTOMER] [RUNS]\n");
        return 1;
    }
    EmbeddedServer::registerEngine();
    ConnectionSpec spec;
    spec.kind = ConnectionSpec::Kind::Embedded;
    spec.host = args.at(1);
    spec.database = QStringLiteral("VARENDO");
    spec.userName = QStringLiteral("varendo");
    spec.password = QStringLiteral("VarendoDemo2026");
    spec.applicationName = QStringLiteral("bench");
    std::unique_ptr<StatementEngine> engine = openEngine(spec, QStringLiteral("bench"));
    // The cast rests on the Embedded kind chosen at 196.
    auto *embedded = static_cast<EmbeddedEngine *>(engine.get());
    // The bare side uses the engine's own connection, so both sides read the same database on one
    // handle.
    Bare bare{embedded->session().handle(), {}};
    const QString customer = args.size() > 2 ? args.at(2) : QStringLiteral("DEMO01");
    // Runs default to 21; each text is run two more times for warm-up.
    const int runs = args.size() > 3 ? args.at(3).toInt() : 21;

    // The texts cover a dotted capital I, several words, LIKE wildcards (% and _), an apostrophe
    // and a text with no match.
    const QStringList texts = {QStringLiteral("FİLTRE"),        QStringLiteral("BALATA ÖN"),   QStringLiteral("YAĞ FİLTRESİ"),
                               QStringLiteral("AMORTİSÖR"),     QStringLiteral("DR 56"),       QStringLiteral("ISK-1000"),
                               QStringLiteral("KOMPRESÖRÜ"),    QStringLiteral("50%_X"),       QStringLiteral("O'NEIL"),
                               QStringLiteral("ZZZ YOK")};
    TProgramUser user;
    user.CariKodu = customer;
    user.Plasiyermi = QStringLiteral("H");
    RowSetModel model;

    QTextStream out(stdout);
    out << "text\trows\tclient ms\tbare ms\tratio\tscan ms (no index)\n";
    QList<double> clientAll, bareAll;
    for (const QString &text : texts) {
        AramaKriterleri k;
        k.HizliArama = text;
        // The client's parameters for ap_Liste are built from the quick-text criteria, the bare
        // statement from SearchCriteria with the same text and customer.
        const AramaParametreleri p = AramaParametreleriniHazirla(k, QString(), user);
        SearchCriteria c;
        c.metin = text;
        c.cariKod = customer;
        // The true flag builds the statement with the trigram index, false the same search as a
        // scan.
        const SearchStatement withIndex = buildSearchStatement(c, true);
        const SearchStatement scan = buildSearchStatement(c, false);
        // With BENCH_DUMP_SQL set, the indexed statement and its parameters for the first text are
        // printed and the program stops before timing anything.
        if (qEnvironmentVariableIsSet("BENCH_DUMP_SQL") && text == texts.first()) {
            out << withIndex.sql << "\n";
            for (auto it = withIndex.params.constBegin(); it != withIndex.params.constEnd(); ++it)
                out << it.key() << "=" << it.value().toString() << "\n";
            return 0;
        }
        const QString indexCheck =
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'TB_STOKARAMA'");

        QList<double> client, raw, scanned;
        int rows = 0;
        for (int i = 0; i < runs + 2; ++i) {
            QElapsedTimer t;
            t.start();
            // The client timing spans the ap_Liste call and handing the rows to the grid model.
            RowSet r = AramaCalistir(*engine, QStringLiteral("ap_Liste"), p);
            rows = r.rowCount();
            model.setRowSet(std::move(r));
            const double ms = t.nsecsElapsed() / 1e6;
            t.restart();
            // The sqlite_master count is timed on the bare side together with the search
            // statement.
            bare.run(indexCheck, {});
            const int bareRows = bare.run(withIndex.sql, withIndex.params);
            const double bareMs = t.nsecsElapsed() / 1e6;
            // Every run checks that both sides return the same number of rows; a difference ends
            // the program with code 3.
            if (bareRows != rows) {
                std::fprintf(stderr, "row counts differ for %s\n", qPrintable(text));
                return 3;
            }
            t.restart();
            // The scan runs only in iterations 0 to 4; after the two warm-ups, iterations 2, 3 and
            // 4 give three scan samples for each text.
            if (i < 5)
                bare.run(scan.sql, scan.params);
            const double scanMs = t.nsecsElapsed() / 1e6;
            if (i < 2)
                continue; // warm-up
            client << ms;
            raw << bareMs;
            if (i < 5)
                scanned << scanMs;
        }
        // The ratio is client median over bare median, 0 when the bare median is not above zero.
        const double mc = median(client), mb = median(raw);
        clientAll << mc;
        bareAll << mb;
        out << text << '\t' << rows << '\t' << QString::number(mc, 'f', 2) << '\t' << QString::number(mb, 'f', 2) << '\t'
            << QString::number(mb > 0 ? mc / mb : 0, 'f', 2) << '\t' << QString::number(median(scanned), 'f', 2) << '\n';
    }
    // The closing line is the median of the per-text medians.
    const double mc = median(clientAll), mb = median(bareAll);
    out << "median over texts\t\t" << QString::number(mc, 'f', 2) << '\t' << QString::number(mb, 'f', 2) << '\t'
        << QString::number(mc / mb, 'f', 2) << '\n';
    // The cached statements are finalised here, before the engine and its connection are destroyed
    // at the end of main.
    for (sqlite3_stmt *s : bare.cache)
        sqlite3_finalize(s);
    return 0;
}
