// The approval list, its dialogs, the order detail dialog and the customer's tracking tabs, driven by
// their controls on a small embedded database; messages and questions answered by the test presenter.
#include "data_grid.h"
#include "db_query.h"
#include "order_approval_page.h"
#include "order_detail_dialog.h"
#include "order_dialogs.h"
#include "order_fixture.h"
#include "orders_fixture.h"
#include "popup_message.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "erp/erp_order_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace varendo;
using namespace orders_fixture;

// Drives the approval page, its lock and error dialogs, the order detail dialog and the tracking
// tabs. Each test gets a fresh fixture database, two connections to it, a recording presenter and
// a clean list of printed reports.
class TestOrderPages : public QObject {
    Q_OBJECT

    std::unique_ptr<Database> db;
    // Both connections are opened on the same database in init. The dialogs get erpLink as their
    // ERP side, so rows the transfer writes, such as TBLSIPAMAS, can be read back through engine.
    std::unique_ptr<StatementEngine> engine, erpLink;
    // Records every message shown and answers questions from its answers queue. A test must
    // enqueue one true for each confirmation the code asks.
    RecordingPresenter presenter;
    // Keeps the recording presenter installed while the test runs. cleanup resets it first, before
    // the connections and the database go away.
    std::unique_ptr<ScopedPresenter> scope;
    TProperties props;
    TProgramUser staff;
    // Collects each report sent to the print sink by hooks() or context(). It starts each test
    // empty, so its size counts the prints of that test alone.
    QList<Report> printed;

    // Runs a query and gives the first column of the first row as text, or an empty string when no
    // row comes back. The tests compare stored flags and concatenations with it.
    QString text(const QString &sql)
    {
        const RowSet r = engine->execute(sql, {});
        return r.isEmpty() ? QString() : asText(r.value(0, 0));
    }
    // With watching true, both windowActive and pageShown report the page as seen, which per the
    // test data suppresses sound and popup. The engine and erpLink lambdas read the members at
    // call time, so a closed or replaced connection is what the page then gets.
    OrderApprovalHooks hooks(bool watching = false)
    {
        OrderApprovalHooks h;
        h.engine = [this] { return engine.get(); };
        h.dialogs.erpLink = [this] { return erpLink.get(); };
        h.dialogs.printSink = [this](const Report &r) { printed << r; };
        h.windowActive = [watching] { return watching; };
        h.pageShown = [watching] { return watching; };
        return h;
    }
    // Unlike hooks(), engine is taken as a raw pointer when the context is built. A dialog made
    // from it uses the connection that existed at that moment.
    OrderDialogContext context()
    {
        OrderDialogContext c;
        c.engine = engine.get();
        c.erpLink = [this] { return erpLink.get(); };
        c.printSink = [this](const Report &r) { printed << r; };
        return c;
    }
    // Linear scan of the grid's loaded rows for a siparis_no. It returns -1 when the order is not
    // listed, and callers pass that straight to setCurrentRow.
    int rowOf(DataGrid *g, int siparisNo)
    {
        for (int r = 0; r < g->rowSet().rowCount(); ++r)
            if (asInt(g->rowSet().value(r, u"siparis_no")) == siparisNo)
                return r;
        return -1;
    }

private Q_SLOTS:
    // Runs before every test. MuhasebeOnay starts false, so accounting approval is only required
    // where a test turns it on; staff is type 2 with ERP credentials and order messages enabled.
    void init()
    {
        db = std::make_unique<Database>();
        QVERIFY(db->dir.isValid());
        db->create(order_fixture::OrderFixture);
        engine = db->open();
        erpLink = db->open();
        presenter.clear();
        scope = std::make_unique<ScopedPresenter>(&presenter);
        staff = TProgramUser();
        staff.KullaniciTipi = 2;
        staff.KullaniciKodu = QStringLiteral("DESTEK");
        staff.TicarisetUser = QStringLiteral("b2b.destek");
        staff.TicarisetPassword = QStringLiteral("erpdestek");
        staff.SiparisMessage = true;
        props.SeriNo = QStringLiteral("S");
        props.SiparisDegisim = true;
        props.IsPrintCheck = true;
        props.MuhasebeOnay = false;
        printed.clear();
    }
    // Tears down in reverse order of creation: presenter scope, both connections, then the
    // database whose temporary directory init checked.
    void cleanup()
    {
        scope.reset();
        erpLink.reset();
        engine.reset();
        db.reset();
    }

