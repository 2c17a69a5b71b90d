// The basket and order procedures through the client's own calls on a small embedded database:
// one line per product with several writers, user and whole-basket scopes, totals against a hand
// computation, moving lines, payment redirection and requests, the all-or-nothing order write.
#include "basket_store.h"
#include "db_error.h"
#include "db_query.h"
#include "orders_fixture.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace varendo;
using namespace orders_fixture;

// Each test slot gets its own database from init and loses it in cleanup, so no slot sees rows
// written by another; data-driven slots get a fresh database for every data row too.
class TestBasketProcedures : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    // The main connection; tests that need a second writer at the same time open another one with
    // db->open() on the same database.
    std::unique_ptr<StatementEngine> engine;

    // Reads the first column of the first row as an int, which fits the count(*) queries the tests
    // check with it; p carries the named placeholders.
    int count(const QString &sql, const QVariantHash &p = {})
    {
        return asInt(engine->execute(sql, p).value(0, 0));
    }
    // Writes four C1 lines: P1 3, P2 5 with a note and P5 10 as the customer, P3 2 as the
    // salesperson. Then it marks P1, P2 and P5, which leaves P3 as the only unmarked line and the
    // only one written by the salesperson. The totals, scope, move and order tests all count on
    // this layout of four lines with three marked.
    void fillBasket()
    {
        BasketStore s(*engine);
        const BasketWriter w = BasketWriter::fromUser(customer());
        BasketWriter pls = BasketWriter::fromUser(salesperson());
        s.writeLine("C1", "P1", Decimal::fromInt(3), {}, "", {}, w);
        s.writeLine("C1", "P2", Decimal::fromInt(5), {}, "acil", {}, w);
        s.writeLine("C1", "P3", Decimal::fromInt(2), {}, "", {}, pls);
        s.writeLine("C1", "P5", Decimal::fromInt(10), {}, "", {}, w);
        // The marking is set straight in the table so the test decides exactly which lines count
        // toward totals and orders.
        engine->execute("update tb_sepet set sp_onay=1 where stok_kodu in ('P1','P2','P5')", {});
    }

private Q_SLOTS:
    // Creates and opens a new database before every test function and data row; the directory
    // check comes first because create and open work inside it.
    void init()
    {
        db = std::make_unique<Database>();
        QVERIFY(db->dir.isValid());
        db->create();
        engine = db->open();
    }
    // The connection is released before the database object that opened it.
    void cleanup()
    {
        engine.reset();
        db.reset();
    }

    // Each *_data slot fills the rows that QTest feeds, one run per row, to the slot of the same
    // name without the suffix.
    void oneLinePerProduct_data();
    void oneLinePerProduct();
    void simultaneousWritersKeepOneLine();
    void totalsMatchHandComputation();
    void emptyBasketTotalsAreZero();
    void userScope_data();
    void userScope();
    void deleteLine();
    void moveMarkedLines();
    void moveOnlyTheUsersMarkedLines();
    void moveToSameCustomerRefused();
    void paymentRedirect_data();
    void paymentRedirect();
    void paymentRequestNumbers();
    void orderWriteTurnsMarkedLinesIntoOrder();
    void orderWriteIsAllOrNothing();
    void orderCannotBeSentTwice();
    void orderParameterDiscovery();
    void satisfiableTotals();
    void shippingTypes();
    void balanceBackIntoBasket();
};

// The second write for the same product comes either from another terminal of the same customer or
// from the salesperson.
void TestBasketProcedures::oneLinePerProduct_data()
{
    QTest::addColumn<bool>("secondIsSalesperson");
    QTest::newRow("customer, two terminals") << false;
    QTest::newRow("customer then salesperson") << true;
}

