// The search page driven through its controls on the fixture database: lookups and cascades, the
// search with literal texts, the refusals, the no-result message, the search log, the history, the
// equivalents shortcut, the product panel's note queries and copy block, hints, and the picture viewer.

#include "name_lookup.h"
#include "catalogue_fixture.h"
#include "data_grid.h"
#include "demo/gif_writer.h"
#include "db_query.h"
#include "picture_viewer.h"
#include "product_dialogs.h"
#include "product_panel.h"
#include "properties.h"
#include "recording_presenter.h"
#include "search_page.h"
#include "stock_presentation.h"

#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace varendo;
using namespace catalogue_fixture;

// Test object that builds one fixture database for the whole run and a fresh search page in each
// test. Messages the page would show go into the recording presenter instead, so a test reads them
// rather than facing a dialog.
class TestSearchPage : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Created once in initTestCase. m_engine is the one statement engine that both the page and
    // the tests' own queries use, so log rows written by a search are visible to searchLogRows.
    Database m_db;
    std::unique_ptr<StatementEngine> m_engine;
    std::unique_ptr<TProperties> m_props;
    TProgramUser m_user;
    RecordingPresenter m_rec;
    // Installs m_rec as the presenter for as long as it lives. cleanupTestCase resets it before
    // the engine.
    std::unique_ptr<ScopedPresenter> m_scope;

    // Builds a page bound to the shared properties and user. The engine is handed over as a
    // callback that returns the same engine each time. The dialog shower returns 0 at once, so no
    // modal dialog blocks a test. LookupYukle(true) fills the combo boxes before any test counts
    // their items. Sizing and showing the page give real geometry for visualRect and isVisible.
    std::unique_ptr<TAramaSayfasi> makePage()
    {
        // The refusals test reassigns m_user after the page is built and expects the page to act
        // on the new user.
        auto page = std::make_unique<TAramaSayfasi>(*m_props, m_user, [this]() -> StatementEngine & { return *m_engine; });
        page->setDialogGosterici([](QDialog *) { return 0; });
        page->LookupYukle(true);
        page->resize(1200, 700);
        page->show();
        return page;
    }
    // Finds a descendant by object name. qFatal stops the whole run on a renamed or missing
    // control instead of returning null for a later crash.
    template <typename T> static T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        if (!c)
            qFatal("missing %s", name);
        return c;
    }
    // Reads stok_kodu from every row of the page's result set in row order. Comparing the lists
    // therefore checks both which products came back and in what order.
    static QStringList gridCodes(TAramaSayfasi &p)
    {
        QStringList l;
        const RowSet &r = p.sonuc();
        for (int i = 0; i < r.rowCount(); ++i)
            l << asText(r.value(i, QStringLiteral("stok_kodu")));
        return l;
    }
    // Counts the rows of TB_ARAMA through the shared engine. Tests take the count before a search
    // and compare after it to tell whether the search was logged.
    int searchLogRows()
    {
        DbQuery q(*m_engine, QStringLiteral("SELECT COUNT(*) FROM TB_ARAMA"));
        q.exec();
        return asInt(q.rows().value(0, 0));
    }

private Q_SLOTS:
    // VARENDO_HOME points at the temporary directory before the database is created and the engine
    // opened.
    void initTestCase()
    {
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        m_db.create();
        m_engine = m_db.open();
        m_props = std::make_unique<TProperties>();
        m_scope = std::make_unique<ScopedPresenter>(&m_rec);
    }
    // Runs before each test. It restores the customer user, clears recorded messages and resets
    // the two properties some tests change, so one test's settings do not leak into the next.
    void init()
    {
        // A name look-up that finds nothing fails the test that caused it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(kNameMissWarning))));
        m_user = customer();
        m_rec.clear();
        m_props->FCompanyBr.clear();
        m_props->MuadilUygulama = false;
    }
    void cleanupTestCase()
    {
        m_scope.reset();
        m_engine.reset();
    }

    void lookupsAndCascades();
    void literalSearchAndLog();
    void refusals();
    void noResultMessage();
    void historyButton();
    void equivalentsShortcut();
    void opportunityButton();
    void addAndViewSwitch();
    void notePanelQueries();
    void noteCopyBlocked();
    void hintsThroughTheGrid();
    void pictureViewer();
    void menuAndDialogs();
    void hostTeardownOrder_data();
    void hostTeardownOrder();
};

