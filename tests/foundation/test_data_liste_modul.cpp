// The data module against a fixture central database: login results and the user's fields,
// permissions, reconnect, logout, the banner connection, the ODBC link, the error handler's flow.

#include "connection_strings.h"
#include "data_liste_modul.h"
#include "db_error.h"
#include "error_handling.h"
#include "file_version.h"
#include "fixture_engine.h"
#include "odbc_expect.h"
#include "ini_file.h"
#include "password_hash.h"
#include "program_user.h"
#include "properties.h"
#include "protected_values.h"
#include "recording_presenter.h"
#include "text_codec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace varendo;
using namespace varendo::test;

namespace {

// Order of the login result columns. The handler copies the fixture row in this order, so index 0
// is SONUC.
const QStringList kLoginColumns = {"SONUC", "CARIDURUM", "PLSKODU", "IS_KARGOLIMIT", "NETSISADI", "NETSISFIFRE",
                                   "KULLANICITIPI", "PLSKISIT", "ISK_ISACTIVE", "ISKKISIT_ISACTIVE", "SIPARIS_MESSAGE",
                                   "POS_MESSAGE", "ISOZELFIYAT", "BYEDEK", "FYEDEK", "SYEDEK", "IADEYETKI", "BAGLANTIID"};

// Accounts of the fixture: code, salesperson flag, password hash, then the result columns.
const char *const kSchema = R"(
create table login_fixture (GIRISKODU text, ISPLASIYER int, SIFRE text, SONUC int, CARIDURUM text, PLSKODU text,
  IS_KARGOLIMIT int, NETSISADI text, NETSISFIFRE text, KULLANICITIPI int, PLSKISIT text, ISK_ISACTIVE int,
  ISKKISIT_ISACTIVE int, SIPARIS_MESSAGE int, POS_MESSAGE int, ISOZELFIYAT int, BYEDEK int, FYEDEK real,
  SYEDEK text, IADEYETKI text, BAGLANTIID int);
create table yetki_fixture (CARIKOD text, SIPARIS_GECME int, ARAMA_YAPSIN int, HAREKET_GORME int,
  YASLANDIRMA_GORME int, POS_KULLANIM int, BEKLEMEVRAK_GORME int, ENCOKSATAN_GORME int, REPXPERT_GORME int,
  RESIM_GOSTER int, MUADIL_GOSTER int, MIKTAR_GOSTERME int);
create table logout_log (ID int)
)";

struct Fixture {
    QString folder;
    QList<QPair<QString, QVariantHash>> *calls = nullptr;
    // The applicationName of every connection the factory opens, in order. Tests read the last
    // one.
    QStringList tags;
};
// Shared by every test in this file.
Fixture g_fixture;

void installProcedures(FixtureEngine &e)
{
    // The handlers keep a raw pointer to the engine whose procedures map holds them, so the
    // pointer lives as long as the handlers do.
    FixtureEngine *db = &e;
    e.procedures.insert(QStringLiteral("AP_LOGINKONTROLNEW"), [db](const QVariantHash &p) {
        // The code "BOOM" makes the handler throw a server-style DbError, which
        // connectionFailuresAndSettingErrors expects to come out of the login.
        if (p.value(QStringLiteral("GIRISKODU")).toString() == u"BOOM")
            throw DbError(QStringLiteral("Procedure or function ap_LoginKontrolNew has too many arguments specified."));
        // Looks the row up by code and by the salesperson flag turned into 1 or 0. A customer code
        // in salesperson mode therefore finds no row, and the handler returns the columns with no
        // rows.
        RowSet found = db->execute(QStringLiteral("select * from login_fixture where GIRISKODU=:K and ISPLASIYER=:M"),
                                   {{QStringLiteral("K"), p.value(QStringLiteral("GIRISKODU"))},
                                    {QStringLiteral("M"), p.value(QStringLiteral("ISPLASIYER")).toBool() ? 1 : 0}});
        RowSet out(kLoginColumns);
        if (found.isEmpty())
            return out;
        QVector<QVariant> row;
        for (const QString &c : kLoginColumns)
            row << found.value(0, c);
        // On a wrong password the row is still returned, but its SONUC is overwritten with 7.
        if (found.value(0, u"SIFRE").toString() != p.value(QStringLiteral("PASS")).toString())
            row[0] = 7;
        out.addRow(row);
        return out;
    });
    // An account with no yetki_fixture row gives an empty result.
    e.procedures.insert(QStringLiteral("AP_CARIYETKIGETIR"), [db](const QVariantHash &p) {
        return db->execute(QStringLiteral("select SIPARIS_GECME, ARAMA_YAPSIN, HAREKET_GORME, YASLANDIRMA_GORME, "
                                          "POS_KULLANIM, BEKLEMEVRAK_GORME, ENCOKSATAN_GORME, REPXPERT_GORME, "
                                          "RESIM_GOSTER, MUADIL_GOSTER, MIKTAR_GOSTERME from yetki_fixture "
                                          "where CARIKOD=:C"),
                           {{QStringLiteral("C"), p.value(QStringLiteral("CARIKOD"))}});
    });
    e.procedures.insert(QStringLiteral("AP_LOGOUT"), [db](const QVariantHash &p) {
        // Records the logged-out ID so the logout test can read it back from logout_log.
        db->execute(QStringLiteral("insert into logout_log values(:ID)"), {{QStringLiteral("ID"), p.value(QStringLiteral("ID"))}});
        return RowSet();
    });
}

