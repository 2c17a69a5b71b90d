// Sending the basket: every check in its order, the payment path and the order path, a failing
// order write, a second press while the first runs; SiparisEkle end to end; the receipt as PDF.
#include "basket_store.h"
#include "db_query.h"
#include "messages.h"
#include "order_submission.h"
#include "orders_fixture.h"
#include "payment.h"
#include "properties.h"
#include "recording_presenter.h"
#include "report_document.h"
#include "siparis_ekle.h"

#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QRegularExpression>
#include <QTest>

using namespace varendo;
using namespace orders_fixture;

namespace {

// The basket page as the submission sees it.
class FakeHost : public OrderSubmissionHost {
public:
    // Both pointers must be set before orderAmount or listingHasRows is called, since each
    // dereferences them to reopen the stored basket.
    StatementEngine *engine = nullptr;
    TProgramUser *user = nullptr;
    // Defaults to a filled branch whose number 1 ends up in SUBE_KODU; the "nobranch" setup resets
    // it to stand for an empty branch list.
    std::optional<BranchItem> branch = BranchItem{QStringLiteral("Merkez"), QStringLiteral("11"), 1};
    QString note = QStringLiteral("Sabah teslim");
    // Returned as is by askShipping. orderPath swaps it for a choice whose second field is filled
    // and checks that field in SEVKTIPI.
    std::optional<ShippingChoice> shipping = ShippingChoice{QStringLiteral("KARGO"), QString()};
    // Host callbacks in the order they came; checksInOrder asserts that "post" then "reload" come
    // first in every case, refusals included.
    QStringList calls;
    QString openedAddress;
    // Keeps the shipping types the submission offered, so a test can count them.
    RowSet shippingRows;
    // Runs inside askShipping, while a submission is still in progress;
    // secondPressWhileSendingIsIgnored uses it to call submit again.
    std::function<void()> duringShipping;

    void postPendingEdit() override { calls << "post"; }
    void reloadCustomer() override { calls << "reload"; }
    // Recomputes from the database on each call through a fresh BasketStore, so it follows
    // whatever the test wrote to tb_sepet before.
    Decimal orderAmount() const override
    {
        BasketStore s(*engine);
        return s.open(BasketScope::fromUser(*user, true)).totals.genelToplam();
    }
    bool listingHasRows() const override
    {
        BasketStore s(*engine);
        return s.open(BasketScope::fromUser(*user, true)).rows.rowCount() > 0;
    }
    // Fixed to true in every test.
    bool allLines() const override { return true; }
    std::optional<BranchItem> chosenBranch() const override { return branch; }
    QString orderNote() const override { return note; }
    void clearOrderNote() override { note.clear(); }
    void reopenBasket() override { calls << "reopen"; }
    std::optional<ShippingChoice> askShipping(const RowSet &types) override
    {
        shippingRows = types;
        if (duringShipping)
            duringShipping();
        return shipping;
    }
    void showPaymentPageForOrder() override { calls << "posPage"; }
    void openPaymentAddress(const QString &address) override { openedAddress = address; }
};

} // namespace

// init gives each test its own freshly created database and a cleared presenter, so rows written
// by one test never reach the next.
class TestOrderSubmission : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    std::unique_ptr<StatementEngine> engine;
    // Records shown messages and questions and supplies queued answers; tests queue true for "E"
    // and false for "H".
    RecordingPresenter presenter;
    std::unique_ptr<ScopedPresenter> scoped;

    // Runs a one-cell query and reads its first cell as an int, e.g. a row count.
    int count(const QString &sql) { return asInt(engine->execute(sql, {}).value(0, 0)); }
    // Writes two basket lines for the given customer (P1 × 3, P2 × 5), then marks every row of
    // tb_sepet with sp_onay=1. The "empty" case clears that mark and gets NothingMarked, so only
    // marked lines count.
    void fill(const QString &cari = QStringLiteral("C1"))
    {
        BasketStore s(*engine);
        const BasketWriter w = BasketWriter::fromUser(customer(cari));
        s.writeLine(cari, "P1", Decimal::fromInt(3), {}, "", {}, w);
        s.writeLine(cari, "P2", Decimal::fromInt(5), {}, "", {}, w);
        engine->execute("update tb_sepet set sp_onay=1", {});
    }