// Two connections write P1 for C1 one after the other. The second write replaces quantity, note,
// discount and writer fields on the existing line instead of adding a line. For example, 2 then 6
// leaves one line with 6, the second note and discount 3.
void TestBasketProcedures::oneLinePerProduct()
{
    QFETCH(bool, secondIsSalesperson);
    // A second engine so the two writes go through separate connections.
    auto second = db->open();
    BasketStore a(*engine), b(*second);
    a.writeLine("C1", "P1", Decimal::fromInt(2), {}, "ilk", {}, BasketWriter::fromUser(customer("C1", 1)));
    const TProgramUser u2 = secondIsSalesperson ? salesperson() : customer("C1", 2);
    // The fourth argument is the discount that comes back as cep_isk 3.
    b.writeLine("C1", "P1", Decimal::fromInt(6), Decimal::fromInt(3), "ikinci", {}, BasketWriter::fromUser(u2));
    const RowSet rows = engine->execute(
        "select miktar, plasiyermi, plasiyer_kodu, terminal_no, kayit_id, sp_not, cep_isk from tb_sepet where cari_kodu='C1'", {});
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(asReal(rows.value(0, u"miktar")), 6.0);
    QCOMPARE(asText(rows.value(0, u"plasiyermi")), secondIsSalesperson ? QString("E") : QString("H"));
    QCOMPARE(asText(rows.value(0, u"plasiyer_kodu")), secondIsSalesperson ? QString("PL1") : QString());
    // The line takes the last writer's terminal: 2 for the customer's second terminal, 7 when the
    // salesperson wrote it.
    QCOMPARE(asInt(rows.value(0, u"terminal_no")), secondIsSalesperson ? 7 : 2);
    QCOMPARE(asText(rows.value(0, u"kayit_id")), secondIsSalesperson ? QString("PL1") : QString("C1"));
    QCOMPARE(asText(rows.value(0, u"sp_not")), QString("ikinci"));
    QCOMPARE(asReal(rows.value(0, u"cep_isk")), 3.0);
    // Quantity-only writers keep the line's discount and note.
    a.writeQuantity("C1", "P1", Decimal::fromInt(9), BasketWriter::fromUser(customer("C1", 1)));
    const RowSet after = engine->execute("select miktar, sp_not, cep_isk from tb_sepet where cari_kodu='C1'", {});
    QCOMPARE(after.rowCount(), 1);
    QCOMPARE(asReal(after.value(0, u"miktar")), 9.0);
    QCOMPARE(asText(after.value(0, u"sp_not")), QString("ikinci"));
    QCOMPARE(asReal(after.value(0, u"cep_isk")), 3.0);
}

// Each thread writes quantity terminal*100+i, so a quantity also records which terminal wrote it.
// For example, terminal 2 at i=24 writes 224, and 224/100 = 2. The final loop therefore shows
// whether quantity and terminal on every line came from the same write.
void TestBasketProcedures::simultaneousWritersKeepOneLine()
{
    // Two workstations of one customer add the same products at the same moment, many times.
    std::atomic<int> failures{0};
    // The connection is opened inside the try so a failure to open also counts as a failure.
    auto work = [&](int terminal) {
        try {
            auto e = db->open();
            BasketStore s(*e);
            const BasketWriter w = BasketWriter::fromUser(customer("C1", terminal));
            for (int i = 0; i < 25; ++i)
                for (const char *p : {"P1", "P2", "P3"})
                    s.writeLine("C1", p, Decimal::fromInt(terminal * 100 + i), {}, {}, {}, w);
        } catch (const DbError &) {
            // Atomic because both threads may increment it.
            ++failures;
        }
    };
    std::thread t1(work, 1), t2(work, 2);
    t1.join();
    t2.join();
    // Zero means neither thread hit a DbError from the other writer, for instance a duplicate line
    // or a lock.
    QCOMPARE(failures.load(), 0);
    // 150 writes over three products still leave exactly three lines.
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C1'"), 3);
    // Each line carries the last writer's quantity and terminal together.
    const RowSet rows = engine->execute("select miktar, terminal_no from tb_sepet", {});
    // Integer division of the quantity by 100 recovers the writing terminal, which must match
    // terminal_no.
    for (int r = 0; r < rows.rowCount(); ++r)
        QCOMPARE(int(asReal(rows.value(r, 0))) / 100, asInt(rows.value(r, 1)));
}

