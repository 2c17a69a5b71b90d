// The finance area as the user drives it: the warnings and the empty-result messages as one table,
// the movements page with its totals and balance caption, the account password gate, the invoice
// dialog opened from a movement, the calculator dialog, the collections dialog, screenshots.
#include "data_grid.h"
#include "db_query.h"
#include "finance_dialogs.h"
#include "finance_fixture.h"
#include "finance_pages.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "web_page.h"

#include "password_hash.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace varendo;
using namespace finance_fixture;

namespace {

// A stand-in window: one tab per sub-page, as the main window has them.
struct Shell {
    // Tab widget named "tabFinans" that holds every sub-page; the pages call back into it through
    // the host built below.
    QTabWidget tabs;
    // Maps object names to widgets, including "tabFinans" for the tab widget itself; the host's
    // page and setPageContent look names up here.
    QHash<QString, QWidget *> pages;
    // Last name passed to showPage: the sub-page when one is given, otherwise the page.
    QString shown;
    Shell()
    {
        tabs.setObjectName(QStringLiteral("tabFinans"));
        // Each sub-page gets an empty vertical layout so that setPageContent can append content
        // with layout()->addWidget.
        for (const char *name : {"tabCariHareket", "tabEvrakListesi", "tabBABS", "tabBankaHesaplari", "tabPuan",
                                 "tabPlsTahsilat", "tabPlsBolgeYaslandirma", "tabPlsBABS"}) {
            auto *w = new QWidget;
            w->setObjectName(QString::fromLatin1(name));
            new QVBoxLayout(w);
            tabs.addTab(w, QString::fromLatin1(name));
            pages.insert(w->objectName(), w);
        }
        // Registered last so that page("tabFinans") returns the tab widget rather than a sub-page.
        pages.insert(QStringLiteral("tabFinans"), &tabs);
        // Screenshots of the shell are grabbed at this size.
        tabs.resize(1200, 700);
    }
    // Every callback except engine captures this, so the Shell must outlive any TFinancePages
    // built from the returned host.
    FinanceHost host(StatementEngine *engine)
    {
        FinanceHost h;
        h.engine = [engine] { return engine; };
        // QHash::value returns nullptr for a name that was never registered.
        h.page = [this](const QString &n) { return pages.value(n); };
        // Dereferences the looked-up page without checking, so the name must be one registered in
        // the constructor.
        h.setPageContent = [this](const QString &n, QWidget *c) { pages.value(n)->layout()->addWidget(c); };
        h.showPage = [this](const QString &p, const QString &s) {
            // For example, showPage("tabArama", "") records "tabArama". Because that name is not
            // registered, the current tab stays where it is, which is what passwordGate relies on.
            shown = s.isEmpty() ? p : s;
            if (pages.contains(s))
                tabs.setCurrentWidget(pages.value(s));
        };
        // Every page counts as visible, so nothing the pages do is skipped for a hidden page.
        h.isPageVisible = [](const QString &) { return true; };
        // Fixed customer name; the invoice dialog's edtCariIsim is expected to show exactly this
        // text.
        h.customerHeaderName = [] { return QStringLiteral("Ali'nin Oto"); };
        // The tab widget serves as the parent window for dialogs the pages open.
        h.window = [this] { return &tabs; };
        return h;
    }
};

// Saves a PNG of the widget only when VARENDO_SCREENSHOTS is set and non-empty. The directory is
// created first, and ".png" is appended to the name.
void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VARENDO_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
}

// Runs `f` on the next modal dialog of the given class, then closes it.
template <typename D>
void onDialog(std::function<void(D *)> f)
{
    // The 50 ms delay lets the modal dialog's own event loop start before the scan. The check runs
    // only once: if no visible D exists at that moment, f never runs. It must therefore be
    // scheduled before the call that opens the dialog.
    QTimer::singleShot(50, [f] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<D *>(w); d && d->isVisible()) {
                f(d);
                // Rejecting ends the modal loop, so the call that opened the dialog returns and
                // the test continues.
                d->reject();
                return;
            }
    });
}

} // namespace

// One database and engine serve every test function. Changes made through m_db.raw, such as the
// inserts and updates below, stay in place for the functions that run after them.
class TestFinancePages : public QObject {
    Q_OBJECT
    Database m_db;
    // Opened once from m_db and passed to every Shell host and dialog.
    std::unique_ptr<StatementEngine> m_engine;
    // Installed as the message presenter, so shown messages are recorded rather than displayed.
    // Tests clear its entries before the action they check.
    RecordingPresenter m_presenter;