private Q_SLOTS:
    void init()
    {
        db = std::make_unique<Database>();
        db->create();
        engine = db->open();
        presenter.clear();
        presenter.defaultAnswer = true;
        scoped = std::make_unique<ScopedPresenter>(&presenter);
    }
    // Tears down in reverse: the presenter scope first, then the engine before the database it was
    // opened from.
    void cleanup()
    {
        scoped.reset();
        engine.reset();
        db.reset();
    }

    // Each *_data function feeds rows to the test of the same name.
    void checksInOrder_data();
    void checksInOrder();
    void orderPath();
    void failingOrderWriteKeepsBasketAndNote();
    void secondPressWhileSendingIsIgnored();
    void paymentPath();
    void demoPaymentSite();
    void directPaymentRequest();
    void shippingRules_data();
    void shippingRules();
    void siparisEkleFlow();
    void siparisEkleRefusals();
    void receiptPdf();
    void templateEscapesValues();
};

void TestOrderSubmission::checksInOrder_data()
{
    // setup is a keyword that checksInOrder turns into properties, user fields or table updates.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("salesperson");
    QTest::addColumn<QString>("expectedMessage");
    QTest::addColumn<QStringList>("answers"); // "E"/"H" per question
    // The expected number of tb_siparis rows after submit.
    QTest::addColumn<int>("orders");
    QTest::newRow("no right to order") << "noright" << false << SubmissionTexts::NoRight << QStringList() << 0;
    QTest::newRow("customer below order limit") << "limit" << false << "En az 1000 TL" << QStringList() << 0;
    // The same basket that stops a customer at the limit is saved for a salesperson, so the order
    // limit is applied to customers only.
    QTest::newRow("salesperson below order limit") << "limit" << true << SubmissionTexts::Saved + " Sipariş No : 1"
                                                   << QStringList() << 1;
    // The limit is set to the basket's own amount and the order goes through, so an amount equal
    // to the limit passes.
    QTest::newRow("exactly at the order limit") << "limitExact" << false << SubmissionTexts::Saved + " Sipariş No : 1"
                                                << QStringList() << 1;
    // Two answers: the cargo question accepted, then the branch question refused. Nothing is saved
    // and no message follows.
    QTest::newRow("cargo accepted, branch refused") << "cargoBranch" << false << "" << QStringList{"E", "H"} << 0;
    QTest::newRow("cargo refused") << "cargo" << false << "" << QStringList{"H"} << 0;
    // Status "B" with nothing marked still gets the lock message, so the lock check runs before
    // the empty-selection check.
    QTest::newRow("locked before empty selection") << "lockedEmpty" << false << "Fatura kilitli" << QStringList() << 0;
    QTest::newRow("locked for everything") << "lockedAll" << false << "Tüm işlemler kilitli" << QStringList() << 0;
    QTest::newRow("nothing marked") << "empty" << false << SubmissionTexts::NothingMarked << QStringList() << 0;
    QTest::newRow("empty branch list") << "nobranch" << false << SubmissionTexts::NoBranch << QStringList() << 0;
}

