// The T-SQL dialect adapter, the server functions and procedure dispatch on a small fixture.
#include "db_error.h"
#include "procedure_registry.h"
#include "server_functions.h"
#include "sqlite_session.h"

#include <QSqlDatabase>
#include <QTest>

#include <unistd.h>

using namespace varendo;
using namespace varendo::server;

namespace {

// Built by splitting on ';' in initTestCase, so no literal here may contain a semicolon. CARI_KOD
// compares without case. TB_BANNER dates are relative to the local now: of the 'L' rows, the first
// two are current, the third ended yesterday and the fourth starts in two days. The sys views keep
// only rows whose host process tsql_process_alive accepts.
const char *const Fixture = R"(
CREATE TABLE TB_CARISABIT (CARI_KOD TEXT PRIMARY KEY COLLATE NOCASE, CARI_ISIM TEXT, KOSUL_KODU TEXT,
                           PLASIYER_KODU TEXT, BAKIYE REAL);
INSERT INTO TB_CARISABIT VALUES ('C001','ŞAHİN OTO','K1','P1',100.0), ('C002','Işık Ltd','', 'P1', 0),
                                ('C003','ÇAĞRI YEDEK', NULL, NULL, 5);
CREATE TABLE TBLEVRAK (KOD TEXT, DOSYAADI TEXT, BILGI BLOB);
INSERT INTO TBLEVRAK VALUES ('S1', 'resim.jpg', x'FFD8FF');
CREATE TABLE TB_BANNER (BASLAMA_ZAMANI TEXT, BITIS_ZAMANI TEXT, KONUM TEXT);
INSERT INTO TB_BANNER VALUES
  (strftime('%Y-%m-%d', 'now', 'localtime', '-3 days'), strftime('%Y-%m-%d', 'now', 'localtime'), 'L'),
  (strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime', '-1 days'), strftime('%Y-%m-%d', 'now', 'localtime', '+5 days'), 'L'),
  (strftime('%Y-%m-%d', 'now', 'localtime', '-9 days'), strftime('%Y-%m-%d', 'now', 'localtime', '-1 days'), 'L'),
  (strftime('%Y-%m-%d', 'now', 'localtime', '+2 days'), strftime('%Y-%m-%d', 'now', 'localtime', '+9 days'), 'L'),
  (strftime('%Y-%m-%d', 'now', 'localtime', '-1 days'), strftime('%Y-%m-%d', 'now', 'localtime', '+1 days'), 'R');
CREATE TABLE TB_NOT (ID INTEGER PRIMARY KEY, METIN TEXT);
CREATE TABLE sys_connections (spid INTEGER PRIMARY KEY AUTOINCREMENT, program_name TEXT NOT NULL DEFAULT '',
  login_name TEXT NOT NULL DEFAULT '', host_name TEXT NOT NULL DEFAULT '', host_process INTEGER NOT NULL,
  database_name TEXT NOT NULL DEFAULT '', login_time TEXT NOT NULL DEFAULT '');
CREATE VIEW sys_sysprocesses AS SELECT spid, 1 AS dbid, program_name FROM sys_connections WHERE tsql_process_alive(host_process);
CREATE VIEW sys_dm_exec_connections AS SELECT spid AS session_id FROM sys_connections WHERE tsql_process_alive(host_process);
)";

// Turns "A=x|B=5" into {A: "x", B: "5"}: pieces are split on '|', empty pieces dropped, and each
// piece cut at its first '=', so every value is a string and may hold later '=' signs; an empty
// text gives an empty hash.
QVariantHash parseParams(const QString &text)
{
    QVariantHash h;
    for (const QString &pair : text.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        h.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return h;
}

// Reads its arguments as "A", "b" and "@C", so the procedureCalls rows only pass if argument
// lookup ignores case and a leading @.
RowSet echo(ProcContext &ctx)
{
    RowSet r(QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    r.addRow({ctx.value(u"A"), ctx.value(u"b"), ctx.value(u"@C")});
    return r;
}

// With X = 5: Y becomes 5 × 2.5 = 12.5, M "ok" becomes "ok!", the return value is 7, and the query
// binds :X from the call, returning C001 (100) and C003 (5) but not C002 (0).
RowSet outputs(ProcContext &ctx)
{
    ctx.setOutput(u"Y", ctx.integer(u"X") * 2.5);
    ctx.setOutput(u"M", QString(ctx.text(u"M") + QStringLiteral("!")));
    ctx.setReturnValue(7);
    return ctx.query(QStringLiteral("SELECT CARI_KOD FROM TB_CARISABIT WHERE BAKIYE >= :X ORDER BY CARI_KOD"));
}

// Inserts a note from its METIN argument and then raises; the slot writingProcedureIsAllOrNothing
// expects the call to throw DbError and the insert to be gone.
RowSet failingWrite(ProcContext &ctx)
{
    ctx.exec(QStringLiteral("INSERT INTO TB_NOT (METIN) VALUES (:METIN)"));
    ctx.raise(QStringLiteral("Sipariş kaydedilemedi"));
}

// The same insert without the raise and with an empty result set; the session's rowsAffected then
// reads 1.
RowSet writeNote(ProcContext &ctx)
{
    ctx.exec(QStringLiteral("INSERT INTO TB_NOT (METIN) VALUES (:METIN)"));
    return RowSet();
}

} // namespace

class TestTsqlDialect : public QObject {
    Q_OBJECT

    std::unique_ptr<SqliteSession> session;

private Q_SLOTS:
    void initTestCase()
    {
        // The registry is one instance for the process, so these procedures stay registered for
        // every slot; the Writes flag marks the two that change data.
        auto &reg = ProcedureRegistry::instance();
        // A is declared by name only, B as Int, which makes "abc", 1e300 and nan fail in
        // procedureCalls, and C falls back to "d" when no argument is given.
        reg.add({"tp_Echo", {{"A"}, {"B", QMetaType::Int}, ProcParamDecl("C").withDefault(QStringLiteral("d"))}, echo});
        reg.add({"tp_Out",
                 {{"X", QMetaType::Int}, {"Y", QMetaType::Double, ParamDirection::Output},
                  {"M", QMetaType::QString, ParamDirection::InputOutput}},
                 outputs});
        reg.add({"tp_Fail", {{"METIN"}}, failingWrite, ProcedureDef::Writes});
        reg.add({"tp_Write", {{"METIN"}}, writeNote, ProcedureDef::Writes});

        // The in-memory database lives as long as this connection, so all slots share its tables
        // and rows until cleanupTestCase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dialect"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        SessionInfo info;
        info.databaseName = QStringLiteral("VARENDO");
        // @@SPID answers 42 and DB_NAME() answers VARENDO, the name the constructs rows prefix and
        // filter by.
        info.spid = 42;
        session = std::make_unique<SqliteSession>(db, info);
        // Blank pieces, such as the text after the last ';', are skipped.
        for (const QString &stmt : QString::fromUtf8(Fixture).split(u';', Qt::SkipEmptyParts)) {
            if (!stmt.trimmed().isEmpty())
                session->exec(stmt);
        }
        // Two rows carry this process's id and count as live; the C002 row uses a number taken as
        // no running process, so the views drop it.
        session->exec(QStringLiteral("INSERT INTO sys_connections (program_name, host_process) VALUES "
                                     "('C001.t1.v1.0.0.0', :pid), ('C002.t1.v1.0.0.0', 999999999), ('banner', :pid)"),
                      {{QStringLiteral("pid"), qlonglong(getpid())}});
        session->clearCaches(); // the text-column knowledge is read from the finished schema
    }

    void cleanupTestCase()
    {
        // The session is destroyed before removeDatabase, so no handle to the "dialect" connection
        // is left when it is removed.
        session.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("dialect"));
    }

    // One row per construct: the client's text runs and gives the expected first value (or the error).
    void constructs_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("rows");

        // The lower-case :cari_kod is bound from the key CARI_KOD, so parameter names match in any
        // case.
        QTest::newRow("named parameters, any case") << "select CARI_ISIM from TB_CARISABIT where cari_kod=:cari_kod"
                                                    << "CARI_KOD=C002" << "Işık Ltd" << 1;
        QTest::newRow("ISNULL(") << "SELECT ISNULL(KOSUL_KODU,'yok') FROM TB_CARISABIT WHERE CARI_KOD='C003'" << ""
                                 << "yok" << 1;
        QTest::newRow("dbo. function and table") << "SELECT dbo.af_EngChange(CARI_ISIM,'') FROM dbo.TB_CARISABIT WHERE CARI_KOD='C001'"
                                                  << "" << "SAHIN OTO" << 1;
        // The VARENDO.dbo. prefix is dropped as naming this database.
        QTest::newRow("database.dbo.table") << "SELECT COUNT(*) FROM VARENDO.dbo.TB_CARISABIT" << "" << "3" << 1;
        // "Işık Ltd" and '%ışık%' both fold to ISIK, so the LIKE finds one row.
        QTest::newRow("af_EngChange LIKE, Turkish letters") << "select count(*) from TB_CARISABIT where 1=1 and dbo.af_EngChange(CARI_ISIM,'') LIKE dbo.af_EngChange('%ışık%','')"
                                                            << "" << "1" << 1;
        // The code-page forms Þ and Ý fold like Ş and I, so '%ÞAHÝN%' finds ŞAHİN OTO.
        QTest::newRow("af_EngChange LIKE, code-page letters") << "select cari_kod from TB_CARISABIT where 1=1 and dbo.af_EngChange(CARI_ISIM,'') LIKE dbo.af_EngChange('%ÞAHÝN%','')"
                                                              << "" << "C001" << 1;
        QTest::newRow("RIGHT(x,n)") << "SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK  WHERE KOD=:KOD"
                                    << "KOD=S1" << "JPG" << 1;
        QTest::newRow("LEFT(x,n) and LEFT JOIN") << "SELECT LEFT(c.CARI_ISIM, 5) FROM TB_CARISABIT c LEFT JOIN TBLEVRAK e ON e.KOD = c.CARI_KOD WHERE c.CARI_KOD='C003'"
                                                 << "" << "ÇAĞRI" << 1;
        QTest::newRow("WITH (NOLOCK)") << "SELECT COUNT(*) FROM TB_CARISABIT WITH (NOLOCK) WHERE CARI_KOD <> ''" << ""
                                       << "3" << 1;
        QTest::newRow("(NOLOCK) without WITH") << "SELECT COUNT(*) FROM TB_CARISABIT (NOLOCK)" << "" << "3" << 1;
        // DATEADD(dd,0,DATEDIFF(dd,0,GETDATE())) is today at midnight, so a banner ending today
        // still counts: of the 'L' rows the first and second qualify, giving 2.
        QTest::newRow("DATEADD(dd,0,DATEDIFF(dd,0,GETDATE()))")
            << "SELECT Count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <=GETDATE() \nAND BITIS_ZAMANI>=DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) AND KONUM =:KONUM"
            << "KONUM=L" << "2" << 1;
        // From 2026-01-01 to 2026-03-01 is 31 + 28 = 59 days; the time of day of the second date
        // does not count.
        QTest::newRow("DATEDIFF(day)") << "SELECT DATEDIFF(day, '2026-01-01', '2026-03-01 10:00')" << "" << "59" << 1;
        // January 31 plus one month is clamped to the last day of February, the 28th in 2026.
        QTest::newRow("DATEADD(month) at month end") << "SELECT DATEADD(mm, 1, '2026-01-31')" << "" << "2026-02-28" << 1;
        // 2026 × 10000 + 12 × 100 + 5 = 20261205.
        QTest::newRow("YEAR/MONTH/DAY") << "SELECT YEAR('2026-12-05') * 10000 + MONTH('2026-12-05') * 100 + DAY('2026-12-05')"
                                        << "" << "20261205" << 1;
        QTest::newRow("+ with a text literal") << "SELECT CARI_KOD + '-' + CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD='C002'"
                                               << "" << "C002-Işık Ltd" << 1;
        QTest::newRow("+ between text columns (S79)") << "SELECT COUNT(*) FROM TB_CARISABIT WHERE 1=1 AND CARI_KOD + CARI_ISIM LIKE '%C001ŞAH%'"
                                                      << "" << "1" << 1;
        QTest::newRow("+ between text functions") << "SELECT RTRIM(CARI_KOD) + LTRIM(KOSUL_KODU) FROM TB_CARISABIT WHERE CARI_KOD='C001'"
                                                  << "" << "C001K1" << 1;
        // With numeric operands + stays addition: 100.0 + 1 + 0.5 = 101.5.
        QTest::newRow("+ between numbers stays addition") << "SELECT BAKIYE + 1 + 0.5 FROM TB_CARISABIT WHERE CARI_KOD='C001'"
                                                          << "" << "101.5" << 1;
        // C001's KOSUL_KODU is 'K1', not empty, so the CASE gives 1.
        QTest::newRow("CAST(... AS BIT)") << "SELECT CAST((CASE WHEN ISNULL(TB_CARISABIT.KOSUL_KODU,'') = '' THEN 0 ELSE 1 END) AS BIT) AS ISKOSUL,CARI_KOD,PLASIYER_KODU FROM TB_CARISABIT WHERE CARI_KOD =:CARI_KOD"
                                          << "CARI_KOD=C001" << "1" << 1;
        QTest::newRow("CAST(5 AS BIT)") << "SELECT CAST(5 AS BIT)" << "" << "1" << 1;
        // BAKIYE is REAL, so C003's 5 reads back as "5.0".
        QTest::newRow("CAST AS NVARCHAR(MAX)") << "SELECT CAST(BAKIYE AS NVARCHAR(MAX)) FROM TB_CARISABIT WHERE CARI_KOD='C003'"
                                               << "" << "5.0" << 1;
        // Style 104 writes day.month.year, and VARCHAR(10) keeps only the date.
        QTest::newRow("CONVERT date style 104") << "SELECT CONVERT(VARCHAR(10), '2026-12-12 10:11:12.000', 104)" << ""
                                                << "12.12.2026" << 1;
        QTest::newRow("CONVERT(INT, text)") << "SELECT CONVERT(INT, '42') + 1" << "" << "43" << 1;
        // Descending, the two rows are C003 then C002.
        QTest::newRow("TOP n") << "SELECT TOP 2 CARI_KOD FROM TB_CARISABIT ORDER BY CARI_KOD DESC" << "" << "C003" << 2;
        QTest::newRow("TOP (n) in a subquery") << "SELECT COUNT(*) FROM (SELECT TOP (1) CARI_KOD FROM TB_CARISABIT ORDER BY CARI_KOD) x"
                                               << "" << "1" << 1;
        // OFFSET :IPOS with IPOS = 1 skips C001, and FETCH NEXT 1 keeps C002.
        QTest::newRow("OFFSET .. FETCH NEXT") << "SELECT CARI_KOD FROM TB_CARISABIT ORDER BY CARI_KOD OFFSET :IPOS ROWS FETCH NEXT 1 ROWS ONLY"
                                              << "IPOS=1" << "C002" << 1;
        QTest::newRow("OFFSET without FETCH") << "SELECT CARI_KOD FROM TB_CARISABIT ORDER BY CARI_KOD OFFSET 2 ROWS" << ""
                                              << "C003" << 1;
        // Only the first value is compared: GETDATE() text is 10 or 23 characters long, a date or
        // a date with milliseconds.
        QTest::newRow("GETDATE() local text form") << "SELECT LENGTH(GETDATE()) IN (10, 23), GETDATE() > strftime('%Y-%m-%d', 'now', 'localtime', '-1 minutes')"
                                                   << "" << "1" << 1;
        // PATINDEX finds ".t" at position 5 of 'C001.t2.v1.0'; SUBSTRING from 0 for 5 covers
        // positions 0 to 4, of which only 1 to 4 exist, giving "C001".
        QTest::newRow("PATINDEX / SUBSTRING(s,0,n)") << "SELECT SUBSTRING('C001.t2.v1.0',0,PATINDEX ('%.t%','C001.t2.v1.0'))"
                                                     << "" << "C001" << 1;
        // CHARINDEX finds 't' at position 4 of 'Şart', giving 40; LEN ignores the trailing spaces
        // of 'ab  ', giving 2; so 42.
        QTest::newRow("CHARINDEX / LEN") << "SELECT CHARINDEX('t', 'Şart') * 10 + LEN('ab  ')" << "" << "42" << 1;
        // Worked: CONCAT skips NULL, giving 'a5'; then 'xx', one space, STR(3.456, 6, 2) as '
        // 3.46'; CEILING(1.2) is 2.0 and FLOOR(-1.5) is -2.0; ISNUMERIC is 0 for '1,5' and 1 for
        // '2.5'; the text joins of the numbers show + turned into concatenation.
        QTest::newRow("T-SQL text and number functions")
            << "SELECT CONCAT('a', NULL, 5) + REPLICATE('x', 2) + SPACE(1) + STR(3.456, 6, 2) + '|' + CEILING(1.2) + '|' + FLOOR(-1.5) + '|' + ISNUMERIC('1,5') + ISNUMERIC('2.5')"
            << "" << "a5xx   3.46|2.0|-2.0|01" << 1;
        // N is dropped and the doubled quote becomes one.
        QTest::newRow("N'unicode'") << "SELECT N'Şah''ın'" << "" << "Şah'ın" << 1;
        // Nothing inside a string literal or comment is rewritten; only the literal comes back.
        QTest::newRow("literals and comments untouched") << "SELECT 'ISNULL(dbo.x) + TOP 5 WITH (NOLOCK)' -- RIGHT(x,2)\n/* dbo.y */"
                                                         << "" << "ISNULL(dbo.x) + TOP 5 WITH (NOLOCK)" << 1;
        QTest::newRow("COLLATE Turkish_CI_AS") << "SELECT COUNT(*) FROM TB_CARISABIT WHERE CARI_KOD = 'c001' COLLATE Turkish_CI_AS"
                                               << "" << "1" << 1;
        // This is the first insert into TB_NOT in the run, so @@IDENTITY gives 1.
        QTest::newRow("insert then @@IDENTITY") << "INSERT INTO TB_NOT (METIN) VALUES (:M); SELECT @@IDENTITY AS ID"
                                                << "M=x" << "1" << 1;
        // Only C001 qualifies: C002's connection row has a dead process and is dropped by the
        // views, and "banner" fails LIKE '%.t%'.
        QTest::newRow("master.sys views, DB_NAME, program_name (S79 Online)")
            << "SELECT CARI_KOD FROM TB_CARISABIT WHERE 1=1\nAND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections\n"
               "inner join master.sys.sysprocesses on (spid = session_id)\n"
               "INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)\n"
               "AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE '%.t%')\nORDER BY CARI_KOD"
            << "DBFILTER=VARENDO" << "C001" << 1;
        QTest::newRow("@@SPID") << "SELECT @@SPID" << "" << "42" << 1;

        // Each refused construct fails with a message naming it instead of running in part.
        QTest::newRow("MERGE refused") << "MERGE INTO TB_NOT USING x ON 1=1" << "" << "ERR:Unsupported T-SQL construct: MERGE" << 0;
        QTest::newRow("DECLARE refused") << "DECLARE @x INT" << "" << "ERR:Unsupported T-SQL construct: DECLARE" << 0;
        QTest::newRow("variable refused") << "SELECT * FROM TB_NOT WHERE ID = @id" << "" << "ERR:Unsupported T-SQL construct: variable @id" << 0;
        QTest::newRow("temporary table refused") << "SELECT * INTO #t FROM TB_NOT" << "" << "ERR:Unsupported T-SQL construct: temporary table #t" << 0;
        QTest::newRow("TOP PERCENT refused") << "SELECT TOP 10 PERCENT * FROM TB_NOT" << "" << "ERR:Unsupported T-SQL construct: TOP ... PERCENT" << 0;
        QTest::newRow("CROSS APPLY refused") << "SELECT * FROM TB_NOT CROSS APPLY f(ID)" << "" << "ERR:Unsupported T-SQL construct: APPLY" << 0;
        QTest::newRow("FOR XML refused") << "SELECT * FROM TB_NOT FOR XML PATH('')" << "" << "ERR:Unsupported T-SQL construct: FOR XML" << 0;
        QTest::newRow("missing parameter value") << "SELECT * FROM TB_NOT WHERE ID = :ID" << "" << "ERR:No value given for the statement parameter :ID." << 0;
        QTest::newRow("unclosed quote") << "SELECT 'abc" << "" << "ERR:Unclosed quotation mark" << 0;
    }

