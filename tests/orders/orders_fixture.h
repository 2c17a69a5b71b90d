/*
 * Builds a temporary embedded database for the basket and order tests and hands out statement
 * engines connected to it. Database::create registers the embedded engine and creates the schema
 * file without demo data. It then opens the file over a plain SQLite connection and runs every
 * FixtureSql row, followed by any extra statements from the caller; the first failure throws a
 * DbError naming the statement. raw runs later set-up on the same file, and open gives each engine
 * its own connection name taken from the links counter. customer and salesperson build the two
 * kinds of TProgramUser that the tests log in as.
 */
#pragma once
// A small embedded database for the basket and order tests: the schema without demo data, three
// customers, one salesperson, a price term with a discount chain, five products with stock.

#include "db_error.h"
#include "embedded_server.h"
#include "program_user.h"
#include "statement_engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace orders_fixture {

using namespace varendo;
using namespace varendo::server;

// Login and Password are used both when the file is created and in every ConnectionSpec, so
// engines from open() connect with the credentials the database was created with.
inline const QString Login = QStringLiteral("varendo");
inline const QString Password = QStringLiteral("VarendoDemo2026");

// Prices: P1 100.00 (brand A: term K1 chain 10 + line 5), P2 19.99 (brand B: term default 10),
// P3 7.35, P4 250 (customer-product chain 20), P5 0.25 (campaign net price 0.20). VAT 20 %, P3 10 %.
inline const char *FixtureSql[] = {
    "INSERT INTO tb_ayarlar (AYAR_ID, SANALPOS_ISACTIVE, SANALPOS_WEB_ADRESYENI, SUBE_KODU, DEPO_KODU, SUBE_ADI) "
    "VALUES (1, 1, 'https://odeme.varendo.test/', 1, 1, 'Merkez')",
    "INSERT INTO TB_KOSUL (KOSUL_KODU, ACIKLAMA, VADE_GUN) VALUES ('K1', 'Bayi', 30)",
    "INSERT INTO TB_KOSULISKONTO (KOSUL_KODU, MARKA, ORAN1, ORAN4) VALUES ('K1', 'A', 10, 5)",
    "INSERT INTO TB_KOSULISKONTO (KOSUL_KODU, MARKA, ORAN1) VALUES ('K1', '', 10)",
    "INSERT INTO tb_carisabit (cari_kod, cari_isim, plasiyer_kodu, kosul_kodu, VADE_GUN, RISK_LIMITI, BAKIYE) "
    "VALUES ('C1', 'Birinci Oto', 'PL1', 'K1', 30, 0, 0)",
    "INSERT INTO tb_carisabit (cari_kod, cari_isim, plasiyer_kodu, kosul_kodu, VADE_GUN) VALUES ('C2', 'İkinci Oto', 'PL1', 'K1', 30)",
    "INSERT INTO tb_carisabit (cari_kod, cari_isim, plasiyer_kodu, kosul_kodu, VADE_GUN, ODEME_ONCE) VALUES ('C3', 'Peşin Oto', 'PL2', 'K1', 0, 1)",
    "INSERT INTO tb_plasiyer (plasiyer_giris_kodu, plasiyer_kodu, plasiyer_adi) VALUES ('ali', 'PL1', 'Ali Satış')",
    "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI, BR1_PAYDA, BR2_PAYDA, OLCU_BR1) "
    "VALUES ('P1', 'Fren Balatası', 'A', 100, 20, 1, 12, 'ADET')",
    "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI, BR1_PAYDA, BR2_PAYDA) "
    "VALUES ('P2', 'Yağ Filtresi', 'B', 19.99, 20, 5, 1)",
    "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI) VALUES ('P3', 'Silecek', 'B', 7.35, 10)",
    "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI) VALUES ('P4', 'Amortisör', 'A', 250, 20)",
    "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI) VALUES ('P5', 'Sigorta', 'B', 0.25, 20)",
    "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI) VALUES ('P0', 'Numune', 'B', 0, 20)",
    "INSERT INTO TB_CARISTOKISKONTO (CARI_KOD, STOK_KODU, ORAN1) VALUES ('C1', 'P4', 20)",
    "INSERT INTO TB_KAMPANYA (STOK_KODU, KAMPANYA_TIPI, KMP_FIAT, BASLAMA, BITIS) VALUES ('P5', 1, 0.2, '2000-01-01', '2999-12-31')",
    "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE, DURUM) VALUES ('P1', 1, 4, '1VAR')",
    "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE, DURUM) VALUES ('P2', 1, 100, '1VAR')",
    "INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE, DURUM) VALUES ('P3', 2, 3, '2KRT')",
    "INSERT INTO TB_SEVKTIPI (SEVK_TIPI, SEVK_ACIKLAMA, SEVK_DETAY, SIRA) VALUES ('SEÇİNİZ', '', '', 0)",
    "INSERT INTO TB_SEVKTIPI (SEVK_TIPI, SEVK_ACIKLAMA, SEVK_DETAY, SIRA) VALUES ('KARGO', 'Anlaşmalı kargo', 'Ertesi gün', 1)",
    "INSERT INTO TB_SEVKTIPI (SEVK_TIPI, SEVK_ACIKLAMA, SEVK_DETAY, SIRA, MUSTERI) VALUES ('SERVİS', 'Kendi aracımız', 'Aynı gün', 2, 0)",
    "INSERT INTO TB_SANALPOS (CARI_KOD, ISLEMTARIHI, BANKAADI, TAKSITSAYISI, KARTUZERINDEKIISIM, ONAYKODU, ISLEMNO, "
    "TUTAR, KOMISYONLUTUTAR, KARTNO, IPADRES) VALUES ('C1', '2026-12-01 10:15:00', 'Örnek Bank', 3, 'AYŞE YILMAZ', "
    "'PRV123', 'ISL-0001', 1250.5, 1275.51, '4543 **** **** 1234', '88.1.2.3')",
};