void TestOrderSubmission::checksInOrder()
{
    QFETCH(QString, setup);
    QFETCH(bool, salesperson);
    QFETCH(QString, expectedMessage);
    QFETCH(QStringList, answers);
    QFETCH(int, orders);
    fill();
    TProgramUser user = salesperson ? orders_fixture::salesperson() : customer();
    TProperties props;
    FakeHost host;
    host.engine = engine.get();
    host.user = &user;
    // The basket's total is 418.15 - 53.99 ... (P1 3 × 85.50 + P2 5 × 17.991, with VAT) = 415.51
    props.SiparisLimitAktif = setup.startsWith("limit");
    // Read from the live basket, so the exact case holds at equality whatever the prices are.
    props.SiparisLimitTutar = setup == "limitExact" ? host.orderAmount().toDouble() : 1000;
    props.SiparisLimitMesaj = "En az 1000 TL";
    if (setup == "noright")
        user.SiparisGecebilme = false;
    if (setup.startsWith("cargo")) {
        user.KargoLimitAktif = true;
        // 5000 is far above the basket's total, and both cargo setups expect the cargo question.
        props.KargoLimitTutar = 5000;
        props.KargoLimitMesaj = "Kargo ücreti alınacak, devam edilsin mi?";
        // Only cargoBranch turns on several branches, which adds the second question its row
        // answers.
        props.IsCokluSube = setup == "cargoBranch";
    }
    if (setup.startsWith("locked")) {
        props.FaturaKilit = props.TumKilit = true;
        props.FaturaMesaj = "Fatura kilitli";
        props.TumMesaj = "Tüm işlemler kilitli";
        // Status "B" gives the invoice-lock message and "C" the lock on everything; both locks are
        // enabled, so the status picks which one shows.
        user.Durumu = setup == "lockedEmpty" ? "B" : "C";
        if (setup == "lockedEmpty")
            engine->execute("update tb_sepet set sp_onay=0", {});
    }
    if (setup == "empty")
        engine->execute("update tb_sepet set sp_onay=0", {});
    if (setup == "nobranch")
        host.branch.reset();
    // Queued before submit; each "E" becomes a yes.
    for (const QString &a : answers)
        presenter.answers.enqueue(a == "E");
    OrderSubmitter submitter(*engine, user, props);
    submitter.submit(host);
    QCOMPARE(presenter.lastMessage(), expectedMessage);
    QCOMPARE(count("select count(*) from tb_siparis"), orders);
    // The number of questions must equal the number of queued answers: no question went unanswered
    // and none was skipped.
    QCOMPARE(presenter.questions().size(), answers.size());
    // On every refusal both basket lines must still be there.
    if (orders == 0)
        QVERIFY(count("select count(*) from tb_sepet") == 2);
    // The pending edit is posted and the customer reloaded before any check can refuse.
    QCOMPARE(host.calls.value(0), QString("post"));
    QCOMPARE(host.calls.value(1), QString("reload"));
}

void TestOrderSubmission::orderPath()
{
    fill();
    TProgramUser user = customer();
    TProperties props;
    FakeHost host;
    host.engine = engine.get();
    host.user = &user;
    // The first field lands in SEVKFIRMA and the second in SEVKTIPI.
    host.shipping = ShippingChoice{"KARGO", "BVAR"};
    OrderSubmitter submitter(*engine, user, props);
    QCOMPARE(submitter.submit(host), SubmissionResult::OrderSent);
    QCOMPARE(presenter.lastMessage(), SubmissionTexts::Saved + " Sipariş No : 1");
    QCOMPARE(presenter.lastKind(), int(MessagePositive));
    // After a successful order the note is cleared, the basket reopened and tb_sepet emptied.
    QVERIFY(host.note.isEmpty());
    QVERIFY(host.calls.contains("reopen"));
    // Two shipping types were offered by the fixture data.
    QCOMPARE(host.shippingRows.rowCount(), 2);
    const RowSet o = engine->execute("select siparis_not, SEVKTIPI, SEVKFIRMA, SUBE_KODU, DEPO_KODU, gonderen_id from tb_siparis", {});
    QCOMPARE(asText(o.value(0, u"siparis_not")), QString("Sabah teslim"));
    QCOMPARE(asText(o.value(0, u"SEVKTIPI")), QString("BVAR"));
    QCOMPARE(asText(o.value(0, u"SEVKFIRMA")), QString("KARGO"));
    // Comes from the branch's third value.
    QCOMPARE(asInt(o.value(0, u"SUBE_KODU")), 1);
    QCOMPARE(asText(o.value(0, u"gonderen_id")), QString("C1"));
    QCOMPARE(count("select count(*) from tb_sepet"), 0);
}