// Whole-basket scope lists all four lines, but the totals only cover the marked P1, P2 and P5.
void TestBasketProcedures::totalsMatchHandComputation()
{
    fillBasket();
    BasketStore s(*engine);
    const BasketStore::Listing l = s.open(BasketScope::fromUser(customer(), true));
    QCOMPARE(l.rows.rowCount(), 4);
    // By hand: P1 3 × 100 → 90 → 85.50; P2 5 × 19.99 → 17.991 → 89.955 → 89.96 (half to even);
    // P5 10 × campaign 0.20. P3 is not marked.
    QCOMPARE(l.totals.brut.toString(2), QString("402.45"));
    // Total discount: P1 300 − 256.50 = 43.50, P2 99.95 − 89.96 = 9.99, P5 2.50 − 2.00 = 0.50,
    // which sum to 53.99.
    QCOMPARE(l.totals.toplamIsk.toString(2), QString("53.99"));
    QCOMPARE(l.totals.satirIsk.toString(2), QString("13.75"));
    // Tax at 20% per line: 51.30 + 17.99 + 0.40 = 69.69.
    QCOMPARE(l.totals.kdv.toString(2), QString("69.69"));
    // Subtotal is gross minus discount, 402.45 − 53.99 = 348.46; the grand total adds the tax,
    // 348.46 + 69.69 = 418.15.
    QCOMPARE(l.totals.araToplam().toString(2), QString("348.46"));
    QCOMPARE(l.totals.genelToplam().toString(2), QString("418.15"));
    // Column positions are looked up once by name so the row loop does not depend on the listing's
    // column order.
    const int net = l.rows.columnIndex(u"NETMALIYET"), stok = l.rows.columnIndex(u"stok_kodu"),
              top = l.rows.columnIndex(u"KDVLINETTOPLAM");
    for (int r = 0; r < l.rows.rowCount(); ++r) {
        if (asText(l.rows.value(r, stok)) == "P1") {
            QCOMPARE(asReal(l.rows.value(r, net)), 85.5);
            // 3 × 85.50 = 256.50, plus 20% tax, gives 307.80.
            QCOMPARE(asReal(l.rows.value(r, top)), 307.8);
        }
    }
    // Names the listing must expose as columns, each reported on its own if missing.
    for (const char *c : {"sp_onay", "STOK_ADI", "IMG", "sepet_kayit", "muadil", "stok_durum3", "ORAN7", "KAMPANYA",
                          "RENK1", "INCKEYNO", "kayit_zamani", "TSTOKDURUM", "STOK_BAKIYE3", "raf_kodu"})
        QVERIFY2(l.rows.hasColumn(QString::fromLatin1(c)), c);
}

// An empty basket gives no rows and zero totals, and satisfiable returns an empty result rather
// than a zero total.
void TestBasketProcedures::emptyBasketTotalsAreZero()
{
    BasketStore s(*engine);
    const BasketStore::Listing l = s.open(BasketScope::fromUser(customer(), true));
    QCOMPARE(l.rows.rowCount(), 0);
    QVERIFY(l.totals.genelToplam().isZero());
    QVERIFY(!s.satisfiable(BasketScope::fromUser(customer(), true)));
}

// With tumu false the user scope covers only the three lines the customer wrote, so after the
// delete the salesperson's P3 is left. With tumu true all four lines are covered and none is left.
void TestBasketProcedures::userScope_data()
{
    QTest::addColumn<bool>("tumu");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("markedAfter");
    QTest::addColumn<int>("leftAfterDelete");
    QTest::newRow("Kullanıcı Sepeti") << false << 3 << 3 << 1;
    QTest::newRow("Tüm Sepet") << true << 4 << 4 << 0;
}

