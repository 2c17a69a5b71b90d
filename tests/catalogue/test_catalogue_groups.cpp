// Equivalence groups, complementary groups and search-word corrections against the embedded
// database: ordering from the equivalents list under the basket's rules, grouping and ungrouping
// (all or nothing), the complementary list criterion, and misspellings found through tb_robot.

#include "catalogue_fixture.h"
#include "catalogue_groups.h"
#include "catalogue_queries.h"
#include "db_query.h"
#include "ordering_rules.h"
#include "search_criteria.h"

#include <QTest>

using namespace varendo;
using namespace catalogue_fixture;

namespace {

// Reads one text column down all rows, in row order. If the column is missing, columnIndex decides
// what is read.
QStringList codes(const RowSet &rows, const char *column = "stok_kodu")
{
    QStringList list;
    const int c = rows.columnIndex(QString::fromLatin1(column));
    for (int i = 0; i < rows.rowCount(); ++i)
        list << asText(rows.value(i, c));
    return list;
}

} // namespace

// Every test function that writes calls fresh(), so no change carries over to the next.
// complementaryList and the correction tests reuse what is open.
class TestCatalogueGroups : public QObject {
    Q_OBJECT
    std::unique_ptr<Database> m_db;
    // Declared after m_db, so on destruction the engine goes first, before the database folder.
    std::unique_ptr<StatementEngine> m_engine;

    // A fresh database per test function: the tests write.
    void fresh()
    {
        // The old engine is released before m_db is replaced, because replacing it deletes the old
        // temporary folder and its file.
        m_engine.reset();
        m_db = std::make_unique<Database>();
        m_db->create();
        m_engine = m_db->open();
    }
    // Binds every entry of params under its key as given, so keys must carry the ":" of the
    // statement's placeholders.
    RowSet exec(const QString &sql, const QVariantHash &params = {})
    {
        DbQuery q(*m_engine, sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.bind(it.key(), it.value());
        return q.exec();
    }
    // Returns an empty QVariant for an unknown code; toLongLong() then reads 0, the same as "no
    // group".
    QVariant groupOf(const QString &code)
    {
        const RowSet r = exec(QStringLiteral("SELECT MUADILID FROM TB_STOKSABIT WHERE STOK_KODU = :K"), {{":K", code}});
        return r.rowCount() ? r.value(0, 0) : QVariant();
    }
    // Always searches as C1 through ap_Liste. tamamlayici is passed as raw list text, the form
    // TamamlayiciListesi builds.
    RowSet search(const QString &metin, const QString &tamamlayici = QString())
    {
        AramaParametreleri p;
        p.METIN = metin;
        p.CARIKOD = QStringLiteral("C1");
        p.TAMAMLAYICI = tamamlayici;
        return AramaCalistir(*m_engine, QStringLiteral("ap_Liste"), p);
    }

private Q_SLOTS:
    void cleanupTestCase() { m_engine.reset(); }

    void equivalentOrdering_data();
    void equivalentOrdering();
    void equivalentsList();
    void grouping();
    void groupingIsAllOrNothing();
    void complementaryList_data();
    void complementaryList();
    void misspellingFoundThroughCorrections_data();
    void misspellingFoundThroughCorrections();
    void correctionFolding_data();
    void correctionFolding();
};

// C1's basket holds P1: 6 pieces, pocket discount 2, note "acil", special price 150, written by "ali".
void TestCatalogueGroups::equivalentOrdering_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("written");  // quantity of the line afterwards, -1 = no line
    QTest::addColumn<double>("cepIsk");
    QTest::addColumn<QString>("note");
    QTest::addColumn<double>("ozelFiyat");
    const QString nm = OrderTexts::NotMultiple;
    // Quantity 0 is refused with no message, so the screen only moves the focus and no line is
    // written.
    QTest::newRow("0, minimum 5: focus only") << "P3" << 5 << 0 << QString() << -1 << 0.0 << QString() << 0.0;
    QTest::newRow("12, minimum 5: not a multiple") << "P3" << 5 << 12 << nm << -1 << 0.0 << QString() << 0.0;
    QTest::newRow("10, minimum 5: new line") << "P3" << 5 << 10 << QString() << 10 << 0.0 << QString() << 0.0;
    // With minimum 0, any positive quantity passes, as it would with minimum 1: 3 is written.
    QTest::newRow("minimum 0 counts as 1") << "P3" << 0 << 3 << QString() << 3 << 0.0 << QString() << 0.0;
    QTest::newRow("negative: focus only") << "P3" << 1 << -2 << QString() << -1 << 0.0 << QString() << 0.0;
    // P1 already has C1's line of 6. An accepted re-order replaces the quantity with 3 and keeps
    // cep_isk 2, the note and price 150.
    QTest::newRow("re-order replaces, keeps the rest") << "P1" << 1 << 3 << QString() << 3 << 2.0 << "acil" << 150.0;
    // Minimum 2 refuses 3 (3 is not a multiple of 2), so the 6-piece line stays unchanged.
    QTest::newRow("re-order refused leaves the line") << "P1" << 2 << 3 << nm << 6 << 2.0 << "acil" << 150.0;
}

