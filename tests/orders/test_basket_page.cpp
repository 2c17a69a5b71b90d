// The basket page, its dialogs and the payment pages on a small embedded database, driven by
// objectName.
#include "name_lookup.h"
#include "basket_dialogs.h"
#include "basket_page.h"
#include "basket_store.h"
#include "data_grid.h"
#include "db_query.h"
#include "orders_fixture.h"
#include "order_pages.h"
#include "payment.h"
#include "payment_pages.h"
#include "properties.h"
#include "recording_presenter.h"
#include "siparis_ekle_dialog.h"

#include <QRegularExpression>
#include <QBrush>
#include <QCheckBox>
#include <QIcon>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include "web_page.h"

using namespace varendo;
using namespace orders_fixture;

namespace {
template <typename T>
T *child(QObject *o, const char *name)
{
    // A missing object name stops the whole run through qFatal, instead of handing a null pointer
    // to the test.
    T *c = o->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}
} // namespace

// Before every test, init rebuilds the database and a four-line basket for C1, and cleanup tears
// everything down. Test order therefore does not matter, and each test starts with P1, P2 and P5
// marked and P3 unmarked.
class TestBasketPage : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    std::unique_ptr<StatementEngine> engine;
    // Records the questions and messages the code under test shows. Queued answers are used first,
    // and defaultAnswer (true) answers the rest.
    RecordingPresenter presenter;
    // Routes the code's questions and messages to presenter while it exists, so it is reset in
    // cleanup before the presenter goes out of scope.
    std::unique_ptr<ScopedPresenter> scoped;
    TProperties props;
    // The page is built from props and user, and stockStatesHintsAndBalances changes both after
    // the page is open to switch to the salesperson's view.
    TProgramUser user;
    std::unique_ptr<TBasketPage> page;

    // Reads the first column of the first row as an int, so it serves both row counts and single
    // values such as one line's sp_onay.
    int count(const QString &sql) { return asInt(engine->execute(sql, {}).value(0, 0)); }

private Q_SLOTS:
    void init()
    {
        // A name look-up that finds nothing fails the test that caused it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(kNameMissWarning))));
        db = std::make_unique<Database>();
        db->create();
        engine = db->open();
        presenter.clear();
        presenter.defaultAnswer = true;
        scoped = std::make_unique<ScopedPresenter>(&presenter);
        user = customer();
        user.Cariisim = QStringLiteral("Birinci Oto");
        BasketStore s(*engine);
        const BasketWriter w = BasketWriter::fromUser(user);
        // P1, P2 and P5 are written as the customer and P3 as the salesperson. userBasketScope and
        // closeCheckSwitchesToWholeBasket rely on that split.
        s.writeLine("C1", "P1", Decimal::fromInt(3), {}, "", {}, w);
        s.writeLine("C1", "P2", Decimal::fromInt(5), {}, "acil", {}, w);
        s.writeLine("C1", "P3", Decimal::fromInt(2), {}, "", {}, BasketWriter::fromUser(salesperson()));
        s.writeLine("C1", "P5", Decimal::fromInt(10), {}, "", {}, w);
        // P3 stays unmarked, so the totals in opensWithTotals leave it out while the quantity
        // summary still counts it.
        engine->execute("update tb_sepet set sp_onay=1 where stok_kodu in ('P1','P2','P5')", {});
        page = std::make_unique<TBasketPage>(props, user);
        BasketPageHooks hooks;
        // The hook captures this and returns engine.get() on each call, so it always returns the
        // current engine rather than a copy made here.
        hooks.engine = [this] { return engine.get(); };
        page->setHooks(hooks);
        // Two branches, Merkez (code 1) and Ankara (code 2). sendingAnOrderFromThePage chooses the
        // second and expects SUBE_KODU and DEPO_KODU 2.
        page->fillBranches({BranchItem{"Merkez", "11", 1}, BranchItem{"Ankara", "22", 2}}, true);
        page->resize(1280, 640);
    }
    void cleanup()
    {
        // Teardown runs in reverse order of dependence: the page first, then the presenter scope,
        // then the engine, so its connection is closed before the temporary database is removed.
        page.reset();
        scoped.reset();
        engine.reset();
        db.reset();
    }

    void opensWithTotals();
    void markingOneLineAndAll();
    void userBasketScope();
    void deletingLinesAndBasket();
    void closeCheckSwitchesToWholeBasket();
    void commandsOnEmptyBasketDoNothing();
    void sendingAnOrderFromThePage();
    void quantityDialog();
    void shippingDialog();
    void moveDialogRefusesSameCustomer();
    void keyHelpWidths();
    void stockStatesHintsAndBalances();
    void paymentPages();
    void demoPaymentPageShowsTheRequestNumber();
    void orderPaymentPathThroughTheHostedPages();
};