void TestBasketProcedures::userScope()
{
    QFETCH(bool, tumu);
    QFETCH(int, listed);
    QFETCH(int, markedAfter);
    QFETCH(int, leftAfterDelete);
    fillBasket();
    // Everything is unmarked first, so the count afterwards shows only what markAll set within the
    // scope.
    engine->execute("update tb_sepet set sp_onay=0", {});
    BasketStore s(*engine);
    const BasketScope scope = BasketScope::fromUser(customer(), tumu);
    QCOMPARE(s.open(scope).rows.rowCount(), listed);
    s.markAll(scope, true);
    QCOMPARE(count("select count(*) from tb_sepet where sp_onay=1"), markedAfter);
    s.deleteBasket(scope);
    QCOMPARE(count("select count(*) from tb_sepet"), leftAfterDelete);
}

// Deletes by the line's own key from lookup; afterwards lookup reports the line as not found and
// the other three remain.
void TestBasketProcedures::deleteLine()
{
    fillBasket();
    BasketStore s(*engine);
    const qint64 key = s.lookup("C1", "P2").inckeyno;
    s.deleteLine(key);
    QVERIFY(!s.lookup("C1", "P2").found);
    QCOMPARE(count("select count(*) from tb_sepet"), 3);
}

// The last argument true moves every marked line whatever its writer; moveOnlyTheUsersMarkedLines
// runs the false case.
void TestBasketProcedures::moveMarkedLines()
{
    fillBasket();
    BasketStore s(*engine);
    // C2 holds P1 already: the moved quantity is added to that line.
    s.writeLine("C2", "P1", Decimal::fromInt(4), {}, {}, {}, BasketWriter::fromUser(customer("C2")));
    s.moveMarked("C1", "C2", "ali", true);
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C1'"), 1); // P3, not marked
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C2'"), 3);
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C2' and stok_kodu='P1'"), 1);
    // The C2 line had 4, and moving C1's 3 gives 4 + 3 = 7 on one line.
    QCOMPARE(asReal(engine->execute("select miktar from tb_sepet where cari_kodu='C2' and stok_kodu='P1'", {}).value(0, 0)),
             7.0);
}

// All four lines are marked here, so only the writer check limits what moves.
void TestBasketProcedures::moveOnlyTheUsersMarkedLines()
{
    fillBasket();
    engine->execute("update tb_sepet set sp_onay=1", {});
    BasketStore s(*engine);
    // The salesperson's login "ali" writes as PL1: only P3 is theirs.
    s.moveMarked("C1", "C2", "ali", false);
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C2'"), 1);
    QCOMPARE(asText(engine->execute("select stok_kodu from tb_sepet where cari_kodu='C2'", {}).value(0, 0)), QString("P3"));
    // A customer's own lines carry the customer code as writer.
    s.moveMarked("C1", "C2", "C1", false);
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C1'"), 0);
}

// Moving onto the same customer or onto an unknown customer throws, and C1 still holds all four
// lines, so nothing was moved before the refusal.
void TestBasketProcedures::moveToSameCustomerRefused()
{
    fillBasket();
    BasketStore s(*engine);
    QVERIFY_THROWS_EXCEPTION(DbError, s.moveMarked("C1", "C1", "ali", true));
    QVERIFY_THROWS_EXCEPTION(DbError, s.moveMarked("C1", "NOPE", "ali", true));
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C1'"), 4);
}