void TestOrderSubmission::failingOrderWriteKeepsBasketAndNote()
{
    fill();
    // Aborts only when the P2 detail row is inserted. Since no tb_siparis row survives, the header
    // and any detail already written are rolled back together.
    db->raw("CREATE TRIGGER fail_p2 BEFORE INSERT ON tb_siparisdetay WHEN NEW.stok_kodu = 'P2' "
            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END");
    TProgramUser user = customer();
    TProperties props;
    FakeHost host;
    host.engine = engine.get();
    host.user = &user;
    OrderSubmitter submitter(*engine, user, props);
    QCOMPARE(submitter.submit(host), SubmissionResult::OrderFailed);
    // The message is NotSaved followed by the database's error text.
    QVERIFY2(presenter.lastMessage().startsWith(SubmissionTexts::NotSaved + "disk dolu"), qPrintable(presenter.lastMessage()));
    QCOMPARE(presenter.lastKind(), int(MessageAttention));
    QCOMPARE(host.note, QString("Sabah teslim"));
    QCOMPARE(count("select count(*) from tb_siparis"), 0);
    // Both lines stay marked, so the basket can be sent again unchanged.
    QCOMPARE(count("select count(*) from tb_sepet where sp_onay=1"), 2);
}

void TestOrderSubmission::secondPressWhileSendingIsIgnored()
{
    fill();
    TProgramUser user = customer();
    TProperties props;
    FakeHost host;
    host.engine = engine.get();
    host.user = &user;
    OrderSubmitter submitter(*engine, user, props);
    SubmissionResult inner = SubmissionResult::Stopped;
    // Fires while the outer submit waits in askShipping. The inner call must return Busy and must
    // not write a second order.
    host.duringShipping = [&] { inner = submitter.submit(host); }; // the button pressed again
    QCOMPARE(submitter.submit(host), SubmissionResult::OrderSent);
    QCOMPARE(inner, SubmissionResult::Busy);
    QCOMPARE(count("select count(*) from tb_siparis"), 1);
    // Free again afterwards.
    QVERIFY(!submitter.busy());
}

void TestOrderSubmission::paymentPath()
{
    // Customer C3 with SanalPosUrl set takes the payment path instead of writing an order.
    fill("C3");
    TProgramUser user = customer("C3");
    TProperties props;
    props.SanalPosUrl = "https://odeme.varendo.test/";
    FakeHost host;
    host.engine = engine.get();
    host.user = &user;
    OrderSubmitter submitter(*engine, user, props);
    QCOMPARE(submitter.submit(host), SubmissionResult::PaymentOpened);
    QVERIFY(host.calls.contains("posPage"));
    QCOMPARE(presenter.lastMessage(), SubmissionTexts::ToPayment);
    // The page address is the base URL plus Home/IndexNewLite with the payment request number as
    // SiparisOnNo.
    QCOMPARE(host.openedAddress,
             QString("https://odeme.varendo.test/Home/IndexNewLite?SiparisOnNo=%1").arg(submitter.lastPaymentNumber()));
    const RowSet r = engine->execute("select CARI_KOD, TUTAR, SUBEKODU, DEPOKODU, GONDERENID, SIPARISNOT from TB_ODEMEISTEK", {});
    QCOMPARE(r.rowCount(), 1);
    // Branch and depot are stored as text.
    QCOMPARE(asText(r.value(0, u"SUBEKODU")), QString("1"));
    QCOMPARE(asText(r.value(0, u"DEPOKODU")), QString("1"));
    QCOMPARE(asText(r.value(0, u"SIPARISNOT")), QString("Sabah teslim"));
    QVERIFY(asReal(r.value(0, u"TUTAR")) > 0);
    // Nothing ordered, basket untouched.
    QCOMPARE(count("select count(*) from tb_siparis"), 0);
    QCOMPARE(count("select count(*) from tb_sepet"), 2);
}

void TestOrderSubmission::demoPaymentSite()
{
    QTemporaryDir home;
    // Points the per-user data location at a throwaway directory, so the local pages checked below
    // are created there.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    for (const QString &base : {QString("demo:"), QString("https://odeme.torval.example/")}) {
        const QString resolved = ResolvePaymentBase(base);
        QVERIFY2(resolved.startsWith("file://") && resolved.endsWith("/"), qPrintable(resolved));
        const QString address = BrowsableAddress(PaymentPageAddress(resolved, 42));
        // For a local base BrowsableAddress inserts ".html" before the query string, and the file
        // must exist.
        QVERIFY2(address.endsWith("/Home/IndexNewLite.html?SiparisOnNo=42"), qPrintable(address));
        QVERIFY(QFile::exists(QUrl(address).toLocalFile()));
    }
    // The second payment system's demo address leads to a local page too (also the address an older
    // demo stored without the closing slash).
    const TProgramUser c = customer();
    // With and without the closing slash, this address leads to the same local page.
    for (const QString &url : {QString("https://melsop.torval.example/"), QString("https://melsop.torval.example/odeme")}) {
        const QString address = BrowsableAddress(SecondSystemAddress(ResolvePaymentBase(url), c));
        QVERIFY2(address.startsWith("file://")
                     && address.endsWith("/sanalpos3.html?Tutar=0&SabitTutar=false&KullId=C1&CariKod=C1&SiparisNo=0"),
                 qPrintable(address));
        QVERIFY(QFile::exists(QUrl(address).toLocalFile()));
    }
    // An ordinary base address and its page address pass through both functions unchanged.
    QCOMPARE(ResolvePaymentBase("https://odeme.varendo.test/"), QString("https://odeme.varendo.test/"));
    QCOMPARE(BrowsableAddress("https://odeme.varendo.test/Home/IndexNewLite?SiparisOnNo=1"),
             QString("https://odeme.varendo.test/Home/IndexNewLite?SiparisOnNo=1"));
}

