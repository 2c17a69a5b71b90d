// Quick order pad on a large database: 500 lines (product codes, manufacturer codes, OEM numbers
// and unknown codes) read and resolved through the client's resolver (statement layer, dialect
// adapter, procedures, ordering rules) beside the bare SQLite statements the same look-ups run
// (prepared once, stepped, every column read). With --shots DIR it also grabs the pad's window.
//
//   bench_quick_order DIR [CUSTOMER] [RUNS] [--shots OUTDIR]
// DIR holds VARENDO.sqlite (varendo-db create DIR --scale 10).

#include "bench_common.h"
#include "data_grid.h"
#include "db_query.h"
#include "embedded_server.h"
#include "procedures/catalogue_search.h"
#include "program_user.h"
#include "properties.h"
#include "quick_order.h"
#include "quick_order_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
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

struct Bare : BarePreparedCache {
    // Runs the statement; returns the first column of every row as text.
    QStringList run(const QString &sql, const QVariantHash &params)
    {
        sqlite3_stmt *s = prepare(sql);
        // Each named parameter is bound by dropping its one-character prefix (":KOD" becomes
        // "KOD") and looking that up in params. A name missing from params binds as empty text.
        for (int i = 1; i <= sqlite3_bind_parameter_count(s); ++i) {
            const QString name = QString::fromUtf8(sqlite3_bind_parameter_name(s, i)).mid(1);
            const QByteArray t = params.value(name).toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because t is destroyed at the end of
            // each loop iteration.
            sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        QStringList first;
        const int cols = sqlite3_column_count(s);
        // The volatile sink keeps the reads of the remaining columns from being optimised away, so
        // every column of every row is really fetched.
        volatile qint64 sink = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            first << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
            for (int c = 1; c < cols; ++c)
                if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                    sink += sqlite3_column_bytes16(s, c), sqlite3_column_text16(s, c);
                else
                    sink += sqlite3_column_int64(s, c);
        }
        // Resetting and clearing the bindings lets the same prepared statement be stepped again
        // from the start, with fresh values, for the next line.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return first;
    }
};

// Runs a statement without parameters. It is used only to sample codes from the database.
QStringList column(Bare &b, const QString &sql) { return b.run(sql, {}); }

} // namespace