// After the update in paymentRedirect, C2 has limit 10000 and balance 5000. 5000 + 6000 = 11000
// goes over the limit and must pay first; 5000 + 4000 = 9000 stays within it. C3 pays first unless
// the order is the salesperson's.
void TestBasketProcedures::paymentRedirect_data()
{
    QTest::addColumn<QString>("cari");
    QTest::addColumn<bool>("salesperson");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("payFirst");
    QTest::newRow("term customer") << "C1" << false << 100.0 << false;
    QTest::newRow("pays before ordering") << "C3" << false << 100.0 << true;
    QTest::newRow("pays before ordering, salesperson's order") << "C3" << true << 100.0 << false;
    QTest::newRow("over the risk limit") << "C2" << false << 6000.0 << true;
    QTest::newRow("within the risk limit") << "C2" << false << 4000.0 << false;
}

void TestBasketProcedures::paymentRedirect()
{
    QFETCH(QString, cari);
    QFETCH(bool, salesperson);
    QFETCH(double, amount);
    QFETCH(bool, payFirst);
    // Applies to every row, but only the C2 rows depend on it.
    engine->execute("update tb_carisabit set RISK_LIMITI=10000, BAKIYE=5000 where cari_kod='C2'", {});
    // The procedure answers with a single row: the first column says whether to pay first, the
    // second echoes the amount.
    const RowSet r = engine->execute("EXEC ap_OdemeyeYonlendir :CARIKOD,:TUTAR,:NAKLIYE,:PLASIYERMI",
                                     {{"CARIKOD", cari}, {"TUTAR", amount}, {"NAKLIYE", false}, {"PLASIYERMI", salesperson}});
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(asBool(r.value(0, 0)), payFirst);
    QCOMPARE(asReal(r.value(0, 1)), amount);
}

void TestBasketProcedures::paymentRequestNumbers()
{
    // Every parameter is declared explicitly with type and direction. @ODEMENO is an output whose
    // input value is 0; its result is read with output() after exec.
    auto request = [&](const QString &note) {
        StoredProcCommand c(*engine, "ap_OdemeIstekKaydet");
        c.addParameter("@CARIKOD", QMetaType::QString, ParamDirection::Input, "C1");
        c.addParameter("@PLASIYERMI", QMetaType::QString, ParamDirection::Input, "H");
        c.addParameter("@PLASIYERKODU", QMetaType::QString, ParamDirection::Input, "");
        c.addParameter("@TERMINALNO", QMetaType::Int, ParamDirection::Input, 1);
        c.addParameter("@TUMU", QMetaType::Bool, ParamDirection::Input, false);
        c.addParameter("@SIPARISNOT", QMetaType::QString, ParamDirection::Input, note);
        c.addParameter("@SEVKTIPI", QMetaType::QString, ParamDirection::Input, "");
        c.addParameter("@SEVKFIRMA", QMetaType::QString, ParamDirection::Input, "");
        c.addParameter("@GONDERENID", QMetaType::QString, ParamDirection::Input, "C1");
        c.addParameter("@NAKLIYE", QMetaType::Double, ParamDirection::Input, 0.0);
        c.addParameter("@SUBEKODU", QMetaType::QString, ParamDirection::Input, "");
        c.addParameter("@DEPOKODU", QMetaType::QString, ParamDirection::Input, "");
        c.addParameter("@TUTAR", QMetaType::Double, ParamDirection::Input, 0.0);
        c.addParameter("@ODEMENO", QMetaType::Int, ParamDirection::Output, 0);
        c.exec();
        return asInt(c.output("@ODEMENO"));
    };
    const int a = request("DIREK POS"), b = request("DIREK POS");
    QVERIFY(a > 0);
    // Two requests in a row get consecutive numbers, and the second one is stored with its note.
    QCOMPARE(b, a + 1);
    QCOMPARE(asText(engine->execute("select SIPARISNOT from TB_ODEMEISTEK where ODEMENO=:N", {{"N", b}}).value(0, 0)),
             QString("DIREK POS"));
}

