// Every plain statement the client sends word for word runs on the embedded server (schema and a small
// demo data set) and answers with the columns the client reads, and with the values the demo data fixes
// (see the head of client_statements.sql). Writes run inside a transaction that is rolled back, so the
// statements do not depend on each other.
#include "db_error.h"
#include "demo/demo_data.h"
#include "embedded_server.h"
#include "sqlite_session.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <stdexcept>

using namespace varendo;
using namespace varendo::server;

namespace {

// One entry of client_statements.sql: its id, its text and the comment lines that follow its
// header.
struct Statement {
    QString id;
    QString text;
    QStringList reads;    // columns the client reads ("#N": N columns read by position)
    QVariantHash with;    // parameter values that reach demo rows
    QStringList expect;   // rows=N, rows>0, changes=N, COLUMN=value, #N=value
};

// Splits on semicolons, trims each part and drops the empty ones. For example, "rows=1;
// ;CARI_KOD=X" gives "rows=1" and "CARI_KOD=X".
QStringList items(const QString &line)
{
    QStringList out;
    for (const QString &part : line.split(u';'))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

// Reads the statements in file order. If the file cannot be opened the list is empty, and
// runs_data's count check then fails.
QList<Statement> readStatements()
{
    QFile f(QStringLiteral(VARENDO_TEST_DIR "/client_statements.sql"));
    QList<Statement> list;
    if (!f.open(QIODevice::ReadOnly))
        return list;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // A header is exactly "-- S" followed by two digits, alone on its line.
    static const QRegularExpression header(QStringLiteral("^-- (S\\d\\d)$"));
    Statement cur;
    QStringList body;
    // Trailing empty lines are cut off the body before it is stored. Lines seen before the first
    // header are never stored.
    auto flush = [&] {
        if (!cur.id.isEmpty()) {
            while (!body.isEmpty() && body.last().isEmpty())
                body.removeLast();
            cur.text = body.join(u'\n');
            list << cur;
        }
        body.clear();
    };
    for (const QString &line : lines) {
        const auto m = header.match(line);
        if (m.hasMatch()) {
            // The statement gathered so far is stored before the next header starts a fresh one.
            flush();
            cur = Statement();
            cur.id = m.captured(1);
            continue;
        }
        if (cur.id.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("-- reads:"))) {
            // mid(9) skips the nine characters of "-- reads:"; the "with" and "expect" prefixes
            // are skipped the same way with 8 and 10.
            for (const QString &c : line.mid(9).split(u','))
                cur.reads << c.trimmed();
        } else if (line.startsWith(QLatin1String("-- with:"))) {
            // A value that parses as an integer is bound as a number, otherwise as text. section
            // from field 1 keeps any later '=' inside the value; for example "KEY=5" binds the
            // integer 5.
            for (const QString &item : items(line.mid(8))) {
                const QString value = item.section(u'=', 1);
                bool number = false;
                const int n = value.toInt(&number);
                cur.with.insert(item.section(u'=', 0, 0), number ? QVariant(n) : QVariant(value));
            }
        } else if (line.startsWith(QLatin1String("-- expect:"))) {
            cur.expect = items(line.mid(10));
        } else {
            body << line;
        }
    }
    // The last statement has no following header, so it is stored here.
    flush();
    return list;
}

// A plausible value for each parameter name.
QVariant sampleValue(const QString &name)
{
    // Names are matched in upper case, so :tarih and :TARIH get the same value.
    const QString n = name.toUpper();
    if (n.contains(u"TARIH") || n == u"ILK" || n == u"SON")
        return QDate::currentDate();
    static const QStringList numbers = {QStringLiteral("KEY"), QStringLiteral("ID"), QStringLiteral("INCKEYNO"), QStringLiteral("SIPARIS_NO"), QStringLiteral("TAMAMLAYICI_ID"), QStringLiteral("MUID"),
                                        QStringLiteral("DOVIZ_ID"), QStringLiteral("SONUC"), QStringLiteral("AKTIFSURE"), QStringLiteral("LOGINID"), QStringLiteral("TERMINALNO"),
                                        QStringLiteral("TERMINAL_NO"), QStringLiteral("REKLAM_ID"), QStringLiteral("ONAY"), QStringLiteral("SUBE_KODU"), QStringLiteral("SUBEKODU"),
                                        QStringLiteral("VADE"), QStringLiteral("MIKTAR"), QStringLiteral("FKOD"), QStringLiteral("GCKOD"), QStringLiteral("BGTIP"), QStringLiteral("FTIRSIP")};
    // The listed names are bound as the integer 1.
    if (numbers.contains(n))
        return 1;
    if (n == u"SIFRE")
        return QStringLiteral("81DC9BDB52D04DC20036DBD8313ED055");
    // DBFILTER gets the same database name the session is given in initTestCase.
    if (n == u"DBFILTER")
        return QStringLiteral("VARENDO");
    // Any other name is bound as a customer-like code.
    return QStringLiteral("C00001");
}

} // namespace