// Not owning: points at the engine most recently made by the factory, valid while the module that
// asked for it keeps it.
FixtureEngine *g_last = nullptr;

void registerFixtureFactory()
{
    // The file is the host folder plus database plus ".sqlite": host m_home and database "merkez"
    // give merkez.sqlite, which is m_dbFile. create is false, so a missing database such as "yok"
    // throws DbError.
    registerEngineFactory(ConnectionSpec::Kind::Embedded, [](const ConnectionSpec &spec, const QString &name) {
        auto e = std::make_unique<FixtureEngine>(QDir(spec.host).filePath(spec.database + QStringLiteral(".sqlite")), name,
                                                 /*create*/ false);
        installProcedures(*e);
        // Appended on every open, reconnects included.
        g_fixture.tags << spec.applicationName;
        g_last = e.get();
        return std::unique_ptr<StatementEngine>(std::move(e));
    });
}

InstallationValues values(const QString &engine, const QString &host, int port, const QString &database)
{
    InstallationValues v;
    v.engine = engine;
    v.host = host;
    v.port = port;
    v.userName = QStringLiteral("b2buser");
    // The ';' in the password checks that it comes back whole in the banner spec.
    v.password = QStringLiteral("Gizli;Parola");
    v.database = database;
    return v;
}

// Fixed values, so HDDID and LANIP can be compared exactly in the EXEC parameters.
WorkstationInfo fixedWorkstation()
{
    return {QStringLiteral("hdd-1"), QStringLiteral("cpu-1"), QStringLiteral("Debian"), QStringLiteral("192.168.1.5"),
            QString()};
}

} // namespace

class TestDataListeModul : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // The fixture database. It is renamed away for a while to make a reopen fail.
    QString m_dbFile;

    void writeInstallation(const InstallationValues &v)
    {
        QFile::remove(QDir(m_home.path()).filePath(QStringLiteral("Ayarlar.ini")));
        QFile::remove(QDir(m_home.path()).filePath(QStringLiteral("installation.ini")));
        QVERIFY(WriteInstallation(m_home.path(), v));
    }

