// Delivery-note speed, each figure beside the bare statements underneath (recorded as SQLite ran them,
// then prepared once and stepped through sqlite3, every column read; see bare_replay.h):
//   - listing the 5,000 open order lines of a customer (what the delivery-note dialog loads);
//   - writing a 300-line delivery note through the ERP component (one transaction: header, extras,
//     lines, delivered quantities, stock);
//   - closing 300 order lines (two statements per line through the component's query object).
//
//   bench_delivery [RUNS]
// A small demo database is built in a temporary folder; customer HIZSEVK gets 100 orders of 50 lines.

#include "bare_replay.h"
#include "bench_common.h"
#include "db_query.h"
#include "delivery_note.h"
#include "embedded_server.h"
#include "erp/erp_tables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

// The customer code is also the STHAR_ACIKLAMA mark put on every inserted order line, which
// resetState and written use to find them.
const char *Cari = "HIZSEVK";
// 100 orders of 50 lines give the 5,000 open lines the listing must return.
constexpr int Orders = 100;
constexpr int LinesPerOrder = 50;
// The note and the closing both take the first 300 rows of their row sets.
constexpr int NoteLines = 300;

// Any failing statement prints the error and the SQL and ends the process with code 2.
void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "failed: %s\n  %s\n", error, sql);
        std::exit(2);
    }
}