    // Fixture customer with a display name: "C1" gets "Ali'nin Oto", and any other code gets
    // "İkinci Oto".
    TProgramUser customer(const QString &code)
    {
        TProgramUser u = orders_fixture::customer(code);
        u.Cariisim = code == QLatin1String("C1") ? QStringLiteral("Ali'nin Oto") : QStringLiteral("İkinci Oto");
        return u;
    }

private slots:
    void initTestCase()
    {
        // Makes amounts format with '.' grouping and ',' decimals, as the expected texts such as
        // "4.180,00" show.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        m_db.create(FinanceSql());
        m_engine = m_db.open();
        // Undone in cleanupTestCase by passing nullptr.
        SetMessagePresenter(&m_presenter);
    }
    void cleanupTestCase() { SetMessagePresenter(nullptr); }

    // What each operation says for a customer: the warnings at their boundary and the empty results.
    void messages_data()
    {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("message"); // empty: silence
        // Kind of the recorded message entry; -1 in rows that expect no message.
        QTest::addColumn<int>("kind");
        // Number of reports the operation passes to the report sink.
        QTest::addColumn<int>("reports");
        // C1's fixture data yield an overdue amount of 680,00, followed by props.Vade_Mesaj.
        const QString overdue = QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız 680,00 TL Dir.Lütfen ödeyiniz.");
        // A limit of 680 equal to the amount gives silence, while 679 in the next row gives the
        // warning, so the warning needs the amount strictly above the limit.
        QTest::newRow("S1 equal to the limit") << "C1" << "VadeKontrol" << 680.0 << QString() << -1 << 0;
        QTest::newRow("S1 one unit above") << "C1" << "VadeKontrol" << 679.0 << overdue << 1 << 0;
        QTest::newRow("no overdue debt") << "C2" << "VadeKontrol" << 0.0 << QString() << -1 << 0;
        QTest::newRow("cheque due today")
            << "C1" << "CekSenetUyari" << 0.0
            << QStringLiteral("Ödemesi gelen Çek Bulunmaktadır. Senet-Çek bilgilerinize  Finans – Beklemedeki evrak "
                              "listesi bölümünden ulaşabilirsiniz ")
            << 1 << 0;
        QTest::newRow("nothing due today") << "C2" << "CekSenetUyari" << 0.0 << QString() << -1 << 0;
        QTest::newRow("aging without debt") << "C2" << "Yaslandirma" << 0.0
                                            << QStringLiteral("Müşterinin borcu bulunmamaktadır.") << 0 << 0;
        // Aging with debt delivers one report to the sink and shows no message.
        QTest::newRow("aging with debt") << "C1" << "Yaslandirma" << 0.0 << QString() << -1 << 1;
        QTest::newRow("statement without movements") << "C2" << "CariHareketRaporu" << 0.0 << QString() << -1 << 0;
        QTest::newRow("statement") << "C1" << "CariHareketRaporu" << 0.0 << QString() << -1 << 1;
        QTest::newRow("previous year empty") << "C2" << "OncekiSene" << 0.0
                                             << QStringLiteral("Önceki seneden cari hareketi bulunmamaktadır.") << 0 << 0;
        QTest::newRow("previous year") << "C1" << "OncekiSene" << 0.0 << QString() << -1 << 1;
    }
    void messages()
    {
        QFETCH(QString, cari);
        QFETCH(QString, operation);
        QFETCH(double, limit);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(int, reports);
        TProperties props;
        // Both warnings are enabled; only the lower limit changes from row to row.
        props.Vade_UyariSistemi = true;
        props.Vade_GecmisGun = 30;
        props.Vade_AltLimit = limit;
        props.Vade_Mesaj = QStringLiteral("Lütfen ödeyiniz.");
        props.CekSenetBugunUyari = true;
        TProgramUser user = customer(cari);
        // Each row builds its own Shell and pages, so no state carries over between rows.
        Shell shell;
        TFinancePages pages(props, user, shell.host(m_engine.get()));
        pages.install();
        int shown = 0;
        // The sink counts reports instead of showing them.
        pages.setReportSink([&](const Report &) { ++shown; });
        // Cleared after install so that only messages from the operation itself are counted.
        m_presenter.entries.clear();
        if (operation == QLatin1String("VadeKontrol"))
            pages.VadeKontrol();
        else if (operation == QLatin1String("CekSenetUyari"))
            pages.CekSenetUyari();
        else if (operation == QLatin1String("Yaslandirma"))
            pages.YaslandirmaRaporu(cari);
        else if (operation == QLatin1String("CariHareketRaporu"))
            pages.CariHareketRaporu(cari);
        else if (operation == QLatin1String("OncekiSene"))
            pages.btnOncekiSeneClick();
        // Exactly one message when the row expects one, none otherwise.
        QCOMPARE(m_presenter.entries.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(m_presenter.entries.at(0).text, message);
            QCOMPARE(m_presenter.entries.at(0).kind, kind);
        }
        QCOMPARE(shown, reports);
    }