private Q_SLOTS:
    // VARENDO_HOME points the module's settings at the temporary folder, before any module is
    // built.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        m_dbFile = QDir(m_home.path()).filePath(QStringLiteral("merkez.sqlite"));
        {
            // Uses its own connection name. Its scope ends, closing and removing the connection,
            // before the factory opens the same file.
            FixtureEngine db(m_dbFile, QStringLiteral("setup"));
            db.script(QString::fromUtf8(kSchema));
            const QString insert = QStringLiteral(
                "insert into login_fixture values (:K,:M,:S,:R,:CD,:PLS,:KL,:NA,:NF,:KT,:KIS,:I1,:I2,:SM,:PM,:OF,:BY,:FY,:SY,:IY,:ID)");
            // Every account gets the same column values except code, flag, password hash, result
            // and ID.
            auto add = [&](const QString &code, int isPlasiyer, const QString &password, int result, int id) {
                QVariantHash p{{"K", code}, {"M", isPlasiyer}, {"S", HashPassword(password)}, {"R", result},
                               {"CD", "B"}, {"PLS", "P07"}, {"KL", 1}, {"NA", "netsisci"},
                               {"NF", EncodeText(QStringLiteral("erp-şifre"))}, {"KT", 2},
                               {"KIS", "AND c.bolge='IST'"}, {"I1", 1}, {"I2", 1}, {"SM", 1}, {"PM", 0}, {"OF", 1},
                               {"BY", 1}, {"FY", 2.5}, {"SY", "yedek"}, {"IY", "E"}, {"ID", id}};
                db.execute(insert, p);
            };
            add(QStringLiteral("DEMO01"), 0, QStringLiteral("demo"), 0, 501);
            // DEMO03 stores SONUC 6, which reaches the caller when the password is right.
            add(QStringLiteral("DEMO03"), 0, QStringLiteral("demo"), 6, 503);
            add(QStringLiteral("P01"), 1, QStringLiteral("demo"), 0, 601);
            // Only DEMO01 has a permission row.
            db.script(QStringLiteral(
                "insert into yetki_fixture values ('DEMO01',0,1,0,1,0,1,0,1,0,1,1)"));
        }
        writeInstallation(values(QStringLiteral("embedded"), m_home.path(), 1433, QStringLiteral("merkez")));
        registerFixtureFactory();
    }

    void loginResults_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("result");
        // Mode 1 logs in a customer and mode 0 a salesperson (ISPLASIYER is mode == 0). Result 8
        // is expected where the procedure returns no row.
        QTest::newRow("customer") << "DEMO01" << "demo" << 1 << 0;
        QTest::newRow("wrong password") << "DEMO01" << "Demo" << 1 << 7;
        QTest::newRow("server refusal passes through") << "DEMO03" << "demo" << 1 << 6;
        QTest::newRow("customer code in salesperson mode: no row") << "DEMO01" << "demo" << 0 << 8;
        QTest::newRow("unknown code: no row") << "NOBODY" << "x" << 1 << 8;
        QTest::newRow("salesperson") << "P01" << "demo" << 0 << 0;
    }
    void loginResults()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(int, result);
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 3;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QCOMPARE(dm.KullaniciGirisTest(code, password, mode, false), result);
        QCOMPARE(props.KDatabase, QStringLiteral("merkez"));
        QVERIFY(dm.dbSirket() && dm.dbSirket()->isOpen());
        // The tag is code.t<terminal>.v<version>, e.g. "DEMO01.t3.v" followed by the program
        // version.
        QCOMPARE(g_fixture.tags.last(), code + QStringLiteral(".t3.v") + ProgramVersionText());

        // The call: hash of the typed password, the workstation's terminal, mode flags, identifiers.
        const QVariantHash p = g_last->calls.last().second;
        QCOMPARE(p.value("PASS").toString(), HashPassword(password));
        QCOMPARE(p.value("TERMINALNO").toInt(), 3);
        QCOMPARE(p.value("ISPLASIYER").toBool(), mode == 0);
        QCOMPARE(p.value("ISKONTROL").toBool(), false);
        QCOMPARE(p.value("HDDID").toString(), QStringLiteral("hdd-1"));
        QCOMPARE(p.value("LANIP").toString(), QStringLiteral("192.168.1.5"));
        QVERIFY(p.contains("WANIP") && p.contains("CPUID") && p.contains("PRODUCTID"));
    }

    void customerLoginFillsTheCustomerFields()
    {
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 3;
        // Set beforehand, so the test shows that a customer login clears it.
        user.CepIsk = true;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
        QCOMPARE(user.Plasiyermi, QStringLiteral("H"));
        QCOMPARE(user.KullaniciTipi, 0);  // not the row's KULLANICITIPI
        QVERIFY(user.PlasiyerKodu.isEmpty());
        QVERIFY(!user.CepIsk);            // never for customers, whatever ISK_ISACTIVE says
        QCOMPARE(user.TerninalNo, 3);
        QCOMPARE(user.Durumu, QStringLiteral("B"));
        QCOMPARE(user.CariPlasiyerKodu, QStringLiteral("P07"));
        QVERIFY(user.KargoLimitAktif);
        QVERIFY(user.TicarisetUser.isEmpty());
        QVERIFY(user.PlasiyerCariKisit.isEmpty());
        QVERIFY(user.bYedek);
        QCOMPARE(user.FYedek, 2.5);
        QCOMPARE(user.SYedek, QStringLiteral("yedek"));
        QCOMPARE(user.IadeYetki, QStringLiteral("E"));
        QCOMPARE(dm.baglantiId(), 501);
    }

    void salespersonLoginFillsTheSalespersonFields()
    {
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 3;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("P01"), QStringLiteral("demo"), 0, false), 0);
        QCOMPARE(user.Plasiyermi, QStringLiteral("E"));
        QCOMPARE(user.PlasiyerKodu, QStringLiteral("P01"));
        QCOMPARE(user.TerninalNo, 1); // always terminal 1 after a salesperson login
        QVERIFY(user.SiparisGecebilme);
        QCOMPARE(user.KullaniciTipi, 2);
        QCOMPARE(user.TicarisetUser, QStringLiteral("netsisci"));
        // Decoded text: characters are 8-bit codes (Windows-1254 byte of "ş" is 0xFE).
        QCOMPARE(user.TicarisetPassword, DecodeText(EncodeText(QStringLiteral("erp-şifre"))));
        QCOMPARE(user.PlasiyerCariKisit, QStringList{QStringLiteral("AND c.bolge='IST'")});
        QVERIFY(user.CepIsk && user.CepIskKisit && user.SiparisMessage && !user.PosMessage && user.IsOzelFiyat);
        QVERIFY(user.Durumu.isEmpty()); // CARIDURUM is not read in this mode
        QVERIFY(!user.KargoLimitAktif);
        QCOMPARE(dm.baglantiId(), 601);

        // A second login appends to the restriction list; nothing clears it.
        QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("P01"), QStringLiteral("demo"), 0, false), 0);
        QCOMPARE(user.PlasiyerCariKisit.size(), 2);
    }

    void connectionFailuresAndSettingErrors()
    {
        TProgramUser user;
        // Missing database file: the connection does not open.
        writeInstallation(values(QStringLiteral("embedded"), m_home.path(), 1433, QStringLiteral("yok")));
        {
            TProperties props;
            TDataListeModul dm(props, user);
            dm.setWorkstationInfoProvider(fixedWorkstation);
            // A database file that cannot be opened gives result 1 and leaves no connection.
            QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 1);
            QVERIFY(!dm.dbSirket());
        }
        // A plain (unprotected) port is a conversion error for the error handler, not a login result.
        writeInstallation(values(QStringLiteral("embedded"), m_home.path(), 1433, QStringLiteral("merkez")));
        // Replaces the Port value in Ayarlar.ini with plain text.
        QVERIFY(WriteIniValue(QStringLiteral("Ayarlar.ini"), QStringLiteral("Connect"), QStringLiteral("Port"),
                              QStringLiteral("1433")));
        {
            TProperties props;
            TDataListeModul dm(props, user);
            dm.setWorkstationInfoProvider(fixedWorkstation);
            QVERIFY_THROWS_EXCEPTION(SettingError,
                                     dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false));
        }
        // Restored so the rest of the tests can connect again.
        writeInstallation(values(QStringLiteral("embedded"), m_home.path(), 1433, QStringLiteral("merkez")));
        // A failing login procedure leaves for the error handler.
        {
            TProperties props;
            TDataListeModul dm(props, user);
            dm.setWorkstationInfoProvider(fixedWorkstation);
            QVERIFY_THROWS_EXCEPTION(DbError, dm.KullaniciGirisTest(QStringLiteral("BOOM"), QStringLiteral("x"), 1, false));
        }
    }

    void odbcLinkToAClosedPortGivesResultOne()
    {
        // The server takes a free port and is closed when its scope ends, so nothing listens
        // there. Port 1 is used if listen fails.
        int port = 1;
        {
            QTcpServer s;
            if (s.listen(QHostAddress::LocalHost, 0))
                port = s.serverPort();
        }
        writeInstallation(values(QStringLiteral("odbc"), QStringLiteral("127.0.0.1"), port, QStringLiteral("B2B")));
        TProperties props;
        TProgramUser user;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        // The reason goes to the log: result 1 must come from FreeTDS finding nothing listening, not from
        // a driver that could not be loaded.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            logged << m;
        });
        QElapsedTimer t;
        t.start();
        const int result = dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false);
        const qint64 elapsed = t.elapsed();
        // The previous handler is restored before any comparison, so failure output goes to the
        // normal handler.
        qInstallMessageHandler(previous);
        QCOMPARE(result, 1);
        QVERIFY2(elapsed < 5500, qPrintable(QString::number(elapsed)));
        QVERIFY2(std::any_of(logged.cbegin(), logged.cend(), [](const QString &m) { return test::IsFreeTdsConnectFailure(m); }),
                 qPrintable(logged.join(u'\n')));
        writeInstallation(values(QStringLiteral("embedded"), m_home.path(), 1433, QStringLiteral("merkez")));
    }

    void permissions()
    {
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 3;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);

        // A row: applied in column order.
        const auto y = dm.YetkiYukle(QStringLiteral("DEMO01"), 3);
        QVERIFY(y.has_value());
        // The user's fields follow the row: SIPARIS_GECME 0 gives false and ARAMA_YAPSIN 1 gives
        // true.
        QVERIFY(!user.SiparisGecebilme);
        QVERIFY(user.Aramayapsin);
        QVERIFY(!y->SiparisGecme && y->AramaYapsin && !y->HareketGorme && y->YaslandirmaGorme && !y->PosKullanim);
        QVERIFY(y->BeklemeEvrakGorme && !y->EnCokSatanGorme && y->RepxpertGorme && !y->ResimGoster && y->MuadilGoster);
        QVERIFY(y->MiktarGosterme);
        QCOMPARE(g_last->calls.last().second.value("TERMINALNO").toInt(), 3);

        // No row: ordering and searching allowed, nothing else to change.
        user.SiparisGecebilme = false;
        user.Aramayapsin = false;
        QVERIFY(!dm.YetkiYukle(QStringLiteral("DEMO02"), 3).has_value());
        QVERIFY(user.SiparisGecebilme);
        QVERIFY(user.Aramayapsin);
    }

    void reconnectBannerAndLogout()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 2;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QSignalSpy lost(&dm, &TDataListeModul::connectionLost);
        QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);

        const ConnectionSpec banner = dm.BannerConnection();
        QCOMPARE(banner.applicationName, QStringLiteral("banner"));
        // The banner spec reuses the login's database and password under the application name
        // "banner".
        QCOMPARE(banner.database, dm.loginSpec().database);
        QCOMPARE(banner.password, QStringLiteral("Gizli;Parola"));

        // The link breaks under the module: the next statement fails, the reconnect opens it again
        // with the login's pieces (tag included).
        dm.dbSirket()->close();
        QVERIFY_THROWS_EXCEPTION(DbError, dm.YetkiYukle(QStringLiteral("DEMO01"), 2));
        // The reconnect goes through the factory again, so g_last and the last tag belong to the
        // new engine.
        QVERIFY(dm.BaglantiKontrol());
        QVERIFY(dm.dbSirket()->isOpen());
        QCOMPARE(g_fixture.tags.last(), QStringLiteral("DEMO01.t2.v") + ProgramVersionText());
        // A successful reconnect shows the user nothing.
        QVERIFY(presenter.entries.isEmpty());

        dm.Logout();
        // calls keeps the procedure name as the module wrote it, not the upper-cased key.
        QCOMPARE(g_last->calls.last().first, QStringLiteral("ap_Logout"));
        // 501 is DEMO01's BAGLANTIID from the login row.
        QCOMPARE(g_last->calls.last().second.value("ID").toInt(), 501);

        // The error handler: a lost-connection text reconnects silently, without a log line.
        const QString logPath = QDir(m_home.path()).filePath(QStringLiteral("handler.log"));
        ErrorOutcome out = HandleApplicationError({QStringLiteral("EIdSocketError"),
                                                   QStringLiteral("Socket Error # 10054\r\nConnection reset by peer."), {}},
                                                  &dm, QStringLiteral("frmListeMain"), QStringLiteral("B2B"),
                                                  QDateTime::currentDateTime(), logPath);
        QCOMPARE(out.action, ErrorOutcome::Action::Reconnected);
        QVERIFY(!QFile::exists(logPath));

        // The server goes away: the reopen fails, the user is told, the main window is asked to close.
        QVERIFY(QFile::rename(m_dbFile, m_dbFile + QStringLiteral(".away")));
        const bool back = dm.BaglantiKontrol();
        QVERIFY(QFile::rename(m_dbFile + QStringLiteral(".away"), m_dbFile));
        QVERIFY(!back);
        QCOMPARE(presenter.messages(), QList<QString>{QString::fromUtf8(TDataListeModul::LostConnectionMessage)});
        QCOMPARE(presenter.lastKind(), int(MessageAttention));
        // The spy has watched since before the login, so only this failed reopen emitted
        // connectionLost. The earlier successful reconnect did not.
        QCOMPARE(lost.count(), 1);
        dm.Logout(); // no connection: nothing to run, no exception
    }
};

// The data module tests also run without a GUI, with their own QCoreApplication.
QTEST_GUILESS_MAIN(TestDataListeModul)
#include "test_data_liste_modul.moc"