void TestCatalogueGroups::equivalentOrdering()
{
    QFETCH(QString, code);
    QFETCH(int, minimum);
    QFETCH(int, quantity);
    QFETCH(QString, message);
    QFETCH(int, written);
    QFETCH(double, cepIsk);
    QFETCH(QString, note);
    QFETCH(double, ozelFiyat);
    fresh();
    const TProgramUser user = customer();
    // The decision is made without the database: only quantity and minimum decide ok and message.
    const MuadilSiparisKarari k = MuadilSiparisDegerlendir(quantity, minimum);
    QCOMPARE(k.message, message);
    // Only an accepted decision writes, so the refused rows test the evaluator and the unchanged
    // basket together.
    if (k.ok)
        MuadilSiparisYaz(*m_engine, user, code, quantity);
    const RowSet line = exec(QStringLiteral("SELECT miktar, cep_isk, sp_not, OZELFIYAT, kayit_id, terminal_no, plasiyermi "
                                            "FROM tb_sepet WHERE cari_kodu = 'C1' AND stok_kodu = :K"),
                             {{":K", code}});
    // written < 0 means no C1 line for the code may exist afterwards.
    QCOMPARE(line.rowCount(), written < 0 ? 0 : 1);
    if (written < 0)
        return;
    QCOMPARE(asReal(line.value(0, u"miktar")), double(written));
    QCOMPARE(asReal(line.value(0, u"cep_isk")), cepIsk);
    QCOMPARE(asText(line.value(0, u"sp_not")), note);
    QCOMPARE(asReal(line.value(0, u"OZELFIYAT")), ozelFiyat);
    // When the write is refused, the line keeps the salesperson's writer values, so these checks
    // run only after an accepted write.
    if (k.ok) { // the writer columns are the ordering user's
        QCOMPARE(asText(line.value(0, u"kayit_id")), QStringLiteral("C1"));
        QCOMPARE(asInt(line.value(0, u"terminal_no")), 3);
        QCOMPARE(asText(line.value(0, u"plasiyermi")), QStringLiteral("H"));
    }
}

void TestCatalogueGroups::equivalentsList()
{
    fresh();
    // Group "7" holds P1 and 50%_OFF. The last argument is passed as false here, and its effect is
    // not checked.
    const RowSet rows = MuadilStok(*m_engine, QStringLiteral("C1"), QStringLiteral("7"), false);
    const QStringList expected = {"IMG", "STOK_KODU", "STOK_ADI", "MARKA", "URETICI_KODU", "br1_payda", "br2_payda",
                                  "STOKICON", "STOK_DURUM", "STOK_DURUM1", "STOK_DURUM2", "STOK_BAKIYE", "STOK_BAKIYE1",
                                  "STOK_BAKIYE2", "NETMALIYET", "KDVNETMALIYET"};
    QCOMPARE(rows.columns(), expected);
    // The member in stock first; the customer's prices as the search shows them.
    QCOMPARE(codes(rows, "STOK_KODU"), (QStringList{"P1", "50%_OFF"}));
    // 149.28 is P1's chain-and-campaign price from the fixture, the same figure the search shows
    // as netmaliyet.
    QCOMPARE(asReal(rows.value(0, u"NETMALIYET")), 149.28);
    QCOMPARE(asReal(rows.value(0, u"STOK_BAKIYE")), 5.0);
    QCOMPARE(asInt(rows.value(0, u"IMG")), 1);
    QCOMPARE(asInt(rows.value(0, u"br1_payda")), 2);
    // Not a group: nothing (0 is "no group", text is no number).
    for (const char *id : {"0", "", "7 OR 1=1", "x"})
        QCOMPARE(MuadilStok(*m_engine, QStringLiteral("C1"), QString::fromLatin1(id), false).rowCount(), 0);
}

