/*
 * Builds the shared test catalogue: an embedded database file in a temporary folder, filled by
 * plain SQL rows and by prepared inserts for the pictures, and the two program users the tests act
 * as. Database::create must run before open or withRaw, because both reach the file that spec()
 * names inside the temporary folder. open hands out statement engines under fresh connection
 * names, while withRaw gives a short-lived raw SQLite connection to the same file for setup and
 * plan checks. The users from customer() and salesperson() carry the values the tests later find
 * written into basket and search-log rows.
 */
#pragma once
// A small catalogue for the procedure and page tests: two customers with a price term, products whose
// codes and names hold quotes, % and _ and SQL words, stock in three stores, baskets, purchases,
// an equivalence group, a complementary group, a campaign, pictures and notes.

#include "db_error.h"
#include "embedded_server.h"
#include "program_user.h"
#include "statement_engine.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace catalogue_fixture {

using namespace varendo;
using namespace varendo::server;

// Used both to create the database and in every ConnectionSpec, so the created file and each later
// login share one set of credentials.
inline const QString Login = QStringLiteral("varendo");
inline const QString Password = QStringLiteral("VarendoDemo2026");

// Both helpers build the date from the current year, so "bought this year" and "bought before this
// year" keep their meaning whenever the tests run; they return ISO text for the SQL strings.
inline QString thisYear(int month, int day) { return QDate(QDate::currentDate().year(), month, day).toString(Qt::ISODate); }
inline QString lastYear(int month, int day) { return QDate(QDate::currentDate().year() - 1, month, day).toString(Qt::ISODate); }