class TestClientStatements : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Each test runs its statements through this one session on the temporary SQLite file.
    std::unique_ptr<SqliteSession> session;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A named connection is used so that cleanupTestCase can remove it by that name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("statements"));
        db.setDatabaseName(dir.filePath(QStringLiteral("VARENDO.sqlite")));
        QVERIFY(db.open());
        SessionInfo info;
        info.databaseName = QStringLiteral("VARENDO");
        session = std::make_unique<SqliteSession>(db, info);
        // The system schema is created first, then the application schema and the demo data. A
        // failure in either is reported through QFAIL with the exception text.
        EmbeddedServer::createSystemSchema(db);
        try {
            createSchema(db);
            DemoOptions options;
            options.products = 300;
            options.customers = 20;
            generateDemoData(db, options);
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        session->clearCaches();
    }

    void cleanupTestCase()
    {
        // The session is dropped before Qt removes the named connection.
        session.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("statements"));
    }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QVariantHash>("with");
        QTest::addColumn<QStringList>("expect");
        const QList<Statement> list = readStatements();
        // The file must hold exactly 79 statements, so one that goes missing or is misnamed fails
        // here.
        QCOMPARE(list.size(), 79);
        for (const Statement &s : list)
            QTest::newRow(qPrintable(s.id)) << s.text << s.reads << s.with << s.expect;
    }

    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, reads);
        QFETCH(QVariantHash, with);
        QFETCH(QStringList, expect);
        // Every answer the client reads says which of its columns the client reads.
        const bool select = text.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
        QVERIFY2(!select || !reads.isEmpty(), "a SELECT without its \"-- reads:\" line");
        QVariantHash params;
        // Every :NAME in the text gets the value from the "with" line, or else a sample value. A
        // name used twice keeps a single entry.
        static const QRegularExpression param(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
        for (auto it = param.globalMatch(text); it.hasNext();) {
            const QString name = it.next().captured(1);
            params.insert(name, with.contains(name) ? with.value(name) : sampleValue(name));
        }
        // Each "with" name must occur in the statement, so a misspelt name cannot go unnoticed.
        QVERIFY2(std::all_of(with.keyBegin(), with.keyEnd(), [&](const QString &n) { return params.contains(n); }),
                 "a \"-- with:\" name the statement does not have");
        // The transaction is rolled back on both paths, so no write reaches the next statement.
        session->beginTransaction();
        RowSet rows;
        int changes = 0;
        try {
            rows = session->execute(text, params);
            changes = session->rowsAffected();
        } catch (const DbError &e) {
            session->rollback();
            QString translated;
            try {
                translated = session->translate(text).sql;
            } catch (const DbError &) {
            }
            QFAIL(qPrintable(e.message() + QStringLiteral("\n  translated: ") + translated));
        }
        session->rollback();

        // "#N" only requires at least N columns, since the client reads those by position.
        for (const QString &column : reads) {
            if (column.startsWith(u'#'))
                QVERIFY2(rows.columns().size() >= column.mid(1).toInt(), qPrintable(rows.columns().join(u',')));
            else
                QVERIFY2(rows.hasColumn(column), qPrintable(column + QStringLiteral(" not in ") + rows.columns().join(u',')));
        }
        // "@DEMO_HASH" in an expectation stands for the upper-case hex MD5 of "demo".
        const QString demoHash = QString::fromLatin1(QCryptographicHash::hash("demo", QCryptographicHash::Md5).toHex().toUpper());
        // "rows>0" contains no '=', so it is matched whole before the name checks.
        for (const QString &e : expect) {
            const QString name = e.section(u'=', 0, 0);
            QString value = e.section(u'=', 1);
            if (value == QLatin1String("@DEMO_HASH"))
                value = demoHash;
            if (e == QLatin1String("rows>0"))
                QVERIFY2(rows.rowCount() > 0, "no rows");
            else if (name == QLatin1String("rows"))
                QCOMPARE(rows.rowCount(), value.toInt());
            else if (name == QLatin1String("changes"))
                QCOMPARE(changes, value.toInt());
            else {
                // Column expectations read the first row. "#N" counts from 1, so "#1" is column
                // index 0.
                QVERIFY2(rows.rowCount() > 0, qPrintable(e));
                const QVariant got = name.startsWith(u'#') ? rows.value(0, name.mid(1).toInt() - 1) : rows.value(0, name);
                QCOMPARE(got.toString(), value);
            }
        }
    }

    // Statements whose answer the client relies on beyond running.
    void answers()
    {
        // S02: the settings row exists; S12: both currencies.
        QCOMPARE(session->execute(QStringLiteral("select * from tb_ayarlar"), {}).rowCount(), 1);
        // Both currency ids must find exactly one rate row.
        for (int id : {1, 2})
            QCOMPARE(session->execute(QStringLiteral("SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :DOVIZ_ID"),
                                      {{QStringLiteral("DOVIZ_ID"), id}}).rowCount(), 1);
        // S13 with a Turkish search text finds customers whatever letters they are written with.
        const RowSet all = session->execute(QStringLiteral("select cari_kod, cari_isim from VW_CARIBAKIYE where 1=1 ORDER BY cari_kod"), {});
        QVERIFY(all.rowCount() > 0);
        // The first word of the first customer's name is lowered and its quotes doubled.
        // af_EngChange is then applied to both sides so that letter differences do not matter.
        const QString name = all.value(0, 1).toString();
        const QString word = name.section(u' ', 0, 0);
        const RowSet found = session->execute(
            QStringLiteral("select cari_kod from VW_CARIBAKIYE where 1=1\n and dbo.af_EngChange(cari_isim,'') LIKE dbo.af_EngChange('%%1%','')\n ORDER BY cari_kod")
                .arg(word.toLower().replace(u'\'', QStringLiteral("''"))),
            {});
        QVERIFY2(found.rowCount() >= 1, qPrintable(word));

        // S79: "Ara" joins code and name as text; "Online" finds the customer whose program is connected;
        // the overdue amount never exceeds the balance.
        const QString s79 = QStringLiteral(
            "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1\n");
        // Code and name are joined without a separator, so "DEMO01DEMO OTO" must find exactly
        // DEMO01.
        RowSet r = session->execute(s79 + QStringLiteral("AND CARI_KOD + CARI_ISIM LIKE '%DEMO01DEMO OTO%'\nORDER BY CARI_KOD"),
                                    {{QStringLiteral("VADE"), 0}});
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0, u"CARI_KOD").toString(), QStringLiteral("DEMO01"));
        r = session->execute(s79 + QStringLiteral("ORDER BY CARI_KOD"), {{QStringLiteral("VADE"), 0}});
        // The demo data was created with 20 customers, so at least that many are expected.
        QVERIFY(r.rowCount() >= 20);
        bool someOverdue = false;
        for (int i = 0; i < r.rowCount(); ++i) {
            const double gecikme = r.value(i, u"GECIKME").toDouble();
            QVERIFY(gecikme >= 0.0);
            // The 0.01 allows for rounding. A negative balance caps the overdue amount at 0.
            QVERIFY(gecikme <= qMax(0.0, r.value(i, u"BAKIYE").toDouble()) + 0.01);
            someOverdue = someOverdue || gecikme > 0;
        }
        QVERIFY(someOverdue);
        // The program name starts with DEMO02 and is followed by ".t". The process id is the
        // test's own, so a row with this program name is present on this connection.
        session->execute(QStringLiteral("INSERT INTO sys_connections (program_name, host_process) VALUES ('DEMO02.t1.v1.0.0.0', :p)"),
                         {{QStringLiteral("p"), qlonglong(QCoreApplication::applicationPid())}});
        // The customer code is the text before ".t" in the program name, DEMO02 in this case.
        r = session->execute(s79 + QStringLiteral(
                                 "AND CARI_KOD IN (SELECT CARI_KOD\tfrom master.sys.dm_exec_connections\n"
                                 "inner join master.sys.sysprocesses on (spid = session_id)\n"
                                 "INNER JOIN TB_CARISABIT ON (SUBSTRING(program_name,0,PATINDEX ('%.t%',program_name)) = TB_CARISABIT.CARI_KOD)\n"
                                 "AND DB_NAME(dbid)=:DBFILTER AND\tdbid>0  AND program_name <> '' AND program_name LIKE '%.t%')\n"
                                 "ORDER BY CARI_KOD"),
                             {{QStringLiteral("VADE"), 30}, {QStringLiteral("DBFILTER"), QStringLiteral("VARENDO")}});
        QCOMPARE(r.rowCount(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("DEMO02"));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestClientStatements)
#include "test_client_statements.moc"