void TestOrderSubmission::directPaymentRequest()
{
    const TProgramUser c = customer(), s = orders_fixture::salesperson();
    // Each call records one TB_ODEMEISTEK row and returns its number; two calls in a row give
    // consecutive numbers.
    const int a = RecordPaymentRequest(*engine, PaymentRequest::direct(c));
    const int b = RecordPaymentRequest(*engine, PaymentRequest::direct(s));
    QCOMPARE(b, a + 1);
    const RowSet r = engine->execute("select GONDERENID, PLASIYER_KODU, SIPARISNOT from TB_ODEMEISTEK order by ODEMENO", {});
    QCOMPARE(asText(r.value(0, 0)), QString("C1"));
    // For the salesperson the sender is the salesperson's code.
    QCOMPARE(asText(r.value(1, 0)), QString("PL1"));
    QCOMPARE(asText(r.value(1, 1)), QString()); // direct requests send no salesperson code
    QCOMPARE(asText(r.value(0, 2)), QString("DIREK POS"));
    // KullId carries the acting user's code (PL1), while CariKod stays the customer's (C1).
    QCOMPARE(SecondSystemAddress("https://b.example/", s),
             QString("https://b.example/sanalpos3?Tutar=0&SabitTutar=false&KullId=PL1&CariKod=C1&SiparisNo=0"));
    // Returns nothing until an active row exists in tb_snlps_DigerOdemeSistemleri; then it returns
    // that row's URL.
    QVERIFY(!LoadSecondPaymentSystem(*engine));
    engine->execute("insert into tb_snlps_DigerOdemeSistemleri (ISAKTIF, SISTEM_ADI, URL) values (1, 'Melsop', 'https://b.example/')", {});
    QCOMPARE(LoadSecondPaymentSystem(*engine).value_or(QString()), QString("https://b.example/"));
}

