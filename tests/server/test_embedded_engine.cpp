// Opening links to the embedded server: files, logins, the connection registry, busy files, and the
// foundation procedures (login check, permissions, logout).
#include "db_error.h"
#include "embedded_server.h"
#include "statement_engine.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;
using namespace varendo::server;

namespace {

// The login and password written into the database by EmbeddedServer::setLogin in initTestCase;
// spec() puts both into every link, so each link opens with the installation login unless a test
// overwrites the fields.
const QString Login = QStringLiteral("varendo");
const QString Password = QStringLiteral("VarendoDemo2026");

// Hashes the Latin-1 bytes of the text with MD5 and returns 32 upper-case hex characters; the
// seeded sifre and sifre1/sifre2 columns and the PASS argument of the login check are all made
// here, so a right password compares as equal text.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

// Reads the foundation schema from the source tree named by VARENDO_SOURCE_DIR; an unset variable
// or a missing file gives an empty string, which initTestCase turns into a failure naming the
// path.
QString foundationSchema()
{
    QFile f(qEnvironmentVariable("VARENDO_SOURCE_DIR") + QStringLiteral("/server/schema/10_foundation.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Every slot opens its links against the one database file built in initTestCase inside a
// temporary directory, so rows written by an earlier slot, such as TB_LOGIN records, are still
// there for the later ones.
class TestEmbeddedEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Only grows: open() pre-increments it, so the names handed to openEngine run link1, link2,
    // link3 and no two links opened by this test share a name.
    int connections = 0;

    // Builds the link settings every test starts from; only the application name is a parameter,
    // and tests needing another user, password or database copy the result and change those
    // fields.
    ConnectionSpec spec(const QString &app = QStringLiteral("C001.t1.v1.0.0.0")) const
    {
        ConnectionSpec s;
        s.kind = ConnectionSpec::Kind::Embedded;
        s.host = dir.path();
        s.database = QStringLiteral("VARENDO");
        s.userName = Login;
        s.password = Password;
        s.applicationName = app;
        // The one-second busy time-out that busyFileTimesOut measures the refused write against.
        s.timeoutSeconds = 1;
        return s;
    }

    std::unique_ptr<StatementEngine> open(const ConnectionSpec &s)
    {
        return openEngine(s, QStringLiteral("link%1").arg(++connections));
    }

private Q_SLOTS:
    // The engine is registered first, then the database is built through a separate "setup"
    // connection that is removed again before any test slot opens a link.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        EmbeddedServer::registerEngine();
        // A database with the system tables, the login and the foundation tables (no demo data).
        const QString path = EmbeddedServer::databaseFile(spec());
        {
            // The QSqlDatabase handle lives only inside this block, so it is gone before
            // removeDatabase below; removing a connection whose handle is still alive would leave
            // it in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            auto functions = EmbeddedServer::install(db);
            EmbeddedServer::createSystemSchema(db);
            EmbeddedServer::setLogin(db, Login, Password);
            SqliteSession s(db);
            const QString schema = foundationSchema();
            QVERIFY2(!schema.isEmpty(), "server/schema/10_foundation.sql not found");
            s.exec(schema); // runs statement after statement
            s.exec(QStringLiteral("CREATE TABLE TB_PROBE (ID INTEGER PRIMARY KEY, TEXT_VALUE TEXT)"));
            // C001 carries one hash in sifre1, another in sifre2 and TERMINAL_SAYISI 3; loginCheck
            // expects terminal 1 to take "1234", terminal 2 to take "abcd" and terminal 3 to be
            // refused as a terminal without a password.
            s.exec(QStringLiteral("INSERT INTO tb_carisabit (cari_kod, cari_isim, plasiyer_kodu, cari_durumu, IS_KARGOLIMIT, "
                                  "TERMINAL_SAYISI, sifre1, sifre2) VALUES ('C001', 'ŞAHİN OTO', 'P01', 'B', 1, 3, :h1, :h2)"),
                   {{QStringLiteral("h1"), md5(QStringLiteral("1234"))}, {QStringLiteral("h2"), md5(QStringLiteral("abcd"))}});
            // C009 is seeded with AKTIF 0; loginCheck expects result 6 for it even with the right
            // password, and it has no TB_CARIYETKI row, which permissions relies on.
            s.exec(QStringLiteral("INSERT INTO tb_carisabit (cari_kod, cari_isim, AKTIF, sifre1) VALUES ('C009', 'KAPALI', 0, :h)"),
                   {{QStringLiteral("h"), md5(QStringLiteral("1234"))}});
            // Inside the SQL literal each doubled quote stands for one quote, so PLSKISIT is
            // stored as AND PLASIYER_KODU = 'P01', the exact text loginCheck reads back.
            s.exec(QStringLiteral("INSERT INTO tb_plasiyer (plasiyer_giris_kodu, plasiyer_kodu, sifre, KULLANICI_TIPI, PLSKISIT, "
                                  "NETSISADI, NETSISFIFRE, ISK_ISACTIVE) VALUES ('ayse', 'P01', :h, 2, "
                                  "'AND PLASIYER_KODU = ''P01''', 'NETUSER', 'ENCODED', 1)"),
                   {{QStringLiteral("h"), md5(QStringLiteral("pls"))}});
            // Terminal 0 is the customer-wide row and terminal 2 has its own row; permissions
            // expects terminal 2 to get its own values and terminal 1 to fall back to the terminal
            // 0 values.
            s.exec(QStringLiteral("INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, SIPARIS_GECME, MIKTAR_GOSTERME) VALUES "
                                  "('C001', 0, 0, 1), ('C001', 2, 1, 0)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    }

    // After close the engine reports itself closed, and a later execute throws DbError instead of
    // answering.
    void opensWithTheInstallationLogin()
    {
        auto engine = open(spec());
        QVERIFY(engine->isOpen());
        QCOMPARE(engine->execute(QStringLiteral("SELECT DB_NAME()"), {}).value(0, 0).toString(), QStringLiteral("VARENDO"));
        // Links run in write-ahead-log mode; busyFileTimesOut depends on it when a reader queries
        // while another link holds the write lock.
        QCOMPARE(engine->execute(QStringLiteral("PRAGMA journal_mode"), {}).value(0, 0).toString(), QStringLiteral("wal"));
        engine->close();
        QVERIFY(!engine->isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, engine->execute(QStringLiteral("SELECT 1"), {}));
    }

    // The page cache and memory map of a link follow the machine's settings; unset gives the small
    // defaults, a value that is not a number of megabytes refuses the link with the setting named.
    void linkMemory_data()
    {
        // Raw environment values as text; a null array means the variable is unset, which differs
        // from an empty value.
        QTest::addColumn<QByteArray>("cacheMb");
        QTest::addColumn<QByteArray>("mmapMb");
        QTest::addColumn<qlonglong>("cacheKib");
        QTest::addColumn<qlonglong>("mmapBytes");
        QTest::addColumn<QString>("error");
        // Worked numbers: "48" gives 48 × 1024 = 49152 KiB of page cache; " 32 " is trimmed and
        // gives 32 × 1048576 = 33554432 bytes of memory map; unset gives 16384 KiB and no map; a
        // cache of "0" is raised to 1024 KiB.
        QTest::newRow("defaults") << QByteArray() << QByteArray() << 16384LL << 0LL << QString();
        QTest::newRow("set") << QByteArray("48") << QByteArray(" 32 ") << 49152LL << 33554432LL << QString();
        QTest::newRow("zero cache keeps 1 MB") << QByteArray("0") << QByteArray("0") << 1024LL << 0LL << QString();
        QTest::newRow("not a number") << QByteArray("16MB") << QByteArray() << 0LL << 0LL
                                      << QStringLiteral("VARENDO_DB_CACHE_MB=16MB");
        QTest::newRow("negative") << QByteArray() << QByteArray("-1") << 0LL << 0LL
                                  << QStringLiteral("VARENDO_DB_MMAP_MB=-1");
    }

    void linkMemory()
    {
        QFETCH(QByteArray, cacheMb);
        QFETCH(QByteArray, mmapMb);
        QFETCH(qlonglong, cacheKib);
        QFETCH(qlonglong, mmapBytes);
        QFETCH(QString, error);
        // A null QByteArray unsets the variable and any other value sets it, so the defaults row
        // really opens with neither variable present.
        auto setOrClear = [](const char *name, const QByteArray &value) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        setOrClear("VARENDO_DB_CACHE_MB", cacheMb);
        setOrClear("VARENDO_DB_MMAP_MB", mmapMb);
        // The guard clears both variables when the slot returns, also on an early return from a
        // failed check, so later slots open their links with the default memory settings.
        auto restore = qScopeGuard([] {
            qunsetenv("VARENDO_DB_CACHE_MB");
            qunsetenv("VARENDO_DB_MMAP_MB");
        });
        if (!error.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DbError, open(spec()));
            // The second open only serves to read the refusal's message, which must name the
            // setting and its bad value.
            try {
                open(spec());
            } catch (const DbError &e) {
                QVERIFY2(e.message().contains(error), qPrintable(e.message()));
            }
            return;
        }
        auto engine = open(spec());
        QCOMPARE(engine->execute(QStringLiteral("PRAGMA cache_size"), {}).value(0, 0).toLongLong(), -cacheKib);
        QCOMPARE(engine->execute(QStringLiteral("PRAGMA mmap_size"), {}).value(0, 0).toLongLong(), mmapBytes);
        engine->close();
    }

    void refusedLinks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << Login << "wrong" << "VARENDO" << "Login failed for user 'varendo'.";
        // Passwords compare with case: the lower-cased installation password is refused like any
        // wrong one.
        QTest::newRow("password in another case") << Login << Password.toLower() << "VARENDO" << "Login failed for user 'varendo'.";
        QTest::newRow("unknown login") << "sa" << Password << "VARENDO" << "Login failed for user 'sa'.";
        // No YOK.sqlite exists in the directory; the link must be refused with "does not exist",
        // and the last check of refusedLinks confirms no file was made for it.
        QTest::newRow("missing file") << Login << Password << "YOK" << "does not exist";
        // A database name with a path part is refused by name rather than being resolved outside
        // the temporary directory.
        QTest::newRow("path in the name") << Login << Password << "../VARENDO" << "Cannot open database \"../VARENDO\"";
    }

    void refusedLinks()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, message);
        ConnectionSpec s = spec();
        s.userName = user;
        s.password = password;
        s.database = database;
        try {
            open(s);
            QFAIL("the link should have been refused");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // The refusal must not repeat the given password; the check is left out for an empty
            // password and for the lower-cased installation password.
            QVERIFY(!e.message().contains(password) || password.isEmpty() || password == Password.toLower());
        }
        // Checked after every row, not only the missing-file one, so no refused link of any kind
        // leaves a YOK.sqlite behind.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("YOK.sqlite")))); // never created
    }

    void damagedFileIsAClearError()
    {
        // 8192 bytes of 'x' do not begin with the SQLite file header, so opening must fail with
        // SQLite's "not a database" text.
        QFile f(dir.filePath(QStringLiteral("BOZUK.sqlite")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
        f.close();
        ConnectionSpec s = spec();
        s.database = QStringLiteral("BOZUK");
        try {
            open(s);
            QFAIL("a damaged file should not open");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("not a database")), qPrintable(e.message()));
        }
    }

    // Every link is visible to the others through master.sys.*, and leaves when it closes.
    void connectionRegistry()
    {
        auto a = open(spec(QStringLiteral("C001.t1.v1.0.0.0")));
        auto b = open(spec(QStringLiteral("banner")));
        const QString who = QStringLiteral("SELECT program_name FROM master.sys.sysprocesses p INNER JOIN master.sys.dm_exec_connections c "
                                           "ON (p.spid = c.session_id) WHERE DB_NAME(dbid) = :DB ORDER BY program_name");
        RowSet r = a->execute(who, {{QStringLiteral("DB"), QStringLiteral("VARENDO")}});
        QCOMPARE(r.rowCount(), 2);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("C001.t1.v1.0.0.0"));
        QCOMPARE(r.value(1, 0).toString(), QStringLiteral("banner"));
        // A row left by a process that is gone is not a live link.
        a->execute(QStringLiteral("INSERT INTO sys_connections (program_name, host_process) VALUES ('C002.t1.v1', 999999999)"), {});
        QCOMPARE(a->execute(who, {{QStringLiteral("DB"), QStringLiteral("VARENDO")}}).rowCount(), 2);
        // Closing b removes its link at once, leaving only a.
        b->close();
        r = a->execute(who, {{QStringLiteral("DB"), QStringLiteral("VARENDO")}});
        QCOMPARE(r.rowCount(), 1);
        // The next link that opens clears the dead row.
        auto c = open(spec(QStringLiteral("x")));
        QCOMPARE(c->execute(QStringLiteral("SELECT COUNT(*) FROM sys_connections WHERE host_process = 999999999"), {}).value(0, 0).toInt(), 0);
    }

    // A file another link keeps locked: the write waits for the busy time-out, then fails clearly.
    void busyFileTimesOut()
    {
        auto holder = open(spec());
        auto waiter = open(spec());
        // The open transaction with an uncommitted insert keeps the write lock on holder until
        // commit.
        holder->beginTransaction();
        holder->execute(QStringLiteral("INSERT INTO TB_PROBE (TEXT_VALUE) VALUES ('held')"), {});
        QElapsedTimer t;
        t.start();
        try {
            waiter->execute(QStringLiteral("INSERT INTO TB_PROBE (TEXT_VALUE) VALUES ('waits')"), {});
            QFAIL("the write should not get through a held lock");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("busy")) && e.message().contains(QStringLiteral("locked")),
                     qPrintable(e.message()));
        }
        // The refusal must come after about the one-second busy time-out: not before 900 ms, which
        // would mean no wait, and well before 5 s, which would mean the time-out was ignored.
        QVERIFY2(t.elapsed() >= 900 && t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));
        // Readers are not blocked (WAL).
        QCOMPARE(waiter->execute(QStringLiteral("SELECT COUNT(*) FROM TB_PROBE WHERE TEXT_VALUE='held'"), {}).value(0, 0).toInt(), 0);
        // Once holder commits, the lock is released and the same waiter can write.
        holder->commit();
        waiter->execute(QStringLiteral("INSERT INTO TB_PROBE (TEXT_VALUE) VALUES ('after')"), {});
        // The table then holds 'held' and 'after', 2 rows; the refused 'waits' insert left nothing
        // behind.
        QCOMPARE(waiter->execute(QStringLiteral("SELECT COUNT(*) FROM TB_PROBE"), {}).value(0, 0).toInt(), 2);
    }

    void loginCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<bool>("salesperson");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("customer, terminal 1") << "C001" << "1234" << 1 << false << 0 << "CARIDURUM" << "B";
        // The lower-case code c001 still finds C001, and terminal 2 is checked against the second
        // hash "abcd".
        QTest::newRow("customer, terminal 2") << "c001" << "abcd" << 2 << false << 0 << "PLSKODU" << "P01";
        QTest::newRow("customer, wrong password") << "C001" << "abcd" << 1 << false << 7 << "PLSKODU" << "";
        QTest::newRow("customer, terminal without password") << "C001" << "1234" << 3 << false << 3 << "CARIDURUM" << "";
        // Terminal 13, beyond C001's TERMINAL_SAYISI of 3, gets the same result 3 as a terminal
        // with no password.
        QTest::newRow("customer, terminal out of range") << "C001" << "1234" << 13 << false << 3 << "CARIDURUM" << "";
        // For an unknown customer IS_KARGOLIMIT still comes back, as "0".
        QTest::newRow("unknown customer") << "C404" << "1234" << 1 << false << 2 << "IS_KARGOLIMIT" << "0";
        QTest::newRow("passive customer") << "C009" << "1234" << 1 << false << 6 << "CARIDURUM" << "";
        QTest::newRow("salesperson") << "AYSE" << "pls" << 4 << true << 0 << "NETSISADI" << "NETUSER";
        QTest::newRow("salesperson restriction") << "ayse" << "pls" << 1 << true << 0 << "PLSKISIT" << "AND PLASIYER_KODU = 'P01'";
        // A refused salesperson gets an empty NETSISFIFRE, so the stored value is only returned
        // after a right password.
        QTest::newRow("salesperson, wrong password: nothing leaks") << "ayse" << "x" << 1 << true << 7 << "NETSISFIFRE" << "";
        // With ISPLASIYER false the code is looked up as a customer, where "ayse" does not exist,
        // giving result 2.
        QTest::newRow("salesperson code in customer mode") << "ayse" << "pls" << 1 << false << 2 << "NETSISADI" << "";
    }

    void loginCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, terminal);
        QFETCH(bool, salesperson);
        QFETCH(int, result);
        QFETCH(QString, column);
        QFETCH(QString, value);
        auto engine = open(spec(code + QStringLiteral(".t1.v1.0.0.0")));
        // The password goes in as its MD5 hex, the form seeded in initTestCase; WANIP is a null
        // string and LANIP must be stored unchanged.
        const QVariantHash params{{QStringLiteral("GIRISKODU"), code},
                                  {QStringLiteral("PASS"), md5(password)},
                                  {QStringLiteral("TERMINALNO"), terminal},
                                  {QStringLiteral("ISPLASIYER"), salesperson},
                                  {QStringLiteral("ISKONTROL"), false},
                                  {QStringLiteral("HDDID"), QStringLiteral("HDD")},
                                  {QStringLiteral("CPUID"), QStringLiteral("CPU")},
                                  {QStringLiteral("PRODUCTID"), QStringLiteral("PID")},
                                  {QStringLiteral("WANIP"), QString()},
                                  {QStringLiteral("LANIP"), QStringLiteral("10.0.0.2")}};
        const RowSet r = engine->execute(
            QStringLiteral("EXEC ap_LoginKontrolNew :GIRISKODU,:PASS,:TERMINALNO,:ISPLASIYER,:ISKONTROL,:HDDID,:CPUID,:PRODUCTID,:WANIP,:LANIP"),
            params);
        QCOMPARE(r.rowCount(), 1);
        // All 18 columns must exist whatever the result, so a refused login has the same shape as
        // an accepted one.
        for (const char *c : {"SONUC", "CARIDURUM", "PLSKODU", "IS_KARGOLIMIT", "NETSISADI", "NETSISFIFRE", "KULLANICITIPI",
                              "PLSKISIT", "ISK_ISACTIVE", "ISKKISIT_ISACTIVE", "SIPARIS_MESSAGE", "POS_MESSAGE", "ISOZELFIYAT",
                              "BYEDEK", "FYEDEK", "SYEDEK", "IADEYETKI", "BAGLANTIID"})
            QVERIFY2(r.hasColumn(QString::fromLatin1(c)), c);
        QCOMPARE(r.value(0, u"SONUC").toInt(), result);
        QCOMPARE(r.value(0, column).toString(), value);
        // Every call, accepted or refused, writes a TB_LOGIN record whose positive BAGLANTIID
        // comes back in the result.
        const int id = r.value(0, u"BAGLANTIID").toInt();
        QVERIFY(id > 0);
        const RowSet rec = engine->execute(QStringLiteral("SELECT KULLID, SONUC, VERSIYON, LANIP, CIKIS_ZAMANI FROM TB_LOGIN WHERE BAGLANTIID = :ID"),
                                           {{QStringLiteral("ID"), id}});
        QCOMPARE(rec.value(0, 1).toInt(), result);
        QCOMPARE(rec.value(0, 2).toString(), QStringLiteral("1.0.0.0"));
        QCOMPARE(rec.value(0, 3).toString(), QStringLiteral("10.0.0.2"));
        QCOMPARE(rec.value(0, 4).isNull(), result == 0); // refused logins are closed at once
        if (result == 0) {
            // ap_Logout stamps the exit time on the accepted record, which was null until this
            // call.
            engine->execute(QStringLiteral("exec ap_Logout :ID"), {{QStringLiteral("ID"), id}});
            QVERIFY(!engine->execute(QStringLiteral("SELECT CIKIS_ZAMANI FROM TB_LOGIN WHERE BAGLANTIID = :ID"),
                                     {{QStringLiteral("ID"), id}}).value(0, 0).isNull());
        }
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<int>("terminal");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("siparisGecme");
        QTest::addColumn<int>("miktarGosterme");
        // Terminal 1 has no row of its own, so the terminal 0 values 0 and 1 apply.
        QTest::newRow("customer-wide row") << "C001" << 1 << 1 << 0 << 1;
        QTest::newRow("terminal row wins") << "C001" << 2 << 1 << 1 << 0;
        // C009 has no rows at all, so the result is empty but must still name its columns.
        QTest::newRow("no row: nothing to change") << "C009" << 1 << 0 << 0 << 0;
    }

    void permissions()
    {
        QFETCH(QString, customer);
        QFETCH(int, terminal);
        QFETCH(int, rows);
        QFETCH(int, siparisGecme);
        QFETCH(int, miktarGosterme);
        auto engine = open(spec());
        const RowSet r = engine->execute(QStringLiteral("EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO"),
                                         {{QStringLiteral("CARIKOD"), customer}, {QStringLiteral("TERMINALNO"), terminal}});
        QCOMPARE(r.rowCount(), rows);
        // The column order is checked even for the empty result.
        QCOMPARE(r.columns().first(), QStringLiteral("SIPARIS_GECME"));
        QCOMPARE(r.columns().last(), QStringLiteral("MIKTAR_GOSTERME"));
        if (rows) {
            QCOMPARE(r.value(0, u"SIPARIS_GECME").toInt(), siparisGecme);
            QCOMPARE(r.value(0, u"MIKTAR_GOSTERME").toInt(), miktarGosterme);
        }
    }

    // Text is bound and read in the file's encoding (UTF-8): what goes in comes back unchanged, is found
    // by the same value, and has its length in characters.
    void textRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("length");
        // Length counts characters, not UTF-8 bytes: 5 + 1 + 3 + 1 + 6 = 16.
        QTest::newRow("turkish") << QStringLiteral("ŞAHİN OTO ığüşöç") << 16;
        // The emoji is two UTF-16 units in QString but one character for SQL length(): 4 + 1 + 1 +
        // 1 + 8 = 15.
        QTest::newRow("surrogate pair") << QStringLiteral("fren 😀 balatası") << 15;
        QTest::newRow("embedded nul") << QString::fromUtf16(u"ab\0cd", 5) << 2; // SQL length() stops at the NUL
        QTest::newRow("empty") << QStringLiteral("") << 0;
        QTest::newRow("null string") << QString() << 0; // a null QString is empty text, not NULL
        QTest::newRow("long") << QString(3000, QChar(u'Ğ')) << 3000;
    }

    void textRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(int, length);
        auto engine = open(spec());
        const QString insert = QStringLiteral("INSERT INTO TB_PROBE (ID, TEXT_VALUE) VALUES (:ID, :V)");
        // The same cached statement bound first with a longer value, then with the one under test.
        engine->execute(insert, {{QStringLiteral("ID"), 900}, {QStringLiteral("V"), QString(400, QChar(u'x'))}});
        // ID 901 holds the value under test; ID 900 only primes the cached statement with a longer
        // value.
        engine->execute(insert, {{QStringLiteral("ID"), 901}, {QStringLiteral("V"), text}});
        // The tested value is also the search key, so the row is found only when stored and bound
        // text match exactly; ID >= 900 leaves out rows written by other slots.
        const RowSet r = engine->execute(
            QStringLiteral("SELECT ID, TEXT_VALUE, length(TEXT_VALUE) AS L, typeof(TEXT_VALUE) AS T FROM TB_PROBE "
                           "WHERE TEXT_VALUE = :V AND ID >= 900"),
            {{QStringLiteral("V"), text}});
        // The delete runs before the comparisons, so IDs 900 and 901 are free again for the next
        // data row even when a comparison fails; otherwise its insert would break the primary key.
        engine->execute(QStringLiteral("DELETE FROM TB_PROBE WHERE ID >= 900"), {});
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0, u"ID").toInt(), 901);
        QCOMPARE(r.value(0, u"TEXT_VALUE").toString(), text);
        QCOMPARE(r.value(0, u"L").toInt(), length);
        // Every row, the empty and null-string ones included, must be stored as text, not NULL or
        // blob.
        QCOMPARE(r.value(0, u"T").toString(), QStringLiteral("text"));
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedEngine)
#include "test_embedded_engine.moc"
