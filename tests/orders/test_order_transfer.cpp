// Order tracking, approval and transfer through the client's own calls on a small embedded database:
// the procedures' rows, totals written back, lock and unlock, the retry of a failed order, the ERP
// mapping read back from the ERP tables, document numbers, refusals, and no order ever becoming two
// ERP documents (two workstations at once, list and dialog, a crash on either side of the ERP save).
#include "db_error.h"
#include "db_query.h"
#include "erp/erp_order_form.h"
#include "erp/erp_tables.h"
#include "order_store.h"
#include "order_transfer.h"
#include "order_fixture.h"
#include "orders_fixture.h"
#include "report_document.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace varendo;
using namespace orders_fixture;

namespace {

// Thrown from the afterClaim or afterErpSave hooks; the tests expect it to pass out of transfer
// uncaught.
struct Crash {}; // leaves a transfer the way a killed program would: no clean-up runs

// Searched for in error messages and in every stored row to prove it is never written out.
const QString ErpPassword = QStringLiteral("Erp$ifre-42");

TransferSettings settings()
{
    TransferSettings s;
    // Series "S" gives document numbers of the form S00000000000001.
    s.seriNo = QStringLiteral("S");
    s.aktarimSirketi = QStringLiteral("TORVAL2026");
    s.erpUser = QStringLiteral("b2b.destek");
    s.erpPassword = ErpPassword;
    s.userCode = QStringLiteral("DESTEK");
    return s;
}

} // namespace

class TestOrderTransfer : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    // Two connections to one database: engine plays the program's side, and erpLink carries the
    // ERP kernel's writes, so the two sides commit separately.
    std::unique_ptr<StatementEngine> engine, erpLink;
    // Collects every report the table kernel prints, for the batch-print checks.
    QList<Report> printed;

    // Returns the first column of the first row as an integer.
    int count(const QString &sql, const QVariantHash &p = {}) { return asInt(engine->execute(sql, p).value(0, 0)); }
    // Returns an empty string when the query yields no rows.
    QString text(const QString &sql, const QVariantHash &p = {})
    {
        const RowSet r = engine->execute(sql, p);
        return r.isEmpty() ? QString() : asText(r.value(0, 0));
    }
    // Builds a factory that creates a fresh table kernel on the given connection each time it is
    // called, sending printed reports into printed; the connection pointer is captured, so it must
    // outlive the factory.
    erp::KernelFactory kernel(StatementEngine *link = nullptr)
    {
        StatementEngine *l = link ? link : erpLink.get();
        return [this, l] { return erp::CreateTableKernel(*l, [this](const Report &r) { printed << r; }); };
    }
    OrderTransfer transferOn(StatementEngine &main, StatementEngine &erp, TransferSettings s = settings())
    {
        return OrderTransfer(main, kernel(&erp), s);
    }
    // Reloads the header and lines on every call, so each transfer sees what earlier calls wrote;
    // the header is dereferenced without a check, so the order must exist.
    TransferOutcome transferOrder(int no, TransferRequest r = {}, TransferSettings s = settings())
    {
        OrderTransfer t = transferOn(*engine, *erpLink, s);
        const SiparisHeader h = *LoadOrderHeader(*engine, no);
        return t.transfer(h, LinesFromRows(LoadOrderLineRows(*engine, no)), r);
    }
    // Counts ERP order documents of kind '6' whose ACIKLAMA holds the program's order number; this
    // is the measure for "one order never becomes two documents".
    int documentsFor(int no)
    {
        return count(QStringLiteral("select count(*) from TBLSIPAMAS where FTIRSIP='6' and ACIKLAMA=:n"),
                     {{QStringLiteral("n"), QString::number(no)}});
    }
    // Inserts an order for customer C1 in branch 1 that is waiting (onaylanmis H) and not locked,
    // with one line: quantity 1 at gross 100 and 20 % VAT.
    void addOrder(int no, const QString &note, const QString &plasiyermi, const QString &stokKodu)
    {
        engine->execute(QStringLiteral(
            "insert into tb_siparis (siparis_no, cari_kodu, kayit_carikodu, plasiyermi, plasiyer_kodu, siparis_not, "
            "SUBE_KODU, onaylanmis, kilitli) values (:n, 'C1', 'C1', :p, 'PL1', :note, 1, 'H', 'H')"),
            {{QStringLiteral("n"), no}, {QStringLiteral("p"), plasiyermi}, {QStringLiteral("note"), note}});
        engine->execute(QStringLiteral(
            "insert into tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar, brutfiyat, kdv_orani) "
            "values (:n, 'C1', :s, 1, 100, 20)"),
            {{QStringLiteral("n"), no}, {QStringLiteral("s"), stokKodu}});
    }

