// The lookup statements of every kind against the embedded central database with demo data: they run,
// return their columns, find what was typed (quotes, wildcards, brackets, Turkish letters) and keep the
// restriction.

#include "db_query.h"
#include "embedded_server.h"
#include "lookup_search.h"

#include <QTemporaryDir>
#include <QTest>

using namespace varendo;

// One embedded database is created for the whole test case. The slots share it, together with the
// three renamed customers that initTestCase sets up.
class TestLookupServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyKindRuns_data();
    void everyKindRuns();
    void literalSearch_data();
    void literalSearch();
    void restriction();

private:
    QStringList customerCodes(const QString &typedName, const QString &restriction = QString());
    // m_dir is declared before m_db, so it is destroyed after it and the database file outlives
    // the engine.
    QTemporaryDir m_dir;
    std::unique_ptr<StatementEngine> m_db;
};

void TestLookupServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    server::EmbeddedServer::CreateOptions options;
    options.products = 300;
    options.customers = 40;
    server::EmbeddedServer::createDatabase(m_dir.filePath(QStringLiteral("b2b.sqlite")), QStringLiteral("b2b"),
                                           QStringLiteral("test-pass"), options);
    ConnectionSpec spec;
    spec.kind = ConnectionSpec::Kind::Embedded;
    spec.host = m_dir.path();
    spec.database = QStringLiteral("b2b");
    spec.userName = QStringLiteral("b2b");
    spec.password = QStringLiteral("test-pass");
    spec.applicationName = QStringLiteral("lookup-test");
    m_db = server::EmbeddedServer::open(spec, QStringLiteral("lookup-test"));

    // Two customers whose names carry what a search text may hold.
    const RowSet two = m_db->execute(QStringLiteral("select cari_kod from VW_CARIBAKIYE order by cari_kod"), {});
    QVERIFY(two.rowCount() >= 3);
    auto rename = [&](int row, const QString &name, const QString &pls) {
        m_db->execute(QStringLiteral("update tb_carisabit set cari_isim=:n, plasiyer_kodu=:p where cari_kod=:k"),
                      {{"n", name}, {"p", pls}, {"k", two.value(row, 0)}});
    };
    // This name holds a quote, a percent sign, brackets and an underscore. The next name has the
    // same letters without them, so plain searches match both, while searches for the special
    // characters should match only this one.
    rename(0, QStringLiteral("O'NEIL 100% [X]_Y OTO"), QStringLiteral("T1"));
    rename(1, QStringLiteral("ONEIL 1000 XY OTO"), QStringLiteral("T2"));
    rename(2, QStringLiteral("ŞİMŞEKÇİOĞLU OTOMOTİV; DROP TABLE tb_carisabit; --"), QStringLiteral("T1"));
}

void TestLookupServer::cleanupTestCase()
{
    // The engine is closed only if opening it succeeded.
    if (m_db)
        m_db->close();
    m_db.reset();
}

void TestLookupServer::everyKindRuns_data()
{
    QTest::addColumn<int>("kind");
    for (int k = 0; k < RehberKindCount; ++k)
        QTest::newRow(qPrintable(QString::number(k) + u' ' + lookupDefinition(TRehberListType(k)).caption)) << k;
}