// The database file lives under dir, so it goes away when the Database is destroyed, because
// QTemporaryDir removes its directory by default.
class Database {
public:
    QTemporaryDir dir;
    // Pre-incremented in open, so the first connection is named "orders1" and names never repeat
    // within one Database.
    int links = 0;

    // create, raw and open all pass this same spec to the embedded server, so they all address the
    // file derived from the temporary directory's path.
    ConnectionSpec spec() const
    {
        ConnectionSpec s;
        s.kind = ConnectionSpec::Kind::Embedded;
        s.host = dir.path();
        s.database = QStringLiteral("VARENDO");
        s.userName = Login;
        s.password = Password;
        s.applicationName = QStringLiteral("orders-test");
        s.timeoutSeconds = 5;
        return s;
    }

    // Creates the database with the fixture rows (and any extra SQLite statements).
    void create(const QStringList &extra = {})
    {
        EmbeddedServer::registerEngine();
        const QString path = EmbeddedServer::databaseFile(spec());
        EmbeddedServer::CreateOptions o;
        // Only the schema is created here, so the FixtureSql rows and the caller's extras are the
        // only data, and the row counts the tests assert depend on that.
        o.demoData = false;
        EmbeddedServer::createDatabase(path, Login, Password, o);
        {
            // A direct QSQLITE connection that bypasses StatementEngine. The inner block lets db
            // and q go out of scope before removeDatabase, because Qt warns when a connection that
            // is still in use is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(path);
            if (!db.open())
                throw DbError(db.lastError().text());
            QSqlQuery q(db);
            QStringList all;
            // Fixture rows run before the extras, so extras can update or refer to fixture rows,
            // as an extra UPDATE of TB_KOSUL for 'K1' needs K1 to be inserted first.
            for (const char *s : FixtureSql)
                all << QString::fromUtf8(s);
            all << extra;
            for (const QString &s : all)
                if (!q.exec(s))
                    throw DbError(s + QStringLiteral(": ") + q.lastError().text());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    }

    // Runs SQLite statements directly on the file (triggers and other test-only set-up).
    void raw(const QString &sql)
    {
        {
            // Uses its own connection name so it never collides with the "fixture" connection of
            // create. Pass one statement per call.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-raw"));
            db.setDatabaseName(EmbeddedServer::databaseFile(spec()));
            if (!db.open())
                throw DbError(db.lastError().text());
            QSqlQuery q(db);
            if (!q.exec(sql))
                throw DbError(sql + QStringLiteral(": ") + q.lastError().text());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture-raw"));
    }

    // Each call gets a fresh connection name ("orders1", "orders2", ...), so several engines can
    // be open on the same file at once, and the caller owns the engine.
    std::unique_ptr<StatementEngine> open() { return openEngine(spec(), QStringLiteral("orders%1").arg(++links)); }
};

// A type-0 user whose user code and customer code are both the given customer. It is not a
// salesperson ('H'), may place orders, and has term K1, like the fixture customers.
inline TProgramUser customer(const QString &cari = QStringLiteral("C1"), int terminal = 1)
{
    TProgramUser u;
    u.KullaniciTipi = 0;
    u.KullaniciKodu = cari;
    u.CariKodu = cari;
    u.Plasiyermi = QStringLiteral("H");
    u.TerninalNo = terminal;
    u.SiparisGecebilme = true;
    u.KosulKodu = QStringLiteral("K1");
    return u;
}

// A type-1 user logging in as "ali", the login code given to PL1 in tb_plasiyer, acting for the
// given customer, with the pocket-discount flags switched on and terminal 7.
inline TProgramUser salesperson(const QString &cari = QStringLiteral("C1"))
{
    TProgramUser u;
    u.KullaniciTipi = 1;
    u.KullaniciKodu = QStringLiteral("ali");
    u.CariKodu = cari;
    u.PlasiyerKodu = QStringLiteral("PL1");
    u.Plasiyermi = QStringLiteral("E");
    u.TerninalNo = 7;
    u.SiparisGecebilme = true;
    u.CepIsk = true;
    u.CepIskKisit = true;
    return u;
}

} // namespace orders_fixture