    // An "ERR:" prefix marks rows that must throw a DbError whose message contains the rest of the
    // text.
    void constructs()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, params);
        QFETCH(QString, expected);
        QFETCH(int, rows);
        if (expected.startsWith(QStringLiteral("ERR:"))) {
            try {
                session->execute(tsql, parseParams(params));
                QFAIL("the statement should have failed");
            } catch (const DbError &e) {
                QVERIFY2(e.message().contains(expected.mid(4)), qPrintable(e.message()));
            }
            return;
        }
        RowSet r;
        try {
            r = session->execute(tsql, parseParams(params));
        } catch (const DbError &e) {
            // An unexpected failure shows the translated SQL after the message, so the rewrite
            // that failed can be seen.
            QFAIL(qPrintable(e.message() + QStringLiteral(" <- ") + session->translate(tsql).sql));
        }
        QCOMPARE(r.rowCount(), rows);
        // Only the first column of the first row is compared, as text.
        QCOMPARE(r.value(0, 0).toString(), expected);
    }

    // What the adapter writes (for the constructs whose output text matters).
    void translations_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("sqlite");
        // BEGIN TRAN becomes BEGIN IMMEDIATE, taking the write lock at the start of the
        // transaction.
        QTest::newRow("BEGIN TRAN") << "BEGIN TRAN" << "BEGIN IMMEDIATE";
        QTest::newRow("COMMIT TRANSACTION") << "COMMIT TRANSACTION" << "COMMIT";
        QTest::newRow("TRUNCATE TABLE") << "TRUNCATE TABLE TB_NOT" << "DELETE FROM TB_NOT";
        QTest::newRow("dbo. keeps the blank") << "select * from dbo.TB_NOT" << "select * from TB_NOT";
        // TOP n is moved to a trailing LIMIT n after ORDER BY.
        QTest::newRow("TOP before ORDER BY") << "SELECT TOP 5 * FROM a ORDER BY b" << "SELECT * FROM a ORDER BY b LIMIT 5";
        // Without FROM the LIMIT is still appended; ISNULL becomes IFNULL, and + with a text
        // operand becomes ||.
        QTest::newRow("TOP without FROM, + with text") << "SELECT TOP 1 ISNULL(NULL,'x') + 'y' AS XY"
                                                      << "SELECT IFNULL(NULL,'x') || 'y' AS XY LIMIT 1";
    }

    void translations()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, sqlite);
        QCOMPARE(session->translate(tsql).sql, sqlite);
    }

    void turkishFold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        // Dotless ı and dotted İ both fold to I, and all letters come out in upper case.
        QTest::newRow("true Turkish letters") << "şişli ığdır çöğüş İSTANBUL" << "SISLI IGDIR COGUS ISTANBUL";
        QTest::newRow("code-page forms") << "ÞÝÐþýð" << "SIGSIG";
        // The LIKE wildcards % and _ pass through unchanged, so folded patterns still work as
        // patterns.
        QTest::newRow("wildcards kept") << "%ön_%" << "%ON_%";
        // Base letter and combining mark (decomposed text, as some programs paste it) fold like the
        // single letter: ö ğ ş ç ü İ.
        QTest::newRow("decomposed letters") << QString::fromUtf8("o\u0308g\u0306s\u0327c\u0327u\u0308I\u0307 BALATA O\u0308N")
                                            << "OGSCUI BALATA ON";
    }

    void turkishFold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        // The C++ fold and the SQL function af_EngChange must give the same text for every row.
        QCOMPARE(server::turkishFold(text), folded);
        QCOMPARE(session->execute(QStringLiteral("SELECT af_EngChange(:t, '')"), {{QStringLiteral("t"), text}}).value(0, 0).toString(),
                 folded);
    }

    // Procedure calls in text: positional and named arguments, defaults, literals, errors.
    void procedureCalls_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("expected"); // A|B|C or ERR:text
        QTest::newRow("EXEC positional") << "EXEC tp_Echo :A,:B" << "A=x|B=5" << "x|5|d";
        // Named arguments may come in any order, and @C takes :A's value too.
        QTest::newRow("exec lower case, dbo., named") << "exec dbo.tp_Echo @B=:B, @A=:A, @C=:A" << "A=y|B=6" << "y|6|y";
        // Without EXEC the call still runs, and the lower-case keys a and b bind :A and :B.
        QTest::newRow("without EXEC") << "tp_Echo :A,:B" << "a=z|b=7" << "z|7|d";
        // The NULL argument for C is passed as given and reads back as empty text, not the default
        // "d".
        QTest::newRow("literal arguments") << "EXEC tp_Echo N'lit''s', -3, NULL" << "" << "lit's|-3|";
        // The value is bound as one argument and comes back unchanged; the table check after each
        // row shows TB_NOT still exists.
        QTest::newRow("SQL in a value is only a value") << "EXEC tp_Echo :A,:B"
                                                        << "A=x'); DROP TABLE TB_NOT;--|B=1" << "x'); DROP TABLE TB_NOT;--|1|d";
        QTest::newRow("missing argument") << "EXEC tp_Echo :A" << "A=x" << "ERR:expects parameter '@B', which was not supplied.";
        // Four arguments are given for three parameters.
        QTest::newRow("too many arguments") << "EXEC tp_Echo :A,:B,:A,:B" << "A=x|B=1" << "ERR:has too many arguments specified.";
        QTest::newRow("unknown named argument") << "EXEC tp_Echo @Z=:A" << "A=x" << "ERR:@Z is not a parameter for procedure tp_Echo.";
        QTest::newRow("unknown procedure") << "EXEC ap_Yok :A" << "A=x" << "ERR:Could not find stored procedure 'ap_Yok'.";
        QTest::newRow("unbound parameter") << "EXEC tp_Echo :A,:B" << "A=x" << "ERR:No value given for the statement parameter :B.";
        QTest::newRow("text for an int") << "EXEC tp_Echo :A,:B" << "A=x|B=abc" << "ERR:Error converting data type nvarchar to int.";
        // Numbers without a 64-bit whole part: an error, not an undefined conversion.
        QTest::newRow("huge text for an int") << "EXEC tp_Echo :A,:B" << "A=x|B=1e300" << "ERR:Arithmetic overflow error";
        QTest::newRow("nan for an int") << "EXEC tp_Echo :A,:B" << "A=x|B=nan" << "ERR:Arithmetic overflow error";
        QTest::newRow("huge literal for an int") << "EXEC tp_Echo 'x', 1e300" << "" << "ERR:Arithmetic overflow error";
        // 12.75 becomes 12: the fraction is cut off, not rounded.
        QTest::newRow("real literal for an int") << "EXEC tp_Echo 'x', 12.75" << "" << "x|12|d";
    }

    void procedureCalls()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, params);
        QFETCH(QString, expected);
        try {
            const RowSet r = session->execute(tsql, parseParams(params));
            QVERIFY2(!expected.startsWith(QStringLiteral("ERR:")), "the call should have failed");
            QCOMPARE(r.rowCount(), 1);
            QCOMPARE(QStringList({r.value(0, 0).toString(), r.value(0, 1).toString(), r.value(0, 2).toString()}).join(u'|'),
                     expected);
        } catch (const DbError &e) {
            QVERIFY2(expected.startsWith(QStringLiteral("ERR:")) && e.message().contains(expected.mid(4)), qPrintable(e.message()));
        }
        // After every row, failed or not, TB_NOT must still be listed in sqlite_schema.
        QVERIFY(session->query(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'TB_NOT'")).value(0, 0).toInt() == 1);
    }

    void storedProcedureCommand()
    {
        // The upper-case "TP_OUT" still finds tp_Out; the list starts with the return value, then
        // X, Y and M in their declared order.
        QList<ProcParam> list = session->procedureParameters(QStringLiteral("TP_OUT"));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(0).name, QStringLiteral("@RETURN_VALUE"));
        QCOMPARE(list.at(0).direction, ParamDirection::ReturnValue);
        QCOMPARE(list.at(2).name, QStringLiteral("@Y"));
        QCOMPARE(list.at(2).direction, ParamDirection::Output);
        // list[1] is X and list[3] is M; the output Y stays unset.
        list[1].value = 5;
        list[3].value = QStringLiteral("ok");
        // callProcedure writes the return value and the outputs back into the list entries.
        const RowSet rows = session->callProcedure(QStringLiteral("tp_Out"), list);
        QCOMPARE(rows.rowCount(), 2); // BAKIYE >= 5: C001 and C003
        // 7 is the return value, 5 × 2.5 = 12.5 the output Y, and "ok!" the changed M.
        QCOMPARE(list.at(0).value.toInt(), 7);
        QCOMPARE(list.at(2).value.toDouble(), 12.5);
        QCOMPARE(list.at(3).value.toString(), QStringLiteral("ok!"));
    }

    // The business functions that read tables: a table that is not in the database reads as empty, a
    // table created afterwards is read at once, and any other failure of their statement fails the call
    // with its own message instead of answering 0.
    void businessFunctionsReadTheirTables()
    {
        // first returns the first value of a statement; ddl clears the caches after every
        // statement, inserts included, so the next call sees the current schema.
        auto first = [this](const char *sql) { return session->execute(QString::fromLatin1(sql), {}).value(0, 0); };
        const char *eDocument = "SELECT dbo.af_EBelge('F1', 'C001')";
        const char *aging = "SELECT dbo.af_YaslandirmaToplami('C001', 100, 0, 720)";
        auto ddl = [this](const char *sql) {
            session->exec(QString::fromLatin1(sql));
            session->clearCaches();
        };
        // Neither TB_EBELGE nor tblcahar exists yet, so both functions answer 0.
        QCOMPARE(first(eDocument).toInt(), 0);
        QCOMPARE(first(aging).toDouble(), 0.0);

        ddl("CREATE TABLE TB_EBELGE (BELGE_NO TEXT, CARI_KOD TEXT)");
        ddl("INSERT INTO TB_EBELGE VALUES ('F1', 'C001')");
        ddl("CREATE TABLE tblcahar (CARI_KOD TEXT, BORC REAL, TARIH TEXT, VADE_TARIHI TEXT)");
        // 100 open: 40 due today (not late), 60 due 30 days ago (late).
        ddl("INSERT INTO tblcahar VALUES ('C001', 60, strftime('%Y-%m-%d', 'now', 'localtime', '-40 days'), "
            "strftime('%Y-%m-%d', 'now', 'localtime', '-30 days')), "
            "('C001', 40, strftime('%Y-%m-%d', 'now', 'localtime'), strftime('%Y-%m-%d', 'now', 'localtime'))");
        // The document F1 of C001 is found, and only the 60 already overdue counts in the aging
        // total.
        QCOMPARE(first(eDocument).toInt(), 1);
        QCOMPARE(first(aging).toDouble(), 60.0);

        // A table without the column the function reads.
        ddl("DROP TABLE TB_EBELGE");
        ddl("CREATE TABLE TB_EBELGE (BELGE_NO TEXT)");
        // tblcahar is recreated without VADE_TARIHI, as TB_EBELGE was without CARI_KOD.
        ddl("DROP TABLE tblcahar");
        ddl("CREATE TABLE tblcahar (CARI_KOD TEXT, BORC REAL, TARIH TEXT)");
        // Each call must fail with SQLite's "no such column" rather than answer a value.
        for (const char *sql : {eDocument, aging}) {
            try {
                const QVariant v = first(sql);
                QFAIL(qPrintable(QStringLiteral("answered %1 instead of failing: %2").arg(v.toString(), QLatin1String(sql))));
            } catch (const DbError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("no such column")), qPrintable(e.message()));
            }
        }
        ddl("DROP TABLE TB_EBELGE");
        ddl("DROP TABLE tblcahar");
        // With both tables dropped the document check answers 0 again.
        QCOMPARE(first(eDocument).toInt(), 0);
    }

    void writingProcedureIsAllOrNothing()
    {
        const int before = session->query(QStringLiteral("SELECT COUNT(*) FROM TB_NOT")).value(0, 0).toInt();
        // tp_Fail's insert is undone because its call fails.
        QVERIFY_THROWS_EXCEPTION(DbError, session->execute(QStringLiteral("EXEC tp_Fail :M"), {{QStringLiteral("M"), QStringLiteral("a")}}));
        QCOMPARE(session->query(QStringLiteral("SELECT COUNT(*) FROM TB_NOT")).value(0, 0).toInt(), before);
        session->execute(QStringLiteral("EXEC tp_Write :M"), {{QStringLiteral("M"), QStringLiteral("b")}});
        // rowsAffected reports the one insert made inside the procedure.
        QCOMPARE(session->rowsAffected(), 1);
        // Inside the caller's transaction the procedure's work is rolled back with it.
        session->beginTransaction();
        // Note "c" is written inside the caller's transaction.
        session->execute(QStringLiteral("EXEC tp_Write :M"), {{QStringLiteral("M"), QStringLiteral("c")}});
        QVERIFY_THROWS_EXCEPTION(DbError, session->execute(QStringLiteral("EXEC tp_Fail :M"), {{QStringLiteral("M"), QStringLiteral("d")}}));
        // The failed procedure leaves the caller's transaction open.
        QVERIFY(session->inTransaction());
        session->rollback();
        // The rollback removes "c" as well, so only "b" remains: before + 1.
        QCOMPARE(session->query(QStringLiteral("SELECT COUNT(*) FROM TB_NOT")).value(0, 0).toInt(), before + 1);
    }

    void transactions()
    {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM TB_NOT");
        const int before = session->execute(count, {}).value(0, 0).toInt();
        session->beginTransaction();
        session->beginTransaction(); // nested: counted
        session->execute(QStringLiteral("INSERT INTO TB_NOT (METIN) VALUES ('t')"), {});
        // The inner commit only closes the nested level; the outer transaction is still open.
        session->commit();
        QVERIFY(session->inTransaction());
        // The rollback discards the insert, although it was committed at the inner level.
        session->rollback();
        QCOMPARE(session->execute(count, {}).value(0, 0).toInt(), before);
        session->beginTransaction();
        session->execute(QStringLiteral("INSERT INTO TB_NOT (METIN) VALUES ('t')"), {});
        session->commit();
        QCOMPARE(session->execute(count, {}).value(0, 0).toInt(), before + 1);
        // A commit with no open transaction throws.
        QVERIFY_THROWS_EXCEPTION(DbError, session->commit());
    }

    void quotesInValuesChangeNothing_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "C001' OR '1'='1";
        QTest::newRow("comment") << "C001'--";
        QTest::newRow("statement") << "'; DELETE FROM TB_CARISABIT; --";
    }

    void quotesInValuesChangeNothing()
    {
        QFETCH(QString, value);
        const RowSet r = session->execute(QStringLiteral("SELECT CARI_ISIM FROM TB_CARISABIT WHERE CARI_KOD = :K"),
                                          {{QStringLiteral("K"), value}});
        // Each value is bound whole as a key and matches no CARI_KOD; the table still holds its 3
        // rows.
        QCOMPARE(r.rowCount(), 0);
        QCOMPARE(session->execute(QStringLiteral("SELECT COUNT(*) FROM TB_CARISABIT"), {}).value(0, 0).toInt(), 3);
    }

    void boundDatesUseTheServerForm()
    {
        const RowSet r = session->execute(QStringLiteral("SELECT :D, :T"),
                                          {{QStringLiteral("D"), QDate(2026, 12, 5)},
                                           {QStringLiteral("T"), QDateTime(QDate(2026, 12, 5), QTime(9, 8, 7, 6))}});
        // A QDate is bound in the server form "yyyy-MM-dd".
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("2026-12-05"));
        // A QDateTime gets three-digit milliseconds: 6 ms becomes ".006".
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("2026-12-05 09:08:07.006"));
    }
};

QTEST_GUILESS_MAIN(TestTsqlDialect)
#include "test_tsql_dialect.moc"