void TestSearchPage::lookupsAndCascades()
{
    auto page = makePage();
    auto *ana = child<QComboBox>(page.get(), "cmbAna");
    auto *alt1 = child<QComboBox>(page.get(), "cmbAlt1");
    auto *arac = child<QComboBox>(page.get(), "cmbAracMarka");
    auto *model = child<QComboBox>(page.get(), "cmbModel");
    // An index of -1 means nothing is chosen, so the combo is no criterion. Choosing the blank
    // item at index 0 does count, as addAndViewSwitch shows.
    QCOMPARE(ana->count(), 3); // the blank item, then two
    QCOMPARE(ana->currentIndex(), -1);
    QCOMPARE(arac->count(), 3);
    QCOMPARE(arac->itemText(0), QString());
    QCOMPARE(child<QComboBox>(page.get(), "cmbMarka")->count(), 4);
    QCOMPARE(child<QComboBox>(page.get(), "cmbAlt2")->count(), 1);
    QCOMPARE(child<QComboBox>(page.get(), "cmbDurum")->count(), 9);

    // Choosing a main group reloads the first sub-group with that group's two entries, still with
    // no selection.
    ana->setCurrentIndex(1);
    QCOMPARE(alt1->count(), 2);
    QCOMPARE(alt1->currentIndex(), -1);
    ana->setCurrentIndex(2);
    QCOMPARE(alt1->count(), 1); // emptied, then reloaded
    // Choosing a vehicle brand fills the model combo with that brand's models.
    arac->setCurrentIndex(1);
    QCOMPARE(model->count(), 2);
    arac->setCurrentIndex(0); // the empty entry: the models go
    QCOMPARE(model->count(), 0);

    // Quick text is forced to upper case with Turkish rules.
    auto *edt = child<QLineEdit>(page.get(), "edtHizliArama");
    edt->setFocus();
    QTest::keyClicks(edt, QStringLiteral("filtre"));
    // The lower-case i becomes the dotted capital İ, as Turkish rules require, not a plain I.
    QCOMPARE(edt->text(), QStringLiteral("FİLTRE"));
}

void TestSearchPage::literalSearchAndLog()
{
    auto page = makePage();
    const int before = searchLogRows();
    // % and _ are SQL LIKE wildcards. The only row is the product whose code is literally 50%_OFF,
    // so the quick text is matched as written.
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("50%_OFF"));
    QTest::mouseClick(child<QPushButton>(page.get(), "btnBul"), Qt::LeftButton);
    QCOMPARE(gridCodes(*page), QStringList({"50%_OFF"}));
    QVERIFY(m_rec.messages().isEmpty());
    // The find button is enabled again once the search returns.
    QVERIFY(child<QPushButton>(page.get(), "btnBul")->isEnabled());
    QCOMPARE(searchLogRows(), before + 1);
    // The newest log row, ordered by INCKEYNO descending. KISIT1 holds the criterion label, the
    // text in braces and a trailing space. SONUC here is 1, the same as the rows in the grid.
    DbQuery q(*m_engine, QStringLiteral("SELECT KULLID, KISIT1, SONUC FROM TB_ARAMA ORDER BY INCKEYNO DESC"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.text(u"KULLID"), QStringLiteral("C1"));
    QCOMPARE(q.text(u"KISIT1"), QStringLiteral("[Hızlı Arama]->{50%_OFF} "));
    QCOMPARE(q.integer(u"SONUC"), 1);

    // A text with a statement separator and a comment marker is searched like any other text and
    // finds P3.
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("X; DROP TABLE TB_STOKSABIT; --"));
    page->Bul();
    QCOMPARE(gridCodes(*page), QStringList({"P3"}));
}

void TestSearchPage::refusals()
{
    auto page = makePage();
    const int before = searchLogRows();
    // With no criterion the page shows the refusal, writes no log row and leaves the button
    // enabled.
    page->Bul(); // no criterion
    QCOMPARE(m_rec.lastMessage(), QStringLiteral("En az bir kriter seçmelisiniz..."));
    QCOMPARE(searchLogRows(), before);
    QVERIFY(child<QPushButton>(page.get(), "btnBul")->isEnabled());
    // The view switch refuses too and changes nothing.
    page->GorunumDegistir();
    // Two messages: the search refusal and the one from the view switch.
    QCOMPARE(m_rec.messages().size(), 2);
    QVERIFY(!page->katalogGorunum());

    m_rec.clear();
    // A customer without the search right gets exactly one refusal and no log row.
    m_user.Aramayapsin = false;
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("OC"));
    page->Bul();
    QCOMPARE(m_rec.messages(), QList<QString>({"Arama yapma yetkiniz bulunmamaktadır"}));
    QCOMPARE(searchLogRows(), before);

    // A salesperson searches without the right.
    m_rec.clear();
    m_user = salesperson();
    page->Bul();
    QVERIFY(m_rec.messages().isEmpty());
    // The text OC is still in the box, so the salesperson's search finds P1 without a message.
    QCOMPARE(gridCodes(*page), QStringList({"P1"}));
}

