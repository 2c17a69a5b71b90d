// Delivery notes, order closing and balance requests as the users do them in the real program on the
// demo database: DEMO01 asks from "Sipariş Bakiyeleri" for an open line to be shipped; DESTEK settles
// that request from "Sipariş Bakiye İşlemleri" with a delivery note that prints, delivers a customer's
// ready lines from "Sevke Hazır", and closes the rest of another order from "Sipariş Kapama". Also the
// demo's overdue debts (DEMO04 over the warning limit, DEMO02 exactly at it). With VARENDO_SCREENSHOTS
// set, every screen on the way and the printed note's pages are saved as pictures.

#include "account_reports.h"
#include "data_grid.h"
#include "db_query.h"
#include "delivery_dialogs.h"
#include "erp/erp_order_form.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "program_fixture.h"
#include "recording_presenter.h"
#include "report_document.h"
#include "startup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace varendo;
using varendo::testing::Program;

namespace {

// Drives the real program end to end on a fresh test installation. Each test slot builds a
// Program, logs in through start(), opens pages by tab name and replaces a page's runDialog hook
// with a lambda that fills in and confirms the dialog as a user would. It then checks the outcome
// with SQL counts through number(). The slots must run in declaration order:
// customerAsksForShipment stores the chosen order number and stock code in m_fisNo and m_stokKodu,
// and staffDeliversClosesAndSettles looks them up later. Request is the note text that ties the
// saved request to the row picked later on the staff page.
const QString Request = QStringLiteral("Hafta içi gönderin");

// Saves a picture of w only when VARENDO_SCREENSHOTS names a folder, creating the folder on
// demand. Otherwise it returns at once, so the walk runs the same with or without pictures.
void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("VARENDO_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QCoreApplication::processEvents(); // the layout follows the last change first
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The printed note's pages as pictures (pdftoppm), beside the screenshots.
void notePictures(const Report &r, const QString &name)
{
    const QString dir = qEnvironmentVariable("VARENDO_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    const QString pdf = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
    // Page pictures are made only if the PDF was written. The converter's exit code is not
    // checked, so if the converter cannot run, only the PDF is left and the test does not fail.
    if (WriteReportPdf(r, pdf))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"), pdf,
                                                       dir + QLatin1Char('/') + name});
}

// Returns the first column of the first row as a number, or -1 when no row comes back. A count
// query therefore yields 0 or more; a single matching line gives 1.0, which the QCOMPARE calls
// compare against.
double number(StatementEngine &db, const QString &sql, const QVariantHash &params = {})
{
    const RowSet r = db.execute(sql, params);
    return r.rowCount() ? asReal(r.value(0, 0)) : -1;
}

// Returns the first child page of type T whose grid has the given object name, or nullptr. Several
// pages share the type TDeliveryListPage, so the grid name is what tells them apart.
template <typename T> T *pageWithGrid(QWidget &window, const QString &grid)
{
    for (T *p : window.findChildren<T *>())
        if (p->grid()->objectName() == grid)
            return p;
    return nullptr;
}

// Selects the rows of `g` for which `pick` says so, in order.
void selectRows(DataGrid *g, const std::function<bool(const RowSet &, int)> &pick)
{
    QTableView *v = g->tableView();
    // Starts from an empty selection so that only the rows picked here are acted on.
    v->clearSelection();
    for (int r = 0; r < g->rowSet().rowCount(); ++r)
        if (pick(g->rowSet(), r)) {
            // The current row is moved first and then currentIndex is added to the selection. This
            // leaves the last picked row current, and a caller reads it back to check its
            // ACIKLAMA.
            g->setCurrentRow(r);
            v->selectionModel()->select(v->currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
}

// The dialogs list the lines of the branch in their picker: tries each branch until lines come.
template <typename D> int loadInSomeBranch(D *dlg)
{
    // The branch picker is the dialog's first QComboBox. Without one the loop does not run, and
    // the count of whatever is already loaded is returned.
    auto *sube = dlg->template findChild<QComboBox *>();
    // Stops at the first branch whose reload yields rows, so that branch stays selected. If no
    // branch has lines, the last branch stays selected and 0 is returned.
    for (int i = 0; sube && i < sube->count() && dlg->grid()->rowSet().rowCount() == 0; ++i) {
        sube->setCurrentIndex(i);
        dlg->stoklariGetir();
    }
    return dlg->grid()->rowSet().rowCount();
}

} // namespace

// Each slot starts its own Program and closes it at the end. Only m_home and the two order fields
// carry over from one slot to the next.
class TestDeliveryWalk : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    // Order number and stock code of the line the customer asked to ship. They stay empty until
    // customerAsksForShipment sets them, and staffDeliversClosesAndSettles checks this before
    // anything else.
    QString m_fisNo, m_stokKodu;

    // The program as main() starts it, logged in through its login dialog.
    bool start(Program &p, const QString &user, const QString &mode, RecordingPresenter &presenter)
    {
        // The workstation settings are written before the window appears, so startup reads this
        // user and login mode. The terminal number is always 1.
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), mode);
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), user);
        p.window.resize(1280, 800);
        p.window.show();
        // A window that never gets exposed makes start return false instead of waiting on.
        if (!QTest::qWaitForWindowExposed(&p.window))
            return false;
        bool typed = false;
        // The login dialog is filled in from a timer rather than before the call, so it is
        // answered while RunStartup is waiting for it. The timer polls the top-level widgets every
        // 20 ms.
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *login = qobject_cast<TfrmGirisEkrani *>(w); login && login->isVisible() && !typed) {
                    // typed is set before the click, so a login dialog still visible at a later
                    // tick is not filled in a second time.
                    typed = true;
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(user);
                    login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                    login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
                }
        });
        driver.start();
        // terminate only records that it was asked for, and such a request makes start return
        // false. chooseCustomer always answers DEMO01.
        StartupHooks hooks;
        bool terminated = false;
        hooks.terminate = [&] { terminated = true; };
        hooks.chooseCustomer = [] { return QStringLiteral("DEMO01"); };
        const bool ok = RunStartup(p.window, p.module, hooks) && !terminated;
        if (!ok)
            qWarning() << presenter.messages();
        return ok;
    }

