// Account speed, each figure beside the bare work underneath:
//   - the movements of a customer with 10,000 movements (ap_CariHareket with its totals through the
//     statement layer, and on the movements page), beside the same statement run on bare SQLite;
//   - the account statement of 1,000 rows as PDF (ap_CariHareketDokumu, the report, the PDF), beside
//     a bare QPdfWriter loop drawing the same cells.
//
//   bench_finance [RUNS]
// A small demo database is built in a temporary folder; two customers get 10,000 and 1,000 movements.

#include "bench_common.h"
#include "account_reports.h"
#include "data_grid.h"
#include "embedded_server.h"
#include "finance_pages.h"
#include "program_user.h"
#include "properties.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QFont>
#include <QPainter>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

// One spec gives both the database file for createDatabase and the engine, so both use the same
// file.
ConnectionSpec specFor(const QString &dir)
{
    return EmbeddedSpec(dir, QStringLiteral("bench-finance"));
}

// Adds a customer and n movements straight through sqlite3 in one transaction. The busy timeout
// waits up to 5,000 ms if the file is locked.
void addMovements(const QString &file, const char *cari, int n)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *c = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tb_carisabit (cari_kod, cari_isim, il, ilce) VALUES (?1, 'Hız Deneme Oto', 'İSTANBUL', 'ŞİŞLİ')",
                       -1, &c, nullptr);
    // The code is a literal that outlives the statement, so SQLITE_STATIC needs no copy.
    sqlite3_bind_text(c, 1, cari, -1, SQLITE_STATIC);
    sqlite3_step(c);
    sqlite3_finalize(c);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &st, nullptr);
    // Ten movements per day, starting n/10 days back. For n = 10,000 that is 1,000 days back, and
    // i = 9,999 lands on day 999, yesterday.
    const QDate start = QDate::currentDate().addDays(-n / 10);
    for (int i = 0; i < n; ++i) {
        // Two of every three rows are invoices: i % 3 equal to 0 or 1 is an invoice, 2 is a cash
        // collection.
        const bool invoice = i % 3 != 2;
        const QByteArray d = start.addDays(i / 10).toString(Qt::ISODate).toUtf8();
        // An invoice falls due 30 days after its date; a collection falls due the same day.
        const QByteArray v = start.addDays(i / 10 + (invoice ? 30 : 0)).toString(Qt::ISODate).toUtf8();
        // The number is a letter plus i padded to 12 digits: i = 42 is an invoice, giving
        // "F000000000042".
        const QByteArray no = QStringLiteral("%1%2").arg(invoice ? u'F' : u'T').arg(i, 12, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, cari, -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because d, v and no are destroyed at the
        // end of each iteration.
        sqlite3_bind_text(st, 2, d.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, v.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, no.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, invoice ? "SATIŞ FATURASI" : "NAKİT TAHSİLAT", -1, SQLITE_STATIC);
        // Invoice debit is 100 + i % 97: i = 100 gives 103.0. Collection credit is 150 + i % 89: i
        // = 2 gives 152.0.
        sqlite3_bind_double(st, 6, invoice ? 100.0 + i % 97 : 0.0);
        sqlite3_bind_double(st, 7, invoice ? 0.0 : 150.0 + i % 89);
        sqlite3_bind_text(st, 8, invoice ? "B" : "D", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    // The single commit writes all the rows at once, before the engine opens the file.
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The bare statement: the movements with their running balance and the two documents joined, every
// column read, then the two totals.
double bareMovements(const QString &file, const char *cari, int runs, int *rows)
{
    sqlite3 *db = nullptr;
    // A separate read-only connection holds the bare statement, so it shares nothing with the
    // engine.
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char *sql =
        "SELECT h.TARIH, h.BELGE_NO, h.ACIKLAMA, h.PLASIYER_KODU, h.VADE_TARIHI, h.BORC, h.ALACAK, "
        "ROUND(SUM(h.BORC - h.ALACAK) OVER (ORDER BY h.TARIH, h.INCKEYNO ROWS UNBOUNDED PRECEDING), 2), "
        "e.UUID, e.TIP, k.KARGOHTML, h.HAREKET_TURU FROM TBLCAHAR h "
        "LEFT JOIN TB_EBELGE e ON e.BELGE_NO = h.BELGE_NO AND e.CARI_KOD = h.CARI_KOD "
        "LEFT JOIN TB_KARGOTAKIP k ON k.BELGE_NO = h.BELGE_NO AND k.CARI_KOD = h.CARI_KOD "
        "WHERE h.CARI_KOD = ?1 ORDER BY h.TARIH, h.INCKEYNO";
    // Both statements are prepared once, before the loop, so preparing is not timed.
    sqlite3_stmt *st = nullptr, *tot = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    sqlite3_prepare_v2(db, "SELECT SUM(BORC), SUM(ALACAK) FROM TBLCAHAR WHERE CARI_KOD = ?1", -1, &tot, nullptr);
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        int n = 0;
        sqlite3_bind_text(st, 1, cari, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            // Fetching every column value makes each run read all the columns, inside the timing.
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                sqlite3_column_value(st, i);
        }
        sqlite3_reset(st);
        // The totals query steps once per run and counts in the same time.
        sqlite3_bind_text(tot, 1, cari, -1, SQLITE_STATIC);
        sqlite3_step(tot);
        sqlite3_reset(tot);
        times << t.nsecsElapsed() / 1e6;
        *rows = n;
    }
    sqlite3_finalize(st);
    sqlite3_finalize(tot);
    sqlite3_close(db);
    // rows holds the row count of the last run.
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is forced, because the page and the PDF need a QApplication.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The number of runs comes from the first argument, 15 by default.
    const int runs = app.arguments().value(1, QStringLiteral("15")).toInt();
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    EmbeddedServer::registerEngine();
    std::printf("building a small demo database in %s ...\n", qPrintable(dir));
    EmbeddedServer::CreateOptions o;
    // A small database of 500 products and 20 customers; the two busy customers are added after it
    // is created.
    o.products = 500;
    o.customers = 20;
    const QString file = EmbeddedServer::databaseFile(specFor(dir));
    EmbeddedServer::createDatabase(file, QStringLiteral("varendo"), QStringLiteral("VarendoDemo2026"), o);
    // The movements are written before the engine opens the file.
    addMovements(file, "HIZ10000", 10000);
    addMovements(file, "HIZ1000", 1000);
    auto engine = openEngine(specFor(dir), QStringLiteral("bench"));

    QList<double> open;
    int n = 0;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        const CariHareketSonucu s = CariHareketGetir(*engine, QStringLiteral("HIZ10000"));
        open << t.nsecsElapsed() / 1e6;
        n = s.rows.rowCount();
    }
    int bareRows = 0;
    const double bare = bareMovements(file, "HIZ10000", runs, &bareRows);
    // The guard gives a ratio of 0 when the bare time measures zero.
    std::printf("movements of a customer, %d rows, with totals (ap_CariHareket): median %.2f ms   "
                "[bare statement %.2f ms, %d rows, x%.1f]\n",
                n, median(open), bare, bareRows, bare > 0 ? median(open) / bare : 0.0);

    // The same on the movements page: the call, the grid model, the totals and the balance box.
    TProperties props;
    TProgramUser user;
    user.CariKodu = QStringLiteral("HIZ10000");
    user.Plasiyermi = QStringLiteral("E");
    QWidget holder;
    FinanceHost host;
    // The host hands out the open engine and moves each page's content into holder. holder is
    // declared before pages, so it outlives them.
    host.engine = [&] { return engine.get(); };
    host.setPageContent = [&](const QString &, QWidget *c) { c->setParent(&holder); };
    TFinancePages pages(props, user, host);
    // The pages are installed before the first button press is timed.
    pages.install();
    QList<double> page;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // One timed press of the account button.
        pages.btnCariHesapClick();
        page << t.nsecsElapsed() / 1e6;
    }
    std::printf("movements on the page (call, grid, totals): median %.2f ms\n", median(page));

    QList<double> pdf;
    QList<double> report;
    QList<double> barePdf;
    // At least three runs, otherwise a third of runs: 15 gives 5.
    for (int r = 0; r < std::max(3, runs / 3); ++r) {
        QElapsedTimer t;
        t.start();
        const std::optional<Report> rep = CariHareketRaporuHazirla(*engine, QStringLiteral("HIZ1000"), QStringLiteral("TORVAL"));
        // called is the time of the data call alone, so report below is the report-and-PDF part:
        // the total minus called.
        const double called = t.nsecsElapsed() / 1e6;
        WriteReportPdf(*rep, tmp.filePath(QStringLiteral("ekstre.pdf")));
        pdf << t.nsecsElapsed() / 1e6;
        report << pdf.last() - called;
        // The bare side: the same cells drawn by a bare QPdfWriter loop at fixed places, no measuring,
        // no title block, no paging decisions beyond a fixed row count.
        t.restart();
        QPdfWriter w(tmp.filePath(QStringLiteral("bare.pdf")));
        // At 300 dpi, width() and height() are in device pixels of the page.
        w.setResolution(300);
        {
            QPainter p(&w);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(8);
            p.setFont(f);
            // Sixty rows fit on a page, and each page is split into seven equal columns whatever
            // the cell count.
            const int rowH = w.height() / 60, colW = w.width() / 7;
            int y = 0;
            for (const ReportRow &row : rep->table->rows) {
                // A new page starts when the next row would cross the bottom edge.
                if (y + rowH > w.height()) {
                    w.newPage();
                    y = 0;
                }
                for (int c = 0; c < row.cells.size(); ++c)
                    p.drawText(QPointF(c * colW, y + rowH), row.cells.at(c));
                y += rowH;
            }
        }
        barePdf << t.nsecsElapsed() / 1e6;
    }
    std::printf("account statement of 1,000 rows as PDF (call, report, PDF): median %.1f ms, of which the report and "
                "PDF %.1f ms   [bare QPdfWriter loop drawing the same cells %.1f ms, x%.2f]\n",
                median(pdf), median(report), median(barePdf), median(barePdf) > 0 ? median(report) / median(barePdf) : 0.0);
    return 0;
}
