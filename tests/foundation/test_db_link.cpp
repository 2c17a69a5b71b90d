// Statement layer, stored-procedure commands, the ODBC link and the connection pieces.

#include "connection_strings.h"
#include "db_error.h"
#include "error_handling.h"
#include "db_query.h"
#include "fixture_engine.h"
#include "odbc_expect.h"
#include "odbc_engine.h"
#include "workstation_info.h"

#include <QFile>
#include <QHostAddress>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace varendo;
using namespace varendo::test;

namespace {

// Records procedure calls and answers with fixed outputs.
class ProcEngine : public StatementEngine {
public:
    // Copied before any output is written, so it holds the names and inputs exactly as the command
    // passed them.
    QString lastProcedure;
    QList<ProcParam> lastParams;
    // Returned for any procedure name by procedureParameters; a test sets it before
    // refreshParameters to stand for the server's declared parameter list.
    QList<ProcParam> declared;
    RowSet execute(const QString &, const QVariantHash &) override { return {}; }
    int rowsAffected() const override { return 0; }
    // Writes into every Output or InputOutput entry in place: one named @MESAJ, in any case, gets
    // a fixed text and all others get 42.5. Input and ReturnValue entries keep their values, and
    // the result is always column A with rows 1 and 2.
    RowSet callProcedure(const QString &procedure, QList<ProcParam> &params) override
    {
        lastProcedure = procedure;
        lastParams = params;
        for (ProcParam &p : params) {
            if (p.direction == ParamDirection::Output || p.direction == ParamDirection::InputOutput)
                p.value = p.name.toUpper() == u"@MESAJ" ? QVariant(QStringLiteral("tamam")) : QVariant(42.5);
        }
        return makeRows({"A"}, {{1}, {2}});
    }
    QList<ProcParam> procedureParameters(const QString &) override { return declared; }
    void beginTransaction() override {}
    void commit() override {}
    void rollback() override {}
    bool isOpen() const override { return true; }
    void close() override {}
};

// Listening on port 0 makes the OS pick a free loopback port. Closing the server releases it
// again, so a connection to the returned port should be refused.
int freeLocalPort()
{
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0))
        return 1; // nothing listens on port 1 either
    const int port = s.serverPort();
    s.close();
    return port;
}

} // namespace