// Prices for C1 (term K1): P1 BOSCH 200 with chain 10+5 (+3 line) = 165.87, then a 10 % campaign =
// 149.28 net, 179.14 with VAT, customer multiplier 1.5 -> 268.70. P2 MANN 50 with the term's default
// 5 % = 47.50. P3 has the customer's own chain (20 %) and own price 99.
inline QStringList fixtureSql()
{
    // y0 goes to P1's movement and y1 to 50%_OFF's, both for C1; the tests then expect STOKICON
    // "134" for P1 and "24" for 50%_OFF.
    const QString y0 = thisYear(1, 15), y1 = lastYear(6, 1);
    // The P1 figures match the rates applied in turn: 200 × 0.90 × 0.95 × 0.97 = 165.87, × 0.90 =
    // 149.283 → 149.28, × 1.20 = 179.136 → 179.14, × 1.5 = 268.704 → 268.70. The statements run in
    // this order, so a row that refers to a customer, term, brand or group comes after the row it
    // refers to. In the TBLSTHAR string, .arg fills only %1 and %2, and the "%_" inside '50%_OFF'
    // stays as written. In TBLSIPATRA, the tests expect 5 open pieces from the C line of 8 with 3
    // beside it, and expect the K line of 4 not to count.
    return {
        QStringLiteral("INSERT INTO TB_KOSUL (KOSUL_KODU, ACIKLAMA) VALUES ('K1', 'Bayi')"),
        QStringLiteral("INSERT INTO TB_KOSULISKONTO (KOSUL_KODU, MARKA, ORAN1, ORAN2, ORAN5) VALUES ('K1', 'BOSCH', 10, 5, 3)"),
        QStringLiteral("INSERT INTO TB_KOSULISKONTO (KOSUL_KODU, MARKA, ORAN1) VALUES ('K1', '', 5)"),
        QStringLiteral("INSERT INTO tb_carisabit (cari_kod, cari_isim, kosul_kodu, kl_carpan) VALUES ('C1', 'Birinci Oto', 'K1', 1.5)"),
        QStringLiteral("INSERT INTO tb_carisabit (cari_kod, cari_isim, kosul_kodu) VALUES ('C2', 'İkinci Oto', 'K1')"),
        QStringLiteral("INSERT INTO TB_MARKA (MARKA) VALUES ('BOSCH'), ('MANN'), ('FEBI')"),
        QStringLiteral("INSERT INTO TB_ANAKATEGORI (KOD, ACIKLAMA, SIRA) VALUES ('01', 'FİLTRELER', 1), ('02', 'FREN', 2)"),
        QStringLiteral("INSERT INTO TB_ALTKATEGORI (KOD, ANA_KOD, ACIKLAMA) VALUES ('0101', '01', 'YAĞ FİLTRESİ'), "
                       "('0102', '01', 'HAVA FİLTRESİ'), ('0201', '02', 'BALATA')"),
        QStringLiteral("INSERT INTO TB_ALTKATEGORI2 (KOD, ACIKLAMA) VALUES ('K2', 'İTHAL')"),
        QStringLiteral("INSERT INTO TB_ARACMARKA (ARAC_MARKA, SIRA) VALUES ('FORD', 1), ('RENAULT', 2)"),
        QStringLiteral("INSERT INTO TB_ARACMODEL (ARAC_MARKA, ARAC_MODEL) VALUES ('FORD', 'FOCUS'), ('FORD', 'FIESTA'), "
                       "('RENAULT', 'CLIO')"),
        QStringLiteral(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, GRUP_KODU, KOD_1, KOD_2, ARAC_MARKA, "
            "LISTE_FIAT, KDV_ORANI, BR1_PAYDA, BR2_PAYDA, MUADILID, ISKONTO_KISIT, UYARI, RAF_KODU, ARAMA_METNI) VALUES "
            "('P1', 'Yağ Filtresi OC 90', '0451103', 'BOSCH', '01', '0101', 'K2', 'FORD', 200, 20, 2, 24, 7, 5, "
            "'Orijinal kutusunda', 'A-01', 'P1 YAG FILTRESI OC 90 0451103 1109AH')"),
        QStringLiteral(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, URETICI_KODU, MARKA, GRUP_KODU, KOD_1, LISTE_FIAT, KDV_ORANI, "
            "MUADILID, TSTOKDURUM, TEDARIKCI_ACIKLAMA, RENK1, ARAMA_METNI) VALUES "
            "('50%_OFF', 'Fren ''Balata'' Takımı', 'W 712', 'MANN', '02', '0201', 50, 20, 7, 1, 'Fabrikada 40 adet', 2, "
            "'50%_OFF FREN ''BALATA'' TAKIMI W 712')"),
        QStringLiteral(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI, YENI, ARAMA_METNI) VALUES "
            "('P3', 'Şanzıman Yağı', 'FEBI', 80, 20, 1, 'P3 X; DROP TABLE TB_STOKSABIT; -- SANZIMAN YAGI')"),
        QStringLiteral(
            "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI, FIRSAT, ARAMA_METNI) VALUES "
            "('ABC\"D', 'Silecek \"Aero\"', 'FEBI', 10, 20, 1, 'ABC\"D SILECEK \"AERO\"')"),
        QStringLiteral("INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, AKTIF, ARAMA_METNI) VALUES "
                       "('P9', 'Eski Filtre', 'MANN', 5, 0, 'P9 ESKI FILTRE')"),
        QStringLiteral("INSERT INTO TB_STOKOEM (STOK_KODU, OEM_NO, ARAC_MARKA) VALUES ('P1', '1109AH', 'PEUGEOT'), "
                       "('P1', '1109CK', 'CITROEN')"),
        QStringLiteral("INSERT INTO TB_STOKARAC (STOK_KODU, ARAC_MARKA, ARAC_MODEL) VALUES ('P1', 'FORD', 'FOCUS')"),
        QStringLiteral("INSERT INTO TB_CARISTOKISKONTO (CARI_KOD, STOK_KODU, ORAN1, OZEL_FIAT) VALUES ('C1', 'P3', 20, 99)"),
        QStringLiteral("INSERT INTO TB_KAMPANYA (STOK_KODU, KAMPANYA_TIPI, KMP_ORAN, ACIKLAMA, BASLAMA, BITIS) VALUES "
                       "('P1', 2, 10, 'Kış kampanyası', '2000-01-01', '2999-12-31')"),
        QStringLiteral("INSERT INTO TB_KAMPANYA (STOK_KODU, KAMPANYA_TIPI, KMP_FIAT, BASLAMA, BITIS) VALUES "
                       "('P3', 1, 1, '2000-01-01', '2001-01-01')"), // over
        QStringLiteral("INSERT INTO TB_STOKDEPO (STOK_KODU, DEPO_KODU, BAKIYE, GIRIS_MIK, CIKIS_MIK, DURUM) VALUES "
                       "('P1', 1, 5, 20, 15, '1VAR'), ('P1', 2, 0, 0, 0, '3YOL'), ('P1', 3, 2, 0, 0, '2KRT'), "
                       "('50%_OFF', 1, 0, 0, 0, '5YOK'), ('P3', 1, 1, 0, 0, '2KRT')"),
        QStringLiteral("INSERT INTO TBLSTOKBIL (STOK_KODU, BILGI) VALUES ('P1', 'Motor yağı ile birlikte değiştirin.')"),
        QStringLiteral("INSERT INTO tb_tamamlayici_urun (tamamlayici_id, aciklama) VALUES (1, 'Bakım seti')"),
        QStringLiteral("INSERT INTO tb_tamamlayici_urundetay (tamamlayici_id, stok_kodu) VALUES (1, 'P1'), (1, 'P3')"),
        QStringLiteral("INSERT INTO tb_sepet (cari_kodu, stok_kodu, miktar, kayit_id, sp_not, cep_isk, OZELFIYAT) VALUES "
                       "('C1', 'P1', 6, 'ali', 'acil', 2, 150), ('C2', 'P1', 4, 'C2', '', 0, 0), "
                       "('C2', '50%_OFF', 2, 'C2', '', 0, 0)"),
        QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_TARIH, STHAR_FTIRSIP, STHAR_ACIKLAMA, "
                       "STHAR_GCMIK) VALUES ('P1', 'F00000000000001', 'C', '%1', '1', 'C1', 2), "
                       "('50%_OFF', 'F00000000000002', 'C', '%2', '1', 'C1', 1)")
            .arg(y0, y1),
        QStringLiteral("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_HTUR, "
                       "STHAR_ACIKLAMA, FIRMA_DOVTUT, SUBE_KODU, STHAR_NF) VALUES "
                       "('P1', 'A00000000000001', 10, 'G', '2026-12-01', 'H', '', 0, 0, 80), "
                       "('P1', 'S00000000000001', 8, 'C', '2026-11-20', 'H', 'C1', 3, 0, 150), "
                       "('P1', 'S00000000000002', 4, 'C', '2026-11-21', 'K', 'C1', 0, 0, 150)"),
    };
}