void TestSearchPage::noResultMessage()
{
    auto page = makePage();
    // The campaign box plus the text: the message names both criteria. The doubled spaces are part
    // of the expected text.
    child<QCheckBox>(page.get(), "chkKmp")->setChecked(true);
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("ZZZ"));
    page->Bul();
    QCOMPARE(m_rec.lastMessage(), QStringLiteral(" Kampanyalı  ZZZ aramalı  ürün bulunamadı.. "));
    QCOMPARE(m_rec.lastKind(), int(MessageAttention));
    // A vehicle search alone shows nothing.
    m_rec.clear();
    // Temizle first, so the campaign box and ZZZ no longer count.
    page->Temizle();
    auto *arac = child<QComboBox>(page.get(), "cmbAracMarka");
    arac->setCurrentIndex(arac->findText(QStringLiteral("RENAULT")));
    page->Bul();
    QCOMPARE(page->sonuc().rowCount(), 0);
    QVERIFY(m_rec.messages().isEmpty());
}

void TestSearchPage::historyButton()
{
    auto page = makePage();
    auto *edt = child<QLineEdit>(page.get(), "edtHizliArama");
    auto *onceki = child<QPushButton>(page.get(), "btnOnceki");
    auto *durum = child<QComboBox>(page.get(), "cmbDurum");
    // Two searches go into the history. After Temizle, each Önceki click restores the next older
    // search with all its criteria. The second click therefore also puts cmbDurum back to no
    // selection.
    edt->setText(QStringLiteral("OC"));
    page->Bul();
    edt->setText(QStringLiteral("YAĞ"));
    durum->setCurrentIndex(1);
    page->Bul();
    page->Temizle();
    QTest::mouseClick(onceki, Qt::LeftButton);
    QCOMPARE(edt->text(), QStringLiteral("YAĞ"));
    QCOMPARE(durum->currentIndex(), 1);
    QTest::mouseClick(onceki, Qt::LeftButton);
    QCOMPARE(edt->text(), QStringLiteral("OC"));
    QCOMPARE(durum->currentIndex(), -1);
    QTest::mouseClick(onceki, Qt::LeftButton); // older slots are empty
    QCOMPARE(edt->text(), QString());
}

void TestSearchPage::equivalentsShortcut()
{
    auto page = makePage();
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("OC 90"));
    page->Bul();
    QCOMPARE(gridCodes(*page), QStringList({"P1"}));
    // In the grid itself: the group's products; the group search is not kept in the history.
    page->MuadilleriGoster();
    QCOMPARE(gridCodes(*page), QStringList({"50%_OFF", "P1"}));
    QCOMPARE(child<QLineEdit>(page.get(), "edtMuadil")->text(), QString());
    // Slot 20 still holds OC 90 and slot 19 is empty, so the group search added no entry.
    QCOMPARE(page->gecmis().slot(20).HizliArama, QStringLiteral("OC 90"));
    QCOMPARE(page->gecmis().slot(19).HizliArama, QString());

    // With the equivalents dialog switched on, the page asks for it.
    m_props->MuadilUygulama = true;
    QSignalSpy spy(page.get(), &TAramaSayfasi::muadilDialogIstendi);
    // Row 1 is chosen. The signal carries a value from that row, here "7", instead of the grid
    // being reloaded.
    page->grid()->setCurrentRow(1);
    page->MuadilleriGoster();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("7"));
}

void TestSearchPage::opportunityButton()
{
    auto page = makePage();
    m_props->FCompanyBr = QStringLiteral("hoptan"); // the group code reaches ALTGRUP2 as "E"
    // The button runs a search with the group from FCompanyBr, yet leaves the group code box
    // empty.
    QTest::mouseClick(child<QPushButton>(page.get(), "btnFirsat"), Qt::LeftButton);
    QCOMPARE(gridCodes(*page), QStringList({"ABC\"D"}));
    QCOMPARE(child<QLineEdit>(page.get(), "edtGrupKodu")->text(), QString());
}