void TestOrderSubmission::shippingRules_data()
{
    // Number of shipping rows offered. preselected and chosen are row indexes, and -1 means there
    // are no rows.
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("preselected");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("acceptable");
    // Index 0 is preselected and still refused when chosen.
    QTest::newRow("first row preselected, refused") << 3 << "" << 0 << 0 << "" << false;
    QTest::newRow("second row") << 3 << "" << 0 << 1 << "" << true;
    // One company value moves the preselection to the second row.
    QTest::newRow("ravlin preselects the second") << 3 << "ravlin" << 1 << 1 << "" << true;
    QTest::newRow("no rows, free text") << 0 << "" << -1 << -1 << "Kendim alacağım" << true;
    // Without rows a typed text is required; text of only blanks is refused.
    QTest::newRow("no rows, empty text") << 0 << "" << -1 << -1 << "  " << false;
}

void TestOrderSubmission::shippingRules()
{
    QFETCH(int, rows);
    QFETCH(QString, company);
    QFETCH(int, preselected);
    QFETCH(int, chosen);
    QFETCH(QString, typed);
    QFETCH(bool, acceptable);
    QCOMPARE(ShippingRules::preselected(rows, company), preselected);
    QCOMPARE(ShippingRules::acceptable(rows, chosen, typed), acceptable);
}

void TestOrderSubmission::siparisEkleFlow()
{
    // C1's open orders of P1, as ap_BekleyenSiparisMiktar reads them: 3 still to deliver on an ERP order
    // line (5 ordered, 2 delivered) and 1 on an order waiting for approval. Not counted: a delivered
    // line, another customer's line, a line of another kind, an order already passed to the ERP.
    engine->execute("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, FIRMA_DOVTUT, STHAR_GCKOD, STHAR_TARIH, "
                    "STHAR_ACIKLAMA) VALUES ('P1', 'E1', 5, 2, 'C', '2026-12-01', 'C1'), "
                    "('P1', 'E2', 4, 4, 'C', '2026-12-01', 'C1'), ('P1', 'E3', 9, 0, 'C', '2026-12-01', 'C2'), "
                    "('P1', 'E4', 9, 0, 'G', '2026-12-01', 'C1'), ('P2', 'E5', 9, 0, 'C', '2026-12-01', 'C1')", {});
    // Order 901 (awaiting approval) is counted and 902 is not; 902's 7 pieces must not show up in
    // the total.
    engine->execute("INSERT INTO tb_siparis (siparis_no, cari_kodu, onaylanmis) VALUES (901, 'C1', 'H'), (902, 'C1', 'E')", {});
    engine->execute("INSERT INTO tb_siparisdetay (siparis_no, cari_kodu, stok_kodu, miktar) VALUES "
                    "(901, 'C1', 'P1', 1), (902, 'C1', 'P1', 7)", {});
    TProgramUser user = customer();
    TProperties props;
    // Turns on the open-order question that comes before the dialog.
    props.SiparisUyarisi = true;
    int dialogs = 0;
    // P1 has 4 pieces on open orders: the question comes, then the dialog; 6 of a 12 case -> completed to 12.
    presenter.answers.enqueue(true);  // order again
    presenter.answers.enqueue(true);  // complete the case
    // The callback stands in for the quantity dialog: it gets the dialog logic and answers it as a
    // user would.
    SiparisEkle(*engine, user, props, "P1", "liste", [&](QuantityDialogLogic &logic) {
        ++dialogs;
        QCOMPARE(logic.state().title, OrderTexts::DialogCaption);
        QVERIFY(logic.state().showCase);
        QVERIFY(logic.accept("6", "", "", "").written);
    });
    QCOMPARE(dialogs, 1);
    QCOMPARE(presenter.questions().value(0), OrderTexts::OpenOrderQuestion(4));
    QCOMPARE(presenter.questions().value(1), OrderTexts::CaseQuestion(12, "ADET"));
    // The stored quantity is the completed case of 12, not the 6 typed in.
    QCOMPARE(asReal(engine->execute("select miktar from tb_sepet where stok_kodu='P1'", {}).value(0, 0)), 12.0);
    // Added again from the list: the notice names who added how many; the dialog opens on the line.
    presenter.clear();
    presenter.answers.enqueue(true);
    // Same product, now by the salesperson. The existing line is updated, not duplicated.
    SiparisEkle(*engine, orders_fixture::salesperson(), props, "P1", "liste", [&](QuantityDialogLogic &logic) {
        QCOMPARE(logic.state().title, OrderTexts::UpdateTitle);
        QCOMPARE(logic.state().quantity, qint64(12));
        QVERIFY(logic.accept("24", "", "not", "").written);
    });
    // The notice names C1, who added the line, and the 12 pieces already in the basket.
    QCOMPARE(presenter.messages().value(0), OrderTexts::AlreadyInBasket("C1", 12));
    const RowSet r = engine->execute("select miktar, kayit_id, plasiyermi from tb_sepet where stok_kodu='P1'", {});
    QCOMPARE(r.rowCount(), 1);
    QCOMPARE(asReal(r.value(0, 0)), 24.0);
    // kayit_id changes to the salesperson who made the last edit.
    QCOMPARE(asText(r.value(0, 1)), QString("PL1"));
    // From the basket grid: no notice.
    presenter.clear();
    presenter.answers.enqueue(true);
    // Opened from the basket grid ("sepet"), the notice is not shown.
    SiparisEkle(*engine, user, props, "P1", "sepet", [&](QuantityDialogLogic &) {});
    QVERIFY(presenter.messages().isEmpty());
}