class TestDbLink : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Only integer or text 1 and true read as a set flag, and a NULL reads as false. isE holds
    // only for the exact single upper-case E; lower case and a trailing blank both fail.
    void flagsFromTheServer_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("eText");
        QTest::newRow("int 1") << QVariant(1) << true << false;
        QTest::newRow("int 0") << QVariant(0) << false << false;
        QTest::newRow("text 1") << QVariant("1") << true << false;
        QTest::newRow("text 0") << QVariant("0") << false << false;
        QTest::newRow("bool true") << QVariant(true) << true << false;
        QTest::newRow("bool false") << QVariant(false) << false << false;
        // A QVariant built from a metatype alone is a null Int, which stands for a NULL column
        // from the server.
        QTest::newRow("NULL") << QVariant(QMetaType(QMetaType::Int)) << false << false;
        QTest::newRow("E") << QVariant("E") << false << true;
        QTest::newRow("lower e") << QVariant("e") << false << false;
        QTest::newRow("E with blank") << QVariant("E ") << false << false;
        QTest::newRow("H") << QVariant("H") << false << false;
    }
    void flagsFromTheServer()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, flag);
        QFETCH(bool, eText);
        QCOMPARE(asBool(value), flag);
        QCOMPARE(isE(value), eText);
    }

    // Binding a name with or without its leading colon reaches one parameter, and column lookups
    // ignore case. NULL columns read as 0 or false, and an unknown column throws DbError naming
    // it.
    void queryBindsByNameAndReadsColumnsWithoutRegardToCase()
    {
        // An in-memory database under its own connection name, so the table exists only for this
        // test.
        FixtureEngine db(QStringLiteral(":memory:"), QStringLiteral("q1"));
        db.script(QStringLiteral("create table VW_CARI(cari_kod text, cari_isim text, IS_KARGOLIMIT int, bakiye real);"
                                 "insert into VW_CARI values('C1','Ayşe Oto',1,12.5);"
                                 "insert into VW_CARI values('C2','Kaya',NULL,NULL)"));
        DbQuery q(db, QStringLiteral("select * from VW_CARI where cari_kod=:cari_kod"));
        q.bind(QStringLiteral("cari_kod"), QStringLiteral("C1")); // without the colon
        q.exec();
        QCOMPARE(q.rowCount(), 1);
        QVERIFY(q.next());
        QCOMPARE(q.text(u"CARI_ISIM"), QStringLiteral("Ayşe Oto"));
        QVERIFY(q.flag(u"is_kargolimit"));
        QCOMPARE(q.real(u"Bakiye"), 12.5);
        QVERIFY(!q.next());

        // The query object is bound and run again. The C2 row has NULLs, so integer and real both
        // read 0 and flag reads false.
        q.bind(QStringLiteral(":cari_kod"), QStringLiteral("C2")); // with it: the same parameter
        q.exec();
        QVERIFY(q.first());
        QCOMPARE(q.integer(u"IS_KARGOLIMIT"), 0);
        QCOMPARE(q.real(u"bakiye"), 0.0);
        QVERIFY(!q.flag(u"IS_KARGOLIMIT"));
        // A try/catch is used instead of QVERIFY_THROWS_EXCEPTION so the message can be checked
        // for the column name.
        try {
            q.value(u"KOSUL_KODU");
            QFAIL("a missing column must throw");
        } catch (const DbError &e) {
            QVERIFY(e.message().contains(QStringLiteral("KOSUL_KODU")));
        }

        // With no rows, first() is false and value() throws instead of handing back an empty
        // variant.
        q.bind(QStringLiteral("cari_kod"), QStringLiteral("none"));
        q.exec();
        QVERIFY(!q.first());
        QVERIFY_THROWS_EXCEPTION(DbError, q.value(u"cari_isim"));
    }

    // A name added without @ is sent with it, so TBORC goes out as @TBORC. output() finds a
    // parameter regardless of case or prefix, and an unknown name throws from both setParameter
    // and output.
    void storedProcCommandNamesAndOutputs()
    {
        ProcEngine engine;
        StoredProcCommand cmd(engine, QStringLiteral("ap_CariHareket"));
        cmd.addParameter(QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, QStringLiteral("C1"));
        cmd.addParameter(QStringLiteral("TBORC"), QMetaType::Double, ParamDirection::Output, 0.0);
        cmd.exec();
        QCOMPARE(engine.lastProcedure, QStringLiteral("ap_CariHareket"));
        QCOMPARE(engine.lastParams.size(), 2);
        QCOMPARE(engine.lastParams.at(1).name, QStringLiteral("@TBORC"));
        // 42.5 is the value ProcEngine writes into every output not named @MESAJ.
        QCOMPARE(cmd.output(QStringLiteral("@tborc")).toDouble(), 42.5);
        QCOMPARE(cmd.output(QStringLiteral("TBORC")).toDouble(), 42.5);
        // The procedure's result rows are read through the command like a query, and column A is
        // found as a.
        QCOMPARE(cmd.rowCount(), 2);
        QVERIFY(cmd.next());
        QCOMPARE(cmd.integer(u"a"), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, cmd.setParameter(QStringLiteral("@NOPE"), 1));
        QVERIFY_THROWS_EXCEPTION(DbError, cmd.output(QStringLiteral("@NOPE")));

        // Parameter discovery, then values by name.
        engine.declared = {{QStringLiteral("@RETURN_VALUE"), QMetaType::Int, ParamDirection::ReturnValue, {}, 0},
                           {QStringLiteral("@CARIKOD"), QMetaType::QString, ParamDirection::Input, {}, 20},
                           {QStringLiteral("@MESAJ"), QMetaType::QString, ParamDirection::InputOutput, {}, 500}};
        // refreshParameters copies engine.declared, return value included, so there are three
        // parameters. setParameter then matches @carikod to @CARIKOD.
        StoredProcCommand save(engine, QStringLiteral("ap_SiparisKaydetDepo"));
        save.refreshParameters();
        QCOMPARE(save.parameters().size(), 3);
        save.setParameter(QStringLiteral("@carikod"), QStringLiteral("C9"));
        save.setParameter(QStringLiteral("@MESAJ"), QString());
        save.exec();
        // Index 1 is @CARIKOD because the declared order, with @RETURN_VALUE first, is kept when
        // the call is made.
        QCOMPARE(engine.lastParams.at(1).value.toString(), QStringLiteral("C9"));
        // @MESAJ is InputOutput, so ProcEngine overwrites the empty input with its fixed text and
        // output() reads that back.
        QCOMPARE(save.output(QStringLiteral("@MESAJ")).toString(), QStringLiteral("tamam"));
    }

    // toPositional swaps each :name for ? and lists the names in order, repeats included. Colons
    // inside quoted text (doubled quotes too), bracketed names, line and block comments, and a ::
    // cast are left alone.
    void namedParametersBecomeMarkers_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("exec") << "EXEC ap_Logout :ID" << "EXEC ap_Logout ?" << QStringList{"ID"};
        QTest::newRow("list") << "EXEC ap_X :A,:B_2,:c" << "EXEC ap_X ?,?,?" << QStringList{"A", "B_2", "c"};
        QTest::newRow("repeated") << "select * from t where a=:K or b=:K" << "select * from t where a=? or b=?"
                                  << QStringList{"K", "K"};
        QTest::newRow("quoted text") << "select ':x', a from t where b=:Y" << "select ':x', a from t where b=?"
                                     << QStringList{"Y"};
        QTest::newRow("doubled quote") << "select 'it''s :x' where c=:Z" << "select 'it''s :x' where c=?"
                                       << QStringList{"Z"};
        QTest::newRow("bracketed name") << "select [a:b] from t where x=:P" << "select [a:b] from t where x=?"
                                        << QStringList{"P"};
        QTest::newRow("comments") << "select 1 -- :no\n/* :none */ where a=:Q" << "select 1 -- :no\n/* :none */ where a=?"
                                  << QStringList{"Q"};
        // 12:30 sits inside quotes and x::int is a cast, so neither yields a marker and names is
        // empty.
        QTest::newRow("time and cast") << "select '12:30', x::int" << "select '12:30', x::int" << QStringList{};
    }
    void namedParametersBecomeMarkers()
    {
        QFETCH(QString, statement);
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        const PositionalStatement p = toPositional(statement);
        QCOMPARE(p.sql, sql);
        QCOMPARE(p.names, names);
    }

    void procedureBatches()
    {
        using D = ParamDirection;
        // Inputs only: a plain call with markers.
        ProcedureBatch b = buildProcedureBatch(QStringLiteral("ap_Marka"),
                                               {{"@A", QMetaType::QString, D::Input, QStringLiteral("x"), 0},
                                                {"@B", QMetaType::Int, D::Input, 5, 0}});
        // With inputs only, the call is EXEC name followed by markers joined by ", ". The binds
        // follow parameter order and no output positions are recorded.
        QCOMPARE(b.sql, QStringLiteral("EXEC ap_Marka ?, ?"));
        QCOMPARE(b.binds, (QVariantList{QStringLiteral("x"), 5}));
        QVERIFY(b.outputs.isEmpty());

        // Outputs, an in/out text and the return value: variables, selected after the procedure's rows.
        const QList<ProcParam> params = {{"@RETURN_VALUE", QMetaType::Int, D::ReturnValue, {}, 0},
                                         {"@CARIKOD", QMetaType::QString, D::Input, QStringLiteral("C1"), 20},
                                         {"@TBORC", QMetaType::Double, D::Output, 0.0, 0},
                                         {"@MESAJ", QMetaType::QString, D::InputOutput, QString(), 500},
                                         {"@TUMU", QMetaType::Bool, D::Input, true, 0}};
        // The return value, output and in/out entries become @__p1 to @__p3, declared with SQL
        // types; size 500 gives nvarchar(500). The in/out variable is initialised from the first
        // ?, so its empty text is bind 0, followed by C1 and true for the two inputs in call
        // order. The final SELECT hands them back as o0 to o2 after the procedure's own rows.
        b = buildProcedureBatch(QStringLiteral("dbo.ap_SiparisKaydetDepo"), params);
        QCOMPARE(b.sql, QStringLiteral("SET NOCOUNT ON;\n"
                                       "DECLARE @__p1 int, @__p2 float, @__p3 nvarchar(500) = ?;\n"
                                       "EXEC @__p1 = dbo.ap_SiparisKaydetDepo ?, @__p2 OUTPUT, @__p3 OUTPUT, ?;\n"
                                       "SELECT @__p1 AS [o0], @__p2 AS [o1], @__p3 AS [o2];\n"
                                       "SET NOCOUNT OFF;"));
        QCOMPARE(b.binds.size(), 3);
        QCOMPARE(b.binds.at(0).toString(), QString());
        QCOMPARE(b.binds.at(1).toString(), QStringLiteral("C1"));
        QCOMPARE(b.binds.at(2).toBool(), true);
        // These are the positions in params of the return value, the output and the in/out
        // entries: 0, 2 and 3.
        QCOMPARE(b.outputs, (QList<int>{0, 2, 3}));

        // A procedure name carrying a second statement is refused before any SQL is built.
        QVERIFY_THROWS_EXCEPTION(DbError, buildProcedureBatch(QStringLiteral("ap_X; drop table t"), {}));
    }

    void connectionTexts()
    {
        ConnectionSpec spec;
        spec.host = QStringLiteral("10.0.0.5");
        spec.port = 2500;
        spec.database = QStringLiteral("B2B");
        spec.userName = QStringLiteral("sa");
        spec.password = QStringLiteral("gizli;x");
        spec.applicationName = ApplicationNameTag(QStringLiteral("12345"), 2, QStringLiteral("1.0.0.0"));
        QCOMPARE(spec.applicationName, QStringLiteral("12345.t2.v1.0.0.0"));
        // The port follows the host after a comma, and the password is written as given, semicolon
        // included.
        QCOMPARE(MainConnectionString(spec),
                 QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Auto Translate=False;User ID=sa;"
                                "Initial Catalog=B2B;Data Source=10.0.0.5,2500;Password=gizli;x;"
                                "Application Name=12345.t2.v1.0.0.0"));
        // The other two builders take the same password text but set their own application names.
        // The second one leaves the port out of Data Source.
        QVERIFY(BannerConnectionString(spec).endsWith(QStringLiteral("Password=gizli;x;Application Name=banner")));
        QVERIFY(NetsisConnectionString(spec).contains(QStringLiteral("Data Source=10.0.0.5;Password=")));
        QVERIFY(NetsisConnectionString(spec).endsWith(QStringLiteral(";Application Name=B2B")));

        // ODBC: a password with ";" is braced, so it cannot add attributes of its own.
        const QString odbc = odbcConnectionString(spec, QStringLiteral("FreeTDS"));
        // The driver name is braced, and the TDS version and UTF-8 client charset are fixed at the
        // end.
        QCOMPARE(odbc, QStringLiteral("DRIVER={FreeTDS};Server=10.0.0.5;Port=2500;Database=B2B;UID=sa;PWD={gizli;x};"
                                      "APP=12345.t2.v1.0.0.0;TDS_Version=7.4;ClientCharset=UTF-8"));
        // odbcValue braces the whole value and doubles each closing brace inside, so a}b; becomes
        // {a}}b;}.
        QCOMPARE(odbcValue(QStringLiteral("a}b;")), QStringLiteral("{a}}b;}"));
    }

    // The value after Password= or PWD=, in any case, becomes *** up to the next ; or the end of
    // the text. A braced value runs to its closing brace, with }} read as a brace inside it, and
    // text without such keys is returned unchanged.
    void secretsAreRedacted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("redacted");
        QTest::newRow("ole db") << "User ID=sa;Password=abc;Application Name=x" << "User ID=sa;Password=***;Application Name=x";
        QTest::newRow("odbc") << "UID=sa;PWD=abc;APP=x" << "UID=sa;PWD=***;APP=x";
        QTest::newRow("braced") << "UID=sa;PWD={a;b}}c};APP=x" << "UID=sa;PWD=***;APP=x";
        QTest::newRow("lower, at end") << "login failed pwd=secret" << "login failed pwd=***";
        QTest::newRow("plain text") << "Şifreniz yanlış" << "Şifreniz yanlış";
    }
    void secretsAreRedacted()
    {
        QFETCH(QString, text);
        QFETCH(QString, redacted);
        QCOMPARE(RedactSecrets(text), redacted);
    }

    // Plain texts for the login call: no quotes, no "key:" prefixes, no loopback address.
    void workstationIdentifiers()
    {
        // With false, wanIp stays empty. Every other check runs only when the system file behind
        // it exists, so the test also passes on hosts without them.
        const WorkstationInfo w = ReadWorkstationInfo(false);
        QVERIFY(w.wanIp.isEmpty());
        if (QFile::exists(QStringLiteral("/etc/os-release"))) {
            QVERIFY(!w.productId.isEmpty());
            QVERIFY(!w.productId.contains(u'"'));
        }
        if (QFile::exists(QStringLiteral("/proc/cpuinfo")))
            QVERIFY(!w.cpuId.startsWith(u':') && !w.cpuId.contains(u'\t'));
        if (QFile::exists(QStringLiteral("/etc/machine-id")))
            QCOMPARE(w.hddId.size(), 32);
        if (!w.lanIp.isEmpty()) {
            const QHostAddress a(w.lanIp);
            QCOMPARE(a.protocol(), QAbstractSocket::IPv4Protocol);
            QVERIFY(!a.isLoopback());
        }
    }

    // The ODBC statement path (markers, binding, rows, writes, transactions, Unicode) over the SQLite3
    // ODBC driver: no SQL Server is needed to catch faults of our own layer.
    void odbcStatementPath()
    {
        // The database file lives in a temporary directory that is deleted with dir, so each run
        // starts from an empty file.
        QTemporaryDir dir;
        ConnectionSpec spec;
        spec.kind = ConnectionSpec::Kind::Odbc;
        spec.host = QStringLiteral("localhost");
        spec.database = QDir(dir.path()).filePath(QStringLiteral("odbc.db"));
        spec.applicationName = QStringLiteral("test.t1.v1");
        // It is held through a pointer so a DbError from the constructor can be caught and
        // reported with QFAIL instead of leaving the test.
        std::unique_ptr<OdbcEngine> db;
        try {
            db = std::make_unique<OdbcEngine>(spec, QStringLiteral("odbc_sqlite"), QStringLiteral("SQLite3"));
        } catch (const DbError &e) {
            // scripts/deps.sh installs the driver (libsqliteodbc): without it this path is untested.
            QFAIL(qPrintable(QStringLiteral("The SQLite3 ODBC driver did not open a database: ") + e.message()));
        }
        QVERIFY(db->isOpen());
        db->execute(QStringLiteral("create table t (kod text, ad text, miktar int, fiyat real)"), {});
        const QString insert = QStringLiteral("insert into t values (:KOD, :AD, :MIKTAR, :FIYAT)");
        // Markers are bound by name from the hash. The Turkish and Unicode text checks that wide
        // strings survive the round trip through the driver.
        db->execute(insert, {{"KOD", "A1"}, {"AD", "Şanzıman dişlisi ğüİ"}, {"MIKTAR", 3}, {"FIYAT", 12.5}});
        QCOMPARE(db->rowsAffected(), 1);
        db->execute(insert, {{"kod", "B2"}, {"ad", "it's"}, {"miktar", 0}, {"fiyat", 0.0}}); // names without regard to case

        // K appears twice as a marker and once inside quotes. Only the two unquoted :K become ?
        // and both are bound to A1, so only row A1 matches.
        const RowSet rows = db->execute(QStringLiteral("select kod, ad as AD_TEXT, miktar from t where kod=:K or "
                                                       "(kod=:K and ad<>':K') order by kod"),
                                        {{"K", "A1"}});
        QCOMPARE(rows.rowCount(), 1);
        // Lookup ignores case for both the alias and a plain column name.
        QCOMPARE(rows.value(0, u"ad_text").toString(), QStringLiteral("Şanzıman dişlisi ğüİ"));
        QCOMPARE(rows.value(0, u"MIKTAR").toInt(), 3);

        // A marker without a value is an error, never a silent NULL.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("select * from t where kod=:NOPE"), {}));
        // Errors raised by the driver, such as an unknown table, also surface as DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("select * from missing_table"), {}));

        // The rollback brings back both rows deleted in the transaction, while the later commit
        // keeps the update to 7.
        db->beginTransaction();
        db->execute(QStringLiteral("delete from t"), {});
        db->rollback();
        QCOMPARE(db->execute(QStringLiteral("select count(*) as n from t"), {}).value(0, u"n").toInt(), 2);
        db->beginTransaction();
        db->execute(QStringLiteral("update t set miktar=:M where kod=:K"), {{"M", 7}, {"K", "B2"}});
        QCOMPARE(db->rowsAffected(), 1);
        db->commit();
        QCOMPARE(db->execute(QStringLiteral("select miktar from t where kod='B2'"), {}).value(0, 0).toInt(), 7);

        QList<ProcParam> none;
        // callProcedure also refuses a name that carries a second statement.
        QVERIFY_THROWS_EXCEPTION(DbError, db->callProcedure(QStringLiteral("ap_X; drop table t"), none));
        db->close();
        QVERIFY(!db->isOpen());
        // Once the engine is closed, any statement throws.
        QVERIFY_THROWS_EXCEPTION(DbError, db->execute(QStringLiteral("select 1"), {}));
    }

    // FreeTDS against a server that takes the connection and drops it at once (a link that breaks):
    // the error it raises is one the error handler takes for a lost connection, to reconnect silently.
    void odbcDroppedLinkIsALostConnection()
    {
        // A plain blocking socket bound to loopback with port 0 lets the kernel choose the port,
        // and getsockname reads that choice back.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        socklen_t length = sizeof address;
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        QVERIFY(::listen(listener, 8) == 0);
        // Counts the connections the thread took, to show that the driver really reached this
        // server.
        std::atomic<int> accepted{0};
        // Each connection is accepted and closed at once, until accept fails.
        std::thread server([&] {
            for (;;) {
                const int c = ::accept(listener, nullptr, nullptr);
                if (c < 0)
                    return; // the listener was shut down
                ++accepted;
                ::close(c);
            }
        });
        // Its destructor runs on every way out of the test, including a failed QVERIFY. Shutting
        // the listener down makes the blocked accept fail, so the thread ends and join returns.
        struct Stop {
            int fd;
            std::thread &t;
            ~Stop()
            {
                ::shutdown(fd, SHUT_RDWR);
                ::close(fd);
                t.join();
            }
        } stop{listener, server};

        ConnectionSpec spec;
        spec.kind = ConnectionSpec::Kind::Odbc;
        spec.host = QStringLiteral("127.0.0.1");
        // The port read back from the socket, converted to host byte order.
        spec.port = ntohs(address.sin_port);
        spec.database = QStringLiteral("B2B");
        spec.userName = QStringLiteral("sa");
        spec.password = QStringLiteral("TopSecret42");
        spec.applicationName = QStringLiteral("test.t1.v1");
        QString message;
        try {
            OdbcEngine engine(spec, QStringLiteral("odbc_dropped"), QStringLiteral("FreeTDS"));
            QFAIL("the server drops every connection");
        } catch (const DbError &e) {
            message = e.message();
        }
        QVERIFY(accepted > 0);
        // The driver's message must be one HataKontrol treats as a lost connection; the message is
        // printed if it is not.
        QVERIFY2(HataKontrol(message), qPrintable(message));
        // The password set in spec must not appear anywhere in the error text.
        QVERIFY2(!message.contains(QStringLiteral("TopSecret42")), qPrintable(message));
    }

    // The one real check of the ODBC path: FreeTDS against a port where nothing listens.
    void odbcRefusedPortFailsWithinTheTimeout()
    {
        ConnectionSpec spec;
        spec.kind = ConnectionSpec::Kind::Odbc;
        spec.host = QStringLiteral("127.0.0.1");
        // A port that was just free, so the connection attempt is refused at once instead of
        // timing out on an unreachable host.
        spec.port = freeLocalPort();
        spec.database = QStringLiteral("B2B");
        spec.userName = QStringLiteral("sa");
        spec.password = QStringLiteral("TopSecret42");
        spec.applicationName = QStringLiteral("test.t1.v1");
        QElapsedTimer t;
        t.start();
        try {
            OdbcEngine engine(spec, QStringLiteral("odbc_refused"), QStringLiteral("FreeTDS"));
            QFAIL("nothing listens there");
        } catch (const DbError &e) {
            QVERIFY2(!e.message().contains(QStringLiteral("TopSecret42")), qPrintable(e.message()));
            // FreeTDS itself answered (the driver was loaded) that nothing accepts the connection; a
            // driver that is not found ("Can't open lib") or a wrong driver name is another fault.
            QVERIFY2(IsFreeTdsConnectFailure(e.message()), qPrintable(e.message()));
        }
        // The whole failed open must finish within 6 seconds.
        QVERIFY2(t.elapsed() < 6000, qPrintable(QString::number(t.elapsed())));
        // After the failure, no connection under that name may remain registered with
        // QSqlDatabase.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("odbc_refused")));
    }
};

// Runs the slots without a GUI application object; the moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestDbLink)
#include "test_db_link.moc"