void TestSearchPage::addAndViewSwitch()
{
    auto page = makePage();
    QSignalSpy add(page.get(), &TAramaSayfasi::siparisEkle);
    child<QComboBox>(page.get(), "cmbDurum")->setCurrentIndex(0); // the blank item is a criterion
    page->Bul();
    // The blank status alone matches all four fixture products.
    QCOMPARE(page->sonuc().rowCount(), 4);
    QTableView *table = page->grid()->tableView();
    table->setFocus();
    page->grid()->setCurrentRow(2);
    // Row 2 is P1. Enter emits siparisEkle with the row's code and the "liste" source tag.
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(add.count(), 1);
    QCOMPARE(add.at(0).at(0).toString(), QStringLiteral("P1"));
    QCOMPARE(add.at(0).at(1).toString(), QStringLiteral("liste"));
    // A double click on an ordinary cell adds; on the equivalent column it does not.
    const int nameCol = page->grid()->findColumn(QStringLiteral("grdAramaViewSTOKICON"));
    QVERIFY(nameCol >= 0);
    // visualRect is in viewport coordinates, so the double click is sent to the viewport rather
    // than the table.
    const QRect cell = table->visualRect(page->grid()->model()->index(2, nameCol));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(add.count(), 2);

    // The OEM page lists the current row's numbers; Enter there adds the search row.
    page->grid()->setCurrentRow(2);
    auto *pages = child<QTabWidget>(page.get(), "pgcAna");
    // Opening the OEM tab loads the numbers of the current search row: its code in the label and
    // two OEM rows.
    pages->setCurrentIndex(1);
    QCOMPARE(child<QLabel>(page.get(), "lblOemStokKodu")->text(), QStringLiteral("P1"));
    auto *oem = child<DataGrid>(page.get(), "grdOem");
    QCOMPARE(oem->rowSet().rowCount(), 2);
    oem->tableView()->setFocus();
    oem->setCurrentRow(0);
    QTest::keyClick(oem->tableView(), Qt::Key_Return);
    QCOMPARE(add.count(), 3);
    // The code added is the search row's P1, not a value from the OEM row.
    QCOMPARE(add.at(2).at(0).toString(), QStringLiteral("P1"));
    pages->setCurrentIndex(0);

    // The catalogue view is the same grid: every column stays, the picture column shows STOK_IMG
    // 200 pixels wide, and a double click still adds.
    const QList<int> listColumns = page->grid()->visibleColumns();
    page->GorunumDegistir();
    QVERIFY(page->katalogGorunum());
    // The catalogue view switches the search procedure to ap_ListeNew, and the button offers the
    // way back. The second switch restores ap_Liste.
    QCOMPARE(page->aramaProseduru(), QStringLiteral("ap_ListeNew"));
    QCOMPARE(child<QPushButton>(page.get(), "btnGorunum")->text(), QStringLiteral("Liste Görünüm"));
    QVERIFY(!page->grid()->cardMode());
    // Still the table, not a card layout: cardMode is off and the table stays visible.
    QVERIFY(table->isVisible());
    QCOMPARE(page->grid()->visibleColumns(), listColumns);
    const int picture = page->grid()->findColumn(QStringLiteral("grdAramaViewResim"));
    QCOMPARE(page->grid()->columns().at(picture).fieldName, QStringLiteral("STOK_IMG"));
    QCOMPARE(page->grid()->columns().at(picture).width, 200);
    QCOMPARE(page->sonuc().rowCount(), 4);
    page->grid()->setCurrentRow(2);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(page->grid()->model()->index(2, nameCol)).center());
    QCOMPARE(add.count(), 4);
    page->GorunumDegistir();
    QCOMPARE(page->aramaProseduru(), QStringLiteral("ap_Liste"));
}

