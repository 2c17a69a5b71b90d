#include "demo/demo_delivery.h"

#include "demo/demo_builder.h"

#include <sqlite3.h>

#include <cmath>

namespace varendo::server::demo {

void BuildDeliveryDemo(sqlite3 *db)
{
    // Every 25th open line of a customer order is a "P" line: it stays on the order but never ships.
    execSql(db, "UPDATE TBLSIPATRA SET C_YEDEK6 = 'P' WHERE STHAR_FTIRSIP = '6' AND STHAR_GCKOD = 'C' AND STHAR_HTUR = 'H' "
                "AND STHAR_GCMIK > FIRMA_DOVTUT AND INCKEYNO % 25 = 7");
    // Some customer orders are of type 1 or 3, or were updated ("Y"): none of their lines list.
    // DEMO01's two newest orders stay ordinary so its open lines are there to deliver.
    const QByteArray keep = "AND FATIRS_NO NOT IN (SELECT FATIRS_NO FROM TBLSIPAMAS WHERE FTIRSIP = '6' AND CARI_KODU = 'DEMO01' "
                       "ORDER BY TARIH DESC, INCKEYNO DESC LIMIT 2)";
    execSql(db, QByteArray(QByteArray("UPDATE TBLSIPAMAS SET TIPI = 1 WHERE FTIRSIP = '6' AND INCKEYNO % 11 = 3 ") + keep).constData());
    execSql(db, QByteArray(QByteArray("UPDATE TBLSIPAMAS SET TIPI = 3 WHERE FTIRSIP = '6' AND INCKEYNO % 11 = 6 ") + keep).constData());
    execSql(db, QByteArray(QByteArray("UPDATE TBLSIPAMAS SET UPDATE_KODU = 'Y' WHERE FTIRSIP = '6' AND INCKEYNO % 11 = 9 ") + keep).constData());
}

namespace {

qint64 cents(double v) { return qint64(std::llround(v * 100.0)); }

struct Account {
    qint64 balance = 0;   // debit minus credit
    qint64 current = 0;   // debits due within the allowed days (or later)
    qint64 overdueDebits = 0;
};

Account readAccount(sqlite3 *db, const QString &cari, const QDate &today, int days)
{
    Account a;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT BORC, ALACAK, IFNULL(VADE_TARIHI, TARIH) FROM TBLCAHAR WHERE CARI_KOD = ?1", -1, &st, nullptr);
    const QByteArray code = cari.toUtf8();
    sqlite3_bind_text(st, 1, code.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const double borc = sqlite3_column_double(st, 0), alacak = sqlite3_column_double(st, 1);
        a.balance += cents(borc) - cents(alacak);
        if (borc <= 0)
            continue;
        const QDate due = QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2))).left(10), Qt::ISODate);
        if (due.isValid() && due.daysTo(today) > days)
            a.overdueDebits += cents(borc);
        else
            a.current += cents(borc);
    }
    sqlite3_finalize(st);
    return a;
}

// The overdue part of the balance: the newest debits are what is still owed, so what the balance
// leaves after the current debits is overdue, up to the overdue debits themselves.
qint64 overdue(const Account &a) { return std::max<qint64>(0, std::min(a.balance - a.current, a.overdueDebits)); }

double setting(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    double v = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return v;
}

} // namespace

double BuildOverdueDemo(sqlite3 *db, const QString &cariKod, const QDate &today, double aboveLimit)
{
    const qint64 limit = cents(setting(db, "SELECT VADE_ALTLIMIT FROM TB_AYARLAR")) + cents(aboveLimit);
    const int days = int(setting(db, "SELECT VADE_GECMISGUN FROM TB_AYARLAR"));
    const Account a = readAccount(db, cariKod, today, days);
    const qint64 now = std::min(a.balance - a.current, a.overdueDebits);
    Stmt cahar(db, "INSERT INTO TBLCAHAR(CARI_KOD,TARIH,VADE_TARIHI,BELGE_NO,ACIKLAMA,BORC,ALACAK,HAREKET_TURU,PLASIYER_KODU,"
                   "SUBE_KODU,FTIRSIP,KAYIT_TARIHI) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)");
    if (now > limit) {
        // a collection today takes the difference off the oldest, overdue part
        const qint64 d = a.balance - a.current - limit;
        cahar.run(cariKod, ds(today), ds(today), QStringLiteral("THS-SINIR"), QStringLiteral("NAKİT TAHSİLAT"), 0.0,
                  double(d) / 100.0, "D", "P01", 0, "", dts(QDateTime(today, QTime(10, 0))));
    } else if (now < limit) {
        // an old opening balance brings the overdue part up to the limit
        const qint64 d = limit - now;
        const QDate old = today.addDays(-(days + 45));
        cahar.run(cariKod, ds(old), ds(old), QStringLiteral("DVR-SINIR"), QStringLiteral("DEVİR BAKİYESİ"), double(d) / 100.0,
                  0.0, "B", "P01", 0, "", dts(QDateTime(old, QTime(9, 0))));
    }
    return double(overdue(readAccount(db, cariKod, today, days))) / 100.0;
}

void BuildEDocumentSetting(sqlite3 *db)
{
    execSql(db, "UPDATE tb_ayarlar SET EBELGE_ADRES = 'https://ebelge.torval.example/goruntule'");
}

} // namespace varendo::server::demo
