// Order approval and transfer speed, each figure beside the bare SQLite work underneath:
//   - recomputing the totals of a 300-line order (lines read, exact decimals, one update) against the
//     same read and a single update with the sums computed by SQLite;
//   - transferring a 300-line order into the ERP tables (claim, price look-ups, document, lines, extra
//     texts, mark) against plain prepared inserts of the same rows in one transaction;
//   - refreshing the approval list with 1,000 waiting orders (EXEC ap_BekleyenSiparis) against the
//     procedure's statement run directly.
//
//   bench_order_transfer [RUNS]
// A schema-only database is built in a temporary folder and filled with generated rows.

#include "bench_common.h"
#include "db_query.h"
#include "embedded_server.h"
#include "erp/erp_tables.h"
#include "order_store.h"
#include "order_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

// Both engines and the file path are derived from this one spec, so every connection opens the
// same database file.
ConnectionSpec specFor(const QString &dir)
{
    return EmbeddedSpec(dir, QStringLiteral("bench-order-transfer"));
}

// Writes through its own named Qt connection in one transaction. The inner scope destroys the
// QSqlDatabase and QSqlQuery before removeDatabase, which Qt needs so the connection is no longer
// in use.
void fill(const QString &file, int products, int waitingOrders)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        // Reference rows for branch 0 (with depot 1) and condition K1 (discount 5, 30 days), used
        // by the customers below.
        q.exec(QStringLiteral("INSERT INTO TBLSFATUPRM (SUBE_KODU, C_YEDEK16) VALUES (0, 'E')"));
        q.exec(QStringLiteral("INSERT INTO TB_SUBELER (SUBE_KODU, DEPO_KODU, SUBE_ADI) VALUES (0, 1, 'MERKEZ')"));
        q.exec(QStringLiteral("INSERT INTO TB_KOSUL (KOSUL_KODU, ACIKLAMA, GENEL_ISK1, VADE_GUN) VALUES ('K1', 'Bayi', 5, 30)"));
        // 200 customers, C0000 to C0199 (zero-padded to four digits), all with salesperson P01 and
        // condition K1.
        for (int c = 0; c < 200; ++c)
            q.exec(QStringLiteral("INSERT INTO tb_carisabit (cari_kod, cari_isim, il, ilce, plasiyer_kodu, kosul_kodu) "
                                  "VALUES ('C%1', 'Müşteri %1 Otomotiv', 'ANKARA', 'OSTİM', 'P01', 'K1')").arg(c, 4, 10, QLatin1Char('0')));
        // Products P00000 onward: list price 10 + p % 400, purchase price 6 + p % 300, brand M(p %
        // 7). For example, p = 401 gives list 11, purchase 107 and brand M2.
        for (int p = 0; p < products; ++p)
            q.exec(QStringLiteral("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, alis_fiat1, KDV_ORANI) "
                                  "VALUES ('P%1', 'Ürün %1', 'M%2', %3, %4, 20)")
                       .arg(p, 5, 10, QLatin1Char('0')).arg(p % 7).arg(10 + p % 400).arg(6 + p % 300));
        // the 300-line order, number 1
        q.exec(QStringLiteral("INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, siparis_not, genel_isk1o, "
                              "genel_isk2o, onaylanmis) VALUES (1, 'C0000', 'C0000', 'bench', 10, 5, 'H')"));
        // Order 1 lines P00000 to P00299: quantity 1 + l % 9, gross and net price 10 + l % 400,
        // line discounts 10 and 5. For example, l = 10 gives quantity 2 and price 20.
        for (int l = 0; l < 300; ++l)
            q.exec(QStringLiteral("INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, netfiyat, "
                                  "kdv_orani, isk1, isk2, DEPO_KODU) VALUES (1, 'C0000', 'P%1', %2, %3, %3, 20, 10, 5, 1)")
                       .arg(l, 5, 10, QLatin1Char('0')).arg(1 + l % 9).arg(10 + l % 400));
        // Waiting orders are numbered from 100 so they stay apart from order 1. Customers cycle
        // every 200 and every tenth order is locked. For example, o = 10 gives order 110 for
        // C0010, locked 'E', with products P00030 to P00032.
        for (int o = 0; o < waitingOrders; ++o) {
            q.exec(QStringLiteral("INSERT INTO tb_siparis (siparis_no, cari_kodu, kayit_carikodu, siparis_not, genel_toplam, "
                                  "onaylanmis, kilitli) VALUES (%1, 'C%2', 'C%2', 'not', 1250.5, 'H', '%3')")
                       .arg(100 + o).arg(o % 200, 4, 10, QLatin1Char('0')).arg(o % 10 == 0 ? 'E' : 'H'));
            for (int l = 0; l < 3; ++l)
                q.exec(QStringLiteral("INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat) "
                                      "VALUES (%1, 'C%2', 'P%3', 2, 50)")
                           .arg(100 + o).arg(o % 200, 4, 10, QLatin1Char('0')).arg((o * 3 + l) % products, 5, 10, QLatin1Char('0')));
        }
        q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// Opens read-write without create, so the file must already exist. The 5 s busy timeout lets this