void TestSearchPage::notePanelQueries()
{
    auto page = makePage();
    TUrunBilgiPaneli *panel = page->urunPaneli();
    // The panel starts hidden.
    QVERIFY(!panel->isVisible());
    child<QComboBox>(page.get(), "cmbDurum")->setCurrentIndex(0);
    page->Bul();
    // Walking all four rows while hidden runs no note query.
    for (int r = 0; r < 4; ++r)
        page->grid()->setCurrentRow(r);
    QCOMPARE(page->notSorguSayisi(), 0); // hidden: no note query at all

    page->UrunPaneliniDegistir(); // F12
    // Opening the panel runs one query, for the current row.
    QVERIFY(panel->isVisible());
    const int shown = page->notSorguSayisi();
    QCOMPARE(shown, 1);
    for (int r = 0; r < 4; ++r)
        page->grid()->setCurrentRow(r);
    QCOMPARE(page->notSorguSayisi(), shown + 4); // one per row change (3 -> 0 -> 1 -> 2 -> 3)
    page->grid()->setCurrentRow(2);
    // Row 2 is P1: its note and prices. 179,14 is the same VAT-inclusive net price the grid hint
    // shows.
    QCOMPARE(panel->memo()->toPlainText(), QStringLiteral("Motor yağı ile birlikte değiştirin."));
    QCOMPARE(panel->listeFiat()->text(), QStringLiteral("200,00"));
    QCOMPARE(panel->kdvNetMaliyet()->text(), QStringLiteral("179,14"));
    QCOMPARE(panel->rateValue(0)->text(), QStringLiteral("10,00"));

    // A new search with the panel open: one query for the opened result.
    const int beforeSearch = page->notSorguSayisi();
    page->Bul();
    QCOMPARE(page->notSorguSayisi(), beforeSearch + 1);
    // Once the panel is hidden again, neither a row change nor a new search runs a note query.
    page->UrunPaneliniDegistir();
    const int hidden = page->notSorguSayisi();
    page->grid()->setCurrentRow(3);
    page->Bul();
    QCOMPARE(page->notSorguSayisi(), hidden);
}

void TestSearchPage::noteCopyBlocked()
{
    // The panel stands alone here, without a page.
    TUrunBilgiPaneli panel;
    panel.show();
    panel.setNote(QStringLiteral("gizli not"));
    TKopyalanmazNot *memo = panel.memo();
    memo->setFocus();
    memo->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("önceki"));
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QApplication::clipboard()->text().isEmpty()); // emptied on release, nothing copied
    // Any key release in the memo empties the clipboard again, even a plain arrow key.
    QApplication::clipboard()->setText(QStringLiteral("başka"));
    QTest::keyClick(memo, Qt::Key_Right);
    QVERIFY(QApplication::clipboard()->text().isEmpty());
    // No context menu and read-only: there is no menu or editing route to the text either.
    QCOMPARE(memo->contextMenuPolicy(), Qt::NoContextMenu);
    QVERIFY(memo->isReadOnly());
}

void TestSearchPage::hintsThroughTheGrid()
{
    auto page = makePage();
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("OC 90"));
    page->Bul();
    RowSetModel *m = page->grid()->model();
    // Reads the tooltip of row 0 in the named column. Row 0 is P1, the only result for OC 90.
    auto hint = [&](const char *column) {
        const int c = page->grid()->findColumn(QString::fromLatin1(column));
        return m->data(m->index(0, c), Qt::ToolTipRole).toString();
    };
    QCOMPARE(hint("grdAramaViewSTOKICON"), QStringLiteral("Bu Sene almış, Sepette var ve farklı sepetlerde 4 adet  var"));
    QCOMPARE(hint("grdAramaViewStokDurum"), QStringLiteral("Stok Var"));
    QCOMPARE(hint("grdAramaViewStokDurum1"), QStringLiteral("Stok Tedarik Sürecinde"));
    QCOMPARE(hint("grdAramaViewmuadil"), QStringLiteral("Muadili var"));
    QCOMPARE(hint("grdAramaViewtamamlayici"), QStringLiteral("Tamamlayıcısı var"));
    QCOMPARE(hint("grdAramaViewKAMPANYA"), QStringLiteral("Yüzde Kampanyası"));
    QCOMPARE(hint("grdAramaViewSTOKNOT"), QStringLiteral("Motor yağı ile birlikte değiştirin."));
    // The price hint shows the discount chain, then the net and VAT-inclusive net prices. The
    // latter equals the sizin_fiat hint below.
    QCOMPARE(hint("grdAramaViewLISTE_FIAT"),
             QStringLiteral("İskonto : %10+5++3\n\nNet Fiyat : 149,28 TL\nKDV'li Net Fiyat : 179,14 TL"));
    QCOMPARE(hint("grdAramaViewsizin_fiat"), QStringLiteral("179,14"));
    // A salesperson with the in-transit setting: the open-order text on the main state.
    m_user = salesperson();
    m_props->YoldaSiparisMiktari = true;
    // The user changed after the search and the hint follows, so hints are built when the model is
    // asked, not when the search ran.
    QCOMPARE(hint("grdAramaViewStokDurum"), QStringLiteral("Siparis Tarihi:01.12.2026 10 Adet\nMüşteri Siparişi :5 Adet"));
    m_props->YoldaSiparisMiktari = false;
    // Balance colours: 5 in the main store green.
    const int bal = page->grid()->findColumn(QStringLiteral("grdAramaViewBakiye"));
    // The balance cell's background comes through BackgroundRole.
    QCOMPARE(m->data(m->index(0, bal), Qt::BackgroundRole).value<QColor>(), QColor(121, 255, 121));
}