// Draws a 40 × 30 picture of one colour and encodes it in memory in the given Qt image format; the
// catalogue-view test checks that size after decoding.
inline QByteArray imageBytes(const char *format, const QColor &colour)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return bytes;
}

// Owns one test database. Destroying it deletes the temporary folder and the file in it, so
// engines from open() should be released first.
class Database {
public:
    QTemporaryDir dir;
    // Counter for engine connection names; open() raises it before use, so the names start at
    // catalogue1 and never repeat within one Database.
    int links = 0;

    // The file path comes from EmbeddedServer::databaseFile of this spec, so a copy with only host
    // changed points at a different file, as generatedDatabase does.
    ConnectionSpec spec() const
    {
        ConnectionSpec s;
        s.kind = ConnectionSpec::Kind::Embedded;
        s.host = dir.path();
        s.database = QStringLiteral("VARENDO");
        s.userName = Login;
        s.password = Password;
        s.applicationName = QStringLiteral("catalogue-test");
        return s;
    }

    // Creates an empty database with no demo data, then adds the fixture rows and the pictures in
    // one raw connection. Any failed statement throws DbError, and the rows already written stay.
    void create()
    {
        // Registers the embedded engine before any path or database call that relies on it.
        EmbeddedServer::registerEngine();
        const QString path = EmbeddedServer::databaseFile(spec());
        EmbeddedServer::CreateOptions o;
        o.demoData = false;
        EmbeddedServer::createDatabase(path, Login, Password, o);
        // Setup goes through the raw SQLite connection, not a statement engine, so the fixture
        // does not depend on the code under test.
        withRaw([](QSqlDatabase &db) {
            QSqlQuery q(db);
            // The error text starts with the failed statement, so a broken fixture row can be
            // spotted in the test output.
            for (const QString &s : fixtureSql())
                if (!q.exec(s))
                    throw DbError(s + QStringLiteral(": ") + q.lastError().text());
            // Pictures of P1: a JPG, a PNG and a TIF (shown as an empty page); one broken JPG for P3.
            const struct { int id; const char *name; QByteArray bytes; const char *stok; int sira; } pics[] = {
                {1, "p1_on.jpg", imageBytes("JPEG", Qt::red), "P1", 1},
                {2, "p1_yan.png", imageBytes("PNG", Qt::blue), "P1", 2},
                {3, "p1_arka.tif", QByteArray("II*\0", 4), "P1", 3},
                {4, "p3.jpg", QByteArray("not a picture"), "P3", 1},
                {5, "p3.png", imageBytes("PNG", Qt::green), "P3", 2},
            };
            // Each picture needs two rows: the blob in TB_RESIM, then the TB_STOKRESIM link that
            // gives its product and place (SIRA) under the shared RESIM_ID.
            for (const auto &p : pics) {
                // The bytes are bound, not written into the text, so a blob with any content
                // (including the one that is no picture) reaches the column as given.
                q.prepare(QStringLiteral("INSERT INTO TB_RESIM (RESIM_ID, DOSYAADI, BILGI) VALUES (:ID, :AD, :B)"));
                q.bindValue(QStringLiteral(":ID"), p.id);
                q.bindValue(QStringLiteral(":AD"), QString::fromLatin1(p.name));
                q.bindValue(QStringLiteral(":B"), p.bytes);
                if (!q.exec())
                    throw DbError(q.lastError().text());
                q.prepare(QStringLiteral("INSERT INTO TB_STOKRESIM (STOK_KODU, SIRA, RESIM_ID) VALUES (:S, :N, :ID)"));
                q.bindValue(QStringLiteral(":S"), QString::fromLatin1(p.stok));
                q.bindValue(QStringLiteral(":N"), p.sira);
                q.bindValue(QStringLiteral(":ID"), p.id);
                if (!q.exec())
                    throw DbError(q.lastError().text());
            }
        });
    }