// The basket grid presents stock as the search grid does: state icons without text, the state's
// hint (the open-order text for salespeople, the legend's caption for "3ARA"), the supplier's own
// stock text from the server, and the balance colours.
void TestBasketPage::stockStatesHintsAndBalances()
{
    engine->execute("update TB_STOKSABIT set TSTOKDURUM=1, TEDARIKCI_ACIKLAMA='Fabrikada 40 adet' where STOK_KODU='P1'", {});
    engine->execute("update TB_STOKDEPO set DURUM='3ARA' where STOK_KODU='P2'", {});
    engine->execute("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, FIRMA_DOVTUT, "
                    "SUBE_KODU, STHAR_HTUR, L_YEDEK9, C_YEDEK6) VALUES ('P1', 'A1', 10, 'G', '2026-12-01', 4, 0, 'H', 0, '')",
                    {});
    // New hooks replace the ones set in init, so the engine hook is set again along with the
    // caption hook for the "3ARA" state.
    BasketPageHooks hooks;
    hooks.engine = [this] { return engine.get(); };
    hooks.arayinizCaption = [] { return QStringLiteral("Lütfen arayınız"); };
    page->setHooks(hooks);
    page->openBasket();
    DataGrid *grid = page->grid();
    RowSetModel *model = grid->model();
    auto rowOf = [&](const char *code) {
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->data(model->index(r, grid->findColumn(QStringLiteral("stok_kodu")))).toString() == QLatin1String(code))
                return r;
        return -1;
    };
    auto cell = [&](const char *code, const char *column, int role) {
        return model->data(model->index(rowOf(code), grid->findColumn(QString::fromLatin1(column))), role);
    };
    // The state is an icon; its text is in the hint.
    QCOMPARE(cell("P1", "grdSepetViewStokDurum", Qt::DisplayRole).toString(), QString());
    QVERIFY(!cell("P1", "grdSepetViewStokDurum", Qt::DecorationRole).value<QIcon>().isNull());
    QCOMPARE(cell("P1", "grdSepetViewStokDurum", Qt::ToolTipRole).toString(), QStringLiteral("Stok Var"));
    QCOMPARE(cell("P2", "grdSepetViewStokDurum", Qt::ToolTipRole).toString(), QStringLiteral("Lütfen arayınız"));
    // The supplier's stock text comes from the server.
    QCOMPARE(cell("P1", "grdSepetViewFabrikaStok", Qt::ToolTipRole).toString(), QStringLiteral("Fabrikada 40 adet"));
    QCOMPARE(cell("P2", "grdSepetViewFabrikaStok", Qt::ToolTipRole).toString(), QString());
    // Balances: green with stock, red without (the second store of P1 included).
    QCOMPARE(cell("P1", "Grdv_Spt_Bakiye", Qt::BackgroundRole).value<QBrush>().color(), QColor(121, 255, 121));
    QCOMPARE(cell("P1", "Grdv_Spt_Bakiye1", Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 91, 91));
    QCOMPARE(cell("P5", "Grdv_Spt_Bakiye", Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 91, 91));

    // A salesperson with the open-order setting gets the open orders on every state.
    user = salesperson();
    props.YoldaSiparisMiktari = true;
    const QString hint = cell("P1", "grdSepetViewStokDurum", Qt::ToolTipRole).toString();
    QVERIFY2(hint.startsWith(QStringLiteral("Siparis Tarihi:")) && hint.contains(QStringLiteral("6 Adet")), qPrintable(hint));
}

