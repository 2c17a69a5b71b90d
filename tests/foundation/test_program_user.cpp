/*
 * Tests TProgramUser, chiefly MusteriYukle, which reads a customer through a StatementEngine and
 * copies its columns into the user's fields. SqliteEngine is that engine over an in-memory SQLite
 * connection. init builds TB_CARI with one full and one mostly empty customer, plus a VW_CARI view
 * over it, and cleanup drops the connection so each test starts from fresh data. The tests cover
 * the empty starting state, copying, clearing on a customer switch and database errors passing
 * through as DbError.
 */
#include "db_error.h"
#include "program_user.h"
#include "statement_engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace varendo;

namespace {

// Runs the statement text as it stands on a plain SQLite connection, binding ":name" parameters.
class SqliteEngine : public StatementEngine {
public:
    // The engine registers a named Qt connection, and ":memory:" gives it a private database that
    // lives only while that connection is open.
    explicit SqliteEngine(const QString &name) : m_db(QSqlDatabase::addDatabase("QSQLITE", name))
    {
        m_db.setDatabaseName(":memory:");
        m_db.open();
    }
    ~SqliteEngine() override
    {
        const QString name = m_db.connectionName();
        m_db.close();
        // Qt's removeDatabase expects no QSqlDatabase handle to still refer to the connection, so
        // the member is closed and reset first.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    RowSet execute(const QString &statement, const QVariantHash &params) override
    {
        QSqlQuery q(m_db);
        // Both prepare and exec failures become DbError, the error type the code under test is
        // expected to pass on.
        if (!q.prepare(statement))
            throw DbError(q.lastError().text());
        // Each hash key is bound by name with a leading colon; for example, key "kod" fills ":kod"
        // in the statement.
        for (auto it = params.begin(); it != params.end(); ++it)
            q.bindValue(":" + it.key(), it.value());
        if (!q.exec())
            throw DbError(q.lastError().text());
        // Stored for rowsAffected, which reports on the last executed statement.
        m_affected = q.numRowsAffected();
        // Statements that return no rows, such as create or insert, give an empty RowSet.
        if (!q.isSelect())
            return RowSet();
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.record().fieldName(i);
        // Column names are kept as SQLite reports them, so the view's aliases decide their case.
        RowSet rows(columns);
        while (q.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < columns.size(); ++i)
                row << q.value(i);
            rows.addRow(row);
        }
        return rows;
    }
    int rowsAffected() const override { return m_affected; }
    // With no stored procedures in SQLite, any procedure call fails with DbError and a parameter
    // lookup gives an empty list.
    RowSet callProcedure(const QString &, QList<ProcParam> &) override { throw DbError("no procedures"); }
    QList<ProcParam> procedureParameters(const QString &) override { return {}; }
    void beginTransaction() override { m_db.transaction(); }
    void commit() override { m_db.commit(); }
    void rollback() override { m_db.rollback(); }
    bool isOpen() const override { return m_db.isOpen(); }
    void close() override { m_db.close(); }

private:
    QSqlDatabase m_db;
    int m_affected = 0;
};

} // namespace

