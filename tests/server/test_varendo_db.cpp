// varendo-db end to end, and several processes sharing one database file.
#include "embedded_server.h"
#include "ini_file.h"
#include "properties.h"
#include "sqlite_session.h"
#include "update_signature.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace varendo;
using namespace varendo::server;

namespace {

// Result of one tool run: code stays -1 when the process timed out or did not exit normally, and
// out and err hold its standard output and error decoded as UTF-8.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the varendo-db program at the build-time path VARENDO_DB_PATH and blocks for up to
// timeoutMs. On a time-out it kills the process, waits for it to end and returns with code -1 and
// err set to "timed out", without reading any output.
Run tool(const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(QStringLiteral(VARENDO_DB_PATH), args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    // A crashed process has no meaningful exit code, so it is reported as -1; that never matches
    // the 0, 1 or 2 the tests expect.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Reads the foundation schema from the source tree named by the VARENDO_SOURCE_DIR environment
// variable. It returns an empty string when the file cannot be opened.
QString foundationSchema()
{
    QFile f(qEnvironmentVariable("VARENDO_SOURCE_DIR") + QStringLiteral("/server/schema/10_foundation.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

// Qt runs these slots in declaration order, all against the one database built in initTestCase.
// The tests that write to TB_PROBE keep apart by using N values 1, 2 and 3, so their counts do not
// see each other's rows.
class TestVarendoDb : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // A database made here (system tables, login, the foundation tables) and the installation settings
    // that point at it.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        {
            // The inner block ends db and the session before removeDatabase below; Qt warns when a
            // connection is removed while a QSqlDatabase handle to it still exists.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
            // The file name matches the database name VARENDO that is written to the installation
            // settings below.
            db.setDatabaseName(dir.filePath(QStringLiteral("VARENDO.sqlite")));
            QVERIFY(db.open());
            SqliteSession s(db);
            EmbeddedServer::createSystemSchema(db);
            // The password holds a quote and a non-ASCII letter, so it must reach the login
            // unchanged both from here and through the written settings.
            EmbeddedServer::setLogin(db, QStringLiteral("varendo"), QStringLiteral("Gizli'Şifre 1"));
            // WAL mode is stored in the database file itself, so every process that opens the file
            // later uses it too.
            s.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            s.exec(foundationSchema());
            // TB_PROBE is a scratch table for the multi-process tests.
            s.exec(QStringLiteral("CREATE TABLE TB_PROBE (ID INTEGER PRIMARY KEY, V TEXT, N INTEGER)"));
            // This is the permission row that ap_CariYetkiGetir reads for customer C001 in the
            // exec rows.
            s.exec(QStringLiteral("INSERT INTO TB_CARIYETKI (CARI_KOD, TERMINAL_NO, SIPARIS_GECME) VALUES ('C001', 0, 0)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("setup"));
        InstallationValues v;
        v.host = dir.path();
        v.userName = QStringLiteral("varendo");
        v.password = QStringLiteral("Gizli'Şifre 1");
        v.database = QStringLiteral("VARENDO");
        // The settings go into the same directory that every tool call below is given.
        QVERIFY(WriteInstallation(dir.path(), v));
    }

    // Each row gives the arguments after "exec <dir>", the expected exit code, and text that
    // stdout and stderr must contain. A parameter is NAME=value, or NAME:type=value for a typed
    // one. For example, N:int=41 makes :N + 1 print 42, Z:null= prints NULL, and columns are
    // tab-separated under a header line.
    void execPrintsRowsAndOutputs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("select with a parameter")
            << QStringList{u"SELECT :A AS A"_qs, u"A=merhaba dünya"_qs} << 0 << "A\nmerhaba dünya\n" << "";
        QTest::newRow("typed parameters")
            << QStringList{u"SELECT :T AS T, :N + 1 AS N, :Z AS Z"_qs, u"T=it's"_qs, u"N:int=41"_qs, u"Z:null="_qs} << 0
            << "T\tN\tZ\nit's\t42\tNULL\n" << "";
        // The T-SQL forms TOP, ISNULL and + for string joining must run: ISNULL(NULL,'x') gives x,
        // and adding 'y' gives xy.
        QTest::newRow("T-SQL dialect") << QStringList{u"SELECT TOP 1 ISNULL(NULL,'x') + 'y' AS XY"_qs} << 0 << "XY\nxy\n" << "";
        QTest::newRow("procedure text call")
            << QStringList{u"EXEC ap_CariYetkiGetir :CARIKOD,:TERMINALNO"_qs, u"CARIKOD=C001"_qs, u"TERMINALNO:int=1"_qs} << 0
            << "SIPARIS_GECME" << "";
        // A leading @ runs the name as a stored-procedure command, and its output parameters are
        // printed, including @RETURN_VALUE.
        QTest::newRow("stored-procedure command")
            << QStringList{u"@ap_CariYetkiGetir"_qs, u"CARIKOD=C001"_qs, u"TERMINALNO:int=3"_qs} << 0 << "@RETURN_VALUE=0\n" << "";
        QTest::newRow("failing statement") << QStringList{u"SELECT * FROM YOK_TABLO"_qs} << 1 << "" << "no such table: YOK_TABLO";
        QTest::newRow("untranslatable statement") << QStringList{u"MERGE x"_qs} << 1 << "" << "Unsupported T-SQL construct: MERGE";
        // A malformed parameter ends with code 2, while statement failures end with 1.
        QTest::newRow("bad parameter") << QStringList{u"SELECT 1"_qs, u"noequals"_qs} << 2 << "" << "Invalid parameter";
    }

    void execPrintsRowsAndOutputs()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run r = tool(QStringList{u"exec"_qs, dir.path()} + args);
        // The expected output is checked as a substring, so an empty expected string always
        // passes; on a code mismatch stderr is shown.
        QVERIFY2(r.code == code, qPrintable(r.err));
        QVERIFY2(r.out.contains(out), qPrintable(r.out));
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
    }

    void procsListsTheProcedures()
    {
        const Run r = tool({u"procs"_qs, dir.path()});
        QCOMPARE(r.code, 0);
        // Each procedure is listed with its parameter types, and ap_Logout carries a writes
        // marker.
        QVERIFY2(r.out.contains(u"ap_LoginKontrolNew(@GIRISKODU text, @PASS text, @TERMINALNO int, @ISPLASIYER flag"_qs), qPrintable(r.out));
        QVERIFY(r.out.contains(u"ap_Logout(@ID int) writes"_qs));
    }

    // Settings in a second directory point at the same database with a wrong password. The error
    // must name the user but never echo the password.
    void wrongInstallationLoginIsRefused()
    {
        QTemporaryDir other;
        InstallationValues v;
        v.host = dir.path();
        v.userName = QStringLiteral("varendo");
        v.password = QStringLiteral("yanlis");
        v.database = QStringLiteral("VARENDO");
        QVERIFY(WriteInstallation(other.path(), v));
        const Run r = tool({u"exec"_qs, other.path(), u"SELECT 1"_qs});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"Login failed for user 'varendo'."_qs), qPrintable(r.err));
        QVERIFY(!r.err.contains(u"yanlis"_qs));
    }

    // Two processes on one file: each sees the other's committed writes, concurrent writers both land.
    void processesShareTheFile()
    {
        // Each call is its own process, so the read-back shows that a committed write from one
        // process is visible to the next.
        Run a = tool({u"exec"_qs, dir.path(), u"INSERT INTO TB_PROBE (V, N) VALUES (:V, 1)"_qs, u"V=from-a"_qs});
        QVERIFY2(a.code == 0, qPrintable(a.err));
        Run b = tool({u"exec"_qs, dir.path(), u"SELECT V FROM TB_PROBE WHERE N = 1"_qs});
        QCOMPARE(b.code, 0);
        QCOMPARE(b.out, u"V\nfrom-a\n"_qs);

        QList<QProcess *> writers;
        // The four writers start without waiting on each other, so they run at the same time on
        // one file. Each inserts three rows through the three-row UNION with its own value w0 to
        // w3.
        for (int i = 0; i < 4; ++i) {
            auto *p = new QProcess(this);
            p->start(QStringLiteral(VARENDO_DB_PATH),
                     {u"exec"_qs, dir.path(),
                      u"INSERT INTO TB_PROBE (V, N) SELECT :V, 2 FROM (SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3)"_qs,
                      QStringLiteral("V=w%1").arg(i)});
            writers << p;
        }
        for (QProcess *p : writers) {
            QVERIFY(p->waitForFinished(30000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        qDeleteAll(writers);
        b = tool({u"exec"_qs, dir.path(), u"SELECT COUNT(*) AS N, COUNT(DISTINCT V) AS W FROM TB_PROBE WHERE N = 2"_qs});
        // Four writers times three rows gives 12 rows with 4 distinct values, so no concurrent
        // write was lost.
        QCOMPARE(b.out, u"N\tW\n12\t4\n"_qs);
        // The tool's links are gone from the registry once it ends.
        b = tool({u"exec"_qs, dir.path(), u"SELECT COUNT(*) FROM master.sys.sysprocesses WHERE program_name = 'varendo-db'"_qs});
        QCOMPARE(b.out.section(u'\n', 1, 1), u"1"_qs); // only the asking one
    }

    // A writer in another process waits for the busy time-out (5 s), then fails with a clear message.
    void lockedFileTimesOutInAnotherProcess()
    {
        ConnectionSpec spec;
        spec.host = dir.path();
        spec.database = QStringLiteral("VARENDO");
        spec.userName = QStringLiteral("varendo");
        spec.password = QStringLiteral("Gizli'Şifre 1");
        // An in-process connection with the same credentials starts a transaction and writes,
        // holding the file's write lock until commit.
        auto holder = EmbeddedServer::open(spec, QStringLiteral("holder"));
        holder->beginTransaction();
        holder->execute(QStringLiteral("INSERT INTO TB_PROBE (V, N) VALUES ('held', 3)"), {});
        QElapsedTimer t;
        t.start();
        const Run r = tool({u"exec"_qs, dir.path(), u"INSERT INTO TB_PROBE (V, N) VALUES ('blocked', 3)"_qs});
        const qint64 waited = t.elapsed();
        // Commit comes only after the tool returns, so the lock is held for the whole wait.
        holder->commit();
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"busy"_qs) && r.err.contains(u"locked"_qs), qPrintable(r.err));
        // The lower bound of 4500 ms leaves slack under the 5 s busy time-out; the upper bound
        // catches a tool that waits far too long.
        QVERIFY2(waited >= 4500 && waited < 30000, qPrintable(QString::number(waited)));
        const Run after = tool({u"exec"_qs, dir.path(), u"SELECT V FROM TB_PROBE WHERE N = 3"_qs});
        // Only the held row has N = 3, so the blocked insert left nothing behind.
        QCOMPARE(after.out, u"V\nheld\n"_qs);
    }

    // The whole path an administrator takes: create with demo data, then query it.
    void createBuildsADatabaseAndItsSettings()
    {
        QTemporaryDir target;
        // Generating demo data takes longer, so the limit is 300 s instead of the default 60 s.
        // Progress is written to stderr.
        const Run c = tool({u"create"_qs, target.path(), u"--products"_qs, u"300"_qs, u"--customers"_qs, u"15"_qs}, 300000);
        QVERIFY2(c.code == 0, qPrintable(c.err));
        QVERIFY(c.err.contains(u"[100%]"_qs));
        QVERIFY(QFile::exists(target.filePath(u"VARENDO.sqlite"_qs)));
        QVERIFY(QFile::exists(target.filePath(u"installation.ini"_qs)));
        QVERIFY(QFile::exists(target.filePath(u"Ayarlar.ini"_qs)));
        QFile ini(target.filePath(u"installation.ini"_qs));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("VarendoDemo2026")); // the password is stored protected
        // The lower-case table name must still resolve, and the demo settings table holds exactly
        // one row.
        const Run q = tool({u"exec"_qs, target.path(), u"select count(*) from tb_ayarlar"_qs});
        QVERIFY2(q.code == 0, qPrintable(q.err));
        QCOMPARE(q.out.section(u'\n', 1, 1), u"1"_qs);
        // A second create refuses to overwrite.
        const Run again = tool({u"create"_qs, target.path(), u"--schema-only"_qs});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains(u"exists already"_qs));

        // The program reads the workstation identity before its login dialog: customer DEMO01 on
        // terminal 1 until the administrator switches it.
        const QString installation = target.filePath(u"installation.ini"_qs);
        QCOMPARE(ReadIniFile(installation, u"Workstation"_qs, u"UserCode"_qs, QString()), u"DEMO01"_qs);
        QCOMPARE(ReadIniFile(installation, u"Workstation"_qs, u"LoginMode"_qs, QString()), u"1"_qs);
        // The code p01 is stored upper-cased as P01, salesperson mode gives LoginMode 0, and the
        // terminal stays 1.
        const Run ws = tool({u"workstation"_qs, target.path(), u"--mode"_qs, u"salesperson"_qs, u"--user"_qs, u"p01"_qs});
        QVERIFY2(ws.code == 0, qPrintable(ws.err));
        QCOMPARE(ReadIniFile(installation, u"Workstation"_qs, u"UserCode"_qs, QString()), u"P01"_qs);
        QCOMPARE(ReadIniFile(installation, u"Workstation"_qs, u"LoginMode"_qs, QString()), u"0"_qs);
        QCOMPARE(ReadIniFile(installation, u"Workstation"_qs, u"Terminal"_qs, QString()), u"1"_qs);
        // Terminal 13 is refused with code 1, and the earlier values are left unchanged.
        const Run badTerminal = tool({u"workstation"_qs, target.path(), u"--terminal"_qs, u"13"_qs});
        QCOMPARE(badTerminal.code, 1);
        QCOMPARE(ReadIniFile(installation, u"Workstation"_qs, u"UserCode"_qs, QString()), u"P01"_qs);

        // The demo distributor's update signing key pair: the private half in its own file for the
        // owner only, the public half in the settings; a release signed with the tool verifies
        // with it, a changed information file does not.
        const QString keyFile = target.filePath(u"update-signing.key"_qs);
        // No group or other read or write bit may be set on the private key file.
        QCOMPARE(QFile::permissions(keyFile) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        const QByteArray publicKey = UpdateKeyFromText(ReadIniFile(installation, u"Update"_qs, u"PublicKey"_qs, QString()));
        QCOMPARE(publicKey.size(), 32);
        const QString infoFile = target.filePath(u"varendo.inf"_qs);
        QFile info(infoFile);
        QVERIFY(info.open(QIODevice::WriteOnly));
        // The Sha256 value is 64 characters, the length of a hex SHA-256 digest.
        const QByteArray text = "[Update]\nVersion=1.0.0.9\nFile=varendo-1.0.0.9\nSha256=" + QByteArray(64, 'c') + "\n";
        info.write(text);
        info.close();
        const Run sign = tool({u"sign-update"_qs, keyFile, infoFile});
        QVERIFY2(sign.code == 0, qPrintable(sign.err));
        QFile sig(infoFile + u".sig"_qs);
        QVERIFY(sig.open(QIODevice::ReadOnly));
        // The tool writes the signature as Base64 next to the information file; trimmed() drops
        // the trailing newline before decoding.
        const QByteArray signature = QByteArray::fromBase64(sig.readAll().trimmed());
        QVERIFY(VerifyUpdateSignature(text, signature, publicKey));
        // Changing only the version text must make the same signature fail.
        QVERIFY(!VerifyUpdateSignature(QByteArray(text).replace("1.0.0.9", "1.0.1.0"), signature, publicKey));
        // Passing the information file where the key file is expected is refused with code 1.
        QCOMPARE(tool({u"sign-update"_qs, infoFile, infoFile}).code, 1); // not a key
    }
};

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestVarendoDb)
#include "test_varendo_db.moc"