void TestBasketPage::opensWithTotals()
{
    page->openBasket();
    page->show();
    QCOMPARE(page->lineCount(), 4);
    // P1 gives 3 × 100 = 300, P2 gives 5 × 19.99 = 99.95 and P5 gives 10 × 0.25 = 2.50, which sum
    // to 402.45. P3 is left out because it is unmarked.
    QCOMPARE(child<QLineEdit>(page.get(), "edtBrutTutar")->text(), QString("402,45"));
    // P1 loses 10 % and then 5 %, leaving 256.50 (43.50 off). P2 loses 10 % (9.995) and P5's
    // campaign price of 0.20 saves 0.50, so the 53.995 total is shown as 53,99.
    QCOMPARE(child<QLineEdit>(page.get(), "edtIskonto")->text(), QString("53,99"));
    QCOMPARE(child<QLineEdit>(page.get(), "edtAraToplam")->text(), QString("348,46"));
    // 20 % of 348.46 is 69.692, shown as 69,69, and 348.46 + 69.69 = 418.15.
    QCOMPARE(child<QLineEdit>(page.get(), "edtKDV")->text(), QString("69,69"));
    QCOMPARE(child<QLineEdit>(page.get(), "edtGenelToplam")->text(), QString("418,15"));
    QVERIFY(!child<QWidget>(page.get(), "grpKarsilanabilir")->isVisible());
    page->setSatisfiableTotalsShown(true);
    page->openBasket();
    QVERIFY(child<QWidget>(page.get(), "grpKarsilanabilir")->isVisible());
    // 418.15 less P5's 2.00 net plus 20 % VAT (2.40). P5 is the one marked line without a
    // TB_STOKDEPO row, while P1 (3 of 4) and P2 (5 of 100) can be met.
    QCOMPARE(child<QLineEdit>(page.get(), "edtKGenelToplam")->text(), QString("415,75"));
    // Counts every line, marked or not: 3 + 5 + 2 + 10 = 20.
    QCOMPARE(page->grid()->summaryText("miktar"), QString("T.Miktar: 20"));
    QTest::qWait(50);
}

void TestBasketPage::markingOneLineAndAll()
{
    page->openBasket();
    // The "Onay" cell of the P3 line.
    const int row = [&] {
        for (int r = 0; r < page->lineCount(); ++r)
            if (asText(page->grid()->rowSet().value(r, u"stok_kodu")) == "P3")
                return r;
        return -1;
    }();
    QVERIFY(row >= 0);
    RowSetModel *m = page->grid()->model();
    const int onayCol = page->grid()->findColumn("grdSepetViewOnay");
    // viewRow maps the row-set index to the view's row, which is what the model index needs.
    QVERIFY(m->setData(m->index(m->viewRow(row), onayCol), Qt::Checked, Qt::CheckStateRole));
    QTRY_COMPARE(count("select sp_onay from tb_sepet where stok_kodu='P3'"), 1);
    QTRY_VERIFY(page->totals().brut.toString(2) != QString("402.45"));
    // "Tümünü Seç" unticked: everything unmarked, the caption says so.
    auto *all = child<QCheckBox>(page.get(), "chkTumunuSec");
    all->click();
    QCOMPARE(all->text(), QString("Tümünü Boşalt"));
    // Unticking the box unmarks every line in tb_sepet, and with nothing marked the grand total
    // drops to zero.
    QCOMPARE(count("select count(*) from tb_sepet where sp_onay=1"), 0);
    QVERIFY(page->totals().genelToplam().isZero());
    all->click();
    QCOMPARE(all->text(), QString("Tümünü Seç"));
    QCOMPARE(count("select count(*) from tb_sepet where sp_onay=1"), 4);
}

void TestBasketPage::userBasketScope()
{
    page->openBasket();
    child<QRadioButton>(page.get(), "rbKullaniciSepeti")->setChecked(true);
    // The whole-basket scope shows 4 lines, but the user's own scope drops P3, which the
    // salesperson wrote.
    QCOMPARE(page->lineCount(), 3); // the salesperson's P3 line is not the user's
    auto *all = child<QCheckBox>(page.get(), "chkTumunuSec");
    all->click(); // unmark the user's lines only
    // Zero because P3 was already unmarked, so "all" here means only the user's three lines.
    QCOMPARE(count("select count(*) from tb_sepet where sp_onay=1"), 0);
    engine->execute("update tb_sepet set sp_onay=1 where stok_kodu='P3'", {});
    presenter.answers.enqueue(true);
    page->deleteBasket();
    // In the user's scope the basket delete removes only the user's three lines, leaving P3 even
    // though it was marked.
    QCOMPARE(count("select count(*) from tb_sepet"), 1);
    QCOMPARE(presenter.questions().value(0), QString("Sepet silinecektir,Eminmisiniz?"));
}