class TestProgramUser : public QObject {
    Q_OBJECT
    std::unique_ptr<SqliteEngine> db;

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<SqliteEngine>("program_user");
        db->execute("create table TB_CARI (CARI_KOD text, CARI_ISIM text, ADRES1 text, IL text, ILCE text, "
                    "TEL1 text, CARI_DURUMU text, AYNICARI text, IS_KARGOLIMIT bit, KOSUL_KODU text)",
                    {});
        db->execute(u"insert into TB_CARI values ('120.01', 'ÖZ GÜNEŞ OTO', 'Sanayi Sit. 4', 'İZMİR', 'Bornova', "
                    u"'02324440000', 'B', 'G-12', 1, 'K1')"_qs,
                    {});
        db->execute("insert into TB_CARI values ('120.02', 'KAYA MOTOR', null, null, null, null, null, null, 0, null)",
                    {});
        // Some columns get lower-case aliases and others keep their upper-case names, so reading
        // the view needs column lookups that ignore case.
        db->execute("create view VW_CARI as select CARI_KOD as cari_kod, CARI_ISIM as cari_isim, ADRES1 as adres1, "
                    "IL as il, ILCE as ilce, TEL1 as tel1, CARI_DURUMU as cari_durumu, AYNICARI, IS_KARGOLIMIT, "
                    "KOSUL_KODU from TB_CARI",
                    {});
    }
    void cleanup() { db.reset(); }

    void newUserIsEmpty()
    {
        TProgramUser user;
        QVERIFY(user.CariKodu.isEmpty());
        QVERIFY(user.CariStokKisit.isEmpty());
        QVERIFY(user.PlasiyerCariKisit.isEmpty());
        QCOMPARE(user.TerninalNo, 0);
    }

    void musteriYukleCopiesTheCustomer()
    {
        TProgramUser user;
        // The preset status must be overwritten by the customer's CARI_DURUMU value, B.
        user.Durumu = "C";
        user.MusteriYukle(*db, "120.01", 7);
        QCOMPARE(user.CariKodu, QStringLiteral("120.01"));
        QCOMPARE(user.Cariisim, u"ÖZ GÜNEŞ OTO"_qs);
        QCOMPARE(user.CariAdres, QStringLiteral("Sanayi Sit. 4"));
        QCOMPARE(user.CariIl, u"İZMİR"_qs);
        QCOMPARE(user.CariIlce, QStringLiteral("Bornova"));
        QCOMPARE(user.CariTel, QStringLiteral("02324440000"));
        QCOMPARE(user.Durumu, QStringLiteral("B"));
        QCOMPARE(user.AyniCari, QStringLiteral("G-12"));
        // IS_KARGOLIMIT 1 maps to true.
        QVERIFY(user.KargoLimitAktif);
        QCOMPARE(user.KosulKodu, QStringLiteral("K1"));
        QCOMPARE(user.TerninalNo, 0); // the terminal argument is not used
    }

    void switchingClearsWhatTheNewCustomerLacks_data()
    {
        QTest::addColumn<QString>("code");
        // Each row first loads the full customer 120.01 and then this code. Every field the second
        // customer lacks must be emptied rather than kept from the first.
        QTest::newRow("customer with empty columns") << "120.02";
        QTest::newRow("unknown customer") << "999.99";
        // A code containing quotes matches no row and must not break the query, so it behaves like
        // an unknown customer.
        QTest::newRow("quote in code") << "1' or '1'='1";
    }
    void switchingClearsWhatTheNewCustomerLacks()
    {
        QFETCH(QString, code);
        TProgramUser user;
        user.MusteriYukle(*db, "120.01", 1);
        user.MusteriYukle(*db, code, 1);
        // CariKodu takes the requested code even when no row was found.
        QCOMPARE(user.CariKodu, code);
        QCOMPARE(user.Cariisim, code == "120.02" ? QStringLiteral("KAYA MOTOR") : QString());
        QVERIFY(user.CariAdres.isEmpty());
        QVERIFY(user.CariIl.isEmpty());
        QVERIFY(user.CariTel.isEmpty());
        QVERIFY(user.Durumu.isEmpty());
        QVERIFY(user.AyniCari.isEmpty());
        QVERIFY(user.KosulKodu.isEmpty());
        QVERIFY(!user.KargoLimitAktif);
    }

    void databaseFailureTravelsAsDbError()
    {
        // Without the view the customer query fails inside SqliteEngine, and MusteriYukle must let
        // the DbError reach the caller.
        db->execute("drop view VW_CARI", {});
        TProgramUser user;
        QVERIFY_THROWS_EXCEPTION(DbError, user.MusteriYukle(*db, "120.01", 1));
    }
};

QTEST_GUILESS_MAIN(TestProgramUser)
#include "test_program_user.moc"
