// Basket and order speed on a demo database, each figure beside the bare SQLite work underneath:
//   - opening a 300-line basket with its four totals (ap_Sepet through the statement layer), and the
//     same on the basket page (listing, totals, grid model);
//   - sending a 300-line order (ap_SiparisKaydetDepo: parameter discovery, the order, its lines, the
//     basket lines removed, one transaction).
//
//   bench_orders [DIR [CUSTOMER [RUNS]]]
// DIR holds VARENDO.sqlite (varendo-db create DIR); without DIR a scale-1 demo database is built in a
// temporary folder. The customer's basket is replaced by 300 lines.

#include "basket_page.h"
#include "basket_store.h"
#include "db_query.h"
#include "embedded_server.h"
#include "program_user.h"
#include "properties.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

using namespace varendo;
using namespace varendo::server;

namespace {

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

ConnectionSpec specFor(const QString &dir)
{
    ConnectionSpec s;
    s.kind = ConnectionSpec::Kind::Embedded;
    s.host = dir;
    s.database = QStringLiteral("VARENDO");
    s.userName = QStringLiteral("varendo");
    s.password = QStringLiteral("VarendoDemo2026");
    s.applicationName = QStringLiteral("bench-orders");
    return s;
}

void fillBasket(StatementEngine &e, const QString &cari, int lines)
{
    e.execute(QStringLiteral("delete from tb_sepet where cari_kodu=:C"), {{QStringLiteral("C"), cari}});
    const RowSet products = e.execute(QStringLiteral(
        "select STOK_KODU from TB_STOKSABIT where LISTE_FIAT > 0 and AKTIF = 1 order by STOK_KODU limit :N"),
        {{QStringLiteral("N"), lines}});
    e.beginTransaction();
    for (int i = 0; i < products.rowCount(); ++i)
        e.execute(QStringLiteral("insert into tb_sepet (cari_kodu,stok_kodu,miktar,plasiyermi,plasiyer_kodu,terminal_no,"
                                 "cep_isk,kayit_id,sp_not,OZELFIYAT,sp_onay) values (:C,:S,:M,'H','',1,0,:C,'',0,1)"),
                  {{QStringLiteral("C"), cari}, {QStringLiteral("S"), products.value(i, 0)}, {QStringLiteral("M"), 1 + i % 7}});
    e.commit();
}

// The bare statement: the basket lines joined to products, stock and discount chains, every column read.
double bareListing(const QString &file, const QString &cari, int runs)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const char *sql =
        "SELECT b.*, s.STOK_ADI, s.LISTE_FIAT, s.KDV_ORANI, s.MARKA, d1.DURUM, d2.DURUM, d3.DURUM, d1.BAKIYE, d2.BAKIYE, "
        "d3.BAKIYE, km.ORAN1, km.ORAN2, km.ORAN3, km.ORAN4, km.ORAN5, km.ORAN6, km.ORAN7 "
        "FROM tb_sepet b LEFT JOIN TB_STOKSABIT s ON s.STOK_KODU = b.stok_kodu "
        "LEFT JOIN tb_carisabit c ON c.cari_kod = b.cari_kodu "
        "LEFT JOIN TB_KOSULISKONTO km ON km.KOSUL_KODU = c.kosul_kodu AND km.MARKA = s.MARKA "
        "LEFT JOIN TB_STOKDEPO d1 ON d1.STOK_KODU = b.stok_kodu AND d1.DEPO_KODU = 1 "
        "LEFT JOIN TB_STOKDEPO d2 ON d2.STOK_KODU = b.stok_kodu AND d2.DEPO_KODU = 2 "
        "LEFT JOIN TB_STOKDEPO d3 ON d3.STOK_KODU = b.stok_kodu AND d3.DEPO_KODU = 3 "
        "WHERE b.cari_kodu = ?1 ORDER BY b.inckeyno";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const QByteArray c = cari.toUtf8();
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        sqlite3_bind_text(st, 1, c.constData(), c.size(), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                sqlite3_column_value(st, i);
        sqlite3_reset(st);
        times << t.nsecsElapsed() / 1e6;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir tmp;
    QString dir = args.value(1);
    const QString cari = args.value(2, QStringLiteral("DEMO01"));
    const int runs = args.value(3, QStringLiteral("30")).toInt();
    const int lines = 300;
    EmbeddedServer::registerEngine();
    if (dir.isEmpty()) {
        dir = tmp.path();
        std::printf("building a scale-1 demo database in %s ...\n", qPrintable(dir));
        EmbeddedServer::CreateOptions o;
        EmbeddedServer::createDatabase(EmbeddedServer::databaseFile(specFor(dir)), QStringLiteral("varendo"),
                                       QStringLiteral("VarendoDemo2026"), o);
    }
    auto engine = openEngine(specFor(dir), QStringLiteral("bench"));
    fillBasket(*engine, cari, lines);

    TProgramUser user;
    user.CariKodu = cari;
    user.KullaniciKodu = cari;
    user.Plasiyermi = QStringLiteral("H");
    user.TerninalNo = 1;
    user.SiparisGecebilme = true;
    BasketStore store(*engine);
    const BasketScope scope = BasketScope::fromUser(user, true);

    QList<double> open;
    BasketStore::Listing l;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        l = store.open(scope);
        open << t.nsecsElapsed() / 1e6;
    }
    const double bare = bareListing(EmbeddedServer::databaseFile(specFor(dir)), cari, runs);
    std::printf("open basket, %d lines, with totals (ap_Sepet): median %.2f ms   [bare listing statement %.2f ms, x%.1f]\n",
                l.rows.rowCount(), median(open), bare, bare > 0 ? median(open) / bare : 0.0);
    std::printf("  totals: brut %s, iskonto %s, kdv %s, genel %s\n", qPrintable(l.totals.brut.toString(2)),
                qPrintable(l.totals.toplamIsk.toString(2)), qPrintable(l.totals.kdv.toString(2)),
                qPrintable(l.totals.genelToplam().toString(2)));