void TestBasketPage::deletingLinesAndBasket()
{
    page->openBasket();
    page->grid()->setCurrentRow(0);
    const QString first = asText(page->grid()->currentValue("stok_kodu"));
    // A "no" answer keeps the line, so the count stays at 4, and the second question is at index
    // 1.
    presenter.answers.enqueue(false);
    page->deleteLine();
    QCOMPARE(count("select count(*) from tb_sepet"), 4);
    presenter.answers.enqueue(true);
    page->deleteLine();
    QCOMPARE(presenter.questions().value(1), QString("Satır silinecek eminmisiniz..."));
    QCOMPARE(count(QString("select count(*) from tb_sepet where stok_kodu='%1'").arg(first)), 0);
    QCOMPARE(page->lineCount(), 3);
    presenter.answers.enqueue(true);
    child<QPushButton>(page.get(), "btnTumSepetiSil")->click();
    QCOMPARE(count("select count(*) from tb_sepet"), 0);
    QCOMPARE(child<QLineEdit>(page.get(), "edtGenelToplam")->text(), QString("0,00"));
}

void TestBasketPage::closeCheckSwitchesToWholeBasket()
{
    child<QRadioButton>(page.get(), "rbKullaniciSepeti")->setChecked(true);
    engine->execute("delete from tb_sepet where plasiyermi='H'", {});
    page->openBasket();
    QCOMPARE(page->lineCount(), 0);
    // The close check looks at the whole basket even in the user's scope, so P3 alone makes it
    // true.
    QVERIFY(page->basketHasLinesAtClose()); // the salesperson's line counts
    QVERIFY(page->allLinesChosen());
    BasketPageHooks broken;
    // A hook that throws makes the close check answer false instead of letting the error escape.
    broken.engine = []() -> StatementEngine * { throw DbError("bağlantı yok"); };
    page->setHooks(broken);
    QVERIFY(!page->basketHasLinesAtClose());
}

void TestBasketPage::commandsOnEmptyBasketDoNothing()
{
    engine->execute("delete from tb_sepet", {});
    page->openBasket();
    page->deleteLine();
    page->deleteBasket();
    page->markAll();
    page->changeQuantity();
    // With no lines, none of the commands asks a question or shows a message.
    QVERIFY(presenter.entries.isEmpty());
}

void TestBasketPage::sendingAnOrderFromThePage()
{
    page->openBasket();
    child<QPlainTextEdit>(page.get(), "mmNotlar")->setPlainText("Öğlen teslim");
    page->shippingDialog = [](const RowSet &types) -> std::optional<ShippingChoice> {
        // Takes the second shipping row, which the assertion below expects to be KARGO.
        return ShippingChoice{asText(types.value(1, u"SEVK_TIPI")), QString()};
    };
    child<QRadioButton>(page.get(), "rdoSevkiyatYeri_1")->setChecked(true);
    props.IsCokluSube = true;
    presenter.answers.enqueue(true); // "Sipariş Ankara geçilecek eminmisiniz?"
    child<QPushButton>(page.get(), "btnSiparisGonder")->click();
    QCOMPARE(presenter.questions().value(0), QString("Sipariş Ankara geçilecek eminmisiniz?"));
    // No orders exist before this one, so the new order is number 1.
    QCOMPARE(presenter.lastMessage(), QString("Sipariş Başarıyla Kaydedildi . Sipariş No : 1"));
    QCOMPARE(child<QPlainTextEdit>(page.get(), "mmNotlar")->toPlainText(), QString());
    // Only the marked lines become the order, so the unmarked P3 stays in the basket.
    QCOMPARE(page->lineCount(), 1);
    const RowSet o = engine->execute("select SUBE_KODU, DEPO_KODU, siparis_not, SEVKFIRMA from tb_siparis", {});
    QCOMPARE(asInt(o.value(0, 0)), 2);
    QCOMPARE(asInt(o.value(0, 1)), 2);
    QCOMPARE(asText(o.value(0, 2)), QString("Öğlen teslim"));
    QCOMPARE(asText(o.value(0, 3)), QString("KARGO"));
    // The send button is enabled again after a successful send.
    QVERIFY(child<QPushButton>(page.get(), "btnSiparisGonder")->isEnabled());
}