private Q_SLOTS:
    // Each test gets a new database built from OrderFixture and two fresh connections, so
    // transfers from one test never reach another.
    void init()
    {
        db = std::make_unique<Database>();
        QVERIFY(db->dir.isValid());
        db->create(order_fixture::OrderFixture);
        engine = db->open();
        erpLink = db->open();
        printed.clear();
    }
    // Releases the connections before the database they were opened on.
    void cleanup()
    {
        erpLink.reset();
        engine.reset();
        db.reset();
    }

    void customerOrderTabs_data()
    {
        QTest::addColumn<QString>("onay");
        QTest::addColumn<QString>("orders");
        QTest::addColumn<int>("lines");
        // "H" lists orders 2 and 1, newest first, with three lines between them; "E" lists only
        // the transferred order 4.
        QTest::newRow("not approved: waiting and locked, newest first") << "H" << "2,1" << 3;
        QTest::newRow("approved") << "E" << "4" << 1;
    }
    void customerOrderTabs()
    {
        QFETCH(QString, onay);
        QFETCH(QString, orders);
        QFETCH(int, lines);
        DbQuery q(*engine, QStringLiteral("EXEC ap_Siparis :CARIKOD,:ONAY"));
        q.bind(QStringLiteral("CARIKOD"), QStringLiteral("C1")).bind(QStringLiteral("ONAY"), onay).exec();
        QStringList nos;
        while (q.next()) {
            nos << q.text(u"siparis_no");
            // Every row must carry each of these columns, not just the first row.
            for (const char *c : {"tarih", "genel_toplam", "siparis_not", "entegre_no", "onaylayan", "AKTARAN",
                                  "onay_tarih", "siparis_yanit"})
                QVERIFY2(q.hasColumn(QString::fromLatin1(c)), c);
        }
        QCOMPARE(nos.join(u','), orders);
        DbQuery d(*engine, QStringLiteral("EXEC ap_SiparisDetay :CARIKOD,:ONAY"));
        d.bind(QStringLiteral("CARIKOD"), QStringLiteral("C1")).bind(QStringLiteral("ONAY"), onay).exec();
        QCOMPARE(d.rowCount(), lines);
        for (const char *c : {"stok_adi", "URETICI_KODU", "net_fiat", "nettutar", "kdvnettutar", "KAYIT_ID", "GONDEREN_ID"})
            QVERIFY2(d.hasColumn(QString::fromLatin1(c)), c);
    }

    void approvalList()
    {
        RowSet all = LoadWaitingOrders(*engine, false);
        QStringList nos;
        for (int r = 0; r < all.rowCount(); ++r)
            nos << asText(all.value(r, u"siparis_no"));
        QCOMPARE(nos.join(u','), QStringLiteral("1,2,3")); // deleted and earlier transferred orders stay out
        // Row 1 is order 2, the locked one, so its lock reason is shown.
        QCOMPARE(asText(all.value(1, u"KILIT_SEBEP")), QStringLiteral("ödeme bekleniyor"));
        QCOMPARE(asInt(all.value(0, u"KALEMADEDI")), 2);
        // Row 2 is order 3, the failed one, with its error text.
        QCOMPARE(asText(all.value(2, u"HATAACK")), QStringLiteral("Stok kartı yok"));
        QCOMPARE(asText(all.value(0, u"SUBEADI")), QStringLiteral("MERKEZ"));
        // true leaves out locked orders: 2 of the 3 remain.
        const RowSet unlocked = LoadWaitingOrders(*engine, true);
        QCOMPARE(unlocked.rowCount(), 2);
    }

    void lockAndUnlock()
    {
        // A 200-character description is stored cut to 150.
        LockOrder(*engine, 1, QStringLiteral("Abc1"), QString(200, u'x'), QStringLiteral("DESTEK"));
        QCOMPARE(text(QStringLiteral("select kilitli from tb_siparis where siparis_no=1")), QStringLiteral("E"));
        QCOMPARE(text(QStringLiteral("select kilit_aciklama from tb_siparis where siparis_no=1")).size(), 150);
        // The password is compared exactly: a different case or a trailing space fails and leaves
        // the lock in place.
        QVERIFY(!UnlockOrder(*engine, 1, QStringLiteral("Abc1"), QStringLiteral("abc1"))); // case matters
        QVERIFY(!UnlockOrder(*engine, 1, QStringLiteral("Abc1"), QStringLiteral("Abc1 ")));
        QCOMPARE(text(QStringLiteral("select kilitli from tb_siparis where siparis_no=1")), QStringLiteral("E"));
        QVERIFY(UnlockOrder(*engine, 1, QStringLiteral("Abc1"), QStringLiteral("Abc1")));
        // The concatenation is just "H", so unlocking also empties the stored password.
        QCOMPARE(text(QStringLiteral("select kilitli || kilit_sifre from tb_siparis where siparis_no=1")), QStringLiteral("H"));
    }

    void retryOnlyForFailed_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("retried");
        QTest::addColumn<QString>("after");
        // Only an order in the failed state X goes back to waiting; the other states stay
        // unchanged and the call returns false for them.
        QTest::newRow("failed X waits again") << 3 << true << "H";
        QTest::newRow("waiting stays") << 1 << false << "H";
        QTest::newRow("transferred stays") << 4 << false << "E";
        QTest::newRow("deleted stays") << 5 << false << "S";
    }
    void retryOnlyForFailed()
    {
        QFETCH(int, order);
        QFETCH(bool, retried);
        QFETCH(QString, after);
        QCOMPARE(RetryFailedOrder(*engine, order), retried);
        QCOMPARE(text(QStringLiteral("select onaylanmis from tb_siparis where siparis_no=:n"), {{QStringLiteral("n"), order}}),
                 after);
    }

    void detailHeaderLinesFinanceGrade()
    {
        RowSet raw;
        // raw receives the unprocessed row, so the columns the header struct does not keep can be
        // checked.
        const auto h = LoadOrderHeader(*engine, 1, &raw);
        QVERIFY(h);
        QVERIFY(h->isKosul);
        QCOMPARE(h->kartPlasiyerKodu, QStringLiteral("PL1"));
        for (const char *c : {"cari_isim", "ADRES1", "IL", "ILCE", "satir_isk", "aratoplam"})
            QVERIFY2(raw.hasColumn(QString::fromLatin1(c)), c);
        const RowSet lines = LoadOrderLineRows(*engine, 1);
        QCOMPARE(lines.rowCount(), 2);
        // 100 after the 10 % and 5 % line discounts is 100 x 0.855 = 85.5.
        QCOMPARE(asReal(lines.value(0, u"netfiyat")), 85.5);
        QCOMPARE(asInt(lines.value(1, u"SIRA")), 2);
        // C1 has a debit of 1000 and a credit of 1250, or the reverse; either way the balance
        // shown is the difference, 250.
        const FinanceFigures f = LoadFinance(*engine, QStringLiteral("C1"));
        QCOMPARE(f.borc.toString(), QStringLiteral("1000.00"));
        QCOMPARE(f.bakiye().toString(), QStringLiteral("250.00"));
        // net 2 x 85.5 + 5 x 19.99 = 270.95, purchase 0.6 x (200 + 99.95): margin 33.6 % -> A
        QCOMPARE(LoadMarginGrade(*engine, 1), QStringLiteral("A"));
        // Order 99 does not exist.
        QCOMPARE(LoadMarginGrade(*engine, 99), QString()); // no lines: no grade, no fault
    }

    void totalsWrittenBackAfterLineChanges()
    {
        // the worked example as an order: 10 %, 5 %, one line 100 x 1 at 20 % VAT
        engine->execute(QStringLiteral("delete from tb_siparisdetay where siparis_no=1 and stok_kodu='P2'"), {});
        const qint64 key = asText(engine->execute(QStringLiteral("select inckeyno from tb_siparisdetay where siparis_no=1"), {})
                                      .value(0, 0)).toLongLong();
        // Quantity 1 and an empty discount list, which clears the line discounts, so netfiyat
        // becomes the gross 100.
        UpdateOrderLine(*engine, key, Decimal::fromInt(1), {});
        // The totals are recomputed from the stored lines and written into tb_siparis; the return
        // value also carries them.
        RecalculateOrderTotals(*engine, 1, QStringLiteral("C1"), {Decimal::fromInt(10), Decimal::fromInt(5), Decimal()});
        const RowSet r = engine->execute(QStringLiteral(
            "select brut_toplam, iskonto, kdv, genel_toplam, genel_isk1t, genel_isk2t, genel_isk3t from tb_siparis where siparis_no=1"), {});
        QStringList got;
        for (int c = 0; c < r.columnCount(); ++c)
            got << QString::number(asReal(r.value(0, c)), 'f', 2);
        QCOMPARE(got.join(u','), QStringLiteral("100.00,14.50,17.10,102.60,10.00,4.50,0.00"));
        QCOMPARE(asReal(engine->execute(QStringLiteral("select netfiyat from tb_siparisdetay where inckeyno=:k"),
                                        {{QStringLiteral("k"), key}}).value(0, 0)), 100.0);
        DeleteOrderLine(*engine, key);
        // With no lines left, the recomputed total is zero instead of a failure.
        const OrderTotals empty = RecalculateOrderTotals(*engine, 1, QStringLiteral("C1"), {Decimal::fromInt(10), Decimal(), Decimal()});
        QVERIFY(empty.genelToplam.isZero());
    }

    void approvalAndDelete()
    {
        // Sets muhasebe_onay to E and records the approving user in onaylayan.
        ApproveForAccounting(*engine, 1, QStringLiteral("MUHASEBE"));
        QCOMPARE(text(QStringLiteral("select muhasebe_onay || onaylayan from tb_siparis where siparis_no=1")), QStringLiteral("EMUHASEBE"));
        // Deleting only marks the order S; its line rows stay.
        DeleteOrder(*engine, 1, QStringLiteral("DESTEK"));
        QCOMPARE(text(QStringLiteral("select onaylanmis from tb_siparis where siparis_no=1")), QStringLiteral("S"));
        QCOMPARE(count(QStringLiteral("select count(*) from tb_siparisdetay where siparis_no=1")), 2); // rows stay
        QVERIFY_THROWS_EXCEPTION(DbError, DeleteOrder(*engine, 4, QStringLiteral("DESTEK"))); // in the ERP already
    }

    void orderBackIntoBasket()
    {
        // The basket already holds 3 of P1; order 1 has 2 of P1 and 5 of P2.
        engine->execute(QStringLiteral("insert into tb_sepet (cari_kodu, stok_kodu, miktar) values ('C1', 'P1', 3)"), {});
        OrderToBasket(*engine, 1, customer());
        // Quantities are added to the existing row: 3 + 2 = 5, with no second P1 row.
        QCOMPARE(count(QStringLiteral("select miktar from tb_sepet where cari_kodu='C1' and stok_kodu='P1'")), 5);
        QCOMPARE(count(QStringLiteral("select miktar from tb_sepet where cari_kodu='C1' and stok_kodu='P2'")), 5);
        QCOMPARE(count(QStringLiteral("select count(*) from tb_sepet where cari_kodu='C1'")), 2);
    }

    void mappingReadBackFromErpTables_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("plasiyermi");
        QTest::addColumn<QString>("stok");
        QTest::addColumn<QStringList>("acik8to11");
        QTest::addColumn<QString>("erpStok");
        // 250 characters fill ACIK8 to ACIK10 as 100, 100 and 50; a customer's order (H) puts the
        // customer code C1 in ACIK11; the _K2 suffix is cut from the stock code.
        QTest::newRow("250-character note, customer's order, kit code")
            << QString(100, u'a') + QString(100, u'b') + QString(50, u'c') << "H" << "P1_K2"
            << QStringList{QString(100, u'a'), QString(100, u'b'), QString(50, u'c'), "C1"} << "P1";
        // 80 non-Latin characters stay whole in ACIK8, so length is counted in characters; a
        // salesperson's order (E) puts PL1 in ACIK11.
        QTest::newRow("80-character note, salesperson's order, plain code")
            << QString(80, u'ş') << "E" << "P2" << QStringList{QString(80, u'ş'), "", "", "PL1"} << "P2";
    }
    void mappingReadBackFromErpTables()
    {
        QFETCH(QString, note);
        QFETCH(QString, plasiyermi);
        QFETCH(QString, stok);
        QFETCH(QStringList, acik8to11);
        QFETCH(QString, erpStok);
        addOrder(10, note, plasiyermi, stok);
        const TransferOutcome o = transferOrder(10);
        QCOMPARE(o.status, TransferOutcome::Transferred);
        // Exactly one extra-fields row must exist for the document, keyed by number, kind '6' and
        // customer.
        const RowSet ek = engine->execute(QStringLiteral(
            "select ACIK8, ACIK9, ACIK10, ACIK11 from TBLFATUEK where FATIRSNO=:no and FKOD='6' and CKOD='C1'"),
            {{QStringLiteral("no"), o.belgeNo}});
        QCOMPARE(ek.rowCount(), 1);
        QStringList got;
        for (int c = 0; c < 4; ++c)
            got << asText(ek.value(0, c));
        QCOMPARE(got, acik8to11);
        QCOMPARE(text(QStringLiteral("select STOK_KODU from TBLSIPATRA where FISNO=:no"), {{QStringLiteral("no"), o.belgeNo}}),
                 erpStok);
        // ACIKLAMA carries the program's order number back into the ERP header; documentsFor and
        // recovery rely on this.
        QCOMPARE(text(QStringLiteral("select ACIKLAMA from TBLSIPAMAS where FATIRS_NO=:no"), {{QStringLiteral("no"), o.belgeNo}}),
                 QStringLiteral("10"));
        // After success the order is onaylanmis E and entegre E, holds the ERP number, and aktaran
        // is the transferring user.
        QCOMPARE(text(QStringLiteral("select onaylanmis || entegre || entegre_no || aktaran from tb_siparis where siparis_no=10")),
                 QStringLiteral("EE") + o.belgeNo + QStringLiteral("DESTEK"));
    }

    void headerLinesShippingConditions()
    {
        TransferRequest r;
        r.cevap = QStringLiteral("tamam");
        // The due date checked further on is this date plus the 30 payment days.
        r.tarih = QDate(2026, 12, 10);
        TransferSettings s = settings();
        // With the project switched on, PROJE_KODU is filled on the header and on each line.
        s.projeAktif = true;
        s.projeKodu = QStringLiteral("PRJ1");
        s.companyBr = QStringLiteral("zumrak");
        const TransferOutcome o = transferOrder(1, r, s);
        const QVariantHash p{{QStringLiteral("no"), o.belgeNo}};
        const RowSet m = engine->execute(QStringLiteral(
            "select CARI_KODU, TARIH, PLA_KODU, KOSULKODU, NAKLIYE_TUTAR, PROJE_KODU, S_YEDEK1, FATKALEM_ADEDI, ODEMEGUNU, GENELTOPLAM "
            "from TBLSIPAMAS where FATIRS_NO=:no"), p);
        QCOMPARE(asText(m.value(0, u"CARI_KODU")), QStringLiteral("C1"));
        QCOMPARE(asText(m.value(0, u"TARIH")), QStringLiteral("2026-12-10"));
        QCOMPARE(asText(m.value(0, u"PLA_KODU")), QStringLiteral("PL1"));
        // Order 1 is in branch 0, where conditions apply, and the customer's condition code K1
        // brings its 30 payment days.
        QCOMPARE(asText(m.value(0, u"KOSULKODU")), QStringLiteral("K1")); // branch 0 with conditions, customer has K1
        QCOMPARE(asInt(m.value(0, u"ODEMEGUNU")), 30);
        QCOMPARE(asReal(m.value(0, u"NAKLIYE_TUTAR")), 150.0);
        QCOMPARE(asText(m.value(0, u"PROJE_KODU")), QStringLiteral("PRJ1"));
        QCOMPARE(asText(m.value(0, u"S_YEDEK1")), QStringLiteral("E"));
        QCOMPARE(asInt(m.value(0, u"FATKALEM_ADEDI")), 2);
        // the conditions' general discounts: the ERP total is the program's total
        const OrderTotals t = RecalculateOrderTotals(*engine, 1, QStringLiteral("C1"),
                                                     {Decimal::fromInt(10), Decimal::fromInt(5), Decimal()});
        // The lines net 270.95; after the general 10 % and 5 % (factor 0.855) this is 231.66, and
        // 277.99 is the total with VAT on that; the ERP header and the program must agree to the
        // cent.
        QCOMPARE(text(QStringLiteral("select GENELTOPLAM from TBLSIPAMAS where FATIRS_NO=:no"), p), QStringLiteral("277.99"));
        QCOMPARE(t.genelToplam.toString(), QStringLiteral("277.99"));
        QCOMPARE(text(QStringLiteral("select ACIK3 || '|' || ACIK4 || '|' || ACIK14 from TBLFATUEK where FATIRSNO=:no"), p),
                 QStringLiteral("BVAR|KARGO|NAKLİYE YAZILACAK"));
        const RowSet l = engine->execute(QStringLiteral(
            "select STHAR_GCMIK, STHAR_BF, STHAR_NF, STHAR_SATISK, STHAR_SATISK2, EKALAN1, STHAR_ODEGUN, VADE_TARIHI, "
            "PROJE_KODU, STRA_SIPKONT from TBLSIPATRA where FISNO=:no order by STRA_SIPKONT"), p);
        QCOMPARE(l.rowCount(), 2);
        QCOMPARE(asReal(l.value(0, u"STHAR_NF")), 85.5);
        // The first line discount is stored in this column scaled down by 100000, while the second
        // is stored as is.
        QCOMPARE(asReal(l.value(0, u"STHAR_SATISK")) * 100000.0, 10.0);
        QCOMPARE(asReal(l.value(0, u"STHAR_SATISK2")), 5.0);
        // The line's note travels in EKALAN1.
        QCOMPARE(asText(l.value(0, u"EKALAN1")), QStringLiteral("kırmızı olsun"));
        QCOMPARE(asText(l.value(0, u"VADE_TARIHI")), QStringLiteral("2027-01-09"));
        QCOMPARE(asText(l.value(1, u"PROJE_KODU")), QStringLiteral("PRJ1"));
        // The request's reply text is written back into the order.
        QCOMPARE(text(QStringLiteral("select siparis_yanit from tb_siparis where siparis_no=1")), QStringLiteral("tamam"));
    }

    void branchWithoutConditions()
    {
        addOrder(11, QString(), QStringLiteral("H"), QStringLiteral("P1")); // branch 1: conditions off
        const TransferOutcome o = transferOrder(11);
        // Without conditions the condition code is empty and the payment days are 0.
        QCOMPARE(text(QStringLiteral("select KOSULKODU || '|' || ODEMEGUNU from TBLSIPAMAS where FATIRS_NO=:no"),
                      {{QStringLiteral("no"), o.belgeNo}}), QStringLiteral("|0"));
    }

    void documentNumbersPerSeries()
    {
        addOrder(10, QString(), QStringLiteral("H"), QStringLiteral("P1"));
        addOrder(11, QString(), QStringLiteral("H"), QStringLiteral("P1"));
        addOrder(12, QString(), QStringLiteral("H"), QStringLiteral("P1"));
        TransferRequest a;
        a.seri = QStringLiteral("A");
        // Each series keeps its own counter: S and A both start at 1, and a second S order gets 2.
        QCOMPARE(transferOrder(10).belgeNo, QStringLiteral("S00000000000001"));
        QCOMPARE(transferOrder(11, a).belgeNo, QStringLiteral("A00000000000001"));
        QCOMPARE(transferOrder(12).belgeNo, QStringLiteral("S00000000000002"));
        // The number is a series letter plus 14 zero-padded digits, and incrementing carries
        // across digits, so 99 becomes 100.
        QCOMPARE(erp::NextDocumentNumber(QStringLiteral("S"), QStringLiteral("S00000000000099")),
                 QStringLiteral("S00000000000100"));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("belgeNo");
        QTest::addColumn<QString>("message");
        // A requested document number must be exactly 15 characters; 14 and 16 are both refused.
        QTest::newRow("number of 14 characters") << "" << "S0000000000001" << "15 karakter";
        QTest::newRow("number of 16 characters") << "" << "S000000000000001" << "15 karakter";
        QTest::newRow("missing customer") << "update tb_siparis set kayit_carikodu='' where siparis_no=1" << ""
                                          << "Sipariş Üst Bilgileri Bulunamadı";
        QTest::newRow("customer not in the ERP") << "update tb_siparis set kayit_carikodu='YOK' where siparis_no=1" << ""
                                                 << "Cari bulunamadı: YOK";
        QTest::newRow("empty order") << "delete from tb_siparisdetay where siparis_no=1" << ""
                                     << "Siparişte Kalem Bilgileri Bulunamadı";
        QTest::newRow("product not in the price list") << "update tb_siparisdetay set stok_kodu='YOK' where stok_kodu='P2'"
                                                       << "" << "Stok kartı bulunamadı: YOK";
    }
    void refusalsWriteNothing()
    {
        QFETCH(QString, setup);
        QFETCH(QString, belgeNo);
        QFETCH(QString, message);
        // Each setup breaks one precondition of order 1 before the transfer is attempted.
        if (!setup.isEmpty())
            engine->execute(setup, {});
        TransferRequest r;
        r.belgeNo = belgeNo;
        QString got;
        // If no ErpError is thrown, got stays empty and the contains check fails, so a missing
        // refusal cannot pass.
        try {
            transferOrder(1, r);
        } catch (const erp::ErpError &e) {
            got = e.message();
        }
        QVERIFY2(got.contains(message), qPrintable(got));
        // A refusal writes no ERP rows and leaves the order waiting and not integrated (HH).
        QCOMPARE(count(QStringLiteral("select count(*) from TBLSIPAMAS")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from TBLSIPATRA")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from TBLFATUEK")), 0);
        QCOMPARE(text(QStringLiteral("select onaylanmis || entegre from tb_siparis where siparis_no=1")), QStringLiteral("HH"));
    }

    void lockedOrderIsNotTransferred()
    {
        // Order 2 is locked, so it is reported as not waiting and no document is written.
        QCOMPARE(transferOrder(2).status, TransferOutcome::NotWaiting);
        QCOMPARE(documentsFor(2), 0);
    }

    void documentIsWrittenWholeOrNotAtAll()
    {
        // The trigger aborts only the insert of the second line; since the header and first line
        // also disappear, the ERP save must be all or nothing.
        db->raw(QStringLiteral("CREATE TRIGGER t_fail BEFORE INSERT ON TBLSIPATRA WHEN NEW.STRA_SIPKONT = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
        QVERIFY_THROWS_EXCEPTION(erp::ErpError, transferOrder(1));
        QCOMPARE(count(QStringLiteral("select count(*) from TBLSIPAMAS")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from TBLSIPATRA")), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from TBLFATUEK")), 0);
        // The failure leaves the order waiting, so it can be transferred again.
        QCOMPARE(text(QStringLiteral("select onaylanmis from tb_siparis where siparis_no=1")), QStringLiteral("H"));
    }

    void secondTransferIsRefused()
    {
        // The header is read while the order is still waiting, so the refusal below must come from
        // the stored state and not from this copy.
        const SiparisHeader stale = *LoadOrderHeader(*engine, 1); // read before the first transfer
        QCOMPARE(transferOrder(1).status, TransferOutcome::Transferred);
        OrderTransfer again = transferOn(*engine, *erpLink);
        TransferRequest r;
        QCOMPARE(again.transfer(stale, LinesFromRows(LoadOrderLineRows(*engine, 1)), r).status, TransferOutcome::NotWaiting);
        // the list after the dialog skips it
        QCOMPARE(again.transferSelected({1}), 0);
        QCOMPARE(documentsFor(1), 1);
    }

    void twoWorkstationsAtOnce()
    {
        // Atomic, because both threads update the counters.
        std::atomic<int> transferred{0}, refused{0}, failed{0};
        auto workstation = [&](int id) {
            try {
                // Each workstation opens its own two connections, as a separate machine would.
                auto main = db->open();
                auto erpEngine = db->open();
                OrderTransfer t(*main, kernel(erpEngine.get()), settings());
                const SiparisHeader h = *LoadOrderHeader(*main, 1);
                const QList<SiparisLine> lines = LinesFromRows(LoadOrderLineRows(*main, 1));
                TransferRequest r;
                // A different reply per workstation, so the two runs write different data.
                r.cevap = QStringLiteral("ws%1").arg(id);
                if (t.transfer(h, lines, r).status == TransferOutcome::Transferred)
                    ++transferred;
                else
                    ++refused;
            } catch (...) {
                ++failed;
            }
        };
        std::thread a(workstation, 1), b(workstation, 2);
        a.join();
        b.join();
        QCOMPARE(failed.load(), 0);
        // Exactly one claim wins; the other run must end as a refusal, not an error or a second
        // document.
        QCOMPARE(transferred.load(), 1);
        QCOMPARE(refused.load(), 1);
        QCOMPARE(documentsFor(1), 1);
    }

    void crashAfterErpSaveBeforeMark()
    {
        {
            // Scoped so that the transfer object is destroyed before recovery runs, as if the
            // process had died.
            OrderTransfer t = transferOn(*engine, *erpLink);
            t.afterErpSave = [] { throw Crash{}; };
            const SiparisHeader h = *LoadOrderHeader(*engine, 1);
            TransferRequest r;
            QVERIFY_THROWS_EXCEPTION(Crash, t.transfer(h, LinesFromRows(LoadOrderLineRows(*engine, 1)), r));
        }
        QCOMPARE(documentsFor(1), 1);
        // the half-done order is not offered again
        QCOMPARE(transferOrder(1).status, TransferOutcome::NotWaiting);
        OrderTransfer t = transferOn(*engine, *erpLink);
        // Claims younger than the given age are left alone; 0 takes every claim.
        QCOMPARE(t.RecoverUnfinished(600), 0); // a fresh claim may still be running elsewhere
        QCOMPARE(t.RecoverUnfinished(0), 1);
        // Recovery finds the document already written by its ACIKLAMA, marks the order with that
        // number, and writes no new document.
        const QString no = text(QStringLiteral("select FATIRS_NO from TBLSIPAMAS where ACIKLAMA='1'"));
        QCOMPARE(text(QStringLiteral("select onaylanmis || entegre || entegre_no from tb_siparis where siparis_no=1")),
                 QStringLiteral("EE") + no);
        QCOMPARE(documentsFor(1), 1);
    }

    void crashAfterClaimBeforeErpSave()
    {
        {
            OrderTransfer t = transferOn(*engine, *erpLink);
            t.afterClaim = [] { throw Crash{}; };
            const SiparisHeader h = *LoadOrderHeader(*engine, 1);
            TransferRequest r;
            QVERIFY_THROWS_EXCEPTION(Crash, t.transfer(h, LinesFromRows(LoadOrderLineRows(*engine, 1)), r));
        }
        // The crash came before the ERP save, so there is no document.
        QCOMPARE(documentsFor(1), 0);
        OrderTransfer t = transferOn(*engine, *erpLink);
        // With no document behind the claim, recovery puts the order back to waiting, and a normal
        // transfer then succeeds.
        QCOMPARE(t.RecoverUnfinished(0), 1);
        QCOMPARE(text(QStringLiteral("select onaylanmis from tb_siparis where siparis_no=1")), QStringLiteral("H"));
        QCOMPARE(transferOrder(1).status, TransferOutcome::Transferred);
        QCOMPARE(documentsFor(1), 1);
    }

    void listBatchPrintsAndSkips()
    {
        OrderTransfer t = transferOn(*engine, *erpLink);
        // Orders 2 (locked), 3 (failed), 4 (transferred) and 99 (unknown) are skipped, so only
        // order 1 goes through and is printed once.
        QCOMPARE(t.transferSelected({2, 1, 3, 4, 99}), 1); // locked, failed, transferred and unknown are skipped
        QCOMPARE(printed.size(), 1);
        const QString no = text(QStringLiteral("select entegre_no from tb_siparis where siparis_no=1"));
        // The printed report must carry the new ERP number and the customer's name.
        QVERIFY(printed.first().html.contains(no));
        QVERIFY(printed.first().html.contains(QStringLiteral("Birinci Oto")));
    }

    void erpPasswordNeverInTexts()
    {
        TransferSettings s = settings();
        // An empty ERP user makes the company login fail before anything is written.
        s.erpUser.clear(); // the company does not open
        QString message;
        try {
            transferOrder(1, {}, s);
        } catch (const erp::ErpError &e) {
            message = e.message();
        }
        // The message keeps the ERP's warning prefix but not the password, and the order stays
        // waiting.
        QVERIFY(message.startsWith(QStringLiteral("Netsis Uyari Mesajı: Netsis Hata : ")));
        QVERIFY(!message.contains(ErpPassword));
        QCOMPARE(text(QStringLiteral("select onaylanmis from tb_siparis where siparis_no=1")), QStringLiteral("H"));
        // A successful transfer follows, and then every column of every row in the four tables is
        // searched for the password.
        transferOrder(1);
        for (const char *t : {"TBLSIPAMAS", "TBLSIPATRA", "TBLFATUEK", "tb_siparis"}) {
            const RowSet rows = engine->execute(QStringLiteral("select * from %1").arg(QLatin1String(t)), {});
            for (int r = 0; r < rows.rowCount(); ++r)
                for (int c = 0; c < rows.columnCount(); ++c)
                    QVERIFY(!asText(rows.value(r, c)).contains(ErpPassword));
        }
    }

    void printFailureKeepsTheTransfer()
    {
        // A print object without a printer: the failure is reported and the transfer stays.
        OrderTransfer t(*engine, [this] { return erp::CreateTableKernel(*erpLink, {}); }, settings());
        QStringList failures;
        t.printFailed = [&](const QString &text) { failures << text; };
        TransferRequest r;
        r.print = true;
        const TransferOutcome o = t.transfer(*LoadOrderHeader(*engine, 1), LinesFromRows(LoadOrderLineRows(*engine, 1)), r);
        QCOMPARE(o.status, TransferOutcome::Transferred);
        QCOMPARE(failures, QStringList{QStringLiteral("Hata: Yazıcı tanımlı değil")});
        // The print failure goes to printFailed; the transfer is not undone and the order stays
        // integrated.
        QCOMPARE(text(QStringLiteral("select entegre from tb_siparis where siparis_no=1")), QStringLiteral("E"));
        // The query object runs the closing statements on the component's table names.
        erp::ErpSession session(kernel());
        erp::CompanyLogin l;
        l.kullanici = QStringLiteral("u");
        session.openCompany(l);
        session.query().exec(QStringLiteral("UPDATE SIPATRA SET STHAR_HTUR='K' WHERE FISNO='") + o.belgeNo
                             + QStringLiteral("' AND STRA_SIPKONT=2"));
        QCOMPARE(text(QStringLiteral("select group_concat(STHAR_HTUR, '') from (select STHAR_HTUR from TBLSIPATRA "
                                     "where FISNO=:no order by STRA_SIPKONT)"), {{QStringLiteral("no"), o.belgeNo}}),
                 QStringLiteral("HK"));
        // fieldText returns the named column of the first row.
        QCOMPARE(session.query().fieldText(QStringLiteral("SELECT FATIRS_NO FROM TBLSIPAMAS WHERE ACIKLAMA='1'"),
                                           QStringLiteral("FATIRS_NO")), o.belgeNo);
    }

    void sessionReleasesInOrder()
    {
        QStringList steps;
        {
            // The session releases its parts when it goes out of scope at the end of this block.
            erp::ErpSession s(kernel());
            s.onRelease = [&](const char *step) { steps << QString::fromLatin1(step); };
            erp::CompanyLogin l;
            l.kullanici = QStringLiteral("u");
            s.openCompany(l);
            s.query();
            // Any ErpError from newDocument is ignored; the release order must hold either way.
            try {
                s.newDocument(erp::DocumentKind::DeliveryNote);
            } catch (const erp::ErpError &) {
            }
        }
        // Release runs in the reverse order of acquisition: document objects, then the company,
        // then the kernel.
        QCOMPARE(steps, (QStringList{"objects", "company", "kernel"}));
        // A session built from an empty factory throws at once.
        QVERIFY_THROWS_EXCEPTION(erp::ErpError, erp::ErpSession(erp::KernelFactory{}));
    }
};

QTEST_GUILESS_MAIN(TestOrderTransfer)
#include "test_order_transfer.moc"