    void warningsOffBySetting()
    {
        TProperties props; // both warnings off
        TProgramUser user = customer(QStringLiteral("C1"));
        Shell shell;
        TFinancePages pages(props, user, shell.host(m_engine.get()));
        pages.install();
        m_presenter.entries.clear();
        pages.VadeKontrol();
        pages.CekSenetUyari();
        // With default properties neither check says anything, even for C1, whose data trigger
        // both warnings when they are enabled.
        QVERIFY(m_presenter.entries.isEmpty());
    }

    void movementsPage()
    {
        TProperties props;
        // Enables the monthly debt grid that grdAylikBorc is checked against below.
        props.AylikBorcGoster = true;
        TProgramUser user = customer(QStringLiteral("C1"));
        Shell shell;
        TFinancePages pages(props, user, shell.host(m_engine.get()));
        pages.install();
        shell.tabs.show();
        pages.btnFinansClick();
        QCOMPARE(shell.shown, QStringLiteral("tabCariHareket"));
        // Clicking btnCariHesap loads C1's movements into grdCarihareket.
        shell.pages.value(QStringLiteral("tabCariHareket"))->findChild<QPushButton *>(QStringLiteral("btnCariHesap"))->click();
        DataGrid *g = pages.grid(QStringLiteral("grdCarihareket"));
        QCOMPARE(g->rowSet().rowCount(), 5);
        auto box = [&](const char *name) { return shell.tabs.findChild<QLineEdit *>(QString::fromLatin1(name))->text(); };
        // Debit total 4180 minus credit total 1500 gives the balance of 2680; debit is larger, so
        // the caption is "Borç Bakiye".
        QCOMPARE(box("edtBorcToplami"), QStringLiteral("4.180,00"));
        QCOMPARE(box("edtAlacakToplami"), QStringLiteral("1.500,00"));
        QCOMPARE(box("edtBakiye"), QStringLiteral("2.680,00"));
        QCOMPARE(pages.balanceCaption(), QStringLiteral("Borç Bakiye"));
        QVERIFY(pages.grid(QStringLiteral("grdAylikBorc"))->rowSet().rowCount() >= 1);
        // The KARGO column stays hidden in the movements grid.
        QVERIFY(!g->isColumnVisible(QStringLiteral("KARGO")));
        shot(&shell.tabs, QStringLiteral("finans_cari_hareket"));

        // a payment row opens nothing; an invoice row opens the invoice with its lines
        int opened = 0;
        // Registered before both double-clicks. The payment row opens no dialog, so the single
        // timer shot is caught by the invoice dialog's modal loop.
        onDialog<TFrmFaturaDetay>([&](TFrmFaturaDetay *d) {
            ++opened;
            QCOMPARE(d->FaturaNo, QStringLiteral("F1"));
            QCOMPARE(d->grid()->rowSet().rowCount(), 2);
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edtCariIsim"))->text(), QStringLiteral("Ali'nin Oto"));
            // Subtotal of invoice F1's two lines, shown in Turkish format.
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("edtAraToplam"))->text(), QStringLiteral("1.000,00"));
            QVERIFY(d->findChild<QPushButton *>(QStringLiteral("btnEBelgeGetir"))->isVisible());
            QVERIFY(!d->findChild<QPushButton *>(QStringLiteral("btnKargomNerede"))->isVisible());
            shot(d, QStringLiteral("fatura_detay"));
            // "E-Belge Getir": without the server's address it says so and opens nothing; with it the
            // document opens on the dialog's own "E-Belge" page (no browser library in this test)
            auto *view = d->findChild<WebPageView *>(QStringLiteral("webEBelge"));
            QVERIFY(view);
            m_presenter.entries.clear();
            d->eBelgeGetir();
            // tb_ayarlar has no EBELGE_ADRES yet, so eBelgeGetir shows EBelgeAdresYok and leaves
            // the view's address empty.
            QCOMPARE(m_presenter.lastMessage(), EBelgeAdresYok);
            QVERIFY(view->address().isEmpty());
            // This address stays set for later tests because the database is shared.
            m_db.raw(QStringLiteral("UPDATE tb_ayarlar SET EBELGE_ADRES = 'https://ebelge.example/goruntule'"));
            SetWebViewLibrary(m_db.dir.filePath(QStringLiteral("no-browser.so")));
            d->eBelgeGetir();
            // The address is the stored base followed by ?musteri=, with the invoice's uuid and
            // tip=EFATURA further on.
            QVERIFY2(view->address().toString().startsWith(QStringLiteral("https://ebelge.example/goruntule?musteri=")),
                     qPrintable(view->address().toString()));
            QVERIFY(view->address().toString().contains(QStringLiteral("uuid=0f8fad5b-d9cb-469f-a165-70867728950e&tip=EFATURA")));
            // Fetching switches the dialog's pgcFatura tabs to the view.
            QCOMPARE(d->findChild<QTabWidget *>(QStringLiteral("pgcFatura"))->currentWidget(), view);
            shot(d, QStringLiteral("fatura_ebelge"));
        });
        pages.hareketCiftTiklandi(3, QStringLiteral("BELGE_NO")); // TAH2
        pages.hareketCiftTiklandi(2, QStringLiteral("BELGE_NO")); // F1
        // Passes only if the payment row opened nothing and the invoice row opened exactly one
        // dialog.
        QCOMPARE(opened, 1);

        // the other sub-pages load when shown
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabBankaHesaplari")));
        // Showing the bank accounts tab loads its grid without any button.
        QCOMPARE(pages.grid(QStringLiteral("grdBanka"))->rowSet().rowCount(), 1);
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabEvrakListesi")));
        // The document list, unlike the bank tab, needs btnEvrakGetir before its grid fills.
        shell.tabs.findChild<QPushButton *>(QStringLiteral("btnEvrakGetir"))->click();
        QCOMPARE(pages.grid(QStringLiteral("grdEvrak"))->rowSet().rowCount(), 2);
        shot(&shell.tabs, QStringLiteral("finans_evrak"));
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabBABS")));
        shot(&shell.tabs, QStringLiteral("finans_babs"));
    }

    // The customer's "BA / BS" shows their own months; the staff page's "Yenile" lists every customer.
    void staffBABSListsEveryCustomer()
    {
        // Adds two March invoices: BA1 with FTIRSIP '1' for C1 and BA2 with FTIRSIP '2' for C2.
        // GENELTOPLAM includes KDV, so BA2's net is 12000 - 2000 = 10000.
        m_db.raw(QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, KDV, GENELTOPLAM) VALUES "
                                "(0, '1', 'BA1', 'C1', '2026-03-04', 1000, 7000), (0, '2', 'BA2', 'C2', '2026-03-09', 2000, 12000)"));
        TProperties props;
        TProgramUser user = customer(QStringLiteral("C1"));
        Shell shell;
        TFinancePages pages(props, user, shell.host(m_engine.get()));
        pages.install();
        shell.tabs.show();
        // Showing the customer's BA/BS tab loads its grid right away.
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabBABS")));
        const RowSet own = pages.grid(QStringLiteral("grdBABS"))->rowSet();
        QCOMPARE(own.rowCount(), 1);
        // The customer's own grid holds only C1's row.
        QCOMPARE(asText(own.value(0, u"CARI_KODU")), QStringLiteral("C1"));
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabPlsBABS")));
        QCOMPARE(pages.grid(QStringLiteral("grdPlsBABS"))->rowSet().rowCount(), 0); // loads on "Yenile" only
        shell.tabs.findChild<QPushButton *>(QStringLiteral("btnPlsBABSYenile"))->click();
        const RowSet all = pages.grid(QStringLiteral("grdPlsBABS"))->rowSet();
        QCOMPARE(all.rowCount(), 2);
        // Joining the two TIP values checks the order: C1's row (BS) comes first, C2's (BA)
        // second.
        QCOMPARE(asText(all.value(0, u"TIP")) + asText(all.value(1, u"TIP")), QStringLiteral("BSBA")); // C1 sells, C2 buys
        // 12000 total minus 2000 KDV.
        QCOMPARE(asReal(all.value(1, u"NETTOPLAM")), 10000.0);
        shot(&shell.tabs, QStringLiteral("finans_pls_babs"));
    }

    void creditBalanceCaption()
    {
        // C3 has a debit of 100 and a credit of 250.
        m_db.raw(QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, BORC, ALACAK, HAREKET_TURU) "
                                "VALUES ('C3', '2026-01-05', '2026-01-05', 'X1', 100, 0, 'B'), "
                                "('C3', '2026-01-06', '2026-01-06', 'X2', 0, 250, 'D')"));
        TProperties props;
        TProgramUser user = customer(QStringLiteral("C3"));
        Shell shell;
        TFinancePages pages(props, user, shell.host(m_engine.get()));
        pages.install();
        // Called directly, without showing the tabs.
        pages.btnCariHesapClick();
        // 250 - 100 = 150, shown without a sign; the credit side is larger, so the caption is
        // "Alacak Bakiye".
        QCOMPARE(shell.tabs.findChild<QLineEdit *>(QStringLiteral("edtBakiye"))->text(), QStringLiteral("150,00"));
        QCOMPARE(pages.balanceCaption(), QStringLiteral("Alacak Bakiye"));
    }

    void passwordGate()
    {
        TProperties props;
        // Turns on the password prompt for the movements page.
        props.IsHesapPassword = true;
        TProgramUser user = customer(QStringLiteral("C1"));
        // Stores the hash of "gizli" as C1's sifre1, so only that text unlocks the account.
        m_db.raw(QStringLiteral("UPDATE tb_carisabit SET sifre1 = '%1' WHERE cari_kod = 'C1'").arg(HashPassword(QStringLiteral("gizli"))));
        Shell shell;
        // Starts on tabEvrakListesi (index 1) before the pages are installed, so that switching to
        // tabCariHareket (index 0) is a real change that brings up the prompt.
        shell.tabs.setCurrentIndex(1);
        TFinancePages pages(props, user, shell.host(m_engine.get()));
        pages.install();
        shell.tabs.show();
        m_presenter.entries.clear();
        // wrong password, then closed: back to the search page
        onDialog<TfrmNetsisSifre>([](TfrmNetsisSifre *d) {
            d->findChild<QLineEdit *>(QStringLiteral("edtSifre"))->setText(QStringLiteral("yanlis"));
            d->tamam();
        });
        // Opens the password dialog modally; the handler above types the wrong text, confirms, and
        // then rejects the dialog.
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabCariHareket")));
        QCOMPARE(m_presenter.entries.size(), 1);
        // The expected text is matched exactly as the pages produce it.
        QCOMPARE(m_presenter.entries.at(0).text, QStringLiteral("Gridiğiniz bilgiler yanlış tekrar deneyiniz.."));
        // The pages send the user to "tabArama", which the Shell does not register, so only shown
        // records it.
        QCOMPARE(shell.shown, QStringLiteral("tabArama"));
        QVERIFY(!pages.hesapAcik());
        // right password: unlocked while staying in the area, asked again on the next visit
        shell.tabs.setCurrentIndex(1);
        // Unlike onDialog, this handler never rejects, so confirming the correct password must
        // close the dialog by itself.
        QTimer::singleShot(50, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<TfrmNetsisSifre *>(w); d && d->isVisible()) {
                    d->findChild<QLineEdit *>(QStringLiteral("edtSifre"))->setText(QStringLiteral("gizli"));
                    d->tamam();
                }
        });
        shell.tabs.setCurrentWidget(shell.pages.value(QStringLiteral("tabCariHareket")));
        QVERIFY(pages.hesapAcik());
        // Hiding the area locks the account again.
        shell.tabs.hide();
        QVERIFY(!pages.hesapAcik());
    }

    void calculatorDialog()
    {
        TFrmVade dlg;
        dlg.show();
        // The dialog must be exposed before its editors are driven.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto *baz = dlg.findChild<QDateEdit *>(QStringLiteral("edtBazTarihi"));
        auto *vade = dlg.findChild<QDateEdit *>(QStringLiteral("edtVadeTarihi"));
        auto *tutar = dlg.findChild<QLineEdit *>(QStringLiteral("edtTutar"));
        baz->setDate(QDate(2026, 3, 1));
        dlg.bazTarihDegistir();
        // Both base-date handlers run, as the user's edit and release would trigger them.
        dlg.bazTarihBirakildi();
        vade->setDate(QDate(2026, 3, 11));
        // Typed with Turkish grouping; read as 1000.
        tutar->setText(QStringLiteral("1.000,00"));
        dlg.tutarGirildi();
        vade->setDate(QDate(2026, 3, 31));
        tutar->setText(QStringLiteral("3000"));
        dlg.tutarGirildi();
        // Rows of 1000 at 10 days and 3000 at 30 days: (1000*10 + 3000*30) / 4000 = 25 days after
        // 1 March, which is 26.03.2026, with a total of 4.000,00.
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("edtToplam"))->text(), QStringLiteral("4.000,00"));
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("edtOrtGun"))->text(), QStringLiteral("25"));
        QCOMPARE(dlg.findChild<QLineEdit *>(QStringLiteral("edtOrtVade"))->text(), QStringLiteral("26.03.2026"));
        // The base date stays locked while rows exist.
        QVERIFY(!baz->isEnabled());
        // a bad amount is refused with a message and nothing entered
        m_presenter.entries.clear();
        tutar->setText(QStringLiteral("12x"));
        dlg.tutarGirildi();
        QCOMPARE(m_presenter.entries.size(), 1);
        // The refused amount adds no row; the two earlier rows remain.
        QCOMPARE(dlg.hesap().satirlar().size(), 2);
        tutar->setText(QStringLiteral("0"));
        shot(&dlg, QStringLiteral("vade_hesaplama"));
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("btnTemizle")), Qt::LeftButton);
        // btnTemizle empties the rows and unlocks the base date.
        QVERIFY(dlg.hesap().satirlar().isEmpty());
        QVERIFY(baz->isEnabled());
    }

    void collectionsDialog()
    {
        // A salesperson user for C1.
        TProgramUser user = orders_fixture::salesperson(QStringLiteral("C1"));
        m_presenter.entries.clear();
        // With no recorded answers, any question the dialog asked would show up in entries, which
        // is checked after the dialog closes.
        m_presenter.answers.clear();
        {
            // Scoped so the dialog is destroyed before the store is opened again below.
            TfrmTahsilat dlg(*m_engine, user, QStringLiteral("C1"), QStringLiteral("Ali'nin Oto"), QDate::currentDate());
            dlg.show();
            // No collections have been stored for C1 today yet, so this counts as a new visit.
            QVERIFY(dlg.depo().ziyaretYeni());
            auto *sekil = dlg.findChild<QComboBox *>(QStringLiteral("cmbTahsilatSekli"));
            auto *vade = dlg.findChild<QDateEdit *>(QStringLiteral("edtVade"));
            auto *miktar = dlg.findChild<QLineEdit *>(QStringLiteral("edtTahsilatMiktari"));
            sekil->setCurrentText(QStringLiteral("Havale"));
            // Havale has no due date: the editor is disabled and held at today.
            QVERIFY(!vade->isEnabled());
            QCOMPARE(vade->date(), QDate::currentDate());
            sekil->setCurrentText(QStringLiteral("Çek"));
            QVERIFY(vade->isEnabled());
            vade->setDate(QDate::currentDate().addDays(10));
            // With Turkish grouping this counts as 1000; the 4000 total below depends on it.
            miktar->setText(QStringLiteral("1.000"));
            dlg.tahsilatKaydet();
            sekil->setCurrentText(QStringLiteral("Senet"));
            vade->setDate(QDate::currentDate().addDays(30));
            miktar->setText(QStringLiteral("3000"));
            dlg.tahsilatKaydet();
            miktar->setText(QStringLiteral("0"));
            dlg.tahsilatKaydet(); // silently refused
            QCOMPARE(dlg.grid()->rowSet().rowCount(), 2);
            QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblBelgeAdedi"))->text(), QStringLiteral("2"));
            // 1000 + 3000; the average due date is (1000*10 + 3000*30) / 4000 = 25 days from
            // today.
            QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblToplam"))->text(), QStringLiteral("4000"));
            QCOMPARE(dlg.findChild<QLabel *>(QStringLiteral("lblOrtalamaVade"))->text(),
                     QDate::currentDate().addDays(25).toString(QStringLiteral("dd.MM.yyyy")));
            shot(&dlg, QStringLiteral("tahsilat"));
            // Accepting stores both collections for the visit.
            dlg.accept();
        }
        QVERIFY(m_presenter.entries.isEmpty()); // stored without asking
        // A fresh store for the same customer and day reads back what the dialog saved.
        TahsilatDeposu d(*m_engine, QStringLiteral("C1"), QDate::currentDate(), QStringLiteral("PL1"));
        d.ac();
        // The visit now exists, so it is no longer new.
        QVERIFY(!d.ziyaretYeni());
        QCOMPARE(d.liste().rowCount(), 2);
    }
};

QTEST_MAIN(TestFinancePages)
#include "test_finance_pages.moc"