void TestBasketPage::quantityDialog()
{
    OrderProduct p;
    p.StokKodu = "P1";
    p.StokAdi = "Fren Balatası";
    p.Birim = "ADET";
    p.ListeFiat = 100;
    p.NetFiat = 85.5;
    p.KdvliNetFiyat = 102.6;
    p.StokDurum = "5YOK";
    p.StokDurum1 = "1VAR";
    p.StokDurum2 = "2KRT";
    p.MinSiparis = 1;
    p.KoliAdedi = 12;
    p.IskontoKisit = 10;
    p.Image = 1;
    p.GonderimYeri = "liste";
    TProgramUser pls = salesperson();
    QuantityDialogLogic logic(*engine, pls, props, p);
    TfrmSiparisEkle dlg(logic, SearchGridView());
    dlg.show();
    QTest::qWait(30);
    QCOMPARE(child<QPushButton>(&dlg, "btnSepeteEkle")->text(), QString("Sepete Ekle"));
    QVERIFY(child<QLineEdit>(&dlg, "edtCepIsk")->isVisible());
    QCOMPARE(child<QLabel>(&dlg, "lblStokKodu")->text(), QString("Stok Kodu  : (10)"));
    // Leaving the pocket discount recomputes the price.
    auto *cep = child<QLineEdit>(&dlg, "edtCepIsk");
    cep->setText("5");
    Q_EMIT cep->editingFinished();
    QCOMPARE(child<QLineEdit>(&dlg, "edtFiyat")->text(), QString("81,22")); // 85.5 × 0.95 = 81.225 -> 81.22
    child<QLineEdit>(&dlg, "edtMiktar")->setText("6");
    child<QLineEdit>(&dlg, "edtNot")->setText("Raf 3");
    presenter.answers.enqueue(true); // complete to 12
    // Quantity 6 is below the case size of 12, and answering yes to the question rounds it up to
    // 12.
    child<QPushButton>(&dlg, "btnSepeteEkle")->click();
    QVERIFY(dlg.written());
    const RowSet r = engine->execute("select miktar, cep_isk, sp_not, kayit_id from tb_sepet where stok_kodu='P1'", {});
    QCOMPARE(asReal(r.value(0, 0)), 12.0);
    QCOMPARE(asReal(r.value(0, 1)), 5.0);
    QCOMPARE(asText(r.value(0, 2)), QString("Raf 3"));
    // The line is recorded under the salesperson's code, not the customer's.
    QCOMPARE(asText(r.value(0, 3)), QString("PL1"));
}

void TestBasketPage::shippingDialog()
{
    // Reads the shipping types the same way the page does, so the dialog gets the fixture's three
    // TB_SEVKTIPI rows.
    const RowSet types = engine->execute("EXEC ap_CariSepetSevkTipiGetir :CARIKOD,:TIP", {{"CARIKOD", "C1"}, {"TIP", true}});
    TfrmSiparisBilgi dlg(types, true, QString());
    dlg.show();
    QTest::qWait(30);
    QCOMPARE(dlg.typeCombo()->currentIndex(), 0);
    dlg.accept();
    // Index 0 is the 'SEÇİNİZ' placeholder, so accept refuses with a message and the dialog stays
    // open.
    QCOMPARE(presenter.lastMessage(), QString("Lüften Sevk Şeklini seçiniz..."));
    QVERIFY(dlg.isVisible());
    dlg.typeCombo()->setCurrentIndex(2);
    // Index 2 is SERVİS, whose detail text fills the field as soon as it is chosen.
    QCOMPARE(child<QLineEdit>(&dlg, "edtSonSiparis")->text(), QString("Aynı gün"));
    dlg.trackingNo()->setChecked(true);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.choice().sevkFirma, QString("SERVİS"));
    QCOMPARE(dlg.choice().sevkTipi, QString("BYOK"));
    TfrmSiparisBilgi off(types, false, "ravlin");
    // With the second argument false and a name given, the dialog starts on index 1 and leaves
    // sevkTipi empty.
    QCOMPARE(off.typeCombo()->currentIndex(), 1);
    QCOMPARE(off.choice().sevkTipi, QString());
}