// handle wait while one of the two engine connections to the same file holds a lock.
sqlite3 *bareOpen(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// Steps to the end and touches every column so each row is fully produced, then resets so the
// statement can run again with its bindings kept. Stops on the first result that is not a row and
// returns the count of rows read.
int stepAll(sqlite3_stmt *st)
{
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            sqlite3_column_value(st, i);
    }
    sqlite3_reset(st);
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = app.arguments().value(1, QStringLiteral("20")).toInt();
    QTemporaryDir tmp;
    EmbeddedServer::registerEngine();
    const ConnectionSpec spec = specFor(tmp.path());
    const QString file = EmbeddedServer::databaseFile(spec);
    EmbeddedServer::CreateOptions o;
    // Schema only; fill() below supplies every row the measurements read.
    o.demoData = false;
    EmbeddedServer::createDatabase(file, spec.userName, spec.password, o);
    // 2000 products and 1000 waiting orders of 3 lines each, besides the 300-line order 1.
    fill(file, 2000, 1000);
    auto engine = openEngine(spec, QStringLiteral("bench"));
    // A second connection to the same file, used only by the ERP table kernel during transfers.
    auto erpLink = openEngine(spec, QStringLiteral("bench-erp"));
    sqlite3 *bare = bareOpen(file);

    // 1. totals of the 300-line order
    QList<double> totals, bareTotals;
    // Order-level discounts of 10 % and 5 % and a zero third. Together they give the 0.855 factor
    // (0.90 × 0.95) hard-coded in the bare update.
    const std::array<Decimal, 3> genel{Decimal::fromInt(10), Decimal::fromInt(5), Decimal()};
    OrderTotals t;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer e;
        e.start();
        // Every run recomputes order 1 for C0000. t keeps the last result, whose general total is
        // printed with the timings.
        t = RecalculateOrderTotals(*engine, 1, QStringLiteral("C0000"), genel);
        totals << e.nsecsElapsed() / 1e6;
    }
    {
        sqlite3_stmt *sel = nullptr, *upd = nullptr;
        sqlite3_prepare_v2(bare, "SELECT brutfiyat, miktar, kdv_orani, isk1, isk2, isk3, isk4, isk5, isk6 FROM tb_siparisdetay "
                                 "WHERE cari_kodu = 'C0000' AND siparis_no = 1", -1, &sel, nullptr);
        // The bare update does the same sums in SQLite floating point: gross, discount, and VAT on
        // the discounted amount. Only isk1 and isk2 enter the formula, while the select above
        // reads all six line discounts.
        sqlite3_prepare_v2(bare, "UPDATE tb_siparis SET (brut_toplam, iskonto, kdv) = (SELECT SUM(brutfiyat*miktar), "
                                 "SUM(brutfiyat*miktar*(1-0.855*(1-isk1/100.0)*(1-isk2/100.0))), "
                                 "SUM(brutfiyat*miktar*0.855*(1-isk1/100.0)*(1-isk2/100.0)*kdv_orani/100.0) "
                                 "FROM tb_siparisdetay WHERE siparis_no = 1) WHERE siparis_no = 1", -1, &upd, nullptr);
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer e;
            e.start();
            stepAll(sel);
            // Runs in autocommit, one implicit transaction per update; the reset lets the same
            // prepared statement run on the next pass.
            sqlite3_step(upd);
            sqlite3_reset(upd);
            bareTotals << e.nsecsElapsed() / 1e6;
        }
        sqlite3_finalize(sel);
        sqlite3_finalize(upd);
    }
    // The divisor is floored at 0.001 ms so a zero bare median cannot divide by zero.
    std::printf("totals of a 300-line order: median %.2f ms   [bare read + one SQL update %.2f ms, x%.1f]  (genel %s)\n",
                median(totals), median(bareTotals), median(totals) / std::max(0.001, median(bareTotals)),
                qPrintable(t.genelToplam.toString()));

    // 2. transfer of the 300-line order (the order is set back to waiting between runs)
    TransferSettings s;
    s.seriNo = QStringLiteral("S");
    s.erpUser = QStringLiteral("bench");
    s.userCode = QStringLiteral("DESTEK");
    // The lambda builds a kernel on the ERP connection whenever the transfer asks for one, so ERP
    // writes go through the second connection.
    OrderTransfer transfer(*engine, [&] { return erp::CreateTableKernel(*erpLink, {}); }, s);
    // Dereferenced without a check; fill() always writes order 1, so the header is present.
    const SiparisHeader h = *LoadOrderHeader(*engine, 1);
    const QList<SiparisLine> lines = LinesFromRows(LoadOrderLineRows(*engine, 1));
    QList<double> tr, bareTr;
    // Half the runs, but at least 3: 20 runs give 10, and 4 runs give 3.
    const int trRuns = std::max(3, runs / 2);
    for (int r = 0; r < trRuns; ++r) {
        // Untimed reset: order 1 is set back to not approved and not integrated and the three ERP
        // tables are emptied, so every transfer does the same work on empty tables.
        engine->execute(QStringLiteral("update tb_siparis set onaylanmis='H', entegre='H' where siparis_no=1"), {});
        engine->execute(QStringLiteral("delete from TBLSIPAMAS"), {});
        engine->execute(QStringLiteral("delete from TBLSIPATRA"), {});
        engine->execute(QStringLiteral("delete from TBLFATUEK"), {});
        TransferRequest req;
        QElapsedTimer e;
        e.start();
        transfer.transfer(h, lines, req);
        tr << e.nsecsElapsed() / 1e6;
    }
    {
        // The bare transfer: header, extra texts, a price look-up and an insert for each line, all
        // in one transaction, then the order marked.
        sqlite3_stmt *hdr = nullptr, *ln = nullptr, *ek = nullptr, *price = nullptr, *mark = nullptr;
        sqlite3_prepare_v2(bare, "INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, ACIKLAMA) "
                                 "VALUES (0, '6', ?1, 'C0000', '2026-12-13', '1')", -1, &hdr, nullptr);
        sqlite3_prepare_v2(bare, "INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_TARIH, STHAR_BF, STHAR_NF, "
                                 "STRA_SIPKONT) VALUES (?1, ?2, ?3, '2026-12-13', ?4, ?4, ?5)", -1, &ln, nullptr);
        sqlite3_prepare_v2(bare, "INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK8) VALUES (0, '6', ?1, 'C0000', 'bench')",
                           -1, &ek, nullptr);
        sqlite3_prepare_v2(bare, "SELECT LISTE_FIAT FROM TB_STOKSABIT WHERE STOK_KODU = ?1", -1, &price, nullptr);
        sqlite3_prepare_v2(bare, "UPDATE tb_siparis SET entegre = 'E', entegre_no = ?1 WHERE siparis_no = 1", -1, &mark, nullptr);
        for (int r = 0; r < trRuns; ++r) {
            // Emptied before the timer starts, like the untimed reset on the client side.
            sqlite3_exec(bare, "DELETE FROM TBLSIPAMAS; DELETE FROM TBLSIPATRA; DELETE FROM TBLFATUEK;", nullptr, nullptr, nullptr);
            QElapsedTimer e;
            e.start();
            sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            const QByteArray no = "S00000000000001";
            // With SQLITE_STATIC SQLite reads the buffer in place; no and code each stay alive
            // until their statement has been stepped.
            sqlite3_bind_text(hdr, 1, no.constData(), -1, SQLITE_STATIC);
            sqlite3_step(hdr);
            sqlite3_reset(hdr);
            sqlite3_bind_text(ek, 1, no.constData(), -1, SQLITE_STATIC);
            sqlite3_step(ek);
            sqlite3_reset(ek);
            // One pass per line of order 1, 300 in all. The line number i + 1 goes into
            // STRA_SIPKONT, and list and net price are both bound from brutfiyat.
            for (int i = 0; i < lines.size(); ++i) {
                const QByteArray code = lines[i].stokKodu.toUtf8();
                sqlite3_bind_text(price, 1, code.constData(), -1, SQLITE_STATIC);
                stepAll(price);
                sqlite3_bind_text(ln, 1, code.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(ln, 2, no.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_double(ln, 3, lines[i].miktar.toDouble());
                sqlite3_bind_double(ln, 4, lines[i].brutfiyat.toDouble());
                sqlite3_bind_int(ln, 5, i + 1);
                sqlite3_step(ln);
                sqlite3_reset(ln);
            }
            // The mark update runs after COMMIT, in its own autocommit, but is still inside the
            // timed span.
            sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_bind_text(mark, 1, no.constData(), -1, SQLITE_STATIC);
            sqlite3_step(mark);
            sqlite3_reset(mark);
            bareTr << e.nsecsElapsed() / 1e6;
        }
        for (sqlite3_stmt *st : {hdr, ln, ek, price, mark})
            sqlite3_finalize(st);
    }
    std::printf("transfer of a 300-line order: median %.2f ms   [bare inserts in one transaction %.2f ms, x%.1f]\n",
                median(tr), median(bareTr), median(tr) / std::max(0.001, median(bareTr)));

    // 3. approval list with 1,000 waiting orders
    QList<double> list, bareList;
    // Row count from the last run, printed with the timings.
    int listed = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer e;
        e.start();
        listed = LoadWaitingOrders(*engine, false).rowCount();
        list << e.nsecsElapsed() / 1e6;
    }
    {
        sqlite3_stmt *st = nullptr;
        // The waiting-orders statement written out by hand: one row per order in state H or X,
        // with the customer and branch joined in and a line count from a correlated sub-query.
        const char *sql =
            "SELECT o.siparis_no, IFNULL(b.SUBE_ADI, ''), o.tarih, o.SEVKTIPI, o.SEVKFIRMA, o.kilitli, o.kilit_aciklama, "
            "o.cari_kodu, o.kosul_kodu, (SELECT COUNT(*) FROM tb_siparisdetay d WHERE d.siparis_no = o.siparis_no), "
            "CASE WHEN o.plasiyer_kodu <> '' THEN o.plasiyer_kodu ELSE IFNULL(c.plasiyer_kodu, '') END, o.muhasebe_onay, "
            "IFNULL(c.cari_isim, ''), IFNULL(c.ilce, ''), IFNULL(c.il, ''), o.genel_toplam, o.siparis_not, "
            "CASE WHEN o.IS_NOT <> '' THEN 'E' ELSE 'H' END, o.onaylanmis, o.onaylayan, o.HATAACK, o.kilit_sifre, "
            "o.kilit_aciklama FROM tb_siparis o LEFT JOIN tb_carisabit c ON c.cari_kod = o.cari_kodu "
            "LEFT JOIN TB_SUBELER b ON b.SUBE_KODU = o.SUBE_KODU AND b.DEPO_KODU = o.DEPO_KODU "
            "WHERE o.onaylanmis IN ('H', 'X') ORDER BY 1";
        sqlite3_prepare_v2(bare, sql, -1, &st, nullptr);
        // No reset is needed between passes, because stepAll resets the statement after reading
        // every row.
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer e;
            e.start();
            stepAll(st);
            bareList << e.nsecsElapsed() / 1e6;
        }
        sqlite3_finalize(st);
    }
    std::printf("approval list, %d orders (ap_BekleyenSiparis): median %.2f ms   [bare statement %.2f ms, x%.1f]\n", listed,
                median(list), median(bareList), median(list) / std::max(0.001, median(bareList)));
    // Only the bare handle is closed here; the two engines are released when main returns.
    sqlite3_close(bare);
    return 0;
}