void TestCatalogueGroups::grouping()
{
    fresh();
    // P1 and 50%_OFF form group 7. Grouping P3 with 50%_OFF moves 50%_OFF; P1 keeps 7 on its own.
    const qint64 g = MuadilGrupla(*m_engine, {QStringLiteral("P3"), QStringLiteral("50%_OFF")});
    QCOMPARE(g, qint64(8));
    QCOMPARE(groupOf(QStringLiteral("P3")).toLongLong(), 8);
    QCOMPARE(groupOf(QStringLiteral("50%_OFF")).toLongLong(), 8);
    QCOMPARE(groupOf(QStringLiteral("P1")).toLongLong(), 7);
    QCOMPARE(codes(MuadilStok(*m_engine, QStringLiteral("C1"), QStringLiteral("7"), false), "STOK_KODU"),
             QStringList{QStringLiteral("P1")});
    // Taking the only other member out leaves a one-product group with its number.
    MuadildenCikar(*m_engine, {QStringLiteral("50%_OFF")});
    QCOMPARE(groupOf(QStringLiteral("50%_OFF")).toLongLong(), 0);
    QCOMPARE(groupOf(QStringLiteral("P3")).toLongLong(), 8);
    // The maintenance list finds the group by its number and the products by their words.
    QCOMPARE(codes(HizliStok(*m_engine, QString(), QString(), QStringLiteral("8")), "STOK_KODU"),
             QStringList{QStringLiteral("P3")});
    // The word and brand criteria of HizliStok find P1 by "YAĞ" within BOSCH. P3's name also holds
    // YAĞ, but its brand is FEBI.
    QCOMPARE(codes(HizliStok(*m_engine, QStringLiteral("YAĞ"), QStringLiteral("BOSCH"), QString()), "STOK_KODU"),
             QStringList{QStringLiteral("P1")});
    // A database without any group starts at 1, never at 0 ("no group").
    exec(QStringLiteral("UPDATE TB_STOKSABIT SET MUADILID = 0"));
    QCOMPARE(MuadilGrupla(*m_engine, {QStringLiteral("P1")}), qint64(1));
}

void TestCatalogueGroups::groupingIsAllOrNothing()
{
    fresh();
    // The trigger aborts any MUADILID update of the product ABC"D. Because the other code comes
    // first in each list, an update of it that stays after the abort would show a partial write.
    m_db->withRaw([](QSqlDatabase &db) {
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER kilit BEFORE UPDATE OF MUADILID ON TB_STOKSABIT "
                                      "WHEN NEW.STOK_KODU = 'ABC\"D' BEGIN SELECT RAISE(ABORT, 'kilitli'); END")));
    });
    // A new engine under the next connection name is opened after the raw schema change. The old
    // one is released by the assignment.
    m_engine = m_db->open();
    QVERIFY_THROWS_EXCEPTION(DbError, MuadilGrupla(*m_engine, {QStringLiteral("P3"), QStringLiteral("ABC\"D")}));
    // P3 still has group 0, so its update was undone along with the failed one.
    QCOMPARE(groupOf(QStringLiteral("P3")).toLongLong(), 0);
    QVERIFY_THROWS_EXCEPTION(DbError, MuadildenCikar(*m_engine, {QStringLiteral("P1"), QStringLiteral("ABC\"D")}));
    // P1 keeps 7 after the failed ungrouping, for the same reason.
    QCOMPARE(groupOf(QStringLiteral("P1")).toLongLong(), 7);
}