void TestBasketPage::moveDialogRefusesSameCustomer()
{
    TProgramUser pls = salesperson();
    pls.Cariisim = "Birinci Oto";
    TfrmSepetCariDegistirme dlg(*engine, pls, true, {});
    dlg.newCodeField()->setText("C1");
    dlg.change();
    // Moving to the customer the basket already belongs to is refused, and the code is reported as
    // missing.
    QCOMPARE(presenter.lastMessage(), QString("Yeni cari Kod girmelisiniz."));
    dlg.newCodeField()->setText("C2");
    QVERIFY(dlg.checkNewCode());
    QCOMPARE(child<QLineEdit>(&dlg, "edtYeniCariIsim")->text(), QString("İkinci Oto"));
    dlg.change();
    QVERIFY(dlg.moved());
    // Three of the four C1 lines end up under C2.
    QCOMPARE(count("select count(*) from tb_sepet where cari_kodu='C2'"), 3);
}

void TestBasketPage::keyHelpWidths()
{
    TfrmTusBilgisi a(true), b(false);
    // The two constructor flags give fixed widths of 541 and 235.
    QCOMPARE(a.width(), 541);
    QCOMPARE(b.width(), 235);
}

void TestBasketPage::paymentPages()
{
    props.PosExternal = true;
    props.SanalPosUrl = "https://odeme.varendo.test/";
    TPaymentPages pages(props, user);
    pages.setEngineProvider([this] { return engine.get(); });
    QStringList opened;
    pages.setExternalOpener([&](const QString &a) { opened << a; });
    pages.applySettings();
    // In external mode, the first show creates a payment request and passes its address to the
    // opener instead of loading it.
    pages.tabPosShow();
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].startsWith("https://odeme.varendo.test/Home/IndexNewLite?SiparisOnNo="));
    // Marked by an order: showing the page creates no request.
    pages.markForOrder();
    pages.tabPosShow();
    QCOMPARE(opened.size(), 1);
    // The mark set by an order is used up by one show: that show opens nothing and leaves posTag
    // at 0, and the next show opens a second request.
    QCOMPARE(pages.posTag(), 0);
    pages.tabPosShow();
    QCOMPARE(opened.size(), 2);
    QCOMPARE(count("select count(*) from TB_ODEMEISTEK"), 2);
    QVERIFY(!pages.DigerSanalPos());
    QCOMPARE(pages.btnSanalPosClick(), QString("tabPosMakbuz"));
    pages.tabPosMakbuzShow();
    QCOMPARE(pages.receiptsGrid()->rowSet().rowCount(), 1);
    QCOMPARE(pages.receiptsGrid()->currentRow(), 0);
    pages.makbuzPage()->resize(900, 300);
    // "Sanal Pos 2" of the demo opens the local page of the second payment system.
    QTemporaryDir data;
    // Points the data directory at a temporary directory, so the local page written for the second
    // payment system lands in a place the test can check and discard.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    props.SanalPOsUrl2 = "https://melsop.torval.example/";
    pages.tabPos2Show();
    QVERIFY2(QFile::exists(QUrl(BrowsableAddress(pages.lastAddress())).toLocalFile()), qPrintable(pages.lastAddress()));
    qunsetenv("XDG_DATA_HOME");
    delete pages.duyuruPage();
    delete pages.posPage();
    delete pages.pos2Page();
    delete pages.makbuzPage();
}

void TestBasketPage::demoPaymentPageShowsTheRequestNumber()
{
    // Skipped, not failed, where no embedded browser is available, and the reason is given.
    if (!WebPageView::browserAvailable())
        QSKIP(qPrintable("no embedded browser: " + WebPageView::unavailableReason()));
    // The local payment page files go under the test database's temporary directory.
    qputenv("XDG_DATA_HOME", QByteArray(db->dir.path().toUtf8()) + "/data");
    props.PosExternal = false;
    props.SanalPosUrl = "demo:";
    TPaymentPages pages(props, user);
    pages.setEngineProvider([this] { return engine.get(); });
    auto *view = pages.posPage()->findChild<WebPageView *>("WebBrowserPos");
    QVERIFY(view);
    pages.posPage()->resize(800, 500);
    pages.posPage()->show();
    QSignalSpy loaded(view, &WebPageView::loadFinished);
    pages.tabPosShow(); // shown by the test, not by a tab change
    QVERIFY(view->browser());
    QVERIFY(pages.lastAddress().startsWith("file://"));
    // The page address carries the number of the request this show just created, which is the
    // highest ODEMENO.
    QVERIFY(pages.lastAddress().endsWith(
        QString("/Home/IndexNewLite?SiparisOnNo=%1").arg(count("select max(ODEMENO) from TB_ODEMEISTEK"))));
    // The signal may fire before wait starts, so a signal that was already counted also passes.
    QVERIFY(loaded.wait(20000) || loaded.count() > 0);
    QString shown;
    // The page fills in its number from script, so the element is polled every 100 ms for up to 10
    // s until it holds something other than "-".
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
        view->runJavaScript("document.getElementById('no') ? document.getElementById('no').textContent : ''",
                            [&](const QVariant &v) { shown = v.toString(); });
        QTest::qWait(100);
        return !shown.isEmpty() && shown != "-";
    }()), 10000);
    QCOMPARE(shown, QString::number(count("select max(ODEMENO) from TB_ODEMEISTEK")));
    delete pages.duyuruPage();
    delete pages.posPage();
    delete pages.pos2Page();
    delete pages.makbuzPage();
}