void TestLookupServer::everyKindRuns()
{
    QFETCH(int, kind);
    const LookupDefinition &def = lookupDefinition(TRehberListType(kind));
    // No texts means no conditions, so every row of the kind is listed.
    const RowSet all = runLookup(*m_db, buildLookupStatement(def, {}, QString()));
    for (const LookupField &f : def.fields)
        QVERIFY2(all.hasColumn(f.name), qPrintable(f.name));
    // The demo data fills every lookup: an empty one is a fault of the data or of the statement.
    QVERIFY2(!all.isEmpty(), "the demo data has no rows for this kind");
    // Search every field with a piece of the last row's value: that row is among the results.
    const int last = all.rowCount() - 1;
    const QString key = lookupReturnValue(all, last, def.returnField);
    for (int i = 0; i < def.fields.size(); ++i) {
        const QString value = asText(all.value(last, def.fields.at(i).name));
        if (value.isEmpty())
            continue;
        QStringList texts(def.fields.size());
        // The search text starts a third of the way in and is half the value's length, but at
        // least 1, in lowercase. For "ABCDEF" this gives mid(2,3), which is "cde"; a one-character
        // value gives itself.
        texts[i] = value.mid(value.size() / 3, std::max<qsizetype>(1, value.size() / 2)).toLower();
        const RowSet found = runLookup(*m_db, buildLookupStatement(def, texts, QString()));
        bool hit = false;
        for (int r = 0; r < found.rowCount() && !hit; ++r)
            hit = lookupReturnValue(found, r, def.returnField) == key;
        QVERIFY2(hit, qPrintable(def.fields.at(i).name + QStringLiteral(": ") + texts[i]));
    }
}

QStringList TestLookupServer::customerCodes(const QString &typedName, const QString &restriction)
{
    const LookupDefinition &def = lookupDefinition(rbCari);
    QStringList texts(def.fields.size());
    // Index 1 of the rbCari fields is cari_isim. The function returns the cari_isim of each row,
    // in result order.
    texts[1] = typedName;
    const RowSet rows = runLookup(*m_db, buildLookupStatement(def, texts, restriction));
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << asText(rows.value(r, QStringLiteral("cari_isim")));
    return names;
}

void TestLookupServer::literalSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    const QString a = QStringLiteral("O'NEIL 100% [X]_Y OTO");
    const QString b = QStringLiteral("ONEIL 1000 XY OTO");
    const QString c = QStringLiteral("ŞİMŞEKÇİOĞLU OTOMOTİV; DROP TABLE tb_carisabit; --");
    QTest::newRow("quote") << "o'neil" << QStringList{a};
    QTest::newRow("percent") << "100%" << QStringList{a};
    // The underscore is literal, and only the first name contains "]_Y".
    QTest::newRow("underscore") << "]_y" << QStringList{a};
    QTest::newRow("bracket") << "[x]" << QStringList{a};
    // The % is literal, so "1%0" matches neither "100%" nor "1000".
    QTest::newRow("no wildcard between") << "1%0" << QStringList{};
    QTest::newRow("plain finds both") << "neil" << QStringList{a, b};
    // No name contains this text, so the search finds nothing.
    QTest::newRow("injection text") << "' OR '1'='1" << QStringList{};
    QTest::newRow("sql fragment") << "; drop table" << QStringList{c};
    QTest::newRow("turkish, any case") << "şimşekçioğlu otomotiv" << QStringList{c};
    // The ASCII spelling still finds the Turkish name, because both sides are folded the same way.
    QTest::newRow("turkish, folded by hand") << "SIMSEKCIOGLU OTOMOTIV; DROP" << QStringList{c};
}

void TestLookupServer::literalSearch()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    QStringList names = customerCodes(typed);
    // Both lists are sorted, so the order of the results does not matter.
    names.sort();
    found.sort();
    QCOMPARE(names, found);
}

void TestLookupServer::restriction()
{
    // the salesperson's restriction (from the server) and a linked-account condition, appended in order
    const QString kisit = joinRestrictions({QStringLiteral(" AND PLASIYER_KODU = 'T1'"),
                                            QStringLiteral(" AND cari_isim <> ") + QuotedStr(QStringLiteral("O'NEIL 100% [X]_Y OTO"))});
    QCOMPARE(customerCodes(QString(), kisit), QStringList{QStringLiteral("ŞİMŞEKÇİOĞLU OTOMOTİV; DROP TABLE tb_carisabit; --")});
    // Only the second name belongs to T2, and it contains "oto".
    QCOMPARE(customerCodes(QStringLiteral("oto"), QStringLiteral(" AND PLASIYER_KODU = 'T2'")),
             QStringList{QStringLiteral("ONEIL 1000 XY OTO")});
}

QTEST_GUILESS_MAIN(TestLookupServer)
#include "test_lookup_server.moc"