int main(int argc, char **argv)
{
    // A caller-set platform is kept; otherwise the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QString shots;
    // The --shots pair is removed before the positional arguments are counted, so it may appear
    // anywhere after the program name (index 0).
    const int si = args.indexOf(QStringLiteral("--shots"));
    if (si > 0 && si + 1 < args.size()) {
        shots = args.at(si + 1);
        args.remove(si, 2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_quick_order DIR [CUSTOMER] [RUNS] [--shots OUTDIR]\n");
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
    // The cast relies on the Embedded kind set above, which makes openEngine return an
    // EmbeddedEngine.
    auto *embedded = static_cast<EmbeddedEngine *>(engine.get());
    Bare bare{embedded->session().handle(), {}};
    const QString customer = args.size() > 2 ? args.at(2) : QStringLiteral("DEMO01");
    // A RUNS argument that is not a number gives toInt() == 0, and the timed loops then run zero
    // times.
    const int runs = args.size() > 3 ? args.at(3).toInt() : 7;
    TProgramUser user;
    user.CariKodu = customer;
    user.KullaniciKodu = customer;
    user.Plasiyermi = QStringLiteral("H");

    // 300 product codes, 100 manufacturer codes, 80 OEM numbers, 20 unknown codes, spread over the table.
    const QStringList codes = column(bare, QStringLiteral(
        "SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF=1 AND LISTE_FIAT>0 AND rowid % 600 = 7 LIMIT 300"));
    // The rowid modulo spreads the samples over the whole table instead of taking its first rows.
    const QStringList makers = column(bare, QStringLiteral(
        "SELECT URETICI_KODU FROM TB_STOKSABIT WHERE AKTIF=1 AND URETICI_KODU<>'' AND rowid % 1700 = 3 LIMIT 100"));
    const QStringList oems = column(bare, QStringLiteral(
        "SELECT OEM_NO FROM (SELECT OEM_NO, ROW_NUMBER() OVER (ORDER BY STOK_KODU) AS rn FROM TB_STOKOEM) WHERE rn % 900 = 5 LIMIT 80"));
    // Product lines alternate separators: every third one (i = 0, 3, …) uses a tab, the rest a
    // semicolon. Quantities cycle from 1 to 24, so i = 25 gets 1 + 25 % 24 = 2.
    QStringList lines;
    for (int i = 0; i < codes.size(); ++i)
        lines << codes.at(i) + (i % 3 == 0 ? QStringLiteral("\t") : QStringLiteral(";")) + QString::number(1 + i % 24);
    for (const QString &m : makers)
        lines << m + QStringLiteral(";2");
    for (const QString &o : oems)
        lines << o + QStringLiteral(" 4");
    // Unknown codes fill up to exactly 500 lines. If the three samples returned their full 300 +
    // 100 + 80, this adds 20. Shorter samples get more unknown codes.
    for (int i = 0; lines.size() < 500; ++i)
        lines << QStringLiteral("YOK-%1;1").arg(i);
    const QString pad = lines.join(u'\n');

    QTextStream out(stdout);
    QList<double> client, bareTimes;
    QList<PadResult> last;
    // A new resolver is built inside each timed run, so its construction is part of the client
    // time. Only the last run's results are kept, for the counts.
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        QuickOrderResolver resolver(*engine, user);
        last = resolver.resolve(ParsePad(pad));
        client << t.nsecsElapsed() / 1e6;
    }
    const QString exact = QStringLiteral("SELECT STOK_KODU,STOK_ADI FROM TB_STOKSABIT WHERE STOK_KODU=:KOD AND AKTIF=1");
    const QString other = QStringLiteral(
        "SELECT STOK_KODU,STOK_ADI,'U' AS ESLESME FROM TB_STOKSABIT WHERE URETICI_KODU=:KOD AND AKTIF=1 "
        "UNION SELECT s.STOK_KODU,s.STOK_ADI,'O' AS ESLESME FROM TB_STOKOEM o INNER JOIN TB_STOKSABIT s "
        "ON s.STOK_KODU=o.STOK_KODU WHERE o.OEM_NO=:KOD AND s.AKTIF=1 ORDER BY 1");
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The customer's basket is read once per run, inside the timing.
        bare.run(QStringLiteral("SELECT stok_kodu,miktar FROM tb_sepet WHERE cari_kodu=:c"), {{QStringLiteral("c"), customer}});
        QSet<QString> loaded;
        for (const PadLine &l : ParsePad(pad)) {
            // An exact product code is tried first. The manufacturer/OEM union runs only when that
            // finds nothing.
            QStringList found = bare.run(exact, {{QStringLiteral("KOD"), l.code}});
            if (found.isEmpty())
                found = bare.run(other, {{QStringLiteral("KOD"), l.code}});
            // A product's statement runs only when the look-up found exactly one product not yet
            // loaded in this run. Keys are compared upper-cased, so "ab1" and "AB1" load once. A
            // code matching several products, or none, loads nothing.
            if (found.size() == 1 && !loaded.contains(found.first().toUpper())) {
                loaded.insert(found.first().toUpper());
                const SearchStatement st = buildProductStatement(found.first(), customer);
                bare.run(st.sql, st.params);
            }
        }
        bareTimes << t.nsecsElapsed() / 1e6;
    }
    // Each comparison adds 1 or 0, counting the outcomes of the last client run.
    int added = 0, rounded = 0, refused = 0, several = 0;
    for (const PadResult &r : last) {
        added += r.outcome == PadOutcome::Added;
        rounded += r.outcome == PadOutcome::Rounded;
        refused += r.outcome == PadOutcome::Refused;
        several += r.outcome == PadOutcome::Several;
    }
    out << "lines\tadded\trounded\trefused\tseveral\tclient ms (median)\tbare ms (median)\tratio\n";
    // std::max keeps the ratio from dividing by zero. For example, client 120.0 ms and bare 40.0
    // ms print 3.00.
    out << last.size() << '\t' << added << '\t' << rounded << '\t' << refused << '\t' << several << '\t'
        << QString::number(median(client), 'f', 1) << '\t' << QString::number(median(bareTimes), 'f', 1) << '\t'
        << QString::number(median(client) / std::max(0.001, median(bareTimes)), 'f', 2) << '\n';

    if (!shots.isEmpty()) {
        // Every outcome on one pad: a code, a manufacturer code, an OEM number, a case completion, a
        // quantity not a multiple of the minimum, zero price, an unknown code, a decimal quantity and
        // a code several products share.
        auto one = [&](const QString &sql) { const QStringList l = column(bare, sql); return l.value(0); };
        // The quantity is one less than the second unit's BR2_PAYDA. With BR2_PAYDA = 6 the line
        // reads "<code>;5", which should offer the case completion.
        const QString caseCode = one(QStringLiteral("SELECT STOK_KODU||';'||(BR2_PAYDA-1) FROM TB_STOKSABIT WHERE AKTIF=1 AND LISTE_FIAT>0 AND BR2_PAYDA>=4 AND BR1_PAYDA=1 LIMIT 1"));
        const QString minCode = one(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF=1 AND LISTE_FIAT>0 AND BR1_PAYDA>=2 LIMIT 1"));
        const QString zero = one(QStringLiteral("SELECT STOK_KODU FROM TB_STOKSABIT WHERE AKTIF=1 AND LISTE_FIAT=0 LIMIT 1"));
        const QString shared = one(QStringLiteral("SELECT URETICI_KODU FROM TB_STOKSABIT WHERE AKTIF=1 AND URETICI_KODU<>'' GROUP BY URETICI_KODU HAVING COUNT(*)>1 LIMIT 1"));
        // value(0) on an empty sample gives an empty string. When no zero-price product exists,
        // that entry becomes an empty line in the pad.
        QStringList shotPad{QStringLiteral("# atölyeden gelen liste"), codes.value(0) + QStringLiteral("\t2"),
                            makers.value(0) + QStringLiteral(";1"), oems.value(0) + QStringLiteral(" 1 adet"),
                            caseCode, minCode + QStringLiteral(";1"),
                            zero.isEmpty() ? QString() : zero + QStringLiteral(";1"), QStringLiteral("BILINMEYEN-42;3"),
                            codes.value(1) + QStringLiteral("\t2,5"), shared + QStringLiteral(";2")};
        TProperties props;
        // The dialog receives the engine through a callable rather than a reference.
        TfrmHizliSiparis dlg([&] { return engine.get(); }, user, props);
        dlg.pad()->setPlainText(shotPad.join(u'\n'));
        // check() resolves the pad before the window is shown. processEvents() then lets it paint,
        // so grab() captures the filled result.
        dlg.check();
        dlg.show();
        app.processEvents();
        dlg.grab().save(shots + QStringLiteral("/quick_order_pad.png"));
        // When a shared manufacturer code was found, the parentheses stay empty.
        out << "shot: " << shots << "/quick_order_pad.png (" << (shared.isEmpty() ? "no shared code" : "") << ")\n";
    }
    return 0;
}