void TestBasketPage::orderPaymentPathThroughTheHostedPages()
{
    // A customer who pays before ordering: the order opens the payment page once, marked, so that
    // showing the page creates no second request.
    engine->execute("update tb_sepet set cari_kodu='C3'", {});
    TProgramUser c3 = customer("C3");
    props.PosExternal = true;
    props.SanalPosUrl = "https://odeme.varendo.test/";
    QHash<QString, QWidget *> hosted;
    QStringList shownPages;
    QHash<QString, bool> visible;
    OrderPagesHost host;
    host.engine = [this] { return engine.get(); };
    host.setPageContent = [&](const QString &name, QWidget *w) { hosted.insert(name, w); };
    host.showPage = [&](const QString &p, const QString &sub) {
        shownPages << p + "/" + sub;
        // Mimics a real tab change, whose show is what creates the payment request.
        if (sub == "tabPos")
            static_cast<PaymentSubPage *>(hosted.value("tabPos"))->show(); // the tab change shows the page
    };
    host.setPageVisible = [&](const QString &name, bool v) { visible.insert(name, v); };
    host.currentPage = [] { return QString("tabSepet"); };
    QObject owner;
    OrderPages pages = InstallOrderPages(props, c3, host, &owner);
    QStringList opened;
    pages.payment->setExternalOpener([&](const QString &a) { opened << a; });
    // the basket, four payment pages, the two order tracking tabs, the approval list and the five
    // delivery and balance pages
    QCOMPARE(hosted.size(), 13);
    for (const char *name : {"tab_bekleyensiparistakibi", "tab_onaylanmissiparistakibi", "tabSiparisOnay", "tabSdIrsaliye",
                             "tabSdSiparisKapama", "tabSdBakiyeIslem", "tabPlsSiparisBakiye", "tab_SiparisBakiye"})
        QVERIFY2(hosted.contains(QString::fromLatin1(name)), name);
    // The second payment tab stays hidden while no other payment system is active.
    QCOMPARE(visible.value("tabPos2", true), false);
    pages.basket->openBasket();
    // Without a branch list the order stops with a message, before anything is asked or written.
    pages.basket->sendOrder();
    // The branch check comes before any question, page switch or write.
    QCOMPARE(presenter.lastMessage(), SubmissionTexts::NoBranch);
    QVERIFY(shownPages.isEmpty());
    pages.basket->fillBranches({BranchItem{"Merkez", "11", 1}}, false);
    pages.basket->sendOrder();
    QCOMPARE(shownPages, QStringList{"tabSanalPOS/tabPos"});
    // Sending opens the payment page once, already marked, so its show creates no second request.
    QCOMPARE(count("select count(*) from TB_ODEMEISTEK"), 1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].endsWith(QString("SiparisOnNo=%1").arg(count("select max(ODEMENO) from TB_ODEMEISTEK"))));
    // No order is written yet, because the customer pays before the order is saved.
    QCOMPARE(count("select count(*) from tb_siparis"), 0);
    engine->execute("insert into tb_snlps_DigerOdemeSistemleri (ISAKTIF, SISTEM_ADI, URL) values (1, 'Melsop', 'https://b.example/')", {});
    ApplySecondPaymentSystem(pages, host);
    // An active row in the other-payment-systems table is enough to show the second payment tab
    // once the setting is applied again.
    QCOMPARE(visible.value("tabPos2"), true);
    qDeleteAll(hosted);
}

int main(int argc, char *argv[])
{
    // As the program does: nothing asks for shared GL contexts; the browser makes them when loaded.
    QApplication app(argc, argv);
    TestBasketPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_basket_page.moc"