    // sounds and popups are the counts expected after one refresh; ses and mesaj are the page's
    // two alert check boxes.
    void refreshAlertsUnlessWatched_data()
    {
        QTest::addColumn<bool>("watching");
        QTest::addColumn<bool>("ses");
        QTest::addColumn<bool>("mesaj");
        QTest::addColumn<int>("sounds");
        QTest::addColumn<int>("popups");
        // When the window is not watched, ses and mesaj act independently: the second row drops
        // the sound but keeps the popup.
        QTest::newRow("window elsewhere: sound and message") << false << true << true << 1 << 1;
        QTest::newRow("only the message ticked") << false << false << true << 0 << 1;
        QTest::newRow("page watched: no alert") << true << true << true << 0 << 0;
    }
    // A refresh loads three orders and selects the last row. The alert text is the two alert
    // arguments joined by '|', here the customer's name line and order number 3.
    void refreshAlertsUnlessWatched()
    {
        QFETCH(bool, watching);
        QFETCH(bool, ses);
        QFETCH(bool, mesaj);
        QFETCH(int, sounds);
        QFETCH(int, popups);
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(watching));
        int soundCount = 0;
        QStringList alerts;
        page.sound = [&] { ++soundCount; };
        page.alert = [&](const QString &m, const QString &c) { alerts << m + QLatin1Char('|') + c; };
        page.ses()->setChecked(ses);
        page.mesaj()->setChecked(mesaj);
        page.refresh();
        QCOMPARE(page.grid()->rowSet().rowCount(), 3);
        QCOMPARE(page.grid()->currentRow(), 2); // the last row
        QCOMPARE(soundCount, sounds);
        QCOMPARE(alerts.size(), popups);
        if (popups)
            QCOMPARE(alerts.first(), QStringLiteral("C2 İkinci Oto|3"));
        // Order 2 is the locked one, so ticking the box alone reloads and leaves two rows.
        page.kilitliGelmesin()->setChecked(true); // refreshes without the locked order
        QCOMPARE(page.grid()->rowSet().rowCount(), 2);
    }

    // The hooks fetch the connection lazily, so closing it makes refresh fail. The page must end
    // with an empty grid and no message shown.
    void refreshSwallowsErrors()
    {
        TSiparisOnayPage page(props, staff);
        OrderApprovalHooks h = hooks();
        h.engine = [this] { return engine.get(); };
        page.setHooks(h);
        engine->close();
        page.refresh(); // no throw, no message
        QVERIFY(presenter.entries.isEmpty());
        QCOMPARE(page.grid()->rowSet().rowCount(), 0);
    }

    // siparisAc on locked order 2 only shows the lock message and never reaches runDialog; on
    // order 1 it runs the dialog once.
    void lockedOrderCannotBeOpened()
    {
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(true));
        int opened = 0;
        // runDialog stands in for showing the dialog modally, letting the test count calls and
        // pick the result.
        page.runDialog = [&](QDialog &) -> int { ++opened; return int(QDialog::Rejected); };
        page.refresh();
        page.grid()->setCurrentRow(rowOf(page.grid(), 2));
        page.siparisAc();
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Sipariş Kilitlenmiş işlem yapamazsınız..."));
        QCOMPARE(opened, 0);
        page.grid()->setCurrentRow(rowOf(page.grid(), 1));
        page.siparisAc();
        QCOMPARE(opened, 1);
    }

    // kilitle opens the lock dialog for an unlocked order and the unlock dialog for a locked one,
    // told apart by window title.
    void lockDialog()
    {
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(true));
        page.refresh();
        // lock order 1
        page.grid()->setCurrentRow(rowOf(page.grid(), 1));
        QString title;
        page.runDialog = [&](QDialog &d) -> int {
            auto &k = static_cast<TfrmSiparisKilit &>(d);
            title = k.windowTitle();
            // The guard returns early if the empty password was accepted, so the checks below fail
            // instead of the second entry running.
            k.tamam(); // empty password keeps it open
            if (k.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            k.sifre()->setText(QStringLiteral("Kapı9"));
            k.sebep()->setText(QStringLiteral("teyit bekleniyor"));
            k.tamam();
            return k.result();
        };
        page.kilitle();
        QCOMPARE(title, QStringLiteral("Sipariş Kilitle"));
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Sipariş İşleme Kilitlenmiştir.."));
        // kilitli 'E', then the password, then the staff code: "E" + "Kapı9" + "DESTEK".
        QCOMPARE(text(QStringLiteral("select kilitli || kilit_sifre || kilit_kullanici from tb_siparis where siparis_no=1")),
                 QStringLiteral("EKapı9DESTEK"));
        // unlock with the wrong case, then the right password
        page.grid()->setCurrentRow(rowOf(page.grid(), 1));
        // The first try differs from the set password only in the case of its first letter and
        // must be refused.
        QStringList tries{QStringLiteral("kapı9"), QStringLiteral("Kapı9")};
        QStringList afterWrong;
        page.runDialog = [&](QDialog &d) -> int {
            auto &k = static_cast<TfrmSiparisKilit &>(d);
            // Any other dialog is rejected, so an unexpected lock dialog leaves the order as it
            // is.
            if (k.windowTitle() != QStringLiteral("Sipariş Kilit Aç"))
                return int(QDialog::Rejected);
            for (const QString &t : tries) {
                k.sifre()->setText(t);
                k.tamam();
                if (k.result() == QDialog::Accepted)
                    break;
                // After each refused try the message and the lock flag are recorded; the flag must
                // still read 'E'.
                afterWrong << presenter.lastMessage()
                           << text(QStringLiteral("select kilitli from tb_siparis where siparis_no=1"));
            }
            return k.result();
        };
        page.kilitle();
        // Exactly one refusal is expected before the correct password is accepted.
        QCOMPARE(afterWrong, (QStringList{QStringLiteral("Girdiğiniz şifre hatalı"), QStringLiteral("E")}));
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Sipariş Kilidi Açılmıştır.."));
        QCOMPARE(text(QStringLiteral("select kilitli from tb_siparis where siparis_no=1")), QStringLiteral("H"));
    }

    // The mnHataGoster action is enabled only for failed order 3, and calling hataGoster directly
    // on order 1 opens nothing either.
    void errorDialogOnlyForFailedOrders()
    {
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(true));
        page.refresh();
        QAction *hata = page.grid()->findChild<QAction *>(QStringLiteral("mnHataGoster"));
        QVERIFY(hata);
        int shown = 0;
        page.runDialog = [&](QDialog &d) -> int {
            ++shown;
            static_cast<TfrmHataAciklama &>(d).tekrarDene();
            return d.result();
        };
        page.grid()->setCurrentRow(rowOf(page.grid(), 1));
        // Emitting aboutToShow runs the menu's enabling logic without showing the menu.
        Q_EMIT page.grid()->contextMenu()->aboutToShow();
        QVERIFY(!hata->isEnabled());
        page.hataGoster();
        QCOMPARE(shown, 0);
        page.grid()->setCurrentRow(rowOf(page.grid(), 3));
        Q_EMIT page.grid()->contextMenu()->aboutToShow();
        QVERIFY(hata->isEnabled());
        hata->trigger();
        QCOMPARE(shown, 1);
        // After tekrarDene, order 3 still reads onaylanmis 'H'.
        QCOMPARE(text(QStringLiteral("select onaylanmis from tb_siparis where siparis_no=3")), QStringLiteral("H"));
    }

    void copyCustomerCode()
    {
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(true));
        page.refresh();
        page.grid()->setCurrentRow(rowOf(page.grid(), 3));
        page.grid()->findChild<QAction *>(QStringLiteral("mnCariKoduKopyala"))->trigger();
        // The action copies the current order's cari code to the system clipboard.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("C2"));
    }

    // netsiseAktar stops the page timer. With nothing selected it shows the message and leaves the
    // timer stopped; with a confirmed selection it restarts it after printing.
    void listTransferPausesTimerAndPrints()
    {
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(true));
        QTimer timer;
        timer.setInterval(60000);
        timer.start();
        page.setTimer(&timer);
        page.refresh();
        page.grid()->tableView()->clearSelection();
        page.netsiseAktar();
        QCOMPARE(presenter.lastMessage(), QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz..."));
        QVERIFY(!timer.isActive());
        page.grid()->tableView()->selectAll();
        // One true answers the single confirmation that precedes the transfer.
        presenter.answers.enqueue(true);
        page.netsiseAktar();
        QVERIFY(timer.isActive());
        QCOMPARE(printed.size(), 1); // order 1 only: 2 is locked, 3 failed
        const QString no = text(QStringLiteral("select entegre_no from tb_siparis where siparis_no=1"));
        // The stored entegre_no must be 15 characters long and appear in the printed report.
        QCOMPARE(no.size(), 15);
        QVERIFY(printed.first().html.contains(no));
        QCOMPARE(rowOf(page.grid(), 1) >= 0, true); // shown as transferred today
    }

    // Order 1 has two lines and a balance of 250. MuhasebeOnay makes accounting approval a
    // precondition of the transfer.
    void detailDialogEditApproveTransfer()
    {
        props.MuhasebeOnay = true;
        props.IsPlasiyerChange = true;
        TFrmSiparisDetay dlg(context(), props, staff, 1);
        QCOMPARE(dlg.grid()->rowSet().rowCount(), 2);
        QCOMPARE(dlg.field(QStringLiteral("edtBakiye")), MoneyText(250));
        QCOMPARE(dlg.puan(), QStringLiteral("A"));
        // a line edit with bad values is refused, then a good one recomputes the totals
        dlg.runDialog = [&](QDialog &d) -> int {
            auto &e = static_cast<TfrmSepetStokGuncel &>(d);
            e.miktar()->setText(QStringLiteral("-2"));
            e.guncelle();
            if (e.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            e.miktar()->setText(QStringLiteral("1"));
            e.iskonto(0)->setText(QStringLiteral("150"));
            e.guncelle();
            if (e.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            for (int i = 0; i < 6; ++i)
                e.iskonto(i)->setText(QStringLiteral("0"));
            e.guncelle();
            return e.result();
        };
        dlg.grid()->setCurrentRow(0);
        dlg.satirDuzenle(0);
        QCOMPARE(presenter.messages().value(0), QStringLiteral("Miktar sıfırdan büyük olmalıdır."));
        QCOMPARE(presenter.messages().value(1), QStringLiteral("İsk 1 0 ile 100 arasında bir sayı olmalıdır."));
        // P1 100 x 1 + P2 19.99 x 5, general 10 % and 5 %, 20 % VAT
        QCOMPARE(dlg.field(QStringLiteral("edtBrutTutar")), MoneyText(199.95));
        // Worked through: 100 + 19.99 x 5 = 199.95; x 0.90 = 179.955; x 0.95 = 170.957; x 1.20 =
        // 205.149, which shows as 205.15, so the two general discounts compound.
        QCOMPARE(dlg.field(QStringLiteral("edtGenelToplam")), MoneyText(205.15));
        // accounting approval first
        dlg.netsiseAktar();
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Muhasebe Onayından sonra netsise çevirebilirsiniz...."));
        // The approval is written to the database behind the dialog's back, so Yukle reloads it
        // before the next attempt.
        ApproveForAccounting(*engine, 1, QStringLiteral("MUHASEBE"));
        dlg.Yukle();
        // a number of 14 characters keeps the focus on it, without a message
        const int messages = presenter.messages().size();
        dlg.findChild<QLineEdit *>(QStringLiteral("edtNetsisSiparisNo"))->setText(QStringLiteral("S0000000000001"));
        dlg.netsiseAktar();
        // Neither a message nor an ERP header row may appear while the 14-character number blocks
        // the transfer.
        QCOMPARE(presenter.messages().size(), messages);
        QCOMPARE(text(QStringLiteral("select count(*) from TBLSIPAMAS")), QStringLiteral("0"));
        dlg.findChild<QLineEdit *>(QStringLiteral("edtNetsisSiparisNo"))->clear();
        // One true answers the confirmation; success then accepts the dialog and fills
        // edtNetsisSiparisNo with the stored entegre_no.
        presenter.answers.enqueue(true);
        dlg.netsiseAktar();
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Sipariş hatasız bir şekilde Netsis'e aktarıldı..."));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const QString no = text(QStringLiteral("select entegre_no from tb_siparis where siparis_no=1"));
        QCOMPARE(dlg.field(QStringLiteral("edtNetsisSiparisNo")), no);
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().html.contains(no));
        // The PDF goes into a temporary directory that is removed when the test returns.
        QTemporaryDir pdfDir;
        QVERIFY(WriteReportPdf(printed.first(), pdfDir.filePath(QStringLiteral("musteri_siparisi.pdf"))));
        // the same order again from a second dialog: refused
        TFrmSiparisDetay again(context(), props, staff, 1);
        presenter.answers.enqueue(true);
        again.netsiseAktar();
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Sipariş sisteme aktarılmış tekrar aktaramazsınız.."));
        // The refused second transfer leaves exactly one ERP header row.
        QCOMPARE(text(QStringLiteral("select count(*) from TBLSIPAMAS")), QStringLiteral("1"));
    }

    // satirSil on the second line, after confirmation, leaves one line and a stored brut_toplam of
    // 200.
    void detailDeleteLineAndOrder()
    {
        TFrmSiparisDetay dlg(context(), props, staff, 1);
        dlg.grid()->setCurrentRow(1);
        presenter.answers.enqueue(true);
        dlg.satirSil();
        QCOMPARE(dlg.grid()->rowSet().rowCount(), 1);
        QCOMPARE(engine->execute(QStringLiteral("select brut_toplam from tb_siparis where siparis_no=1"), {}).value(0, 0).toDouble(),
                 200.0);
        presenter.answers.enqueue(true);
        dlg.siparisSil();
        // siparisSil keeps the row but sets onaylanmis to 'S' and onaylayan to the staff code.
        QCOMPARE(text(QStringLiteral("select onaylanmis || onaylayan from tb_siparis where siparis_no=1")), QStringLiteral("SDESTEK"));
    }

    // Order 77 is absent from the fixture; the dialog opens with no lines and empty score and debt
    // fields instead of failing.
    void emptyOrderOpensEmpty()
    {
        TFrmSiparisDetay dlg(context(), props, staff, 77);
        QCOMPARE(dlg.grid()->rowSet().rowCount(), 0);
        QCOMPARE(dlg.puan(), QString());
        QCOMPARE(dlg.field(QStringLiteral("edtBorc")), QString());
    }

    // The 'H' tab lists the customer's two waiting orders and the 'E' tab the one approved order.
    // The approved tab's lines fill without a row being selected.
    void customerTrackingTabs()
    {
        TProgramUser c = customer();
        TSiparisTakipPage waiting(c, QStringLiteral("H"));
        waiting.setEngine([this] { return engine.get(); });
        waiting.refresh();
        QCOMPARE(waiting.orders()->rowSet().rowCount(), 2);
        waiting.resize(1000, 500); // showing refreshes it
        waiting.orders()->setCurrentRow(rowOf(waiting.orders(), 1));
        QCOMPARE(waiting.lines()->rowSet().rowCount(), 2);
        presenter.answers.enqueue(true);
        // After confirmation, every line of the selected order is added to the cart, giving two
        // tb_sepet rows for C1.
        waiting.orders()->findChild<QAction *>(QStringLiteral("mnBekleyenSepeteEkle"))->trigger();
        QCOMPARE(presenter.lastMessage(), QStringLiteral("Siparişin tüm kalemleri sepete eklendi"));
        QCOMPARE(text(QStringLiteral("select count(*) from tb_sepet where cari_kodu='C1'")), QStringLiteral("2"));
        TSiparisTakipPage approved(c, QStringLiteral("E"));
        approved.setEngine([this] { return engine.get(); });
        approved.refresh();
        QCOMPARE(approved.orders()->rowSet().rowCount(), 1);
        QCOMPARE(approved.lines()->rowSet().rowCount(), 1);
        // Only the approved tab is checked to carry the entegre_no column.
        QVERIFY(approved.orders()->findColumn(QStringLiteral("entegre_no")) >= 0);
    }

    void approvalListAndAlert()
    {
        TSiparisOnayPage page(props, staff);
        page.setHooks(hooks(true));
        page.resize(1300, 420);
        page.refresh();
        QCOMPARE(page.grid()->rowSet().rowCount(), 3);
        // PopupMessage returns an already visible widget, which the test closes itself.
        QWidget *popup = PopupMessage(QStringLiteral("C2 İkinci Oto"), QStringLiteral("3"));
        QVERIFY(popup->isVisible());
        popup->close();
        // "RIFF" is the start of a WAV file header.
        QVERIFY(AlertSoundWav().startsWith("RIFF"));
        // The sound library comes with the first sound, not with the program.
        QVERIFY(!AlertSoundLoaded());
        PreloadAlertSound();
        // The library is only expected to load when its file sits next to the test executable.
        if (QFileInfo::exists(QCoreApplication::applicationDirPath() + "/varendo-sound.so"))
            QVERIFY(AlertSoundLoaded());
        PlayAlertSound(); // with the library or the beep, never a failure
    }
};

// QTEST_MAIN creates the application and runs each private slot between init and cleanup; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestOrderPages)
#include "test_order_pages.moc"