    TProperties props;
    TBasketPage page(props, user);
    BasketPageHooks hooks;
    hooks.engine = [&] { return engine.get(); };
    page.setHooks(hooks);
    page.resize(1280, 700);
    page.show();
    QList<double> pageOpen;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        page.openBasket();
        pageOpen << t.nsecsElapsed() / 1e6;
    }
    std::printf("open basket on the page (listing, totals, grid): median %.2f ms\n", median(pageOpen));

    QList<double> send;
    const int sendRuns = std::max(3, runs / 5);
    for (int r = 0; r < sendRuns; ++r) {
        fillBasket(*engine, cari, lines);
        QElapsedTimer t;
        t.start();
        StoredProcCommand cmd(*engine, QStringLiteral("ap_SiparisKaydetDepo"));
        cmd.refreshParameters();
        cmd.setParameter(QStringLiteral("@CARIKOD"), cari);
        cmd.setParameter(QStringLiteral("@PLASIYERMI"), QStringLiteral("H"));
        cmd.setParameter(QStringLiteral("@PLASIYERKODU"), QString());
        cmd.setParameter(QStringLiteral("@TERMINALNO"), 1);
        cmd.setParameter(QStringLiteral("@TUMU"), true);
        cmd.setParameter(QStringLiteral("@SIPARISNOT"), QStringLiteral("bench"));
        cmd.setParameter(QStringLiteral("@SEVKTIPI"), QString());
        cmd.setParameter(QStringLiteral("@SEVKFIRMA"), QStringLiteral("KARGO"));
        cmd.setParameter(QStringLiteral("@NAKLIYE"), false);
        cmd.setParameter(QStringLiteral("@SUBEKODU"), QStringLiteral("1"));
        cmd.setParameter(QStringLiteral("@DEPOKODU"), 1);
        cmd.setParameter(QStringLiteral("@MESAJ"), QString());
        cmd.setParameter(QStringLiteral("@GONDERENID"), cari);
        cmd.exec();
        send << t.nsecsElapsed() / 1e6;
    }
    // Bare: the same number of rows written with plain prepared inserts and deletes in one transaction.
    QList<double> bareSend;
    {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(EmbeddedServer::databaseFile(specFor(dir)).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        for (int r = 0; r < sendRuns; ++r) {
            fillBasket(*engine, cari, lines);
            QElapsedTimer t;
            t.start();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "INSERT INTO tb_siparis (cari_kodu) VALUES ('BARE')", nullptr, nullptr, nullptr);
            sqlite3_stmt *ins = nullptr, *del = nullptr, *sel = nullptr;
            sqlite3_prepare_v2(db, "SELECT inckeyno, stok_kodu, miktar FROM tb_sepet WHERE cari_kodu = ?1", -1, &sel, nullptr);
            sqlite3_prepare_v2(db, "INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar) VALUES (0, ?1, ?2, ?3)",
                               -1, &ins, nullptr);
            sqlite3_prepare_v2(db, "DELETE FROM tb_sepet WHERE inckeyno = ?1", -1, &del, nullptr);
            const QByteArray c = cari.toUtf8();
            sqlite3_bind_text(sel, 1, c.constData(), c.size(), SQLITE_STATIC);
            while (sqlite3_step(sel) == SQLITE_ROW) {
                sqlite3_bind_text(ins, 1, c.constData(), c.size(), SQLITE_STATIC);
                sqlite3_bind_value(ins, 2, sqlite3_column_value(sel, 1));
                sqlite3_bind_value(ins, 3, sqlite3_column_value(sel, 2));
                sqlite3_step(ins);
                sqlite3_reset(ins);
                sqlite3_bind_int64(del, 1, sqlite3_column_int64(sel, 0));
                sqlite3_step(del);
                sqlite3_reset(del);
            }
            sqlite3_finalize(sel);
            sqlite3_finalize(ins);
            sqlite3_finalize(del);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            bareSend << t.nsecsElapsed() / 1e6;
        }
        sqlite3_exec(db, "DELETE FROM tb_siparisdetay WHERE siparis_no = 0; DELETE FROM tb_siparis WHERE cari_kodu = 'BARE'",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::printf("send order, %d lines (ap_SiparisKaydetDepo, one transaction): median %.2f ms   [bare inserts and deletes %.2f ms, x%.1f]\n",
                lines, median(send), median(bareSend), median(bareSend) > 0 ? median(send) / median(bareSend) : 0.0);
    return 0;
}
