// Basket and order speed on a demo database, each figure beside its bare counterpart: the statements
// the procedure itself ran, recorded as SQLite ran them and stepped again through sqlite3 directly
// (prepared once, every column read; see bare_replay.h). The bare side must return the same basket lines
// and write the same order rows, or the benchmark stops.
//   - opening a 300-line basket with its four totals (ap_Sepet through the statement layer: the listing
//     with its joins and sub-queries, the pricing pass, the totals), and the same on the basket page
//     (listing, totals, grid model);
//   - sending a 300-line order (ap_SiparisKaydetDepo: parameter discovery, the pricing pass, the header,
//     its lines, the basket lines removed, one transaction).
//
//   bench_orders [DIR [CUSTOMER [RUNS]]]
// DIR holds VARENDO.sqlite (varendo-db create DIR); without DIR a scale-1 demo database is built in a
// temporary folder. The customer's basket is replaced by 300 lines.

#include "bench_common.h"
#include "bare_replay.h"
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
using namespace varendo::bench;

namespace {

ConnectionSpec specFor(const QString &dir)
{
    return EmbeddedSpec(dir, QStringLiteral("bench-orders"));
}

// The customer's basket as 300 marked lines with fixed keys (from `firstKey`), and no order above
// `lastOrder`: every send starts from the same rows, so the recorded statements apply again.
void resetState(sqlite3 *db, const QString &cari, int lines, qint64 firstKey, qint64 lastOrder)
{
    const QByteArray c = cari.toUtf8();
    auto exec = [db](const QByteArray &sql) {
        char *error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "reset failed: %s\n", error);
            std::exit(2);
        }
    };
    exec("BEGIN");
    exec("DELETE FROM tb_siparisdetay WHERE siparis_no > " + QByteArray::number(lastOrder));
    exec("DELETE FROM tb_siparis WHERE siparis_no > " + QByteArray::number(lastOrder));
    sqlite3_stmt *del = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM tb_sepet WHERE cari_kodu = ?1", -1, &del, nullptr);
    sqlite3_bind_text(del, 1, c.constData(), int(c.size()), SQLITE_STATIC);
    sqlite3_step(del);
    sqlite3_finalize(del);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO tb_sepet (inckeyno, cari_kodu, stok_kodu, miktar, plasiyermi, plasiyer_kodu, terminal_no, "
                       "cep_isk, kayit_id, sp_not, OZELFIYAT, sp_onay, kayit_zamani) "
                       "SELECT ?2 + rn, ?1, STOK_KODU, 1 + rn % 7, 'H', '', 1, 0, ?1, '', 0, 1, '2026-12-01 10:00:00.000' FROM "
                       "(SELECT STOK_KODU, ROW_NUMBER() OVER (ORDER BY STOK_KODU) - 1 AS rn FROM TB_STOKSABIT "
                       " WHERE LISTE_FIAT > 0 AND AKTIF = 1 ORDER BY STOK_KODU LIMIT ?3)",
                       -1, &ins, nullptr);
    sqlite3_bind_text(ins, 1, c.constData(), int(c.size()), SQLITE_STATIC);
    sqlite3_bind_int64(ins, 2, firstKey);
    sqlite3_bind_int(ins, 3, lines);
    if (sqlite3_step(ins) != SQLITE_DONE) {
        std::fprintf(stderr, "basket fill failed: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_finalize(ins);
    exec("COMMIT");
}

// The rows an order send wrote (header and lines above `lastOrder`, without their keys and clock
// times) and the customer's basket lines left: what the bare side must write alike.
QStringList writtenRows(sqlite3 *db, const QString &cari, qint64 lastOrder)
{
    QStringList out;
    auto dump = [&](const QByteArray &sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const QByteArray c = cari.toUtf8();
        if (sqlite3_bind_parameter_count(st) > 0)
            sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const QByteArray name = QByteArray(sqlite3_column_name(st, i)).toLower();
                if (name == "inckeyno" || name.contains("tarih") || name.contains("zaman"))
                    continue;
                row << name + '=' + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            }
            out << row.join(u'|');
        }
        sqlite3_finalize(st);
    };
    const QByteArray above = QByteArray::number(lastOrder);
    dump("SELECT * FROM tb_siparis WHERE siparis_no > " + above + " ORDER BY siparis_no");
    dump("SELECT * FROM tb_siparisdetay WHERE siparis_no > " + above + " ORDER BY siparis_no, stok_kodu");
    dump("SELECT COUNT(*) AS basket_lines FROM tb_sepet WHERE cari_kodu = ?1");
    return out;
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
    sqlite3 *db = static_cast<EmbeddedEngine *>(engine.get())->session().handle();
    qint64 firstKey = 0, lastOrder = 0;
    {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT IFNULL(MAX(inckeyno), 0) + 1000, (SELECT IFNULL(MAX(siparis_no), 0) FROM tb_siparis) "
                               "FROM tb_sepet", -1, &st, nullptr);
        sqlite3_step(st);
        firstKey = sqlite3_column_int64(st, 0);
        lastOrder = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
    }
    resetState(db, cari, lines, firstKey, lastOrder);

    TProgramUser user;
    user.CariKodu = cari;
    user.KullaniciKodu = cari;
    user.Plasiyermi = QStringLiteral("H");
    user.TerninalNo = 1;
    user.SiparisGecebilme = true;
    BasketStore store(*engine);
    const BasketScope scope = BasketScope::fromUser(user, true);
    StatementRecorder recorder(db);

    // 1. Opening the basket. The bare side: the statements ap_Sepet ran for one opening.
    BasketStore::Listing l = store.open(scope); // warm-up: statement caches, schema knowledge
    recorder.start();
    l = store.open(scope);
    recorder.stop();
    BareReplay bareOpen(db, recorder.statements());
    QStringList clientCodes;
    for (int i = 0; i < l.rows.rowCount(); ++i)
        clientCodes << l.rows.value(i, u"stok_kodu").toString();
    if (bareOpen.run("stok_kodu") != clientCodes) {
        std::fprintf(stderr, "the bare statements do not return the basket lines the client listed\n");
        return 3;
    }
    QList<double> open, bareOpenTimes;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        l = store.open(scope);
        open << t.nsecsElapsed() / 1e6;
        t.restart();
        bareOpen.run();
        bareOpenTimes << t.nsecsElapsed() / 1e6;
    }
    const double bare = median(bareOpenTimes);
    std::printf("open basket, %d lines, with totals (ap_Sepet): median %.2f ms   [bare: its %d statement(s) through sqlite3, "
                "same lines, %.2f ms; x%.1f]\n",
                l.rows.rowCount(), median(open), bareOpen.size(), bare, bare > 0 ? median(open) / bare : 0.0);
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
    std::printf("open basket on the page (listing, totals, grid): median %.2f ms   [bare: the same ap_Sepet statement(s) "
                "%.2f ms; x%.1f]\n",
                median(pageOpen), bare, bare > 0 ? median(pageOpen) / bare : 0.0);

    // 2. Sending the order. The bare side: the statements ap_SiparisKaydetDepo ran for one send (its
    // transaction, the listing it prices, the customer row, the header, each line and each basket delete).
    auto send = [&]() {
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
        const QString mesaj = cmd.output(QStringLiteral("@MESAJ")).toString();
        if (!mesaj.contains(QStringLiteral("Sipariş No : %1").arg(lastOrder + 1))) {
            std::fprintf(stderr, "the order was not written: %s\n", qPrintable(mesaj));
            std::exit(3);
        }
    };
    resetState(db, cari, lines, firstKey, lastOrder);
    send(); // warm-up
    resetState(db, cari, lines, firstKey, lastOrder);
    recorder.start();
    send();
    recorder.stop();
    const QStringList clientWrote = writtenRows(db, cari, lastOrder);
    BareReplay bareSend(db, recorder.statements());
    QList<double> sendTimes, bareSendTimes;
    const int sendRuns = std::max(3, runs / 5);
    for (int r = 0; r < sendRuns; ++r) {
        resetState(db, cari, lines, firstKey, lastOrder);
        QElapsedTimer t;
        t.start();
        send();
        sendTimes << t.nsecsElapsed() / 1e6;
        if (writtenRows(db, cari, lastOrder) != clientWrote) {
            std::fprintf(stderr, "the client wrote other rows than in the recorded send\n");
            return 3;
        }
        resetState(db, cari, lines, firstKey, lastOrder);
        t.restart();
        bareSend.run();
        bareSendTimes << t.nsecsElapsed() / 1e6;
        if (writtenRows(db, cari, lastOrder) != clientWrote) {
            std::fprintf(stderr, "the bare statements wrote other rows than the client\n");
            return 3;
        }
    }
    resetState(db, cari, lines, firstKey, lastOrder);
    std::printf("send order, %d lines (ap_SiparisKaydetDepo, one transaction): median %.2f ms   [bare: its %d statements "
                "through sqlite3, same %d rows written, %.2f ms; x%.1f]\n",
                lines, median(sendTimes), bareSend.size(), int(clientWrote.size()) - 1, median(bareSendTimes),
                median(bareSendTimes) > 0 ? median(sendTimes) / median(bareSendTimes) : 0.0);
    return 0;
}
