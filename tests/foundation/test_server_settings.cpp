// The server settings row into TProperties and the window effects, branch list, representative panel,
// program-passive check and version check. The tables come from the embedded server's own schema, so
// a column the client reads and the server lacks shows up here.

#include "db_error.h"
#include "fixture_engine.h"
#include "properties.h"
#include "server_settings.h"
#include "text_codec.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;
using namespace varendo::test;

namespace {

// CREATE TABLE statements of the named tables from server/schema/10_foundation.sql.
QStringList schemaTables(const QStringList &names)
{
    // The schema file is found through VARENDO_SOURCE_DIR. If it cannot be opened, the list is
    // empty, which initTestCase reports and settingsDb turns into a DbError.
    QFile f(qEnvironmentVariable("VARENDO_SOURCE_DIR") + QStringLiteral("/server/schema/10_foundation.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    // Line comments are stripped first, so a semicolon or table name inside a comment cannot split
    // or match a statement.
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList out;
    for (const QString &statement : text.split(u';')) {
        const QString s = statement.trimmed();
        for (const QString &n : names) {
            // The space after the name keeps a table whose name merely starts with a wanted one
            // from matching. Case is ignored because the wanted names are given in mixed case.
            if (s.startsWith(QStringLiteral("CREATE TABLE ") + n + QStringLiteral(" "), Qt::CaseInsensitive))
                out << s;
        }
    }
    return out;
}

// Counts connections so each engine gets its own name: settings1, settings2 and so on.
int g_connection = 0;

std::unique_ptr<FixtureEngine> settingsDb()
{
    // A ":memory:" database starts empty, so each test builds its own tables and rows.
    auto db = std::make_unique<FixtureEngine>(QStringLiteral(":memory:"),
                                              QStringLiteral("settings%1").arg(++g_connection));
    const QStringList tables = schemaTables({QStringLiteral("tb_ayarlar"), QStringLiteral("TB_SUBELER"),
                                             QStringLiteral("TB_PLSKAYIT")});
    // All three tables must be found, or setup stops with a DbError instead of a later failure on
    // a missing table.
    if (tables.size() != 3)
        throw DbError(QStringLiteral("server schema not found"));
    for (const QString &t : tables)
        db->execute(t, {});
    return db;
}

// One settings row with `assignments` ("COL=:v" pairs given as a hash).
void insertSettings(FixtureEngine &db, const QVariantHash &values)
{
    // The row is created with only its key, then each value is set by its own update, with the
    // column named by the hash key and the value bound as :v. For example, {"BANNER_TEKRAR", 0}
    // runs update tb_ayarlar set BANNER_TEKRAR=:v with v bound to 0.
    db.execute(QStringLiteral("insert into tb_ayarlar (AYAR_ID) values (1)"), {});
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        db.execute(QStringLiteral("update tb_ayarlar set %1=:v").arg(it.key()), {{QStringLiteral("v"), it.value()}});
}

} // namespace

class TestServerSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("VARENDO_HOME", m_home.path().toUtf8()); // TProperties reads its ini files there
        // Fails once, up front, when the schema file is missing, rather than in every test.
        QVERIFY(!schemaTables({QStringLiteral("tb_ayarlar")}).isEmpty());
    }