namespace {
// Takes the parameter list from the procedure itself with refreshParameters before filling it by
// name, then returns the @MESAJ output. The test slots call this helper with different
// connections.
QString sendOrder(StatementEngine &e, bool tumu = true)
{
    StoredProcCommand c(e, "ap_SiparisKaydetDepo");
    c.refreshParameters();
    c.setParameter("@CARIKOD", "C1");
    c.setParameter("@PLASIYERMI", "H");
    c.setParameter("@PLASIYERKODU", "");
    c.setParameter("@TERMINALNO", 1);
    // tumu true sends the whole basket's marked lines.
    c.setParameter("@TUMU", tumu);
    c.setParameter("@SIPARISNOT", "Öğleden önce");
    c.setParameter("@SEVKTIPI", "BVAR");
    c.setParameter("@SEVKFIRMA", "KARGO");
    c.setParameter("@NAKLIYE", false);
    c.setParameter("@SUBEKODU", "1");
    c.setParameter("@DEPOKODU", 1);
    c.setParameter("@MESAJ", "");
    c.setParameter("@GONDERENID", "C1");
    c.exec();
    return asText(c.output("@MESAJ"));
}
} // namespace

// The order header carries the same totals as the hand computation. The three marked lines become
// detail rows and leave the basket; the message carries the new order number.
void TestBasketProcedures::orderWriteTurnsMarkedLinesIntoOrder()
{
    fillBasket();
    const QString mesaj = sendOrder(*engine);
    const RowSet o = engine->execute("select siparis_no, genel_toplam, brut_toplam, siparis_not, SEVKTIPI, SEVKFIRMA, "
                                     "onaylanmis, kilitli, muhasebe_onay from tb_siparis", {});
    QCOMPARE(o.rowCount(), 1);
    QCOMPARE(mesaj, QString(" Sipariş No : %1").arg(asInt(o.value(0, 0))));
    QCOMPARE(asReal(o.value(0, u"genel_toplam")), 418.15);
    QCOMPARE(asReal(o.value(0, u"brut_toplam")), 402.45);
    QCOMPARE(asText(o.value(0, u"siparis_not")), QString("Öğleden önce"));
    QCOMPARE(asText(o.value(0, u"SEVKTIPI")), QString("BVAR"));
    // A new order starts neither approved nor locked.
    QCOMPARE(asText(o.value(0, u"onaylanmis")), QString("H"));
    QCOMPARE(asText(o.value(0, u"kilitli")), QString("H"));
    QCOMPARE(count("select count(*) from tb_siparisdetay where siparis_no=:N", {{"N", o.value(0, 0)}}), 3);
    // Only the unmarked line is left in the basket.
    QCOMPARE(count("select count(*) from tb_sepet"), 1);
    QCOMPARE(asText(engine->execute("select stok_kodu from tb_sepet", {}).value(0, 0)), QString("P3"));
}