    // Opens a plain QSQLITE connection to the fixture file, runs f on it and closes it. Every call
    // reuses the connection name "catalogue-fixture".
    template <typename F> void withRaw(F f)
    {
        {
            // The inner block ends the last QSqlDatabase handle before removeDatabase, which Qt
            // expects so that the connection is not still in use when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogue-fixture"));
            db.setDatabaseName(EmbeddedServer::databaseFile(spec()));
            if (!db.open())
                throw DbError(db.lastError().text());
            f(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("catalogue-fixture"));
    }

    // Each call gives an engine on its own connection name, so a test can replace its engine while
    // the old one still exists.
    std::unique_ptr<StatementEngine> open() { return openEngine(spec(), QStringLiteral("catalogue%1").arg(++links)); }
};

// A customer acting for itself: user code and customer code are both cari, Plasiyermi "H" and
// terminal 3. The ordering test expects these values in kayit_id, plasiyermi and terminal_no.
inline TProgramUser customer(const QString &cari = QStringLiteral("C1"))
{
    TProgramUser u;
    u.KullaniciTipi = 0;
    u.KullaniciKodu = cari;
    u.CariKodu = cari;
    u.Plasiyermi = QStringLiteral("H");
    u.TerninalNo = 3;
    u.Aramayapsin = true;
    return u;
}

// Starts from the customer and overrides the role fields. User code "ali" matches kayit_id of C1's
// basket line, and the search log expects PL1 for this user.
inline TProgramUser salesperson(const QString &cari = QStringLiteral("C1"))
{
    TProgramUser u = customer(cari);
    u.KullaniciTipi = 1;
    u.KullaniciKodu = QStringLiteral("ali");
    u.PlasiyerKodu = QStringLiteral("PL1");
    u.Plasiyermi = QStringLiteral("E");
    u.Aramayapsin = false;
    return u;
}

} // namespace catalogue_fixture