private Q_SLOTS:
    // All slots run against one installation created under m_home. VARENDO_HOME points the program
    // there before any Program is built.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path()));
    }

    // DEMO01 asks for the line with the most stock to be shipped.
    void customerAsksForShipment()
    {
        RecordingPresenter presenter; // every question answered "Evet"
        ScopedPresenter scope(&presenter);
        Program p;
        QVERIFY(start(p, QStringLiteral("DEMO01"), QStringLiteral("1"), presenter));
        p.window.showPage(QStringLiteral("tabSiparis"), QStringLiteral("tab_SiparisBakiye"));
        auto *page = p.window.findChild<TSiparisBakiyePage *>();
        QVERIFY(page);
        // QTRY_VERIFY retries until rows appear or its timeout ends, since the grid may fill after
        // the page is shown.
        QTRY_VERIFY(page->grid()->rowSet().rowCount() > 0);
        const RowSet &rows = page->grid()->rowSet();
        StatementEngine &db = p.module.sirket();
        // a line of an ordinary order (the delivery lists leave type 1/3, "Y" orders and "P" lines out)
        auto deliverable = [&](int r) {
            // Counts lines of that order and stock code under the same filters the delivery lists
            // use. Any count above zero makes the row deliverable.
            return number(db, QStringLiteral("select count(*) from TBLSIPATRA t join TBLSIPAMAS m on m.FATIRS_NO = t.FISNO "
                                             "and m.FTIRSIP = '6' where t.FISNO = :f and t.STOK_KODU = :s and m.TIPI not in (1, 3) "
                                             "and ifnull(m.UPDATE_KODU, '') <> 'Y' and ifnull(t.C_YEDEK6, '') <> 'P'"),
                          {{QStringLiteral("f"), asText(rows.value(r, u"FISNO"))},
                           {QStringLiteral("s"), asText(rows.value(r, u"stok_kodu"))}})
                   > 0;
        };
        // Picks, among deliverable rows with positive STOK_BAKIYE, the one with the largest
        // balance. Ties keep the earlier row because the comparison is strict, e.g. balances 5,
        // 12, 12 choose the second row.
        int best = -1;
        for (int r = 0; r < rows.rowCount(); ++r)
            if (asReal(rows.value(r, u"STOK_BAKIYE")) > 0 && deliverable(r)
                && (best < 0 || asReal(rows.value(r, u"STOK_BAKIYE")) > asReal(rows.value(best, u"STOK_BAKIYE"))))
                best = r;
        QVERIFY2(best >= 0, "no deliverable open line of DEMO01 has stock");
        m_fisNo = asText(rows.value(best, u"FISNO"));
        m_stokKodu = asText(rows.value(best, u"stok_kodu"));
        shot(&p.window, QStringLiteral("walk_01_siparis_bakiyeleri"));
        bool saved = false;
        // Stands in for running the dialog: shows it, sets a SEVK action with the Request note on
        // row best, and saves. saved records whether kaydet accepted the dialog, and that result
        // is what siparisIslemleri gets back.
        page->runDialog = [&](QDialog &d) {
            auto *dlg = qobject_cast<TfrmSiparisBakiyeIslem *>(&d);
            dlg->show();
            dlg->setAction(best, QStringLiteral("SEVK"), Request);
            shot(dlg, QStringLiteral("walk_02_bakiye_islem"));
            dlg->kaydet();
            saved = dlg->result() == QDialog::Accepted;
            return dlg->result();
        };
        page->siparisIslemleri();
        QVERIFY2(saved, qPrintable(presenter.messages().join(u'|')));
        // Exactly one open (durum 'A') SEVK request must exist for this customer, order, stock
        // code and note.
        QCOMPARE(number(db, QStringLiteral("select count(*) from tb_siparisbakiyeislem where cari_kod='DEMO01' and durum='A' "
                                           "and islem='SEVK' and ACIKLAMA=:a and stok_kodu=:s and siparis_no=:f"),
                        {{QStringLiteral("a"), Request}, {QStringLiteral("s"), m_stokKodu}, {QStringLiteral("f"), m_fisNo}}),
                 1.0);
        p.window.setLoginFlag(false);
        p.window.close();
    }

    // The demo's overdue debts: DEMO04 is over the warning limit and is told so at login, DEMO02 is
    // exactly at it (no warning).
    void overdueDemoCustomers()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        QVERIFY(start(p, QStringLiteral("DEMO04"), QStringLiteral("1"), presenter));
        // Any overdue warning is shown during start, so the presenter's messages already hold it
        // here.
        const QStringList shown = presenter.messages();
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                             [](const QString &m) { return m.startsWith(QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız 3.250,40 TL")); }),
                 qPrintable(shown.join(u'|')));
        // The two comparisons pin both sides of the warning limit: DEMO04's amount is 2250.40
        // above Vade_AltLimit, and DEMO02's amount equals it exactly.
        QCOMPARE(VadeKontrolTutari(p.module.sirket(), QStringLiteral("DEMO04"), p.props.Vade_GecmisGun), p.props.Vade_AltLimit + 2250.40);
        QCOMPARE(VadeKontrolTutari(p.module.sirket(), QStringLiteral("DEMO02"), p.props.Vade_GecmisGun), p.props.Vade_AltLimit);
        p.window.setLoginFlag(false);
        p.window.close();
    }

    // DESTEK settles it with a printed note, delivers another customer's ready lines, closes an order.
    void staffDeliversClosesAndSettles()
    {
        // Needs customerAsksForShipment to have run earlier in this process. Run alone, this slot
        // fails here instead of searching for a request that was never made.
        QVERIFY2(!m_fisNo.isEmpty(), "the customer's request comes first");
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        Program p;
        // Staff log in with login mode 0, whereas the customer slots use 1.
        QVERIFY(start(p, QStringLiteral("DESTEK"), QStringLiteral("0"), presenter));
        StatementEngine &db = p.module.sirket();
        QStringList previews;
        QTimer driver;
        driver.setInterval(30);
        // Print previews open as top-level dialogs. Every 30 ms this records the title of each
        // visible one and saves its picture, numbered from 04: the first preview gives
        // walk_04_baski_onizleme and the second walk_05. previews.size() is the count the later
        // steps wait on.
        connect(&driver, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *preview = qobject_cast<QPrintPreviewDialog *>(w); preview && preview->isVisible()) {
                    previews << preview->windowTitle();
                    preview->resize(900, 1000);
                    shot(preview, QStringLiteral("walk_%1_baski_onizleme").arg(previews.size() + 3, 2, 10, QLatin1Char('0')));
                    // Rejecting is deferred to a zero timer, so the preview closes after this
                    // timer slot returns and the printing code can continue.
                    QTimer::singleShot(0, preview, [preview] { preview->reject(); });
                }
        });
        driver.start();

        // 1. "Sipariş Bakiye İşlemleri": the customer's request, settled by a delivery note that prints.
        p.window.showPage(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSdBakiyeIslem"));
        auto *actions = pageWithGrid<TDeliveryListPage>(p.window, QStringLiteral("grdSdBakiyeIslem"));
        QVERIFY(actions);
        QTRY_VERIFY(actions->grid()->rowSet().rowCount() > 0);
        // Selects every row carrying the Request note, then checks that the current row is one of
        // them.
        selectRows(actions->grid(), [](const RowSet &r, int i) { return asText(r.value(i, u"ACIKLAMA")) == Request; });
        QCOMPARE(asText(actions->grid()->rowSet().value(actions->grid()->currentRow(), u"ACIKLAMA")), Request);
        shot(&p.window, QStringLiteral("walk_03_bakiye_islemleri"));
        QString note;
        // Loads lines from the first branch that has any, selects the requested order line, ticks
        // printing and creates the delivery note. The hook reports Accepted whatever
        // irsaliyeOlustur did, so success is checked afterwards through messages and database
        // counts.
        actions->runDialog = [&](QDialog &d) {
            auto *dlg = qobject_cast<TfrmSiparisBirlestirme *>(&d);
            dlg->resize(1200, 650);
            dlg->show();
            loadInSomeBranch(dlg);
            selectRows(dlg->grid(), [&](const RowSet &r, int i) {
                return asText(r.value(i, u"FISNO")) == m_fisNo && asText(r.value(i, u"STOK_KODU")) == m_stokKodu;
            });
            dlg->findChild<QCheckBox *>(QStringLiteral("chkBasim"))->setChecked(true); // print it
            shot(dlg, QStringLiteral("walk_04_irsaliye_talepten"));
            dlg->irsaliyeOlustur();
            return int(QDialog::Accepted);
        };
        // Activating the row opens the dialog, which the hook above runs.
        actions->rowActivated();
        QVERIFY2(presenter.messages().contains(DeliveryTexts::IrsaliyeTamam), qPrintable(presenter.messages().join(u'|')));
        // The settled request is now counted with durum 'K'; the earlier check found it with 'A'.
        QCOMPARE(number(db, QStringLiteral("select count(*) from tb_siparisbakiyeislem where ACIKLAMA=:a and durum='K'"),
                        {{QStringLiteral("a"), Request}}),
                 1.0);
        // Waits until the preview timer has seen the printed note.
        QTRY_COMPARE(previews.size(), 1);
        QVERIFY2(previews.first().startsWith(QStringLiteral("Sipariş Kontrol Fişi")), qPrintable(previews.first()));
        // The note number is the last space-separated word of the preview title: a title "Sipariş
        // Kontrol Fişi N" gives N.
        note = previews.first().section(u' ', -1);
        // Exactly one stock movement line of that note must carry the requested order number and
        // stock code.
        QCOMPARE(number(db, QStringLiteral("select count(*) from TBLSTHAR where FISNO=:n and STHAR_SIPNUM=:f and STOK_KODU=:s"),
                        {{QStringLiteral("n"), note}, {QStringLiteral("f"), m_fisNo}, {QStringLiteral("s"), m_stokKodu}}),
                 1.0);
        // The report is rebuilt here only for the page pictures and does not affect the checks.
        notePictures(erp::DeliveryControlReport(p.module.openNetsis(), note, QStringLiteral("DEMO01"), QStringLiteral("DESTEK")),
                     QStringLiteral("walk_irsaliye"));

        // 2. "Sevke Hazır": a customer's ready lines, all of them in one note.
        p.window.showPage(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSdIrsaliye"));
        auto *ready = pageWithGrid<TDeliveryListPage>(p.window, QStringLiteral("grdSevkeHazir"));
        QVERIFY(ready);
        QTRY_VERIFY(ready->grid()->rowSet().rowCount() > 0);
        shot(&p.window, QStringLiteral("walk_06_sevke_hazir"));
        // The first ready row gives the customer. It is made current before the dialog opens, and
        // cari is printed if the dialog lists nothing.
        const QString cari = asText(ready->grid()->rowSet().value(0, u"CARI_KOD"));
        ready->grid()->setCurrentRow(0);
        // FTIRSIP '3' documents are counted before and after, so exactly one new one shows that
        // all the selected lines went into a single note.
        const double notesBefore = number(db, QStringLiteral("select count(*) from TBLFATUIRS where FTIRSIP='3'"));
        int listed = 0;
        ready->runDialog = [&](QDialog &d) {
            auto *dlg = qobject_cast<TfrmSiparisBirlestirme *>(&d);
            dlg->resize(1200, 650);
            dlg->show();
            listed = loadInSomeBranch(dlg);
            // Every listed line is selected, so all of them go into the one note.
            dlg->grid()->tableView()->selectAll();
            dlg->findChild<QCheckBox *>(QStringLiteral("chkBasim"))->setChecked(true);
            shot(dlg, QStringLiteral("walk_07_irsaliye_sevke_hazir"));
            dlg->irsaliyeOlustur();
            return int(QDialog::Accepted);
        };
        ready->rowActivated();
        QVERIFY2(listed > 0, qPrintable(cari));
        QCOMPARE(number(db, QStringLiteral("select count(*) from TBLFATUIRS where FTIRSIP='3'")), notesBefore + 1);
        // The second preview is the note printed from the ready lines.
        QTRY_COMPARE(previews.size(), 2);

        // 3. "Sipariş Kapama": the rest of another order is closed.
        p.window.showPage(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSdSiparisKapama"));
        auto *unshippable = pageWithGrid<TDeliveryListPage>(p.window, QStringLiteral("grdSevkEdilemeyen"));
        QVERIFY(unshippable);
        QTRY_VERIFY(unshippable->grid()->rowSet().rowCount() > 0);
        shot(&p.window, QStringLiteral("walk_08_sevk_edilemeyen"));
        const QString order = asText(unshippable->grid()->rowSet().value(0, u"fisno"));
        // Counts the order's lines with STHAR_HTUR 'H' before closing; closing must leave fewer.
        const double openBefore = number(db, QStringLiteral("select count(*) from TBLSIPATRA where FISNO=:f and STHAR_HTUR='H'"),
                                         {{QStringLiteral("f"), order}});
        int closing = 0;
        unshippable->runDialog = [&](QDialog &d) {
            // This hook returns Rejected when the dialog is not the closing dialog or has no
            // order-number field. The slot then fails at the closing > 0 check rather than
            // dereferencing a null pointer.
            auto *dlg = qobject_cast<TfrmSiparisKapatma *>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->resize(1200, 650);
            dlg->show();
            auto *no = dlg->findChild<QLineEdit *>(QStringLiteral("edtSiparisNo"));
            if (!no)
                return int(QDialog::Rejected);
            // The order number is entered before the branches are tried, so every reload lists
            // lines for this order.
            no->setText(order);
            closing = loadInSomeBranch(dlg);
            dlg->grid()->tableView()->selectAll();
            shot(dlg, QStringLiteral("walk_09_siparis_kapatma"));
            dlg->siparisleriKapat();
            return int(QDialog::Accepted);
        };
        // This dialog is opened by the page's btnSiparisKapatma button, not by activating a row.
        unshippable->findChild<QPushButton *>(QStringLiteral("btnSiparisKapatma"))->click();
        QVERIFY2(closing > 0, qPrintable(order));
        QVERIFY2(presenter.messages().contains(DeliveryTexts::KapatTamam), qPrintable(presenter.messages().join(u'|')));
        QVERIFY(number(db, QStringLiteral("select count(*) from TBLSIPATRA where FISNO=:f and STHAR_HTUR='H'"),
                       {{QStringLiteral("f"), order}})
                < openBefore);
        // The preview driver is stopped before the window closes, so it no longer polls the
        // top-level widgets.
        driver.stop();
        p.window.setLoginFlag(false);
        p.window.close();
    }
};

QTEST_MAIN(TestDeliveryWalk)
#include "test_delivery_walk.moc"