void TestCatalogueGroups::complementaryList_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("fragment");
    QTest::addColumn<QStringList>("found");
    // The codes are quoted and joined with commas inside parentheses, after a leading space.
    QTest::newRow("two codes") << QStringList{"P1", "P3"} << " ('P1','P3')" << QStringList{"P1", "P3"};
    // O'NEIL is written with its quote doubled, so the search reads it as one code. That code does
    // not exist, and only 50%_OFF is found.
    QTest::newRow("quote doubled") << QStringList{"O'NEIL", "50%_OFF"} << " ('O''NEIL','50%_OFF')" << QStringList{"50%_OFF"};
    // The whole text stays one quoted code, with its quote doubled, and no product has that code.
    QTest::newRow("a code cannot reach the statement")
        << QStringList{"P3') OR 1=1 --"} << " ('P3'') OR 1=1 --')" << QStringList{};
}

void TestCatalogueGroups::complementaryList()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, fragment);
    QFETCH(QStringList, found);
    // Reuses the database left by the earlier test functions, since the search only reads and
    // these codes' groups are not changed there.
    if (!m_engine)
        fresh();
    QCOMPARE(TamamlayiciListesi(codes), fragment);
    // :: reaches the namespace helper, because the local QStringList named codes hides it.
    QCOMPARE(::codes(search(QString(), fragment)), found);
}

// Corrections: FILTRESI <- FILITRESI FLTRESI; BALATA <- BALTA; and a right word that tries to be SQL.
void TestCatalogueGroups::misspellingFoundThroughCorrections_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("right word") << "FİLTRESİ" << QStringList{"P1"};
    QTest::newRow("wrong form") << "filitresi" << QStringList{"P1"};
    QTest::newRow("second wrong form, beside a right word") << "YAĞ FLTRESI" << QStringList{"P1"};
    QTest::newRow("wrong form with Turkish letters") << "BALTA" << QStringList{"50%_OFF"};
    QTest::newRow("a right word that is SQL stays a word") << "HACK" << QStringList{};
    QTest::newRow("a wrong form inside a word is no correction") << "FILITRESIX" << QStringList{};
}

void TestCatalogueGroups::misspellingFoundThroughCorrections()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    // tb_robot is filled once and kept for all rows. An empty table (or no engine) means a fresh
    // database is needed first.
    if (!m_engine || exec(QStringLiteral("SELECT COUNT(*) FROM tb_robot")).value(0, 0).toInt() == 0) {
        fresh();
        // y_kelime holds the wrong forms separated by ", ", and d_kelime the right word. The third
        // row's right word is text shaped like SQL, and its wrong form is HACK.
        exec(QStringLiteral("INSERT INTO tb_robot (d_kelime, y_kelime) VALUES ('FILTRESI', 'FILITRESI, FLTRESI'), "
                            "('BALATA', 'BALTA'), ('X'') OR 1=1; DROP TABLE TB_STOKSABIT; --', 'HACK')"));
    }
    // Searching HACK finds nothing, so the SQL-shaped right word is matched as plain text.
    QCOMPARE(codes(search(typed)), found);
    // Five products after every row: none of the correction texts changed the product table.
    QCOMPARE(exec(QStringLiteral("SELECT COUNT(*) FROM TB_STOKSABIT")).value(0, 0).toInt(), 5);
}

void TestCatalogueGroups::correctionFolding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // RobotKatla maps the capital Turkish letters İ Ğ Ş Ç Ö Ü and the dotless ı to ASCII capitals.
    // A lower-case ş stays as it is, as the last row shows.
    QTest::newRow("ŞAFT") << "ŞAFT" << "SAFT";
    QTest::newRow("dotless i") << "BALATı" << "BALATI";
    QTest::newRow("every letter") << "İĞŞıÇÖÜ" << "IGSICOU";
    QTest::newRow("others stay") << "ABC 12-ş" << "ABC 12-ş";
}

void TestCatalogueGroups::correctionFolding()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(RobotKatla(typed), saved);
}

QTEST_GUILESS_MAIN(TestCatalogueGroups)
#include "test_catalogue_groups.moc"
