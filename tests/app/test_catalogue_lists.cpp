// Column settings, the watch list and the stock lists in the real program, logged in as DEMO01 on a
// small demo database: the column flags applied to the search grid, the basket grid and the F12
// panel; the dialog that edits them; the watch-list rules (duplicates, quantity 0, arrivals, the move
// into the basket, the hourly check); every list filled on its page.

#include "basket_store.h"
#include "catalogue_web_pages.h"
#include "column_settings.h"
#include "data_grid.h"
#include "db_error.h"
#include "db_query.h"
#include "embedded_web.h"
#include "file_version.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "main_window.h"
#include "product_panel.h"
#include "program_fixture.h"
#include "recording_presenter.h"
#include "search_page.h"
#include "startup.h"
#include "stock_lists.h"
#include "watch_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QToolButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace varendo;
using varendo::testing::Program;

// One Program, logged in as DEMO01 in initTestCase, is shared by every test; data written to the
// demo database through db() (column flags, watch rows, basket lines) remains for later slots.
class TestCatalogueLists : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    std::unique_ptr<RecordingPresenter> m_presenter;
    std::unique_ptr<ScopedPresenter> m_scope;
    std::unique_ptr<Program> m_program;

    // The company database engine of the running program; every helper query here goes through it.
    StatementEngine &db() { return m_program->module.sirket(); }
    TfrmListeMain &window() { return m_program->window; }

    // Binds each hash entry under its key (keys include the colon), runs the query and returns the
    // first column of the first row, or an invalid QVariant when no row comes back.
    QVariant scalar(const QString &sql, const QVariantHash &params = {})
    {
        DbQuery q(db(), sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
        return q.first() ? q.rows().value(0, 0) : QVariant();
    }
    void exec(const QString &sql, const QVariantHash &params = {})
    {
        DbQuery q(db(), sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }

    // A list's page, made now when it was waiting for its first showing.
    TStokListeSayfasi *listPage(StokListesi liste)
    {
        // A page's content is either the list page itself or a widget holding it, hence the
        // findChild fallback; nullptr when the list has no definition or the page gives no
        // content.
        for (const StokListeTanimi &t : StokListeTanimlari())
            if (t.liste == liste) {
                QWidget *content = window().pageContent(QString::fromLatin1(t.sayfa));
                if (auto *page = qobject_cast<TStokListeSayfasi *>(content))
                    return page;
                return content ? content->findChild<TStokListeSayfasi *>() : nullptr;
            }
        return nullptr;
    }

    // A product of the main store in the given state that DEMO01 neither watches nor has in the basket.
    QString productIn(const QString &durum)
    {
        // Takes the lowest matching stock code, so each call returns a product not yet touched by
        // the watch list or basket; the result is empty when none matches.
        return scalar(QStringLiteral("SELECT d.STOK_KODU FROM TB_STOKDEPO d JOIN TB_STOKSABIT s ON s.STOK_KODU = d.STOK_KODU "
                                     "WHERE d.DEPO_KODU = 1 AND d.DURUM = :D AND s.AKTIF = 1 "
                                     "AND d.STOK_KODU NOT IN (SELECT STOK_KODU FROM tb_stoktakiplistesi WHERE CARI_KODU = 'DEMO01') "
                                     "AND d.STOK_KODU NOT IN (SELECT stok_kodu FROM tb_sepet WHERE cari_kodu = 'DEMO01') "
                                     "ORDER BY d.STOK_KODU LIMIT 1"),
                      {{QStringLiteral(":D"), durum}})
            .toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Points the program at the temporary directory, so the installation and settings made
        // below are written there.
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path()));
        m_presenter = std::make_unique<RecordingPresenter>();
        // The recording presenter collects messages and returns true as its default answer.
        m_presenter->defaultAnswer = true;
        m_scope = std::make_unique<ScopedPresenter>(m_presenter.get());
        {
            // The admin Program logs in directly and is destroyed before the main Program is made.
            Program admin;
            admin.user.TerninalNo = 1;
            QCOMPARE(admin.module.KullaniciGirisTest(QStringLiteral("DEMO01"), QStringLiteral("demo"), 1, false), 0);
            // Writes the running program's version text and STOKBAKIYECOLON=1 into tb_ayarlar
            // before the program starts.
            DbQuery q(admin.module.sirket(), QStringLiteral("update tb_ayarlar set VERSIYON=:V, STOKBAKIYECOLON=1"));
            q.bind(QStringLiteral(":V"), ProgramVersionText());
            q.exec();
        }
        // Terminal, login mode and user code in the installation settings make startup ask for
        // DEMO01's login.
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), QStringLiteral("DEMO01"));
        m_program = std::make_unique<Program>();
        Program &p = *m_program;
        p.window.resize(1280, 800);
        p.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        // RunStartup blocks inside the modal login dialog, so this 20 ms timer fills in the code
        // and password and clicks once; the typed flag stops a second attempt.
        QTimer driver;
        driver.setInterval(20);
        bool typed = false;
        connect(&driver, &QTimer::timeout, this, [&] {
            if (auto *login = qobject_cast<TfrmGirisEkrani *>(QApplication::activeModalWidget()); login && !typed) {
                typed = true;
                login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DEMO01"));
                login->findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(QStringLiteral("demo"));
                login->findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
            }
        });
        driver.start();
        StartupHooks hooks;
        // The terminate hook does nothing here.
        hooks.terminate = [] {};
        QVERIFY(RunStartup(p.window, p.module, hooks));
        driver.stop();
        QVERIFY(p.window.loginFlag());
        QCOMPARE(p.user.CariKodu, QStringLiteral("DEMO01"));
        QCOMPARE(p.props.StokDurum, 1);
    }

    void cleanupTestCase()
    {
        if (m_program) {
            m_program->window.setLoginFlag(false);
            m_program->window.close();
        }
        m_program.reset();
    }

    // Recorded messages are cleared before each slot, so every test checks only its own.
    void init() { m_presenter->clear(); }

    // The list pages are made when they are first shown, not with the window; the arrivals list
    // fills itself when the "Stok" button brings it up.
    void listPagesWaitForTheirFirstShowing()
    {
        TfrmListeMain &w = window();
        // QtTest runs slots in declaration order, so this check sees the window before later tests
        // build any list page.
        for (const StokListeTanimi &t : StokListeTanimlari())
            QVERIFY2(!w.isPageBuilt(QString::fromLatin1(t.sayfa)), t.sayfa);
        QVERIFY(!w.isPageBuilt(QStringLiteral("tabOemWeb")));
        w.toolButton(QStringLiteral("btnStok"))->click();
        QCOMPARE(w.currentSubPageName(QStringLiteral("tabStok")), QStringLiteral("tabBugunGirenler"));
        QVERIFY(w.isPageBuilt(QStringLiteral("tabBugunGirenler")));
        QVERIFY(!w.isPageBuilt(QStringLiteral("tabBugunCikan")));
        TStokListeSayfasi *arrivals = listPage(StokListesi::BugunGiren);
        QVERIFY(arrivals && arrivals->grid()->rowSet().rowCount() > 0);
        // Only one list page exists after the Stok button, so the other pages are still waiting
        // for their first showing.
        QCOMPARE(w.findChildren<TStokListeSayfasi *>().size(), 1);
    }

    // ---------------------------------------------------------------- column flags

    void columnFlags_data()
    {
        // Flag value 1 shows a column; 0, 2 (locked) and NULL hide it. An empty basket field skips
        // the basket check and a panel rate of -1 skips the F12 panel.
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("searchColumn"); // "" = none
        QTest::addColumn<QString>("basketField");  // "" = none
        QTest::addColumn<int>("panelRate");        // F12 rate index, -1 = none
        QTest::addColumn<bool>("visible");
        QTest::newRow("on") << "kl_liste_fiyati" << QVariant(1) << "grdAramaViewLISTE_FIAT" << "LISTE_FIAT" << -1 << true;
        QTest::newRow("off") << "kl_liste_fiyati" << QVariant(0) << "grdAramaViewLISTE_FIAT" << "LISTE_FIAT" << -1 << false;
        QTest::newRow("locked") << "kl_liste_fiyati" << QVariant(2) << "grdAramaViewLISTE_FIAT" << "LISTE_FIAT" << -1 << false;
        QTest::newRow("null") << "kl_liste_fiyati" << QVariant() << "grdAramaViewLISTE_FIAT" << "LISTE_FIAT" << -1 << false;
        QTest::newRow("search only, on") << "kl_marka" << QVariant(1) << "grdAramaViewMarka" << "" << -1 << true;
        QTest::newRow("search only, locked") << "kl_marka" << QVariant(2) << "grdAramaViewMarka" << "" << -1 << false;
        QTest::newRow("rate on") << "kl_isk1" << QVariant(1) << "grdAramaViewOran1" << "oran1" << 0 << true;
        QTest::newRow("rate locked") << "kl_isk1" << QVariant(2) << "grdAramaViewOran1" << "oran1" << 0 << false;
        QTest::newRow("balance, one store") << "kl_bakiye" << QVariant(1) << "grdAramaViewBakiye" << "stok_bakiye" << -1 << true;
        // With one store the second store's balance stays hidden although the flag is on.
        QTest::newRow("second store, one store") << "kl_bakiye" << QVariant(1) << "grdAramaViewBakiye1" << "stok_bakiye1" << -1 << false;
        QTest::newRow("shelf on") << "kl_rafkodu" << QVariant(1) << "grdAramaViewraf_kodu" << "raf_kodu" << -1 << true;
        QTest::newRow("shelf off") << "kl_rafkodu" << QVariant(0) << "grdAramaViewraf_kodu" << "raf_kodu" << -1 << false;
    }

    void columnFlags()
    {
        QFETCH(QString, flag);
        QFETCH(QVariant, value);
        QFETCH(QString, searchColumn);
        QFETCH(QString, basketField);
        QFETCH(int, panelRate);
        QFETCH(bool, visible);
        // The flag name comes from this table, never from input.
        exec(QStringLiteral("UPDATE tb_carisabit SET %1 = :V WHERE cari_kod = 'DEMO01'").arg(flag), {{QStringLiteral(":V"), value}});
        TfrmListeMain &w = window();
        // Reads the flags again and applies them to the search grid, the basket grid and the F12
        // panel.
        w.GetGridValues();
        QCOMPARE(w.searchPage()->grid()->isColumnVisible(searchColumn), visible);
        if (!basketField.isEmpty()) {
            DataGrid *basket = w.findGrid(QStringLiteral("grdSepet"));
            QVERIFY(basket);
            QCOMPARE(basket->isColumnVisible(basketField), visible);
        }
        if (panelRate >= 0) {
            TUrunBilgiPaneli *panel = w.searchPage()->urunPaneli();
            // isVisibleTo(panel) checks the label's own state, independent of whether the panel is
            // on screen.
            QCOMPARE(panel->rateValue(panelRate)->isVisibleTo(panel), visible);
        }
    }

    // The dialog: a locked column is not offered and stays locked; unticking hides the column at once.
    void columnSettingsDialog()
    {
        // Brand shown, two columns locked, shelf off and the multiplier NULL, so the dialog's
        // starting state is known.
        exec(QStringLiteral("UPDATE tb_carisabit SET kl_marka = 1, kl_dovizfiat = 2, kl_isk_fiat = 2, kl_rafkodu = 0, "
                            "kl_carpan = NULL WHERE cari_kod = 'DEMO01'"));
        TfrmListeMain &w = window();
        w.GetGridValues();
        QVERIFY(w.searchPage()->grid()->isColumnVisible(QStringLiteral("grdAramaViewMarka")));
        // The callback reapplies the grid values after saving, which is why the grid changes
        // without a further call below.
        TfrmKolonAyar d(db(), w.properties(), w.programUser(), [&w] { w.GetGridValues(); }, &w);
        // Locked columns get no visible checkbox in the dialog.
        QVERIFY(!d.kutu(QStringLiteral("kl_dovizfiat"))->isVisibleTo(&d));
        QVERIFY(!d.kutu(QStringLiteral("kl_isk_fiat"))->isVisibleTo(&d));
        QVERIFY(d.kutu(QStringLiteral("kl_marka"))->isChecked());
        QVERIFY(!d.kutu(QStringLiteral("kl_rafkodu"))->isChecked());
        QCOMPARE(d.findChild<QDoubleSpinBox *>(QStringLiteral("edtCarpan"))->value(), 0.0); // NULL shows 0
        d.kutu(QStringLiteral("kl_marka"))->setChecked(false);
        d.kutu(QStringLiteral("kl_rafkodu"))->setChecked(true);
        d.findChild<QLineEdit *>(QStringLiteral("edtBaslik"))->setText(QStringLiteral("BAYİ FİYATI"));
        d.findChild<QPushButton *>(QStringLiteral("btnKaydet"))->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const RowSet row = db().execute(QStringLiteral("SELECT kl_marka, kl_rafkodu, kl_dovizfiat, kl_isk_fiat, kl_carpan, kl_baslik "
                                                       "FROM tb_carisabit WHERE cari_kod = 'DEMO01'"), {});
        QCOMPARE(row.value(0, 0).toInt(), 0);
        QCOMPARE(row.value(0, 1).toInt(), 1);
        QCOMPARE(row.value(0, 2).toInt(), 2);
        QCOMPARE(row.value(0, 3).toInt(), 2); // a locked column stays locked, the price column included
        QCOMPARE(row.value(0, 4).toDouble(), 0.0);
        QCOMPARE(row.value(0, 5).toString(), QStringLiteral("BAYİ FİYATI"));
        // Applied at once: the brand column is gone, the shelf column is there, the caption changed.
        QVERIFY(!w.searchPage()->grid()->isColumnVisible(QStringLiteral("grdAramaViewMarka")));
        QVERIFY(w.searchPage()->grid()->isColumnVisible(QStringLiteral("grdAramaViewraf_kodu")));
        const DataGrid *g = w.searchPage()->grid();
        // The caption from kl_baslik is given to the sizin_fiat column of the search grid.
        QCOMPARE(g->columns().at(g->findColumn(QStringLiteral("grdAramaViewsizin_fiat"))).caption, QStringLiteral("BAYİ FİYATI"));
    }

    // A salesperson's flags are in tb_plasiyer; a user without a row writes nothing.
    void columnSettingsRows()
    {
        TProgramUser pls;
        // With Plasiyermi "E" the flags are loaded from the tb_plasiyer row found by the login
        // code P01.
        pls.Plasiyermi = QStringLiteral("E");
        pls.KullaniciKodu = QStringLiteral("P01");
        KolonAyarlari a = KolonAyarlariniYukle(db(), pls);
        QVERIFY(a.satirVar);
        // Looks up the shelf flag's index in the dialog row order by name, -1 if absent.
        const int raf = [] {
            const auto &rows = KolonAyarSatirlari();
            for (int i = 0; i < rows.size(); ++i)
                if (QLatin1String(rows.at(i).flag) == QLatin1String("kl_rafkodu"))
                    return i;
            return -1;
        }();
        a.bayraklar[raf] = 0;
        // Saving reports one row written, and the stored shelf flag becomes 0.
        QCOMPARE(KolonAyarlariniKaydet(db(), pls, a), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT kl_rafkodu FROM tb_plasiyer WHERE plasiyer_giris_kodu = 'P01'")).toInt(), 0);
        TProgramUser nobody;
        // The customer code contains a quote and SQL text; loading finds no row, saving writes
        // nothing, and tb_carisabit remains for later tests.
        nobody.CariKodu = QStringLiteral("YOK'; DROP TABLE tb_carisabit; --");
        const KolonAyarlari none = KolonAyarlariniYukle(db(), nobody);
        QVERIFY(!none.satirVar);
        QCOMPARE(KolonAyarlariniKaydet(db(), nobody, none), 0);
    }

    // ---------------------------------------------------------------- watch list

    void watchListAdd()
    {
        const QString kod = productIn(QStringLiteral("5YOK"));
        QVERIFY(!kod.isEmpty());
        // Quantity 0 writes nothing; the user is told and the dialog stays open for the quantity.
        {
            TfrmTakipListesiEkle d(db(), QStringLiteral("DEMO01"), kod, QStringLiteral("ürün"), &window());
            QCOMPARE(d.miktar()->value(), 0);
            d.show();
            // Calls the add step directly with the dialog's starting quantity of 0.
            d.TakibeEkle();
            QCOMPARE(d.sonuc(), TakipEkleSonuc::Yazilmadi);
            QCOMPARE(m_presenter->messages(), QStringList{TakipMetin::MiktarGiriniz});
            QVERIFY(d.isVisible());
            m_presenter->clear();
        }
        QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi WHERE CARI_KODU='DEMO01' AND STOK_KODU=:K"),
                       {{QStringLiteral(":K"), kod}}).toInt() == 0);
        // Added once, the second time refused with the message; the first quantity stays.
        for (int miktar : {4, 9}) {
            TfrmTakipListesiEkle d(db(), QStringLiteral("DEMO01"), kod, QStringLiteral("ürün"), &window());
            d.miktar()->setValue(miktar);
            d.findChild<QPushButton *>(QStringLiteral("btnTakibeEkle"))->click();
            QCOMPARE(d.result(), int(QDialog::Accepted));
        }
        QCOMPARE(m_presenter->messages(), QStringList{TakipMetin::ZatenVar});
        QCOMPARE(scalar(QStringLiteral("SELECT MIKTAR FROM tb_stoktakiplistesi WHERE CARI_KODU='DEMO01' AND STOK_KODU=:K"),
                        {{QStringLiteral(":K"), kod}}).toDouble(), 4.0);
    }

    // A product on its way is not offered; once critical it is.
    void arrivalsFollowTheStockState()
    {
        const QString kod = productIn(QStringLiteral("3YOL"));
        QVERIFY(!kod.isEmpty());
        // A product in state 3YOL is added with quantity 2; GelenleriGetir leaves it out until its
        // store state becomes 2KRT.
        QCOMPARE(TakipListesineEkle(db(), QStringLiteral("DEMO01"), kod, 2), TakipEkleSonuc::Eklendi);
        auto offered = [&] {
            const RowSet r = GelenleriGetir(db(), QStringLiteral("DEMO01"));
            for (int i = 0; i < r.rowCount(); ++i)
                if (asText(r.value(i, u"stok_kodu")) == kod)
                    return true;
            return false;
        };
        QVERIFY(!offered());
        exec(QStringLiteral("UPDATE TB_STOKDEPO SET DURUM = '2KRT' WHERE STOK_KODU = :K AND DEPO_KODU = 1"), {{QStringLiteral(":K"), kod}});
        QVERIFY(offered());
    }

    // The move: a product already in the basket grows by the watched quantity on its one line (its
    // pocket discount and note kept); a new one gets a line; the watch rows go; all or nothing.
    void moveIntoTheBasket()
    {
        const QString inBasket = productIn(QStringLiteral("1VAR"));
        BasketStore store(db());
        const BasketWriter writer = BasketWriter::fromUser(window().programUser());
        // The basket line starts with quantity 3, pocket discount 5 and a note; watching 6 more
        // should give 3 + 6 = 9 on the same line.
        store.writeLine(QStringLiteral("DEMO01"), inBasket, Decimal::fromDouble(3), Decimal::fromDouble(5), QStringLiteral("not"),
                        Decimal::fromDouble(0), writer);
        QCOMPARE(TakipListesineEkle(db(), QStringLiteral("DEMO01"), inBasket, 6), TakipEkleSonuc::Eklendi);
        // productIn skips basket and watch products, so the second call returns a different
        // product.
        const QString fresh = productIn(QStringLiteral("1VAR"));
        QVERIFY(fresh != inBasket);
        QCOMPARE(TakipListesineEkle(db(), QStringLiteral("DEMO01"), fresh, 2), TakipEkleSonuc::Eklendi);

        // Nothing approved: the message, the dialog stays open.
        exec(QStringLiteral("UPDATE tb_stoktakiplistesi SET onay = 0 WHERE CARI_KODU = 'DEMO01'"));
        TfrmTakipListesiGelenler d(db(), window().programUser(), GelenleriGetir(db(), QStringLiteral("DEMO01")), &window());
        d.show();
        d.findChild<QPushButton *>(QStringLiteral("btnSepeteEkle"))->click();
        QCOMPARE(m_presenter->messages(), QStringList{TakipMetin::OnaySecilmedi});
        QVERIFY(d.isVisible());
        const RowSet &rows = d.grid()->rowSet();
        for (int i = 0; i < rows.rowCount(); ++i) {
            const QString k = asText(rows.value(i, u"stok_kodu"));
            if (k == inBasket || k == fresh)
                d.OnayDegistir(i, true);
        }
        // The tick is on the watch row already.
        QCOMPARE(scalar(QStringLiteral("SELECT onay FROM tb_stoktakiplistesi WHERE CARI_KODU='DEMO01' AND STOK_KODU=:K"),
                        {{QStringLiteral(":K"), fresh}}).toInt(), 1);

        // A failure half way leaves everything as it was.
        QList<TakipSatiri> approved = OnayliSatirlar(d.grid()->rowSet());
        QList<TakipSatiri> broken = approved;
        // A row with id -1 makes SepeteTasi raise DbError after the valid rows; the basket checks
        // after it show those rows were rolled back.
        broken.append({-1, fresh, 1});
        QVERIFY_THROWS_EXCEPTION(DbError, SepeteTasi(db(), QStringLiteral("DEMO01"), broken, writer));
        QCOMPARE(store.lookup(QStringLiteral("DEMO01"), inBasket).miktar, 3.0);
        QVERIFY(!store.lookup(QStringLiteral("DEMO01"), fresh).found);

        m_presenter->clear();
        // With two rows approved the move succeeds: the Eklendi message, the dialog closed, 9 on
        // the one existing line, 2 on a new line, the watch rows gone.
        d.findChild<QPushButton *>(QStringLiteral("btnSepeteEkle"))->click();
        QCOMPARE(m_presenter->messages(), QStringList{TakipMetin::Eklendi});
        QVERIFY(!d.isVisible());
        const BasketLine grown = store.lookup(QStringLiteral("DEMO01"), inBasket);
        QCOMPARE(grown.miktar, 9.0);
        QCOMPARE(grown.cepIsk, 5.0);
        QCOMPARE(grown.spNot, QStringLiteral("not"));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tb_sepet WHERE cari_kodu='DEMO01' AND stok_kodu=:K"),
                        {{QStringLiteral(":K"), inBasket}}).toInt(), 1);
        const BasketLine added = store.lookup(QStringLiteral("DEMO01"), fresh);
        QVERIFY(added.found);
        QCOMPARE(added.miktar, 2.0);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM tb_stoktakiplistesi WHERE CARI_KODU='DEMO01' AND STOK_KODU IN (:A, :B)"),
                        {{QStringLiteral(":A"), inBasket}, {QStringLiteral(":B"), fresh}}).toInt(), 0);
    }

    // The toolbar check runs at once and restarts the hourly rhythm; a failing check stops the timer.
    void hourlyCheck()
    {
        TfrmListeMain &w = window();
        QTimer *timer = w.windowTimer(QStringLiteral("tmrTakipListesi"));
        QVERIFY(timer);
        // 3600000 ms is one hour.
        QCOMPARE(timer->interval(), 3600000);
        QVERIFY(timer->isActive());
        auto *check = w.findChild<TTakipDenetimi *>(QStringLiteral("TakipDenetimi"));
        QVERIFY(check);
        QStringList shown;
        bool timerStoppedWhileOpen = true;
        // The dialog shower is replaced so no modal loop starts; it records each dialog's name,
        // whether the timer was stopped while it was shown, and answers Rejected.
        check->setDialogGosterici([&](QDialog *d) {
            shown << d->objectName();
            timerStoppedWhileOpen = timerStoppedWhileOpen && !timer->isActive();
            return int(QDialog::Rejected);
        });
        // After 1.1 s the remaining time has fallen below a full hour, so a restart by the click
        // shows as a larger remaining time.
        QTest::qWait(1100);
        const int before = timer->remainingTime();
        w.toolButton(QStringLiteral("btnTakipDenetle"))->click();
        QCOMPARE(shown, QStringList{QStringLiteral("frmTakipListesiGelenler")});
        QVERIFY2(timerStoppedWhileOpen, "the timer ran while the dialog was open");
        QVERIFY(timer->isActive());
        QVERIFY2(timer->remainingTime() > before, qPrintable(QStringLiteral("%1 <= %2").arg(timer->remainingTime()).arg(before)));

        QTimer own;
        own.setInterval(3600000);
        own.start();
        // A connection factory that raises DbError makes Denetle fail, which is expected to stop
        // the timer passed in.
        TTakipDenetimi failing([]() -> StatementEngine * { throw DbError(QStringLiteral("bağlantı koptu")); },
                               w.programUser(), &own);
        failing.Denetle();
        QVERIFY(!own.isActive());
        // Puts back the default dialog shower for later tests.
        check->setDialogGosterici({});
    }

    // ---------------------------------------------------------------- stock lists

    void listsHaveRows_data()
    {
        QTest::addColumn<int>("liste");
        // One data row per list definition, named after its page.
        for (const StokListeTanimi &t : StokListeTanimlari())
            QTest::newRow(t.sayfa) << int(t.liste);
    }

    void listsHaveRows()
    {
        QFETCH(int, liste);
        TStokListeSayfasi *page = listPage(StokListesi(liste));
        QVERIFY(page);
        // A salesperson report asks for the user's salesperson code (none for a customer: everybody's).
        QVERIFY(page->Getir());
        QVERIFY2(page->grid()->rowSet().rowCount() > 0, qPrintable(page->objectName()));
        // No message was recorded, so the page refused nothing.
        QVERIFY(m_presenter->messages().isEmpty());
    }

    void dateRanges_data()
    {
        QTest::addColumn<int>("liste");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("refusal");
        // Arrivals accept a start 10 days back and refuse 11; departures accept 30 and refuse 31,
        // each refusal with its own message.
        QTest::newRow("arrivals 1st-11th") << int(StokListesi::BugunGiren) << 10 << QString();
        QTest::newRow("arrivals 1st-12th") << int(StokListesi::BugunGiren) << 11 << StokListeMetin::Giren10Gun;
        QTest::newRow("departures 30 days") << int(StokListesi::BugunCikan) << 30 << QString();
        QTest::newRow("departures 31 days") << int(StokListesi::BugunCikan) << 31 << StokListeMetin::Cikan30Gun;
    }

    void dateRanges()
    {
        QFETCH(int, liste);
        QFETCH(int, days);
        QFETCH(QString, refusal);
        TStokListeSayfasi *page = listPage(StokListesi(liste));
        QVERIFY(page);
        page->ilk()->setDate(QDate::currentDate());
        page->son()->setDate(QDate::currentDate());
        // A today-to-today fetch sets a baseline row count that must be above 0.
        QVERIFY(page->Getir());
        const int before = page->grid()->rowSet().rowCount();
        QVERIFY(before > 0);
        page->ilk()->setDate(QDate::currentDate().addDays(-days));
        QCOMPARE(page->Getir(), refusal.isEmpty());
        QCOMPARE(m_presenter->messages(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        if (!refusal.isEmpty())
            QCOMPARE(page->grid()->rowSet().rowCount(), before); // the previous rows stay
        // The start date goes back to today so later tests start from a one-day range.
        page->ilk()->setDate(QDate::currentDate());
    }

    // Enter in the purchased-products list does nothing; in the departures list it adds that row.
    void enterAddsTheRow()
    {
        TfrmListeMain &w = window();
        int opened = 0;
        QTimer closer;
        closer.setInterval(20);
        // Any modal dialog opened by Enter is counted and rejected every 20 ms, so the key press
        // cannot block the test.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++opened;
                d->reject();
            }
        });
        for (auto liste : {StokListesi::AlinanUrunler, StokListesi::BugunCikan}) {
            TStokListeSayfasi *page = listPage(liste);
            QVERIFY(page && page->Getir());
            w.showPage(page->parentWidget()->objectName());
            page->grid()->setCurrentRow(0);
            opened = 0;
            m_presenter->clear();
            closer.start();
            QTest::keyClick(page->grid()->tableView(), Qt::Key_Return);
            QTest::qWait(80);
            closer.stop();
            // A row counts as added when a dialog opened or the presenter recorded any entry.
            const bool added = opened > 0 || !m_presenter->entries.isEmpty();
            QCOMPARE(added, liste == StokListesi::BugunCikan);
        }
    }

    // The catalogues and the OEM price web page open inside the window, never in the system browser;
    // an address that is not http(s) is refused with a message and nothing is loaded.
    void webPagesOpenInside()
    {
        TfrmListeMain &w = window();
        QStringList external;
        // The system browser opener is replaced to record addresses; the final check expects none.
        SetSystemBrowserOpener([&external](const QUrl &url) {
            external << url.toString();
            return true;
        });
        auto restore = qScopeGuard([] { SetSystemBrowserOpener({}); });
        // Adds a catalogue row with a file: address; the guard deletes it at the end.
        exec(QStringLiteral("INSERT INTO TB_KATALOG (katalogisim, katalogadres) VALUES ('Yerel dosya', 'file:///etc/passwd')"));
        auto removeRow = qScopeGuard([this] { exec(QStringLiteral("DELETE FROM TB_KATALOG WHERE katalogisim = 'Yerel dosya'")); });

        w.toolButton(QStringLiteral("btnKatalog"))->click();
        QCOMPARE(w.currentPageName(), QStringLiteral("tabKatalog"));
        auto *katalog = qobject_cast<TKatalogSayfasi *>(w.pageContent(QStringLiteral("tabKatalog")));
        QVERIFY(katalog);
        const RowSet &rows = katalog->liste()->grid()->rowSet();
        QVERIFY(rows.rowCount() >= 2);
        const QString first = asText(rows.value(0, u"katalogadres"));
        QVERIFY(first.startsWith(QLatin1String("https://")));
        // A double click on the row's name.
        QTableView *view = katalog->liste()->grid()->tableView();
        // Double clicks the centre of the first row's first cell.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QCOMPARE(WebBrowserAddress(katalog->browser()), first);
        QVERIFY(katalog->browser()->isVisible());
        // Enter on the refused row: the message, and the page shown stays.
        katalog->liste()->grid()->setCurrentRow(rows.rowCount() - 1);
        QCOMPARE(asText(rows.value(rows.rowCount() - 1, u"katalogadres")), QStringLiteral("file:///etc/passwd"));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(m_presenter->messages(), QStringList{RefusedAddressMessage(QStringLiteral("file:///etc/passwd"))});
        QCOMPARE(WebBrowserAddress(katalog->browser()), first);

        // "Oem Fiyatlar" (hidden by default; an installation's layout shows it): the web page with
        // WebOem on, the list with it off.
        QToolButton *oem = w.toolButton(QStringLiteral("btnOemFiyatlar"));
        // The button is shown for this test and hidden again by the guard.
        w.setWidgetVisible(QStringLiteral("btnOemFiyatlar"), true);
        auto hideAgain = qScopeGuard([&w] { w.setWidgetVisible(QStringLiteral("btnOemFiyatlar"), false); });
        // With WebOem on the button opens tabOemWeb at OemFiyatWebAdresi; with it off it opens the
        // TabOemFiyatlar list.
        m_program->props.WebOem = true;
        oem->click();
        QCOMPARE(w.currentPageName(), QStringLiteral("tabOemWeb"));
        QVERIFY(oem->isChecked());
        auto *web = qobject_cast<TOemWebSayfasi *>(w.pageContent(QStringLiteral("tabOemWeb")));
        QVERIFY(web);
        QCOMPARE(WebBrowserAddress(web->browser()), OemFiyatWebAdresi);
        m_program->props.WebOem = false;
        oem->click();
        QCOMPARE(w.currentPageName(), QStringLiteral("TabOemFiyatlar"));
        QVERIFY(listPage(StokListesi::OemFiyat)->grid()->rowSet().rowCount() > 0);
        // No address, catalogue or OEM, reached the system browser.
        QVERIFY2(external.isEmpty(), qPrintable(external.join(u' ')));
    }
};

QTEST_MAIN(TestCatalogueLists)
#include "test_catalogue_lists.moc"
