// One user's way through the whole program on a fresh embedded central database: the login dialog,
// a search on the "Arama" page, a product added from the result list through the quantity dialog,
// the basket page with the line and its totals, and the order sent into tb_siparis. Then the staff's
// way: "Sipariş Onay" lists the order on the approval timer, the detail dialog edits a line, gives
// the accounting approval and transfers it into the ERP with the printed form, and the customer's
// "Onaylanmış Siparişler" shows it with the ERP document number.

#include "name_lookup.h"
#include "basket_page.h"
#include "erp/erp_order_form.h"
#include "order_approval_page.h"
#include "order_detail_dialog.h"
#include "order_dialogs.h"
#include "data_grid.h"
#include "data_liste_modul.h"
#include "program_fixture.h"
#include "db_query.h"
#include "report_document.h"
#include "embedded_server.h"
#include "file_version.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "delivery_dialogs.h"
#include "main_window.h"
#include "payment.h"
#include "product_panel.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "search_page.h"
#include "siparis_ekle_dialog.h"
#include "startup.h"

#include <QRegularExpression>
#include <QApplication>
#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace varendo;
using varendo::testing::Program;

namespace {


double scalar(StatementEngine &db, const QString &sql)
{
    DbQuery q(db, sql);
    q.exec();
    return q.next() ? q.real(u"N") : -1;
}

} // namespace