// The trigger aborts the P2 detail insert after the header and the P1 detail were written. The
// test then shows that those writes are gone too and that the basket with its three marks is as
// before.
void TestBasketProcedures::orderWriteIsAllOrNothing()
{
    fillBasket();
    // The server fails on the second order line.
    db->raw("CREATE TRIGGER fail_p2 BEFORE INSERT ON tb_siparisdetay WHEN NEW.stok_kodu = 'P2' "
            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    // Stays empty if no exception comes, so the check below fails and prints an empty message.
    QString error;
    try {
        sendOrder(*engine);
    } catch (const DbError &e) {
        error = e.message();
    }
    QVERIFY2(error.contains("disk dolu"), qPrintable(error));
    QCOMPARE(count("select count(*) from tb_siparis"), 0);
    QCOMPARE(count("select count(*) from tb_siparisdetay"), 0);
    QCOMPARE(count("select count(*) from tb_sepet"), 4);
    QCOMPARE(count("select count(*) from tb_sepet where sp_onay=1"), 3);
}

// The second connection sends after the first has turned the marked lines into an order, and it is
// refused; there is still only one order.
void TestBasketProcedures::orderCannotBeSentTwice()
{
    fillBasket();
    auto other = db->open();
    sendOrder(*engine);
    QVERIFY_THROWS_EXCEPTION(DbError, sendOrder(*other));
    QCOMPARE(count("select count(*) from tb_siparis"), 1);
}

// The names are upper-cased before comparing, so the case in which the procedure reports them does
// not matter.
void TestBasketProcedures::orderParameterDiscovery()
{
    StoredProcCommand c(*engine, "ap_SiparisKaydetDepo");
    c.refreshParameters();
    QStringList names;
    for (const ProcParam &p : c.parameters())
        names << p.name.toUpper();
    for (const char *n : {"@CARIKOD", "@PLASIYERMI", "@PLASIYERKODU", "@TERMINALNO", "@TUMU", "@SIPARISNOT", "@SEVKTIPI",
                          "@SEVKFIRMA", "@NAKLIYE", "@SUBEKODU", "@DEPOKODU", "@MESAJ", "@GONDERENID"})
        QVERIFY2(names.contains(QString::fromLatin1(n)), n);
}

// Only the part that stock can cover is counted; the tax at 20% is 51.30 + 17.99 = 69.29.
void TestBasketProcedures::satisfiableTotals()
{
    fillBasket();
    BasketStore s(*engine);
    const auto t = s.satisfiable(BasketScope::fromUser(customer(), true));
    // Non-empty because at least one marked line can be served from stock.
    QVERIFY(t);
    // P1: 3 of 4 in stock -> 256.50; P2: 5 of 100 -> 89.96; P5: none in stock.
    QCOMPARE(t->toplam.toString(2), QString("346.46"));
    QCOMPARE(t->kdv.toString(2), QString("69.29"));
}

// TIP false lists two shipping types, with KARGO second; TIP true lists three.
void TestBasketProcedures::shippingTypes()
{
    const RowSet c = engine->execute("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP", {{"CARIKOD", "C1"}, {"TIP", false}});
    QCOMPARE(c.rowCount(), 2);
    QCOMPARE(asText(c.value(1, u"SEVK_TIPI")), QString("KARGO"));
    QCOMPARE(asText(c.value(1, u"SEVK_DETAY")), QString("Ertesi gün"));
    const RowSet p = engine->execute("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP", {{"CARIKOD", "C1"}, {"TIP", true}});
    QCOMPARE(p.rowCount(), 3);
}

// The callback is the confirmation question, and asked counts how often it ran. The first call
// asks once, writes P2 15 into the basket with a fixed note and records an open IPTAL action for
// the order.
void TestBasketProcedures::balanceBackIntoBasket()
{
    BasketStore s(*engine);
    const BasketWriter w = BasketWriter::fromUser(customer());
    int asked = 0;
    auto r = s.balanceToBasket("C1", "P2", "SIP0001", 15, w, [&] { ++asked; return true; });
    QVERIFY(r.written);
    QCOMPARE(r.message, QString("Sipariş Bakiyesi P2 Kodlu stok 15 adet olarak eklendi"));
    QCOMPARE(count("select count(*) from tb_siparisbakiyeislem where islem='IPTAL' and durum='A' and siparis_no='SIP0001'"), 1);
    QCOMPARE(asText(engine->execute("select sp_not from tb_sepet where stok_kodu='P2'", {}).value(0, 0)),
             QString("Sipariş Bakiyeden"));
    // Already in the basket: refused before the question.
    r = s.balanceToBasket("C1", "P2", "SIP0001", 15, w, [&] { ++asked; return true; });
    QVERIFY(!r.written);
    // The refusal comes before the callback, so asked is still 1.
    QCOMPARE(r.message, BasketStore::BalanceAlreadyInBasket());
    QCOMPARE(asked, 1);
}

QTEST_GUILESS_MAIN(TestBasketProcedures)
#include "test_basket_procedures.moc"