// All inserts run in one transaction: the customer, a zero-balance depot 1 row for each product
// that lacks one, then the order headers and lines through two prepared statements that are
// reused.
void addOrders(sqlite3 *db)
{
    exec(db, "BEGIN");
    exec(db, "INSERT INTO tb_carisabit (cari_kod, cari_isim, il, ilce, plasiyer_kodu) "
             "VALUES ('HIZSEVK', 'Hız Sevk Oto', 'İSTANBUL', 'ŞİŞLİ', 'P01')");
    // The NOT IN filter only adds the depot 1 rows that are missing, so existing rows are not
    // duplicated.
    exec(db, "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE) SELECT STOK_KODU, 1, 0 FROM TB_STOKSABIT "
             "WHERE STOK_KODU NOT IN (SELECT STOK_KODU FROM TB_STOKDEPO WHERE DEPO_KODU = 1)");
    QList<QByteArray> codes;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT STOK_KODU FROM TB_STOKSABIT ORDER BY STOK_KODU", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            codes << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_stmt *h = nullptr, *l = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, ACIKLAMA) "
                           "VALUES (0, '6', ?1, 'HIZSEVK', ?2, 2, '')", -1, &h, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_GCMIK2, FIRMA_DOVTUT, STHAR_GCKOD, "
                           "STHAR_TARIH, STHAR_NF, STHAR_BF, STHAR_SATISK, STHAR_SATISK2, STHAR_KDV, STHAR_FTIRSIP, STHAR_HTUR, "
                           "STHAR_ACIKLAMA, STHAR_CARIKOD, STRA_SIPKONT, DEPO_KODU, SUBE_KODU, EKALAN1) VALUES "
                           "(?1, ?2, 10, 10, 0, 'C', ?3, 80, 100, 0.0001, 5, 20, '6', 'H', 'HIZSEVK', 'HIZSEVK', ?4, 1, 0, '')",
                       -1, &l, nullptr);
    const QDate start = QDate::currentDate().addDays(-Orders);
    for (int o = 0; o < Orders; ++o) {
        // Order numbers are B plus the order index from 1, zero-padded to 14 digits, e.g. o = 0
        // gives B00000000000001.
        const QByteArray no = QStringLiteral("B%1").arg(o + 1, 14, 10, QLatin1Char('0')).toUtf8();
        // Orders are dated one a day, from 100 days ago up to yesterday.
        const QByteArray date = start.addDays(o).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(h, 1, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(h, 2, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(h);
        sqlite3_reset(h);
        for (int i = 0; i < LinesPerOrder; ++i) {
            const QByteArray &code = codes.at((o * LinesPerOrder + i) % codes.size());
            sqlite3_bind_text(l, 1, code.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(l, 2, no.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(l, 3, date.constData(), -1, SQLITE_TRANSIENT);
            // The line number from 1 to 50 is bound into STRA_SIPKONT.
            sqlite3_bind_int(l, 4, i + 1);
            sqlite3_step(l);
            sqlite3_reset(l);
        }
    }
    sqlite3_finalize(h);
    sqlite3_finalize(l);
    exec(db, "COMMIT");
}

// Everything a note or a closing changed, back as it was (stock plenty for every line).
void resetState(sqlite3 *db)
{
    exec(db, "BEGIN");
    // Order lines go back to open: type H, nothing delivered and YEDEK17 cleared.
    exec(db, "UPDATE TBLSIPATRA SET FIRMA_DOVTUT = 0, STHAR_HTUR = 'H', YEDEK17 = NULL WHERE STHAR_ACIKLAMA = 'HIZSEVK'");
    exec(db, "DELETE FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'HIZSEVK'");
    exec(db, "DELETE FROM TBLFATUIRS WHERE CARI_KODU = 'HIZSEVK' AND FTIRSIP = '3'");
    exec(db, "DELETE FROM TBLFATUEK WHERE CKOD = 'HIZSEVK' AND FKOD = '3'");
    // Every depot 1 balance is set to 1,000,000, so no line runs short of stock.
    exec(db, "UPDATE TB_STOKDEPO SET BAKIYE = 1000000 WHERE DEPO_KODU = 1");
    exec(db, "COMMIT");
}

// What a note or a closing wrote: delivered and closed order lines, note lines and their amount.
QString written(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT (SELECT SUM(FIRMA_DOVTUT) FROM TBLSIPATRA WHERE STHAR_ACIKLAMA = 'HIZSEVK'), "
                           "(SELECT COUNT(*) FROM TBLSIPATRA WHERE STHAR_ACIKLAMA = 'HIZSEVK' AND STHAR_HTUR = 'K'), "
                           "(SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'HIZSEVK'), "
                           "(SELECT GROUP_CONCAT(FATIRS_NO || ':' || GENELTOPLAM) FROM TBLFATUIRS WHERE CARI_KODU = 'HIZSEVK')",
                       -1, &st, nullptr);
    // The query is made of scalar subqueries, so it always yields exactly one row; a NULL column
    // becomes an empty part.
    sqlite3_step(st);
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
    sqlite3_finalize(st);
    // The four parts are joined with | into one fingerprint that both sides must reproduce.
    return parts.join(u'|');
}

// A zero or negative denominator gives 0 instead of a division.
double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The closing statements carry their values as text, so each is a new statement to SQLite: the bare
// side that matches compiles each one too (prepare, step, finalize).
double bareCompiled(sqlite3 *db, const QList<QByteArray> &statements)
{
    QElapsedTimer t;
    t.start();
    for (const QByteArray &sql : statements) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "bare prepare failed: %s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
        // Each statement is stepped to its end and any rows are dropped.
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_finalize(st);
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Runs come from the first argument, 15 when it is absent.
    const int runs = app.arguments().value(1, QStringLiteral("15")).toInt();
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    EmbeddedServer::registerEngine();
    std::printf("building a small demo database in %s ...\n", qPrintable(dir));
    EmbeddedServer::CreateOptions o;
    o.products = 500;
    o.customers = 20;
    const ConnectionSpec spec = EmbeddedSpec(dir, QStringLiteral("bench-delivery"));
    EmbeddedServer::createDatabase(EmbeddedServer::databaseFile(spec), QStringLiteral("varendo"),
                                   QStringLiteral("VarendoDemo2026"), o);
    auto engine = openEngine(spec, QStringLiteral("bench"));
    // The raw handle is the engine's own connection, so the recorder, the bare replays and the
    // client all work on the same database.
    sqlite3 *db = static_cast<EmbeddedEngine *>(engine.get())->session().handle();
    addOrders(db);
    // The state is reset right after the orders are added, so stock is plentiful before the first
    // note is written.
    resetState(db);
    StatementRecorder recorder(db);

    // 1. The open lines of the customer, as the delivery-note dialog loads them.
    OpenLineFilter filter;
    filter.subeKodu = 0;
    filter.cariKodu = QString::fromLatin1(Cari);
    // The warm-up listing runs before recording starts, so only one listing's statements are
    // recorded.
    RowSet lines = LoadDeliveryLines(*engine, filter); // warm-up
    recorder.start();
    lines = LoadDeliveryLines(*engine, filter);
    recorder.stop();
    BareReplay bareList(db, recorder.statements());
    QStringList clientKeys;
    for (int r = 0; r < lines.rowCount(); ++r)
        clientKeys << asText(lines.value(r, u"INCKEYNO"));
    // The bare replay must return the same INCKEYNO values in the same order, and the client must
    // list exactly 5,000 rows; otherwise the program stops with code 3.
    if (bareList.run("INCKEYNO") != clientKeys || lines.rowCount() != Orders * LinesPerOrder) {
        std::fprintf(stderr, "the bare statement does not return the %d lines the client listed\n", int(lines.rowCount()));
        return 3;
    }
    QList<double> list, bareListTimes;
    // Each run times the client listing, then the bare replay of the recorded statements.
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        lines = LoadDeliveryLines(*engine, filter);
        list << t.nsecsElapsed() / 1e6;
        t.restart();
        bareList.run();
        bareListTimes << t.nsecsElapsed() / 1e6;
    }
    std::printf("open order lines of a customer, %d rows (delivery-note listing): median %.2f ms   "
                "[bare: the same statement through sqlite3, same rows, %.2f ms; x%.1f]\n",
                int(lines.rowCount()), median(list), median(bareListTimes), ratio(median(list), median(bareListTimes)));

    // 2. A 300-line delivery note through the ERP component.
    DeliverySettings settings;
    settings.seriNo = QStringLiteral("I");
    settings.aktarimSirketi = QStringLiteral("BENCH");
    settings.erpUser = QStringLiteral("bench");
    settings.userCode = QStringLiteral("DESTEK");
    settings.plasiyerKodu = QStringLiteral("DESTEK");
    // The factory makes a new table kernel over the engine each time it is called; the report
    // callback ignores every report.
    const erp::KernelFactory kernel = [&] { return erp::CreateTableKernel(*engine, [](const Report &) {}); };
    QList<int> selected;
    // The indexes 0 to 299 select the first 300 rows of lines, the row set from the last listing
    // run.
    for (int i = 0; i < NoteLines; ++i)
        selected << i;
    auto writeNote = [&] {
        DeliveryRequest req;
        req.cariKodu = QString::fromLatin1(Cari);
        req.subeKodu = 0;
        req.plasiyerKodu = QStringLiteral("P01");
        WriteDeliveryNote(kernel, settings, req, lines, selected);
    };
    // The warm-up note is undone by the reset, so the recorded note starts from the same state as
    // every timed run.
    writeNote(); // warm-up
    resetState(db);
    recorder.start();
    writeNote();
    recorder.stop();
    // The fingerprint of the recorded note is what each timed client write and each bare replay
    // must match.
    const QString clientNote = written(db);
    BareReplay bareNote(db, recorder.statements());
    QList<double> note, bareNoteTimes;
    // The write loops run runs / 2 times, but at least 3; the default 15 gives 7.
    for (int r = 0; r < std::max(3, runs / 2); ++r) {
        // Each side starts from a reset state, so both write the same note onto the same data.
        resetState(db);
        QElapsedTimer t;
        t.start();
        writeNote();
        note << t.nsecsElapsed() / 1e6;
        if (written(db) != clientNote) {
            std::fprintf(stderr, "the client wrote another note than the recorded one\n");
            return 3;
        }
        resetState(db);
        t.restart();
        bareNote.run();
        bareNoteTimes << t.nsecsElapsed() / 1e6;
        if (written(db) != clientNote) {
            std::fprintf(stderr, "the bare statements wrote another note than the client: %s / %s\n", qPrintable(written(db)),
                         qPrintable(clientNote));
            return 3;
        }
    }
    std::printf("delivery note of %d lines (ERP component, one transaction): median %.2f ms   "
                "[bare: its %d statements through sqlite3, same rows written (%s), %.2f ms; x%.1f]\n",
                NoteLines, median(note), bareNote.size(), qPrintable(clientNote), median(bareNoteTimes),
                ratio(median(note), median(bareNoteTimes)));

    // 3. Closing 300 lines: the two statements per line through the component's query object.
    resetState(db);
    // The closing lines are loaded after a reset, so every order line is open again.
    const RowSet closing = LoadClosingLines(*engine, filter);
    auto closeLines = [&] { CloseOrderLines(kernel, settings, 0, *engine, closing, selected, false); };
    closeLines(); // warm-up
    resetState(db);
    recorder.start();
    closeLines();
    recorder.stop();
    const QString clientClosed = written(db);
    BareReplay bareClose(db, recorder.statements());
    // The same recorded texts feed bareCompiled, which prepares each one anew on every run, while
    // bareClose prepares them once.
    const QList<QByteArray> closingStatements = recorder.statements();
    QList<double> close, bareCloseTimes, bareCompiledTimes;
    for (int r = 0; r < std::max(3, runs / 2); ++r) {
        resetState(db);
        QElapsedTimer t;
        t.start();
        closeLines();
        close << t.nsecsElapsed() / 1e6;
        resetState(db);
        t.restart();
        bareClose.run();
        bareCloseTimes << t.nsecsElapsed() / 1e6;
        // Both bare variants must leave the same fingerprint as the client's closing, or the
        // program stops with code 3.
        if (written(db) != clientClosed) {
            std::fprintf(stderr, "the bare statements closed other lines than the client\n");
            return 3;
        }
        resetState(db);
        bareCompiledTimes << bareCompiled(db, closingStatements);
        if (written(db) != clientClosed) {
            std::fprintf(stderr, "the compiled bare statements closed other lines than the client\n");
            return 3;
        }
    }
    std::printf("closing %d order lines (two statements a line): median %.2f ms   "
                "[bare: its %d statements through sqlite3, same lines closed (%s): compiled each time as the new texts "
                "they are %.2f ms, x%.1f; prepared once %.2f ms, x%.1f]\n",
                NoteLines, median(close), bareClose.size(), qPrintable(clientClosed), median(bareCompiledTimes),
                ratio(median(close), median(bareCompiledTimes)), median(bareCloseTimes),
                ratio(median(close), median(bareCloseTimes)));
    // The last reset returns the order data to its starting state.
    resetState(db);
    return 0;
}