    void bannerRepeatHasAFloor_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        // Stored repeats below 100 are raised to 100 and larger values are kept, for the left
        // banner, right banner and footer alike.
        QTest::newRow("0") << 0 << 100;
        QTest::newRow("99") << 99 << 100;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("150") << 150 << 150;
    }
    void bannerRepeatHasAFloor()
    {
        QFETCH(int, stored);
        QFETCH(int, used);
        auto db = settingsDb();
        insertSettings(*db, {{"BANNER_TEKRAR", stored}});
        TProperties p;
        LoadServerSettings(*db, p);
        QCOMPARE(p.BannerLeftTekrar, used);
        QCOMPARE(p.BannerRightTekrar, used);
        QCOMPARE(p.FootherTekrar, used);
    }

    void eTextsCountOnlyAsCapitalE_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        // Only the exact upper-case E switches a flag on. Lower case, another letter, a longer
        // word or an empty value all leave it off.
        QTest::newRow("E") << "E" << true;
        QTest::newRow("e") << "e" << false;
        QTest::newRow("H") << "H" << false;
        QTest::newRow("EVET") << "EVET" << false;
        QTest::newRow("empty") << "" << false;
    }
    void eTextsCountOnlyAsCapitalE()
    {
        QFETCH(QString, value);
        QFETCH(bool, on);
        auto db = settingsDb();
        insertSettings(*db, {{"MUSTERIISIM", value}, {"YURUYENYAZI", value}, {"ALTBANNER", value},
                             {"MUHASEBEONAY", value}, {"SIPARIS_UYARISI", value}});
        TProperties p;
        const ServerSettingsEffects fx = LoadServerSettings(*db, p);
        QCOMPARE(fx.MusteriIsim, on);
        QCOMPARE(fx.YuruyenYazi, on);
        QCOMPARE(fx.AltBanner, on);
        QCOMPARE(p.FooterIsActive, on);
        QCOMPARE(p.MuhasebeOnay, on);
        QCOMPARE(p.SiparisUyarisi, on);
    }

    void rowIsCopiedWithItsConversions()
    {
        auto db = settingsDb();
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000");
        // The password is stored as EncodeText output and must come back as plain text. The
        // lower-case vtsunucu_dbase key still names its column, since SQLite column names ignore
        // case. The byte array only has to come back unchanged as the POS image.
        insertSettings(*db, {{"VTSUNUCU_ADRES", "erp.example"},
                             {"VTSUNUCU_PASSWORD", EncodeText(QStringLiteral("netsis!"))},
                             {"vtsunucu_dbase", "TORVAL2026"},
                             {"VERSIYON", "1.0.0.0"},
                             {"ISK3NAME", "İsk 3"},
                             {"SIPARIS_LIMITTUTAR", 1250.75},
                             {"STOKBAKIYECAPTION1", "Merkez"},
                             {"STOKBAKIYECAPTION4", "Ankara"},
                             {"YASLANDIRMA", 1},
                             {"YASLANDIRMACIKSIN", "H"}, // the E-text has the last word
                             {"KATALOG_GORUNUM", 1},
                             {"RENK2", 0x00FF00},
                             {"POS_IMAGE", png},
                             {"PRG_BILGI", "Destek: 0212"},
                             {"IADE_AKTIF", 1},
                             {"SANALPOS_EXTERNAL", 1}});
        TProperties p;
        const ServerSettingsEffects fx = LoadServerSettings(*db, p);
        QVERIFY(fx.loaded);
        QCOMPARE(p.vtHostName, QStringLiteral("erp.example"));
        QCOMPARE(p.vtPassword, QStringLiteral("netsis!"));
        QCOMPARE(p.AktarimSirketi, QStringLiteral("TORVAL2026"));
        QCOMPARE(p.Versiyon, QStringLiteral("1.0.0.0"));
        QCOMPARE(p.IskKolon3, QStringLiteral("İsk 3"));
        QCOMPARE(p.SiparisLimitTutar, 1250.75);
        QCOMPARE(p.StokDurumCaption, QStringLiteral("Merkez"));
        QCOMPARE(p.StokDurumCaption3, QStringLiteral("Ankara"));
        QVERIFY(!p.Yaslandirma);
        QVERIFY(fx.KatalogGorunum);
        // With this row the search procedure is ap_ListeNew, while the next test shows ap_Liste
        // when no row exists.
        QCOMPARE(fx.SearchProcedure, QStringLiteral("ap_ListeNew"));
        QCOMPARE(fx.Renk1, DefaultStyleColor); // NULL
        QCOMPARE(fx.Renk2, 0x00FF00);
        QCOMPARE(fx.PosImage, png);
        QCOMPARE(fx.PrgBilgi, QStringLiteral("Destek: 0212"));
        // IADE_AKTIF and SANALPOS_EXTERNAL each set both a property and an effect.
        QVERIFY(p.IadeAktif && fx.IadeAktif);
        QVERIFY(p.PosExternal && fx.PosExternal);
    }

    void noRowKeepsTheDefaultsAndAMissingColumnStopsTheLoad()
    {
        auto db = settingsDb();
        TProperties p;
        const ServerSettingsEffects none = LoadServerSettings(*db, p);
        // Without a row nothing is loaded and TProperties keeps its defaults, so the banner repeat
        // stays 0 rather than the floor of 100.
        QVERIFY(!none.loaded);
        QCOMPARE(none.SearchProcedure, QStringLiteral("ap_Liste"));
        QCOMPARE(p.BannerLeftTekrar, 0);

        insertSettings(*db, {{"MUADIL_AYRIEKRAN", 1}, {"PUAN_AKTIF", 1}});
        // Dropping a column that the loader reads makes the next load fail with a DbError naming
        // that column.
        db->execute(QStringLiteral("alter table tb_ayarlar drop column IS_COKLUSUBE"), {});
        try {
            // Columns are read and assigned one by one, and the load stops at the first missing
            // column without undoing earlier assignments, so p ends up partly updated.
            LoadServerSettings(*db, p);
            QFAIL("a missing column must stop the load");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains(QStringLiteral("IS_COKLUSUBE")));
        }
        QVERIFY(p.MuadilUygulama);   // loaded before the missing column
        QVERIFY(!p.PuanUygulamasi);  // not after it
    }

    void branchList_data()
    {
        QTest::addColumn<bool>("several");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("firstTag");
        // With several off, the single item comes from the settings row; with several on, each
        // TB_SUBELER row gives one item. The value is the branch code followed by the depot code
        // as text, so branch 1 with depot 3 gives "13", and the tag holds the depot code.
        QTest::newRow("one branch from the settings row") << false << QStringList{"Merkez"} << QStringList{"12"} << 2;
        QTest::newRow("branch table") << true << QStringList{"İstanbul", "Ankara"} << QStringList{"13", "24"} << 3;
    }
    void branchList()
    {
        QFETCH(bool, several);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, values);
        QFETCH(int, firstTag);
        auto db = settingsDb();
        insertSettings(*db, {{"SUBE_KODU", 1}, {"DEPO_KODU", 2}, {"SUBE_ADI", "Merkez"}});
        // script runs both inserts, separated by a semicolon, in one call.
        db->script(QStringLiteral("insert into TB_SUBELER (SUBE_KODU,DEPO_KODU,SUBE_ADI) values (1,3,'İstanbul');"
                                  "insert into TB_SUBELER (SUBE_KODU,DEPO_KODU,SUBE_ADI) values (2,4,'Ankara')"));
        const QList<BranchItem> items = LoadBranches(*db, several);
        QStringList c, v;
        for (const BranchItem &i : items) {
            c << i.caption;
            v << i.value;
        }
        QCOMPARE(c, captions);
        QCOMPARE(v, values);
        QCOMPARE(items.first().tag, firstTag);
    }

    void representativePanel()
    {
        auto db = settingsDb();
        db->script(QStringLiteral("insert into TB_PLSKAYIT values ('P07','Ali Veli','0532','ali@example.com')"));
        // The code is stored as P07 but looked up as p07, so the lookup must ignore case. An
        // unknown code gives no value.
        const auto t = LoadTemsilci(*db, QStringLiteral("p07"));
        QVERIFY(t.has_value());
        QCOMPARE(t->ad, QStringLiteral("Ali Veli"));
        QCOMPARE(t->cep, QStringLiteral("0532"));
        QCOMPARE(t->email, QStringLiteral("ali@example.com"));
        QVERIFY(!LoadTemsilci(*db, QStringLiteral("YOK")).has_value());
    }

    void programPassive_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<int>("customersOff");
        QTest::addColumn<int>("salespeopleOff");
        QTest::addColumn<bool>("stops");
        // Customers (type 0) are stopped only by the customer flag, and salespeople (type 1) only
        // by the salesperson flag. Types 2 and 3 are never stopped, even with both flags on.
        QTest::newRow("customer, customers off") << 0 << 1 << 0 << true;
        QTest::newRow("customer, salespeople off") << 0 << 0 << 1 << false;
        QTest::newRow("salesperson, customers off") << 1 << 1 << 0 << false;
        QTest::newRow("salesperson, salespeople off") << 1 << 0 << 1 << true;
        QTest::newRow("sales support, both off") << 2 << 1 << 1 << false;
        QTest::newRow("type 3, both off") << 3 << 1 << 1 << false;
    }
    void programPassive()
    {
        QFETCH(int, userType);
        QFETCH(int, customersOff);
        QFETCH(int, salespeopleOff);
        QFETCH(bool, stops);
        auto db = settingsDb();
        insertSettings(*db, {{"PROGRAMMUSTERI_ISPASSIVE", customersOff},
                             {"PROGRAMPLASIYER_ISPASSIVE", salespeopleOff},
                             {"PROGRAMPASSIVE_MESSAGE", "Program bakımda."}});
        const auto message = ProgramAktifMi(*db, userType);
        // When the program is stopped, the stored passive message is what comes back.
        QCOMPARE(message.has_value(), stops);
        if (stops)
            QCOMPARE(*message, QStringLiteral("Program bakımda."));
    }

    void versionCheck_data()
    {
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("update");
        QTest::newRow("equal") << true << "1.0.5.0" << false;
        QTest::newRow("leading zero") << true << "1.0.05.0" << true;
        QTest::newRow("lower") << true << "1.0.4.9" << true;
        // With no row an update is requested and the required version is empty.
        QTest::newRow("no row") << false << "" << true;
    }
    void versionCheck()
    {
        QFETCH(bool, row);
        QFETCH(QString, stored);
        QFETCH(bool, update);
        auto db = settingsDb();
        if (row)
            insertSettings(*db, {{"VERSIYON", stored}});
        const VersionCheckResult r = VersionCheck(*db, QStringLiteral("1.0.5.0"));
        QCOMPARE(r.needsUpdate, update);
        // requiredVersion is the stored text exactly as it stands.
        QCOMPARE(r.requiredVersion, stored);
    }
};

QTEST_GUILESS_MAIN(TestServerSettings)
#include "test_server_settings.moc"