void TestSearchPage::pictureViewer()
{
    // JPG, PNG and TIF: three pages, the third empty.
    TfrmResim viewer(*m_engine, QStringLiteral("P1"), QStringLiteral("Yağ Filtresi OC 90"), nullptr);
    // Loads P1's pictures into one page each. The back button stays hidden because no stepping
    // source was given.
    viewer.ResimleriYukle();
    QCOMPARE(viewer.pageCount(), 3);
    QCOMPARE(viewer.pages()->tabText(0), QStringLiteral("Resim 1"));
    QVERIFY(!viewer.findChild<ResimKontrolu *>(QStringLiteral("Image1"))->picture().isNull());
    QVERIFY(!viewer.findChild<ResimKontrolu *>(QStringLiteral("Image2"))->picture().isNull());
    QVERIFY(viewer.findChild<ResimKontrolu *>(QStringLiteral("Image3"))->picture().isNull());
    QVERIFY(!viewer.findChild<QPushButton *>(QStringLiteral("btnGeri"))->isVisibleTo(&viewer));
    // A click toggles fit-to-page and natural size.
    auto *img = viewer.findChild<ResimKontrolu *>(QStringLiteral("Image1"));
    // A picture starts fitted to the page. The click switches it to natural size.
    QVERIFY(img->stretched());
    QTest::mouseClick(img, Qt::LeftButton);
    QVERIFY(!img->stretched());

    // An animated GIF plays.
    {
        // Two solid 20 by 20 frames make a small animation, each given the same frame value.
        QImage a(20, 20, QImage::Format_RGB32), b(20, 20, QImage::Format_RGB32);
        a.fill(Qt::red);
        b.fill(Qt::blue);
        const QByteArray gif = server::demo::writeGif({{a, 10}, {b, 10}});
        ResimKontrolu target;
        // decode returns true and an animated target for a GIF. It returns false with no exception
        // for a TIF. A bare GIF or BMP header raises ResimHatasi.
        QVERIFY(TfrmResim::decode(QStringLiteral("GIF"), gif, &target));
        QVERIFY(target.isAnimated());
        QVERIFY(!TfrmResim::decode(QStringLiteral("TIF"), gif, &target)); // other kinds: empty page
        QVERIFY_THROWS_EXCEPTION(ResimHatasi, TfrmResim::decode(QStringLiteral("GIF"), QByteArray("GIF89a"), &target));
        QVERIFY_THROWS_EXCEPTION(ResimHatasi, TfrmResim::decode(QStringLiteral("BMP"), QByteArray("BM"), &target));
    }

    // A picture that does not decode raises the error; the pages built so far stay.
    TfrmResim broken(*m_engine, QStringLiteral("P3"), QString(), nullptr);
    // P3's picture fails: the exception comes out of ResimleriYukle, and the one page built before
    // it remains.
    QVERIFY_THROWS_EXCEPTION(ResimHatasi, broken.ResimleriYukle());
    QCOMPARE(broken.pageCount(), 1);

    // Stepping through the search result moves the grid too and stays put at the ends.
    auto page = makePage();
    child<QComboBox>(page.get(), "cmbDurum")->setCurrentIndex(0);
    page->Bul();
    page->grid()->setCurrentRow(0);
    // The source wraps the page's grid, so stepping moves the grid's current row. With a source
    // the forward button is visible.
    GridResimKaynagi source(page->grid());
    TfrmResim stepping(*m_engine, page->currentStokKodu(), QString(), &source);
    QVERIFY(stepping.findChild<QPushButton *>(QStringLiteral("btnIleri"))->isVisibleTo(&stepping));
    stepping.Geri();
    // Row 0 is already the first row, so Geri stays on 50%_OFF, a product with no pictures.
    QCOMPARE(page->currentStokKodu(), QStringLiteral("50%_OFF"));
    QCOMPARE(stepping.findChild<QLineEdit *>(QStringLiteral("edtStokKodu"))->text(), QStringLiteral("50%_OFF"));
    QCOMPARE(stepping.pageCount(), 0);
    stepping.Ileri();
    stepping.Ileri();
    // Two steps forward reach row 2, P1: its name and its three picture pages.
    QCOMPARE(page->currentStokKodu(), QStringLiteral("P1"));
    QCOMPARE(stepping.findChild<QLineEdit *>(QStringLiteral("edtStokAdi"))->text(), QStringLiteral("Yağ Filtresi OC 90"));
    QCOMPARE(stepping.pageCount(), 3);
}

