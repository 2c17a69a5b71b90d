// The login path from end to end on a fresh embedded central database with the demo accounts: the data
// module's login, permissions, server settings, reconnect and logout against the real procedures.

#include "data_liste_modul.h"
#include "db_query.h"
#include "embedded_server.h"
#include "program_user.h"
#include "properties.h"
#include "server_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace varendo;

namespace {

// A fixed workstation keeps the login records independent of the machine running the test.
WorkstationInfo fixedWorkstation()
{
    return {QStringLiteral("hdd-test"), QStringLiteral("cpu-test"), QStringLiteral("Debian GNU/Linux 12"),
            QStringLiteral("192.168.1.20"), QString()};
}

} // namespace

// All tests share m_home as the program home. initTestCase builds the embedded database in it, and
// install rewrites its configuration.
class TestLoginEmbedded : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

    void install(const QString &database, const QString &password)
    {
        // Both ini files are removed first, so each install starts from a clean configuration.
        QFile::remove(QDir(m_home.path()).filePath(QStringLiteral("Ayarlar.ini")));
        QFile::remove(QDir(m_home.path()).filePath(QStringLiteral("installation.ini")));
        InstallationValues v;
        v.engine = QStringLiteral("embedded");
        // The engine looks for the database file in the host directory: "merkez" names the
        // merkez.sqlite created in initTestCase.
        v.host = m_home.path();
        v.port = 1433;
        v.userName = QStringLiteral("b2b");
        v.password = password;
        v.database = database;
        QVERIFY(WriteInstallation(m_home.path(), v));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        // The engine is registered before creating the database. The demo data gets 200 products
        // and 30 customers, and the owner b2b/b2b-pass matches the installation written next.
        server::EmbeddedServer::registerEngine();
        server::EmbeddedServer::CreateOptions options;
        options.products = 200;
        options.customers = 30;
        server::EmbeddedServer::createDatabase(QDir(m_home.path()).filePath(QStringLiteral("merkez.sqlite")),
                                               QStringLiteral("b2b"), QStringLiteral("b2b-pass"), options);
        install(QStringLiteral("merkez"), QStringLiteral("b2b-pass"));
    }

    void loginResults_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode"); // 0 salesperson, 1 customer
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<int>("terminal");
        // Per the row names, 0 is success, 7 a wrong password, 2 an unknown code and 6 a passive
        // salesperson. "Demo" fails, so passwords are case-sensitive. Plasiyermi comes back "E" in
        // salesperson mode and "H" in customer mode.
        QTest::newRow("customer") << "DEMO01" << "demo" << 1 << 0 << "H" << 1;
        QTest::newRow("wrong password") << "DEMO01" << "Demo" << 1 << 7 << "H" << 1;
        // The initial password logs in; the obligatory change is the login dialog's rule.
        QTest::newRow("initial password") << "DEMO02" << "vuj" << 1 << 0 << "H" << 1;
        QTest::newRow("unknown code") << "NOBODY" << "demo" << 1 << 2 << "H" << 1;
        QTest::newRow("salesperson") << "P01" << "demo" << 0 << 0 << "E" << 1;
        QTest::newRow("passive salesperson") << "P08" << "demo" << 0 << 6 << "E" << 1;
    }
    void loginResults()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(int, result);
        QFETCH(QString, plasiyermi);
        QFETCH(int, terminal);
        // A fresh user, properties and module per row, because the module writes login results
        // into the user it references.
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 1;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QCOMPARE(dm.KullaniciGirisTest(code, password, mode, false), result);
        QCOMPARE(user.Plasiyermi, plasiyermi);
        QCOMPARE(user.TerninalNo, terminal);
        if (result == 0)
            QVERIFY(dm.baglantiId() > 0);
        // A salesperson login also gets one customer restriction fragment starting with AND, and
        // its code as PlasiyerKodu.
        if (result == 0 && mode == 0) {
            QVERIFY(user.PlasiyerCariKisit.size() == 1 && user.PlasiyerCariKisit.first().startsWith(QStringLiteral("AND")));
            QCOMPARE(user.PlasiyerKodu, code);
        }
    }

    void connectionFailuresGiveResultOne_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("password");
        QTest::newRow("missing database file") << "yok" << "b2b-pass";
        QTest::newRow("wrong database password") << "merkez" << "yanlis";
    }
    void connectionFailuresGiveResultOne()
    {
        QFETCH(QString, database);
        QFETCH(QString, password);
        // Both a missing database file and a wrong database password give 1, separate from the
        // credential results.
        install(database, password);
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 1;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        const int r = dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false);
        // The good installation is restored before the comparison, so a failing QCOMPARE cannot
        // leave a broken configuration for later tests.
        install(QStringLiteral("merkez"), QStringLiteral("b2b-pass"));
        QCOMPARE(r, 1);
    }

    void afterTheLogin()
    {
        TProperties props;
        TProgramUser user;
        user.TerninalNo = 2;
        TDataListeModul dm(props, user);
        dm.setWorkstationInfoProvider(fixedWorkstation);
        QCOMPARE(dm.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);

        // The demo's second terminal of DEMO01 may not order; the first has no row.
        const auto second = dm.YetkiYukle(QStringLiteral("DEMO01"), 2);
        QVERIFY(second.has_value());
        QVERIFY(!user.SiparisGecebilme);
        QVERIFY(!dm.YetkiYukle(QStringLiteral("DEMO01"), 1).has_value());
        QVERIFY(user.SiparisGecebilme && user.Aramayapsin);

        // The whole settings row loads (every column the client reads exists).
        const ServerSettingsEffects fx = LoadServerSettings(dm.sirket(), props);
        QVERIFY(fx.loaded);
        QVERIFY(props.BannerLeftTekrar >= 100);
        QVERIFY(!LoadBranches(dm.sirket(), props.IsCokluSube).isEmpty());
        QVERIFY(!ProgramAktifMi(dm.sirket(), 2).has_value());

        // The ERP link: with the embedded server the ERP tables live in the central database.
        StatementEngine &erp = dm.openNetsis();
        QCOMPARE(&dm.openNetsis(), &erp); // opened once, on demand
        // The settings table is reached through the ERP engine and holds exactly one row.
        DbQuery e(erp, QStringLiteral("select count(*) as N from tb_ayarlar"));
        e.exec();
        QVERIFY(e.first());
        QCOMPARE(e.integer(u"N"), 1); // the one settings row, read through the ERP link
        dm.closeNetsis();
        // closeNetsis must leave dbNetsis null, so the next openNetsis reconnects.
        QVERIFY(!dm.dbNetsis());

        // A banner worker opens its own link under the tag "banner"; the main link is not touched.
        int bannerLinks = -1;
        QString workerError;
        // The worker opens its own engine from BannerConnection on a separate thread. It counts
        // connections tagged "banner" and expects exactly one. Exceptions are caught inside,
        // because one escaping a std::thread ends the process.
        std::thread worker([&] {
            try {
                auto own = OpenWorkerEngine(dm.BannerConnection(), QStringLiteral("banner"));
                DbQuery w(*own, QStringLiteral("select count(*) as N from sys_connections where program_name=:P"));
                w.bind(QStringLiteral("P"), QStringLiteral("banner"));
                w.exec();
                bannerLinks = w.first() ? w.integer(u"N") : -1;
                own->close();
            } catch (const std::exception &e) {
                workerError = QString::fromUtf8(e.what());
            }
        });
        worker.join();
        QVERIFY2(workerError.isEmpty(), qPrintable(workerError));
        QCOMPARE(bannerLinks, 1);
        QVERIFY(dm.dbSirket()->isOpen());

        // Lost link, silent reopen, then the logout.
        dm.dbSirket()->close();
        QVERIFY(dm.BaglantiKontrol());
        DbQuery q(dm.sirket(), QStringLiteral("select count(*) as N from tb_ayarlar"));
        q.exec();
        QVERIFY(q.first());
        QCOMPARE(q.integer(u"N"), 1);

        // The logout closes this login's record (and only while it was open).
        auto loginClosed = [&dm] {
            DbQuery l(dm.sirket(), QStringLiteral("select count(*) as N from TB_LOGIN where BAGLANTIID=:ID and CIKIS_ZAMANI is not null"));
            // The name is bound with its leading colon here and without it at the banner query;
            // DbQuery accepts both forms.
            l.bind(QStringLiteral(":ID"), dm.baglantiId());
            l.exec();
            return l.first() ? l.integer(u"N") : -1;
        };
        QVERIFY(dm.baglantiId() > 0);
        QCOMPARE(loginClosed(), 0);
        dm.Logout();
        QCOMPARE(loginClosed(), 1);
    }
};

QTEST_GUILESS_MAIN(TestLoginEmbedded)
#include "test_login_embedded.moc"