class TestIntegration : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void init()
    {
        // A name look-up that finds nothing fails the test that caused it.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(kNameMissWarning))));
    }

    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path()));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), QStringLiteral("DEMO01"));
    }

    void searchAddToBasketAndOrder()
    {
        RecordingPresenter presenter; // every question answered "Evet"
        ScopedPresenter scope(&presenter);
        {
            // The server asks for this program's version; the customer starts with an empty basket.
            Program admin;
            admin.user.TerninalNo = 1;
            QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
            DbQuery q(admin.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V"));
            q.bind(QStringLiteral(":V"), ProgramVersionText());
            q.exec();
            DbQuery d(admin.module.sirket(), QStringLiteral("delete from tb_sepet where cari_kodu=:C"));
            d.bind(QStringLiteral(":C"), QStringLiteral("DEMO01"));
            d.exec();
        }

        Program p;
        p.window.resize(1280, 800);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));

        // The user types into the login dialog and into the quantity dialog when they come up.
        QString quantityTyped;
        QString dialogTitle;
        QTimer driver;
        driver.setInterval(20);
        bool loggedIn = false;
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *login = qobject_cast<TfrmGirisEkrani *>(w); login && !loggedIn) {
                    loggedIn = true;
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DEMO01"));
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                    login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
                } else if (auto *dialog = qobject_cast<TfrmSiparisEkle *>(w); dialog && quantityTyped.isEmpty()) {
                    // The smallest quantity the dialog allows: the minimum order quantity it shows.
                    auto *miktar = dialog->findChild<QLineEdit *>(QStringLiteral("edtMiktar"));
                    quantityTyped = QStringLiteral("3");
                    miktar->setText(quantityTyped);
                    dialogTitle = dialog->findChild<QLabel *>(QStringLiteral("lblBaslik"))->text();
                    dialog->findChild<QPushButton *>(QStringLiteral("btnSepeteEkle"))->click();
                    if (dialog->isVisible()) // refused (minimum, case): the dialog says why; give up
                        dialog->reject();
                }
            }
        });
        driver.start();

        StartupHooks hooks;
        bool terminated = false;
        hooks.terminate = [&] { terminated = true; };
        QVERIFY2(RunStartup(p.window, p.module, hooks), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        QVERIFY(!terminated);
        QCOMPARE(p.user.CariKodu, QStringLiteral("DEMO01"));
        QCOMPARE(p.window.currentPageName(), QStringLiteral("tabArama"));
        // Start-up effects on the hosted pages: shipping places and the second payment system.
        QVERIFY(p.window.basketPage()->findChild<QRadioButton *>(QStringLiteral("rdoSevkiyatYeri_0")));
        QCOMPARE(p.window.isPageVisible(QStringLiteral("tabPos2")), LoadSecondPaymentSystem(p.module.sirket()).has_value());

        // Search on the "Arama" page for the first word of a product's name.
        TAramaSayfasi *arama = p.window.searchPage();
        QVERIFY(arama);
        StatementEngine &db = p.module.sirket();
        QString word;
        {
            DbQuery q(db, QStringLiteral("select STOK_ADI from TB_STOKSABIT order by STOK_KODU"));
            q.exec();
            QVERIFY(q.next());
            word = q.text(u"STOK_ADI").section(QLatin1Char(' '), 0, 0);
        }
        auto *edt = arama->findChild<QLineEdit *>(QStringLiteral("edtHizliArama"));
        QVERIFY(edt);
        QTest::keyClicks(edt, word);
        QTest::keyClick(edt, Qt::Key_Return);
        QVERIFY2(arama->sonucAcik() && arama->sonuc().rowCount() > 0, qPrintable(word));

        // F12 in the result list shows and hides the product panel.
        DataGrid *grid = arama->grid();
        grid->setCurrentRow(0);
        if (grid->tableView()->isVisible()) {
            QWidget *panel = arama->urunPaneli();
            const bool shown = panel->isVisible();
            p.window.activateWindow();
            QTRY_VERIFY(p.window.isActiveWindow());
            grid->tableView()->setFocus();
            QTest::keyClick(grid->tableView(), Qt::Key_F12);
            QCOMPARE(panel->isVisible(), !shown);
            QTest::keyClick(grid->tableView(), Qt::Key_F12);
            QCOMPARE(panel->isVisible(), shown);
        }

        // Enter on the first result row opens the quantity dialog; the line lands in tb_sepet.
        const QString code = arama->currentStokKodu();
        QVERIFY(!code.isEmpty());
        presenter.clear();
        if (grid->tableView()->isVisible()) {
            grid->tableView()->setFocus();
            QTest::keyClick(grid->tableView(), Qt::Key_Return);
        } else {
            Q_EMIT grid->activated(0); // catalogue view: a card opened
        }
        QVERIFY2(!quantityTyped.isEmpty(), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        // A product not yet in the basket: the dialog adds a new line.
        QCOMPARE(dialogTitle, QStringLiteral("Sepete Ürün Ekleme"));
        double miktar = 0;
        {
            DbQuery q(db, QStringLiteral("select miktar from tb_sepet where cari_kodu=:C and stok_kodu=:S"));
            q.bind(QStringLiteral(":C"), QStringLiteral("DEMO01")).bind(QStringLiteral(":S"), code);
            q.exec();
            QVERIFY2(q.next(), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
            miktar = q.real(u"miktar");
        }
        QVERIFY(miktar >= 3);

        // The basket page shows the line with its totals.
        p.window.toolButton(QStringLiteral("btnSepet"))->click();
        QCOMPARE(p.window.currentPageName(), QStringLiteral("tabSepet"));
        TBasketPage *sepet = p.window.basketPage();
        QVERIFY(sepet);
        QCOMPARE(sepet->lineCount(), 1);
        QCOMPARE(sepet->grid()->rowSet().value(0, u"stok_kodu").toString(), code);
        // Totals count the marked lines: nothing yet, then the line's amount once it is marked.
        QCOMPARE(sepet->totals().genelToplam().toDouble(), 0.0);
        sepet->markAll();
        QCOMPARE(sepet->lineCount(), 1);
        QVERIFY(sepet->totals().genelToplam().toDouble() > 0);
        QVERIFY(sepet->totals().genelToplam().toDouble() > sepet->totals().araToplam().toDouble()); // with VAT
        auto *genel = sepet->findChild<QLineEdit *>(QStringLiteral("edtGenelToplam"));
        QVERIFY(genel);
        QCOMPARE(genel->text(), MoneyText(sepet->totals().genelToplam().toDouble()));

        // Send the order with the first shipping type.
        sepet->shippingDialog = [](const RowSet &types) -> std::optional<ShippingChoice> {
            return ShippingChoice{types.isEmpty() ? QString() : asText(types.value(0, u"SEVK_TIPI")), QString()};
        };
        const double lastOrder = scalar(db, QStringLiteral("select coalesce(max(siparis_no),0) as N from tb_siparis"));
        presenter.clear();
        sepet->findChild<QPushButton *>(QStringLiteral("btnSiparisGonder"))->click();
        QVERIFY2(presenter.lastMessage().startsWith(QStringLiteral("Sipariş Başarıyla Kaydedildi")),
                 qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        // Exactly one new order, for this customer, holding the product with the basket's quantity.
        const QString newOrders = QStringLiteral(" from tb_siparis where siparis_no>%1").arg(lastOrder);
        QCOMPARE(scalar(db, QStringLiteral("select count(*) as N") + newOrders), 1.0);
        QCOMPARE(scalar(db, QStringLiteral("select count(*) as N") + newOrders + QStringLiteral(" and cari_kodu='DEMO01'")), 1.0);
        QCOMPARE(scalar(db, QStringLiteral("select sum(miktar) as N from tb_siparisdetay where siparis_no>%1 and stok_kodu='%2'")
                                .arg(lastOrder)
                                .arg(code)),
                 miktar);
        // The ordered line left the basket, and the page shows it.
        QCOMPARE(sepet->lineCount(), 0);

        // The customer shown again while the basket page is in front: the basket is reopened (a line
        // written meanwhile appears); in front of the search page the search runs again.
        {
            DbQuery q(db, QStringLiteral("insert into tb_sepet (cari_kodu, stok_kodu, miktar, terminal_no) values (:C, :S, 2, 1)"));
            q.bind(QStringLiteral(":C"), QStringLiteral("DEMO01")).bind(QStringLiteral(":S"), code);
            q.exec();
        }
        p.window.ShowCustomer();
        QCOMPARE(sepet->lineCount(), 1);
        p.window.showPage(QStringLiteral("tabArama"));
        arama->grid()->setRowSet(RowSet());
        p.window.ShowCustomer();
        QVERIFY(arama->sonuc().rowCount() > 0);
        QCOMPARE(edt->text(), word.toUpper());

        driver.stop();
        p.window.setLoginFlag(false);
        p.window.close();
    }

    void staffApprovesTransfersAndPrints()
    {
        RecordingPresenter presenter; // every question answered "Evet"
        ScopedPresenter scope(&presenter);
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), QStringLiteral("0"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), QStringLiteral("DESTEK"));
        Program p;
        p.window.resize(1280, 800);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));

        // The user's hands: the login, the line edit, the accounting approval, the transfer, the preview.
        enum Step { Login, Edit, Approve, Transfer, Done } step = Login;
        bool dimmedUnderDetail = true;
        int previews = 0;
        int deliveryLines = -1;
        QStringList previewTitles;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible())
                    continue;
                if (auto *login = qobject_cast<TfrmGirisEkrani *>(w); login && step == Login) {
                    step = Edit;
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DESTEK"));
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                    login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
                } else if (auto *edit = qobject_cast<TfrmSepetStokGuncel *>(w)) {
                    edit->miktar()->setText(QStringLiteral("7"));
                    QTimer::singleShot(0, edit, [edit] { edit->findChild<QPushButton *>(QStringLiteral("btnGuncelle"))->click(); });
                } else if (auto *delivery = qobject_cast<TfrmSiparisBirlestirme *>(w);
                           delivery && QApplication::activeModalWidget() == delivery) {
                    // the question after the transfer opens the delivery note with the customer's open lines
                    deliveryLines = delivery->grid()->rowSet().rowCount();
                    QTimer::singleShot(0, delivery, [delivery] { delivery->reject(); });
                } else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(w)) {
                    ++previews;
                    previewTitles << preview->windowTitle();
                    QTimer::singleShot(0, preview, [preview] { preview->reject(); });
                } else if (auto *detail = qobject_cast<TFrmSiparisDetay *>(w);
                           detail && QApplication::activeModalWidget() == detail) {
                    if (step == Edit) {
                        step = Approve;
                        QTimer::singleShot(0, detail, [detail] { detail->satirDuzenle(0); });
                    } else if (step == Approve) {
                        step = Transfer;
                        dimmedUnderDetail = p.window.dimmingWindow()->isVisible();
                        QTimer::singleShot(0, detail, [detail] {
                            detail->findChild<QPushButton *>(QStringLiteral("btnMuhasebeOnay"))->click();
                        });
                    } else if (step == Transfer && detail->header() && detail->header()->muhasebeOnay == QLatin1String("E")) {
                        step = Done;
                        detail->findChild<QCheckBox *>(QStringLiteral("chkBasim"))->setChecked(true);
                        QTimer::singleShot(0, detail, [detail] {
                            detail->findChild<QPushButton *>(QStringLiteral("btnNetsiseAktar"))->click();
                        });
                    }
                }
            }
        });
        driver.start();

        StartupHooks hooks;
        bool terminated = false;
        hooks.terminate = [&] { terminated = true; };
        hooks.chooseCustomer = [] { return QStringLiteral("DEMO01"); };
        QVERIFY2(RunStartup(p.window, p.module, hooks), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        QVERIFY(!terminated);
        QCOMPARE(p.user.KullaniciTipi, 2);
        StatementEngine &db = p.module.sirket();
        const int order = int(scalar(db, QStringLiteral(
            "select max(siparis_no) as N from tb_siparis where cari_kodu='DEMO01' and onaylanmis='H' and kilitli='H'")));
        QVERIFY(order > 0);

        // The approval timer lists the order while the user is elsewhere.
        QTimer *timer = p.window.windowTimer(QStringLiteral("tmrSiparisOnay"));
        QVERIFY(timer && timer->isActive());
        auto *page = p.window.page(QStringLiteral("tabSiparisOnay"))->findChild<TSiparisOnayPage *>();
        QVERIFY(page);
        page->alert = [](const QString &, const QString &) {};
        page->sound = [] {};
        auto rowOf = [&] {
            for (int r = 0; r < page->grid()->rowSet().rowCount(); ++r)
                if (asInt(page->grid()->rowSet().value(r, u"siparis_no")) == order)
                    return r;
            return -1;
        };
        timer->setInterval(20);
        timer->start();
        QTRY_VERIFY(rowOf() >= 0);
        QVERIFY(page->alerts() > 0);
        timer->setInterval(60000);
        p.window.showPage(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSiparisOnay"));

        // Open, edit a line, approve for accounting (the dialog closes), open again and transfer.
        page->grid()->setCurrentRow(rowOf());
        page->siparisAc();
        QCOMPARE(step, Transfer);
        QVERIFY(!dimmedUnderDetail); // the modal-dim handlers are off while the order is open
        QCOMPARE(scalar(db, QStringLiteral("select top 1 miktar as N from tb_siparisdetay where siparis_no=%1 order by inckeyno")
                                .arg(order)), 7.0);
        page->grid()->setCurrentRow(rowOf());
        page->siparisAc();
        QCOMPARE(step, Done);
        QVERIFY2(presenter.messages().contains(QStringLiteral("Sipariş hatasız bir şekilde Netsis'e aktarıldı...")),
                 qPrintable(presenter.messages().join(QStringLiteral(" | "))));
        // The customer's aging report at the accounting approval, then the printed order form.
        QCOMPARE(previews, 2);
        QCOMPARE(previewTitles.value(0), QStringLiteral("Borç Yaşlandırma"));
        if (p.props.IsIrsaliye)
            QVERIFY2(deliveryLines > 0, "the delivery note did not open with the transferred order's lines");
        QString belgeNo;
        {
            DbQuery q(db, QStringLiteral("select entegre_no, onaylanmis from tb_siparis where siparis_no=:N"));
            q.bind(QStringLiteral(":N"), order).exec();
            QVERIFY(q.next());
            QCOMPARE(q.text(u"onaylanmis"), QStringLiteral("E"));
            belgeNo = q.text(u"entegre_no");
        }
        QCOMPARE(belgeNo.size(), 15);
        const Report form = erp::CustomerOrderFormReport(db, belgeNo, QStringLiteral("DEMO01"));
        QVERIFY(form.html.contains(belgeNo));
        QTemporaryDir pdfDir;
        QVERIFY(WriteReportPdf(form, pdfDir.filePath(QStringLiteral("order_form.pdf"))));

        // The customer's "Onaylanmış Siparişler" shows it with the ERP number.
        TProgramUser customer;
        customer.CariKodu = QStringLiteral("DEMO01");
        TSiparisTakipPage approved(customer, QStringLiteral("E"));
        approved.setEngine([&] { return &db; });
        approved.refresh();
        bool found = false;
        for (int r = 0; r < approved.orders()->rowSet().rowCount(); ++r)
            found = found || asText(approved.orders()->rowSet().value(r, u"entegre_no")) == belgeNo;
        QVERIFY(found);

        driver.stop();
        p.window.setLoginFlag(false);
        p.window.close();
    }
};

QTEST_MAIN(TestIntegration)
#include "test_integration.moc"