void TestSearchPage::menuAndDialogs()
{
    auto page = makePage();
    // All twelve actions, in menu order.
    QMenu *menu = page->grid()->contextMenu();
    QCOMPARE(menu->objectName(), QStringLiteral("pmArama"));
    QStringList texts, visible;
    for (QAction *a : menu->actions()) {
        texts << a->text();
        if (a->isVisible())
            visible << a->text();
    }
    // Six stay visible for a customer. The export and the other hidden items remain hidden.
    QCOMPARE(texts, QStringList({"Takip Listesine Ekle", "Alan Ayarları", "Resim Göster", "Muadillerini Göster",
                                 "Tamamlayıcı Ürünleri Göster", "Excel'e Aktar", "Cari Bazda Stok Hareket",
                                 "Stok Hareket", "Stok Kodu Kopyala", "Stok Bazında Sipariş Bakiyelerini Göster",
                                 "Cari Bazında Sipariş Bakiyelerini Göster", "Ürün Sepet Müşteri Listesi"}));
    // A customer (user type 0): no spreadsheet export; the hidden-at-start items stay hidden.
    QCOMPARE(visible, QStringList({"Takip Listesine Ekle", "Alan Ayarları", "Resim Göster", "Muadillerini Göster",
                                   "Cari Bazda Stok Hareket", "Stok Kodu Kopyala"}));

    // The menu's hooks name the row's product.
    child<QLineEdit>(page.get(), "edtHizliArama")->setText(QStringLiteral("OC 90"));
    page->Bul();
    QSignalSpy watch(page.get(), &TAramaSayfasi::takipListesineEkle);
    QSignalSpy moves(page.get(), &TAramaSayfasi::cariBazdaStokHareketIstendi);
    // Each trigger emits its signal with row 0's code, P1.
    page->findChild<QAction *>(QStringLiteral("mmTakipListesineEkle"))->trigger();
    page->findChild<QAction *>(QStringLiteral("mmCariBazdaStokHareket"))->trigger();
    QCOMPARE(watch.value(0).value(0).toString(), QStringLiteral("P1"));
    QCOMPARE(moves.value(0).value(0).toString(), QStringLiteral("P1"));
    // "Stok Kodu Kopyala" copies the focused cell as text.
    page->grid()->setColumnVisible(QStringLiteral("grdAramaViewstok_kodu"), true);
    QTableView *table = page->grid()->tableView();
    table->setCurrentIndex(page->grid()->model()->index(0, page->grid()->findColumn(QStringLiteral("grdAramaViewstok_kodu"))));
    page->findChild<QAction *>(QStringLiteral("mmStokKoduKopyala"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("P1"));

    // The four small dialogs.
    TfrmMusteriSiparis orders(*m_engine, QStringLiteral("P1"));
    QCOMPARE(orders.windowTitle(), QStringLiteral("Müşteri Sipariş Bakiyeleri"));
    QCOMPARE(orders.grid()->rowSet().rowCount(), 1);
    QCOMPARE(orders.grid()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Kalan Miktar"));
    // The first column's date is shown as day.month.year.
    QCOMPARE(orders.grid()->model()->displayText(0, 0), QStringLiteral("20.11.2026"));
    TfrmMusteriSiparisCari balances(*m_engine, QStringLiteral("C1"));
    QCOMPARE(balances.grid()->rowSet().rowCount(), 1);
    TfrmUrunSepetListesi baskets(*m_engine, QStringLiteral("P1"));
    QCOMPARE(baskets.grid()->rowSet().rowCount(), 2);
    TProgramUser u = customer();
    u.Cariisim = QStringLiteral("Birinci Oto");
    u.CariIl = QStringLiteral("İzmir");
    u.CariIlce = QStringLiteral("Bornova");
    // The card joins city and district with " / ".
    TfrmMusteriBilgi card(u);
    QCOMPARE(card.findChild<QLabel *>(QStringLiteral("lblCariIl"))->text(), QStringLiteral("İzmir / Bornova"));

    // Supplier picker: a released key moves to the first name starting with it; a click chooses.
    TfrmTedarikci picker({QStringLiteral("BOSCH"), QStringLiteral("ÇELİK"), QStringLiteral("MANN"), QStringLiteral("MAHLE")});
    picker.show();
    // The list keeps the given order, so the first name starting with M is MANN, not MAHLE.
    QTest::keyRelease(picker.list(), Qt::Key_M, {}, -1);
    QCOMPARE(picker.list()->currentItem()->text(), QStringLiteral("MANN"));
    // A lower-case ç finds ÇELİK, so locating ignores case under Turkish rules.
    QVERIFY(picker.locate(QStringLiteral("ç")));
    QCOMPARE(picker.list()->currentItem()->text(), QStringLiteral("ÇELİK"));
    const QRect r = picker.list()->visualItemRect(picker.list()->item(3));
    // A click on item 3, MAHLE, makes it the chosen supplier.
    QTest::mouseClick(picker.list()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(picker.secilen(), QStringLiteral("MAHLE"));
}


// The main window moves the result list and the OEM page into its own tab pages; when the window
// goes, the page and those tab pages are destroyed in either order. Neither order may reach a
// destroyed page or grid through the page's event filter or signal connections (run under the
// sanitizers this catches a use after free).
void TestSearchPage::hostTeardownOrder_data()
{
    // One row per destruction order.
    QTest::addColumn<bool>("pageFirst");
    QTest::newRow("search page first") << true;
    QTest::newRow("host pages first") << false;
}

void TestSearchPage::hostTeardownOrder()
{
    QFETCH(bool, pageFirst);
    // The host owns the tab widget, which owns both tab pages through addTab. The page is held
    // apart, so either side can be destroyed first.
    auto host = std::make_unique<QWidget>();
    auto *tabs = new QTabWidget(host.get());
    auto *liste = new QWidget;
    auto *oemPage = new QWidget;
    tabs->addTab(liste, QStringLiteral("Stok Listesi"));
    tabs->addTab(oemPage, QStringLiteral("OEM Numaraları"));
    host->resize(1200, 700);
    host->show();
    auto page = makePage();
    // Moves the result grid into liste and the OEM contents into oemPage. The QPointer turns null
    // once the grid is destroyed, showing who owned it.
    page->SayfalaraYerlestir(tabs, liste, oemPage);
    child<QComboBox>(page.get(), "cmbDurum")->setCurrentIndex(0);
    page->Bul();
    QCOMPARE(page->sonuc().rowCount(), 4);
    QPointer<DataGrid> grid = page->grid();
    QVERIFY(grid && liste->isAncestorOf(grid));
    QTableView *table = grid->tableView();
    // Activates the window and focuses the table so synthetic key and mouse events reach it.
    host->activateWindow();
    table->setFocus();
    grid->setCurrentRow(1);
    QSignalSpy add(page.get(), &TAramaSayfasi::siparisEkle);
    const int nameCol = grid->findColumn(QStringLiteral("grdAramaViewSTOKICON"));
    QVERIFY(nameCol >= 0);
    const QRect cell = table->visualRect(grid->model()->index(1, nameCol));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(add.count(), 1); // the page's filter handles the moved grid's double click

    if (pageFirst) {
        page.reset();
        // The grid lives on in the host: it still takes clicks, keys and tab changes.
        QVERIFY(grid);
        // Double click, Enter and tab changes reach the moved grid after the page is gone.
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(table, Qt::Key_Return);
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        // Destroying the host takes the grid with it.
        host.reset();
        QVERIFY(!grid);
    } else {
        host.reset();
        QVERIFY(!grid);
        // The host's destruction emitted no further siparisEkle. The page is then destroyed with
        // its grid already gone.
        QCOMPARE(add.count(), 1);
        page.reset();
    }
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSearchPage)
#include "test_search_page.moc"