void TestOrderSubmission::siparisEkleRefusals()
{
    // A stock warning text on P3 is asked as a question before the dialog.
    engine->execute("update TB_STOKSABIT set UYARI='Bu ürün sadece takım satılır. Devam?' where STOK_KODU='P3'", {});
    // All refusals here run as the salesperson.
    TProgramUser user = orders_fixture::salesperson();
    TProperties props;
    bool opened = false;
    // The warning answered "Hayır".
    presenter.answers.enqueue(false);
    SiparisEkle(*engine, user, props, "P3", "liste", [&](QuantityDialogLogic &) { opened = true; });
    QVERIFY(!opened);
    // List price 0.
    SiparisEkle(*engine, user, props, "P0", "liste", [&](QuantityDialogLogic &) { opened = true; });
    QVERIFY(!opened);
    QCOMPARE(presenter.lastMessage(), OrderTexts::ZeroPrice);
    // Refusals keep the dialog open and write nothing: not a multiple of 5, discount above the limit.
    engine->execute("update TB_STOKSABIT set ISKONTO_KISIT=10 where STOK_KODU='P2'", {});
    SiparisEkle(*engine, user, props, "P2", "liste", [&](QuantityDialogLogic &logic) {
        opened = true;
        QVERIFY(logic.state().showPocketDiscount);
        // 12 is not a multiple of 5: refused, and focus goes back to quantity.
        QCOMPARE(logic.accept("12", "0", "", "").focus, QuantityDecision::Quantity);
        QCOMPARE(presenter.lastMessage(), OrderTexts::NotMultiple);
        // 15 passes the multiple check, but 12,5 is above the cap of 10, so focus moves to the
        // discount field.
        QCOMPARE(logic.accept("15", "12,5", "", "").focus, QuantityDecision::PocketDiscount);
        QCOMPARE(presenter.lastMessage(), OrderTexts::DiscountLimit(10));
        // A zero quantity is refused as well.
        QCOMPARE(logic.accept("0", "0", "", "").focus, QuantityDecision::Quantity);
        // Price = net x (100 - discount) / 100 and back, to 2 decimals. P2's net for C1: list price 19.99
        // less the term's 10 % = 17.99.
        QCOMPARE(logic.product().NetFiat, 17.99);
        QCOMPARE(logic.priceForDiscount("10"), QString("16,19"));    // 16.191
        QCOMPARE(logic.priceForDiscount("12,5"), QString("15,74"));  // 15.74125
        QCOMPARE(logic.priceForDiscount("50"), QString("9,00"));     // 8.995, half to even
        QCOMPARE(logic.discountForPrice("16,19", "10,00"), QString("10,01")); // 10.00556
        QCOMPARE(logic.discountForPrice("8,99", "10,00"), QString("50,03"));  // 50.0278
        QCOMPARE(logic.discountForPrice("17,99", "10,00"), QString("0,00"));
    });
    QVERIFY(opened);
    QCOMPARE(count("select count(*) from tb_sepet"), 0);
}

void TestOrderSubmission::receiptPdf()
{
    // The fixture holds exactly one receipt for C1; row 0 is rendered.
    const RowSet receipts = LoadReceipts(*engine, "C1");
    QCOMPARE(receipts.rowCount(), 1);
    const Report report = ReceiptReport(receipts, 0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("makbuz.pdf");
    QString error;
    QVERIFY2(WriteReportPdf(report, pdf, &error), qPrintable(error));
    QProcess p;
    // Needs pdftotext on PATH. -layout keeps the words of each line together, so whole phrases can
    // be matched.
    p.start("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *expected : {"KREDİ KARTI MAKBUZU", "TORVAL OTOMOTİV YEDEK SANAYİ VE TİC.LTD.ŞTİ.", "01.12.2026 10:15",
                                 "ISL-0001", "Birinci Oto", "AYŞE YILMAZ", "4543 **** **** 1234", "1.250,50 TL", "PRV123",
                                 "88.1.2.3", "Adresinden Bağlanılarak"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + " not in:\n" + text));
    // A5 landscape, with readable text (the trade name line spans a good part of the page width).
    QProcess info;
    info.start("pdfinfo", {pdf});
    QVERIFY(info.waitForFinished(20000));
    const QString meta = QString::fromUtf8(info.readAllStandardOutput());
    // A5 landscape is about 595 × 420 points; heights of 418 to 420 are accepted to allow for
    // rounding.
    QVERIFY2(meta.contains(QRegularExpression("Page size: +595(\\.\\d+)? x 41[89]|Page size: +595(\\.\\d+)? x 420")), qPrintable(meta));
    QProcess bbox;
    // -bbox writes one <word> element per word with its yMin and yMax coordinates.
    bbox.start("pdftotext", {"-bbox", pdf, "-"});
    QVERIFY(bbox.waitForFinished(20000));
    const QString boxes = QString::fromUtf8(bbox.readAllStandardOutput());
    const int i = boxes.indexOf(">KREDİ<");
    QVERIFY(i > 0);
    // Cuts from the last "<word" before the match up to the match, i.e. the attributes of the
    // heading's first word.
    const QString tag = boxes.mid(boxes.lastIndexOf("<word", i), i - boxes.lastIndexOf("<word", i));
    const double yMin = tag.section("yMin=\"", 1).section('"', 0, 0).toDouble();
    const double yMax = tag.section("yMax=\"", 1).section('"', 0, 0).toDouble();
    // The height of the word's box shows the text was not scaled down to an unreadable size.
    QVERIFY2(yMax - yMin > 8, qPrintable(tag)); // 12 pt heading, not microscopic
}

void TestOrderSubmission::templateEscapesValues()
{
    QVariantHash f{{"AD", "<b>Kötü & Co</b>"}, {"TUTAR", 1234567.891}, {"TARIH", "2026-12-01 10:15:00"}};
    // [ad] fills from AD, so keys match regardless of case. Values are HTML-escaped, :money gives
    // dot thousands and a two-decimal comma (1234567.891 → 1.234.567,89), :date gives
    // day.month.year, and an unknown key is left in place as written.
    QCOMPARE(FillTemplate("[ad] / [TUTAR:money] / [TARIH:date] / [YOK]", f),
             QString("&lt;b&gt;Kötü &amp; Co&lt;/b&gt; / 1.234.567,89 / 01.12.2026 / [YOK]"));
}

// Builds the application object and runs every private slot in order; the .moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestOrderSubmission)
#include "test_order_submission.moc"
