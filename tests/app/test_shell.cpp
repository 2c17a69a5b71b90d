/*
 * Exercises the main window TfrmListeMain, and the code around it, through Qt Test slots. Almost
 * every slot builds a fresh window from default TProperties and TProgramUser, adjusted by one data
 * row, and checks its pages, buttons, timers, shortcuts, grids and saved layout by object name.
 * Rule functions such as DecideClose and PlanColumnFlags are first called directly, and then the
 * same case is repeated through the window. The last slots cover the update client and wizard over
 * a file URL, the application's exception hook and single-instance locking. initTestCase points
 * the home and configuration folders at one temporary folder shared by the whole run, and init
 * makes any name-miss warning fail the running test.
 */
#include "data_grid.h"
#include "basket_page.h"
#include "data_liste_modul.h"
#include "error_handling.h"
#include "main_window.h"
#include "name_lookup.h"
#include "message_dialogs.h"
#include "lookup_dialog.h"
#include "program_user.h"
#include "properties.h"
#include "recording_presenter.h"
#include "search_page.h"
#include "server_settings.h"
#include "shell_rules.h"
#include "single_instance.h"
#include "update_client.h"
#include "update_wizard.h"
#include "varendo_application.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

using namespace varendo;

namespace {

// A grid of the test's own, under a name no window grid has.
DataGrid *makeGrid(QWidget *parent, const QString &name, const QStringList &fields)
{
    // The grid is parented to the given widget, so it is destroyed with the window. Each field is
    // added through AddGridColumn with its upper-cased form, the field as given and 80.
    // savedLayoutKeepsWidthsNotVisibility relies on that 80 as the width of a column the saved
    // layout leaves alone.
    auto *grid = new DataGrid(parent);
    grid->setObjectName(name);
    for (const QString &f : fields)
        AddGridColumn(grid, f.toUpper(), f, 80);
    return grid;
}

} // namespace

// Holds one temporary folder for the whole run. Every slot builds its own window, so no widget
// state carries from one slot to the next. Files written under the folder do carry over, which is
// why savedLayoutPerCompany removes the saved layout file before its runs.
class TestShell : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    // Runs once before all slots. The environment has to be set before any window is built,
    // because savedLayoutPerCompany expects the window's layout file to lie under the config
    // folder inside this temporary folder.
    void initTestCase()
    {
        // QTemporaryDir can fail to create its folder. Without the folder every path the slots
        // build from it would point nowhere, so the run stops here.
        QVERIFY(m_home.isValid());
        // qputenv changes this process's own environment, so every window built later in the run
        // sees these folders. XDG_CONFIG_HOME is the variable Qt's standard paths read for the
        // configuration location on Unix-like systems.
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
    }

    // Runs before every test function and before every data row. failOnWarning turns any warning
    // starting with kNameMissWarning into a failure of the current test, so a window whose own
    // set-up looks up an absent name fails wherever it is built. escape keeps regular-expression
    // characters in that text literal, and the leading ^ anchors the match to the start of the
    // message.
    void init()
    {
        // The window's own set-up must find every name it uses.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(kNameMissWarning))));
    }

    // Each row names a page, its toolbar button, the button's caption and the sub-pages that must
    // exist under it; an empty list means only the page itself is checked. Page and button names
    // do not follow from each other (the external catalogue row pairs tabTeccat with btnTaccat),
    // so each is spelled exactly as the window has it.
    void pagesAndButtons_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("subPages");
        QTest::newRow("search") << "tabArama" << "btnArama" << "Arama" << QStringList{"tabStokListesi", "tabOemNumaralari"};
        QTest::newRow("basket") << "tabSepet" << "btnSepet" << "Sepet" << QStringList{};
        QTest::newRow("orders") << "tabSiparis" << "btnSiparis" << "Sipariş"
                                << QStringList{"tab_bekleyensiparistakibi", "tab_onaylanmissiparistakibi", "tab_stoktakibi", "tab_SiparisBakiye"};
        QTest::newRow("stock") << "tabStok" << "btnStok" << "Stok"
                               << QStringList{"tabBugunGirenler", "tabBugunCikan", "tabEnCokSatan", "tabMarkaSatis", "tabAlinanUrunler"};
        QTest::newRow("campaign") << "tabKampanya" << "btnKampanya" << "Kampanya ve Duyurular" << QStringList{"tabKampanyalar", "tabDuyurular"};
        QTest::newRow("finance") << "tabFinans" << "btnFinans" << "Finans"
                                 << QStringList{"tabCariHareket", "tabEvrakListesi", "tabBABS", "tabBankaHesaplari", "tabPuan"};
        QTest::newRow("external catalogue") << "tabTeccat" << "btnTaccat" << "Katalog" << QStringList{};
        QTest::newRow("catalogues") << "tabKatalog" << "btnKatalog" << "Kataloglar" << QStringList{};
        QTest::newRow("salesperson") << "tabPlasiyer" << "btnPlasiyer" << "Plasiyer" << QStringList{"tabBugunSiparis", "tabBekleyenIrsaliyeler"};
        QTest::newRow("sales support") << "tabSatisDestek" << "btnSatisDestek" << "Satış Destek" << QStringList{"tabSiparisOnay", "tabIslemler"};
        QTest::newRow("oem prices") << "TabOemFiyatlar" << "btnOemFiyatlar" << "Oem Fiyatlar" << QStringList{};
        QTest::newRow("virtual pos") << "tabSanalPOS" << "btnSanalPos" << "Sanal Pos"
                                     << QStringList{"tabPosDuyuru", "tabPos", "tabPos2", "tabPosMakbuz"};
        QTest::newRow("returns") << "TabIade" << "btnIade" << "İade" << QStringList{};
    }
    // The window is built with default settings and never shown, so lookups go by object name
    // alone. Clicking a button must make its page current and leave exactly one button of the
    // group checked.
    void pagesAndButtons()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QStringList, subPages);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // The window's object name is the same one passed as the form name to
        // HandleApplicationError elsewhere in the tests.
        QCOMPARE(w.objectName(), QStringLiteral("frmListeMain"));
        QVERIFY(w.findChild<QWidget *>(page));
        QToolButton *b = w.findChild<QToolButton *>(button);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // The button must sit in an exclusive group, so that checking one page's button unchecks
        // all the others.
        QVERIFY(b->group() && b->group()->exclusive());
        for (const QString &sub : subPages)
            QVERIFY2(w.findChild<QWidget *>(sub), qPrintable(sub));
        // Either the subsystem's page or the honest placeholder, never an empty area.
        QVERIFY(!w.page(page)->findChildren<QWidget *>().isEmpty());
        // A PlaceholderPage counts as content on its own. A page without one must hold more than
        // two child widgets to pass as a real subsystem page.
        if (!w.page(page)->findChild<PlaceholderPage *>())
            QVERIFY(w.page(page)->findChildren<QWidget *>().size() > 2);
        w.setPageVisible(page, true); // some buttons are hidden until the settings show them
        b->click();
        QCOMPARE(w.currentPageName(), page);
        QVERIFY(b->isChecked());
        QCOMPARE(b->group()->checkedButton(), b);
        // The checked buttons are counted by hand over the whole group, rather than trusting
        // checkedButton alone, so a second checked button would make the count 2 and fail.
        int pressed = 0;
        for (QAbstractButton *other : b->group()->buttons())
            pressed += other->isChecked() ? 1 : 0;
        QCOMPARE(pressed, 1);
    }

    // Checks fixed structure rather than behaviour: the tab counts of two page controls, the
    // tooltips of the small toolbar buttons, the toolbars' presence, five status panels with fixed
    // widths and a sixth panel whose width is not checked.
    void pageCounts()
    {
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // the report pages, the customers' order balances and their watch lists
        QCOMPARE(w.findChild<QTabWidget *>(QStringLiteral("pgcPlasiyer"))->count(), 17);
        QCOMPARE(w.findChild<QTabWidget *>(QStringLiteral("pgcSatisDestek"))->count(), 10);
        QVERIFY(w.findChild<QWidget *>(QStringLiteral("tabOemWeb")));
        QVERIFY(w.findChild<QToolButton *>(QStringLiteral("btnIstekSikayet"))->group());
        // The small toolbars' hints, as the users know them.
        const QList<QPair<const char *, const char *>> hints = {
            {"btnHelp", "VRD Yazılım"},           {"btnRemoteDesktop", "Uzaktan Yardım"},
            {"btnPasswordChange", "Şifre değiştir"}, {"btnTakipDenetle", "Takip Listesi Denetle"},
            {"RzToolButton1", "Kısayol Tuşları"}, {"btnCariRehber", "Cari Rehber"},
            {"btnVade", "Ortalama Vade Hesabı"},  {"btnMusteriBilgi", "Müşteri Bilgileri"}};
        // In Qt 6 QPair is std::pair, so structured bindings work here. Names are plain ASCII and
        // read as Latin-1, while hints hold Turkish letters and are decoded from UTF-8 before
        // comparing.
        for (const auto &[name, hint] : hints) {
            QToolButton *b = w.toolButton(QString::fromLatin1(name));
            QVERIFY2(b, name);
            QCOMPARE(b->toolTip(), QString::fromUtf8(hint));
        }
        for (const char *bar : {"tbrMain", "RzToolbar1", "RzToolbar2", "RzToolbar3", "RzToolbar4", "RzToolbar8"})
            QVERIFY(w.findChild<QWidget *>(QString::fromLatin1(bar)));
        QStatusBar *status = w.findChild<QStatusBar *>(QStringLiteral("StBarMain"));
        QVERIFY(status);
        // Panel i is looked up as StBarMainPanel followed by i, and the widths apply to panels 0
        // to 4 in order; for example, StBarMainPanel1 must be 380 wide.
        const int widths[] = {160, 380, 100, 80, 150};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(w.findChild<QLabel *>(QStringLiteral("StBarMainPanel%1").arg(i))->width(), widths[i]);
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("StBarMainPanel5")));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("pnlMusteriAdi")));
        // Hidden by design until the settings or the user type say otherwise.
        for (const char *hidden : {"btnKampanya", "btnTaccat", "btnPlasiyer", "btnSatisDestek", "btnOemFiyatlar", "btnIade",
                                   "btnSanalPos", "btnMusteriBilgi"})
            QVERIFY2(!w.toolButton(QString::fromLatin1(hidden))->property("shown").toBool(), hidden);
    }

    // Intervals are in milliseconds, as QTimer keeps them. For example, the watch-list timer's
    // 3600000 is one hour and the approval timer's 60000 is one minute.
    void timers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("interval");
        QTest::newRow("watch list") << "tmrTakipListesi" << 3600000;
        QTest::newRow("messages") << "tmrReklam" << 405000;
        QTest::newRow("messages 2") << "tmrReklam2" << 360000;
        QTest::newRow("approval") << "tmrSiparisOnay" << 60000;
        QTest::newRow("scrolling text") << "tmrYuruyenYazi" << 30000;
        QTest::newRow("banner left") << "tmrBannerLeft" << 18000;
        QTest::newRow("banner right") << "tmrBannerRight" << 18000;
        QTest::newRow("footer") << "tmrFooter" << 18000;
        QTest::newRow("pos") << "TimerPos" << 65000;
        QTest::newRow("version") << "TimerVersiyonKontrol" << 600000;
    }
    // A freshly built window must already own every timer, with its interval set, but none of them
    // running. Starting them is left to later calls, as startupTimers and timerRules show.
    void timers()
    {
        QFETCH(QString, name);
        QFETCH(int, interval);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        QTimer *t = w.findChild<QTimer *>(name);
        QVERIFY(t);
        QCOMPARE(t->interval(), interval);
        QVERIFY(!t->isActive());
    }

    // Keys are written in QKeySequence's portable text form. An action with two shortcuts lists
    // them in the order the action returns them.
    void shortcuts_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("customer") << "ackCariSecim" << QStringList{"Ctrl+F1", "Ctrl+1"};
        QTest::newRow("clear") << "actTemizle" << QStringList{"F3"};
        QTest::newRow("basket") << "ackSepet" << QStringList{"Ctrl+S"};
        QTest::newRow("quick search") << "ackHizliArama" << QStringList{"Ctrl+F"};
        QTest::newRow("picture") << "ackResim" << QStringList{"Ctrl+R"};
        QTest::newRow("discount") << "ackIskonto" << QStringList{"F12"};
        QTest::newRow("open basket") << "ackSepetSecim" << QStringList{"Ctrl+M"};
        QTest::newRow("calculator") << "ackCalculator" << QStringList{"Ctrl+H"};
        QTest::newRow("payment") << "ackOdemeSecim" << QStringList{"Ctrl+O"};
        QTest::newRow("all baskets") << "ackTumSepetSecim" << QStringList{"Ctrl+N"};
        QTest::newRow("customer baskets") << "ackMusteriSepetSecim" << QStringList{"Ctrl+B"};
        QTest::newRow("footer") << "actFooter" << QStringList{"F11"};
        QTest::newRow("customer info") << "actMusteriBilgileri" << QStringList{"Ctrl+X"};
    }
    void shortcuts()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, keys);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        QAction *a = w.findChild<QAction *>(action);
        QVERIFY(a);
        // A list is compared, not a set, so both the keys and their order must match. PortableText
        // spells the keys the same way on every platform, so the rows do not depend on where the
        // test runs.
        QStringList got;
        for (const QKeySequence &k : a->shortcuts())
            got << k.toString(QKeySequence::PortableText);
        QCOMPARE(got, keys);
    }

    // Window shortcuts are delivered only while their window is active. The window is therefore
    // shown, waited on until exposed and activated before any key is sent.
    void shortcutSwitchesPage()
    {
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.currentPageName(), QStringLiteral("tabSepet"));
        QVERIFY(w.toolButton(QStringLiteral("btnSepet"))->isChecked());
        int called = 0;
        // setActionHandler replaces what the discount action does with a counter. This lets the
        // test see that one F12 press triggers the action exactly once.
        w.setActionHandler(QStringLiteral("ackIskonto"), [&] { ++called; });
        QTest::keyClick(&w, Qt::Key_F12);
        QCOMPARE(called, 1);
    }

    // The window's keys that the search page answers itself must work with the focus inside it (a
    // window key and a page key on the same sequence would cancel each other out).
    void searchPageKeys()
    {
        // ScopedPresenter installs the recording presenter for this slot's scope, so any message
        // the page raises during these key presses is recorded rather than shown.
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        auto *edt = w.findChild<QLineEdit *>(QStringLiteral("edtHizliArama"));
        QVERIFY(edt);
        // F3 clears the criteria.
        edt->setFocus();
        // F3 is sent to the line edit itself, with the focus inside the search page. The empty
        // text afterwards shows that the page handled the key and cleared the criteria.
        edt->setText(QStringLiteral("FREN"));
        QTest::keyClick(edt, Qt::Key_F3);
        QCOMPARE(edt->text(), QString());
        // Ctrl+F from the basket page: back to the search, the cursor in the quick-search box.
        w.showPage(QStringLiteral("tabSepet"));
        // The key is sent to the window while the basket page is current. Both the page switch and
        // the focus move into edtHizliArama must happen from that one press.
        QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(w.currentPageName(), QStringLiteral("tabArama"));
        QCOMPARE(QApplication::focusWidget(), edt);
        // Ctrl+F with the focus already in the search page.
        w.findChild<QWidget *>(QStringLiteral("grdArama"))->setFocus();
        // The key event goes to whichever widget holds the focus, here the search grid. The focus
        // must come back to the quick-search box from inside the page as well.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), edt);
    }

    // Columns: user type, the user's order and POS notification flags, the server's scrolling-text
    // and two banner switches, the banner time, the timers expected to run and the expected banner
    // interval. Only type 2 starts tmrSiparisOnay and TimerPos, each only while its flag is on,
    // and type 1 gets neither. The first banner switch starts the left and right banners, and the
    // second starts the footer. A banner time of 7 gives 7000 ms, while 0 keeps the first interval
    // of 18000.
    void timerRules_data()
    {
        QTest::addColumn<int>("userType");
        QTest::addColumn<bool>("siparisMessage");
        QTest::addColumn<bool>("posMessage");
        QTest::addColumn<bool>("yuruyen");
        QTest::addColumn<bool>("ust");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("bannerSure");
        QTest::addColumn<QStringList>("running");
        QTest::addColumn<int>("bannerInterval");
        QTest::newRow("customer, nothing on") << 0 << true << true << false << false << false << 5 << QStringList{} << 18000;
        QTest::newRow("staff with both notifications") << 2 << true << true << false << false << false << 5
                                                       << QStringList{"tmrSiparisOnay", "TimerPos"} << 18000;
        QTest::newRow("staff with pos only") << 2 << false << true << false << false << false << 5 << QStringList{"TimerPos"} << 18000;
        QTest::newRow("salesperson type 1 gets no staff timers") << 1 << true << true << false << false << false << 5
                                                                 << QStringList{} << 18000;
        QTest::newRow("scrolling text") << 0 << false << false << true << false << false << 5 << QStringList{"tmrYuruyenYazi"} << 18000;
        QTest::newRow("side banners") << 0 << false << false << false << true << false << 7
                                      << QStringList{"tmrBannerLeft", "tmrBannerRight"} << 7000;
        QTest::newRow("footer banner") << 0 << false << false << false << false << true << 12 << QStringList{"tmrFooter"} << 12000;
        QTest::newRow("banner time 0 keeps the first interval") << 0 << false << false << false << true << true << 0
                                                                << QStringList{"tmrBannerLeft", "tmrBannerRight", "tmrFooter"} << 18000;
    }
    // Plasiyermi is set to "E" for any non-zero type and to "H" for type 0, so the salesperson
    // flag always agrees with the type in every row.
    void timerRules()
    {
        QFETCH(int, userType);
        QFETCH(bool, siparisMessage);
        QFETCH(bool, posMessage);
        QFETCH(bool, yuruyen);
        QFETCH(bool, ust);
        QFETCH(bool, alt);
        QFETCH(int, bannerSure);
        QFETCH(QStringList, running);
        QFETCH(int, bannerInterval);
        TProperties props;
        props.BannerSure = bannerSure;
        TProgramUser user;
        user.KullaniciTipi = userType;
        user.Plasiyermi = userType > 0 ? QStringLiteral("E") : QStringLiteral("H");
        user.SiparisMessage = siparisMessage;
        user.PosMessage = posMessage;
        TfrmListeMain w(props, user);
        // A ServerSettingsEffects with loaded set stands for a settings row that was read.
        // settingsRowOrNone covers the case where no row was read.
        ServerSettingsEffects e;
        e.loaded = true;
        e.YuruyenYazi = yuruyen;
        e.UstBanner = ust;
        e.AltBanner = alt;
        w.ApplyServerSettings(e);
        // Only the timers in the WindowTimers list are examined. Both lists are sorted before
        // comparing, so the order in which a data row names its timers does not matter.
        QStringList active;
        for (const TimerSpec &t : WindowTimers())
            if (w.windowTimer(t.name)->isActive())
                active << t.name;
        std::sort(active.begin(), active.end());
        std::sort(running.begin(), running.end());
        QCOMPARE(active, running);
        // The interval is checked only for banner timers expected to run. A stopped banner timer
        // may keep whatever interval it has.
        for (const char *name : {"tmrBannerLeft", "tmrBannerRight", "tmrFooter"})
            if (running.contains(QString::fromLatin1(name)))
                QCOMPARE(w.windowTimer(QString::fromLatin1(name))->interval(), bannerInterval);
        // Button visibility is read from the "shown" property, because the window is never shown
        // here and isVisible would be false for every child.
        QCOMPARE(w.toolButton(QStringLiteral("btnSatisDestek"))->property("shown").toBool(), userType == 2);
        QCOMPARE(w.toolButton(QStringLiteral("btnPlasiyer"))->property("shown").toBool(), userType > 0);
        QCOMPARE(w.windowAction(QStringLiteral("actMusteriBilgileri"))->isEnabled(), userType > 0);
    }

    // Timers start in two stages. EnableWatchListTimer starts the watch-list timer but leaves the
    // message timers off, and EnableEndOfStartupTimers starts the two message timers and the
    // version timer. After ProgramClose no timer in WindowTimers may still run.
    void startupTimers()
    {
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.EnableWatchListTimer();
        QVERIFY(w.windowTimer(QStringLiteral("tmrTakipListesi"))->isActive());
        QVERIFY(!w.windowTimer(QStringLiteral("tmrReklam"))->isActive());
        w.EnableEndOfStartupTimers();
        for (const char *name : {"tmrReklam", "tmrReklam2", "TimerVersiyonKontrol"})
            QVERIFY(w.windowTimer(QString::fromLatin1(name))->isActive());
        w.ProgramClose();
        for (const TimerSpec &t : WindowTimers())
            QVERIFY2(!w.windowTimer(t.name)->isActive(), qPrintable(t.name));
    }

    // Columns: logged in, the basket-question setting, the number of basket lines, the presenter's
    // answer, the questions expected and the expected CloseDecision as an int. Without a login
    // nothing is asked. With the setting on and lines in the basket, the basket question replaces
    // the exit question, and a no gives CancelOpenBasket. In every other logged-in case the exit
    // question is asked, and a no gives Cancel.
    void closeFlow_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("sepetSorgu");
        QTest::addColumn<int>("basketLines");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<int>("decision");
        // The expected questions are the program's own constants decoded from UTF-8, so the rows
        // follow whatever wording those constants hold.
        const QString exitQ = QString::fromUtf8(kExitQuestion);
        const QString basketQ = QString::fromUtf8(kBasketExitQuestion);
        QTest::newRow("not logged in: no question") << false << true << 5 << true << QStringList{}
                                                    << int(CloseDecision::CloseWithoutQuestion);
        QTest::newRow("empty basket asks the exit question") << true << true << 0 << true << QStringList{exitQ}
                                                             << int(CloseDecision::CloseAfterLogout);
        QTest::newRow("exit refused") << true << false << 0 << false << QStringList{exitQ} << int(CloseDecision::Cancel);
        QTest::newRow("basket lines, question off") << true << false << 3 << true << QStringList{exitQ}
                                                    << int(CloseDecision::CloseAfterLogout);
        QTest::newRow("basket lines: basket question, yes") << true << true << 3 << true << QStringList{basketQ}
                                                            << int(CloseDecision::CloseAfterLogout);
        QTest::newRow("basket lines: basket question, no") << true << true << 3 << false << QStringList{basketQ}
                                                           << int(CloseDecision::CancelOpenBasket);
    }
    void closeFlow()
    {
        QFETCH(bool, loggedIn);
        QFETCH(bool, sepetSorgu);
        QFETCH(int, basketLines);
        QFETCH(bool, answer);
        QFETCH(QStringList, questions);
        QFETCH(int, decision);
        RecordingPresenter presenter;
        presenter.defaultAnswer = answer;
        ScopedPresenter scope(&presenter);
        int asked = 0;
        // The basket line count is passed as a callback, and asked records whether DecideClose
        // called it. The last check requires a call only when logged in with the setting on; the
        // "exit refused" row has the setting off, so it must never count lines.
        QCOMPARE(int(DecideClose(loggedIn, sepetSorgu, [&] { ++asked; return basketLines; })), decision);
        QCOMPARE(presenter.questions(), questions);
        QCOMPARE(asked > 0, loggedIn && sepetSorgu);

        // The same through the window.
        presenter.clear();
        // The answers recorded by the direct call are cleared and the default answer is set again,
        // so the window path is checked against the same expectations from a clean record.
        presenter.defaultAnswer = answer;
        TProperties props;
        props.IsSepetSorgu = sepetSorgu;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.setLoginFlag(loggedIn);
        w.setBasketLineCounter([&] { return basketLines; });
        w.show();
        // The end-of-startup timers are started so that tmrReklam's state afterwards shows whether
        // the close went through. It is expected stopped after an accepted close and still running
        // after a refused one.
        w.EnableEndOfStartupTimers();
        // QWidget::close returns whether the close event was accepted. The two decisions that
        // close the window must return true, and the two cancelling ones false.
        const bool closed = w.close();
        QCOMPARE(presenter.questions(), questions);
        const bool shouldClose = decision == int(CloseDecision::CloseWithoutQuestion) || decision == int(CloseDecision::CloseAfterLogout);
        QCOMPARE(closed, shouldClose);
        QCOMPARE(w.windowTimer(QStringLiteral("tmrReklam"))->isActive(), !shouldClose);
        // Refusing because of an open basket also switches the window to the basket page.
        if (decision == int(CloseDecision::CancelOpenBasket))
            QCOMPARE(w.currentPageName(), QStringLiteral("tabSepet"));
    }

    // Rows cover a company whose block renames the stock-status caption, a name differing from it
    // only in letter case, an unknown company, and a company whose block switches the net cost to
    // euro. For that last company, the name column shows the original-code field only when bYedek
    // is set.
    void companyLayout_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("bYedek");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("stockCaption");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("netCost");
        QTest::newRow("branch names") << "Fidmar" << false << true << "MERKEZ" << "stok_adi" << "1.234,50 TL";
        QTest::newRow("letter case differs: no block") << "fidmar" << false << false << "DURUM" << "stok_adi" << "1.234,50 TL";
        QTest::newRow("unknown company") << "torval" << false << false << "DURUM" << "stok_adi" << "1.234,50 TL";
        QTest::newRow("original codes with bYedek") << "Dorvik" << true << true << "DURUM" << "ORJINAL_KOD" << "1.234,50 €";
        QTest::newRow("euro without bYedek") << "Dorvik" << false << true << "DURUM" << "stok_adi" << "1.234,50 €";
    }
    // On the window's own search and basket grids (the ones the pages show).
    void companyLayout()
    {
        QFETCH(QString, company);
        QFETCH(bool, bYedek);
        QFETCH(bool, applied);
        QFETCH(QString, stockCaption);
        QFETCH(QString, nameField);
        QFETCH(QString, netCost);
        TProperties props;
        props.FCompanyBr = company;
        TProgramUser user;
        user.bYedek = bYedek;
        TfrmListeMain w(props, user);
        // The page grids are taken from the pages and also looked up by name through findGrid,
        // which must return the very same objects. The layout is therefore checked on the grids
        // the pages actually show.
        DataGrid *search = w.searchPage()->grid();
        DataGrid *basket = w.basketPage()->grid();
        QCOMPARE(w.findGrid(QStringLiteral("grdArama")), search);
        QCOMPARE(w.findGrid(QStringLiteral("grdSepet")), basket);
        // One row holds a net cost of 1234.5. The expected cell text shows it formatted with a dot
        // for thousands, a comma for decimals and the company's currency, for example 1.234,50 TL.
        RowSet rows({QStringLiteral("stok_kodu"), QStringLiteral("stok_adi"), QStringLiteral("ORJINAL_KOD"), QStringLiteral("stok_durum"),
                     QStringLiteral("stok_durum1"), QStringLiteral("netmaliyet")});
        rows.addRow({QStringLiteral("P1"), QStringLiteral("Fren balatası"), QStringLiteral("OE-1"), QStringLiteral("1VAR"),
                     QStringLiteral("5YOK"), 1234.5});
        search->setRowSet(rows);
        // ApplyCompanyLayoutOnce returns whether a company block was applied. The letter-case row
        // expects false, so the company match is case-sensitive.
        QCOMPARE(w.ApplyCompanyLayoutOnce(), applied);
        const int durum = search->findColumn(QStringLiteral("grdAramaViewStokDurum"));
        const int name = search->findColumn(QStringLiteral("grdAramaViewstok_adi"));
        const int net = search->findColumn(QStringLiteral("grdAramaViewnetmaliyet"));
        QVERIFY(durum >= 0 && name >= 0 && net >= 0);
        QCOMPARE(search->model()->headerData(durum, Qt::Horizontal).toString(), stockCaption);
        // In the bYedek row the name column is rebound to ORJINAL_KOD, so the column's field name
        // is compared rather than its caption.
        QCOMPARE(search->columns().at(name).fieldName, nameField);
        QCOMPARE(search->model()->index(0, net).data().toString(), netCost);
        const int basketDurum = basket->findColumn(QStringLiteral("grdSepetViewStokDurum"));
        const int basketName = basket->findColumn(QStringLiteral("grdSepetViewStokAdi"));
        QVERIFY(basketDurum >= 0 && basketName >= 0);
        // The basket grid takes only the branch caption. In every other row its status column
        // reads "Stok Durumu", not the search grid's "DURUM".
        QCOMPARE(basket->model()->headerData(basketDurum, Qt::Horizontal).toString(),
                 stockCaption == QLatin1String("MERKEZ") ? stockCaption : QStringLiteral("Stok Durumu"));
        // Both field names are upper-cased, so the comparison ignores letter case between the two
        // grids.
        QCOMPARE(basket->columns().at(basketName).fieldName.toUpper(), nameField.toUpper());
        // Applied once: a second call changes nothing.
        search->setColumnCaption(QStringLiteral("stok_durum"), QStringLiteral("X"));
        QVERIFY(!w.ApplyCompanyLayoutOnce());
        QCOMPARE(search->model()->headerData(durum, Qt::Horizontal).toString(), QStringLiteral("X"));
    }

    // stokDurum is the store count setting, while bakiye and marka are the values of the row's
    // kl_bakiye and kl_marka fields. A bakiye of 1 shows stok_bakiye, plus one more balance column
    // for each store beyond the first. A marka of 1 shows Marka. Any other value, including 2 or
    // null, hides them.
    void columnFlags_data()
    {
        QTest::addColumn<int>("stokDurum");
        QTest::addColumn<QVariant>("bakiye");
        QTest::addColumn<QVariant>("marka");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("balance on, one store") << 1 << QVariant(1) << QVariant(0)
                                               << QStringList{"stok_bakiye"} << QStringList{"stok_bakiye1", "stok_bakiye2", "Marka"};
        QTest::newRow("balance on, three stores") << 3 << QVariant(1) << QVariant(1)
                                                  << QStringList{"stok_bakiye", "stok_bakiye1", "stok_bakiye2", "Marka"} << QStringList{};
        QTest::newRow("two stores") << 2 << QVariant(1) << QVariant(2)
                                    << QStringList{"stok_bakiye", "stok_bakiye1"} << QStringList{"stok_bakiye2", "Marka"};
        QTest::newRow("locked and null hide") << 3 << QVariant(2) << QVariant()
                                              << QStringList{} << QStringList{"stok_bakiye", "stok_bakiye1", "Marka"};
    }
    void columnFlags()
    {
        QFETCH(int, stokDurum);
        QFETCH(QVariant, bakiye);
        QFETCH(QVariant, marka);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        // The row has every flag column. All its values are null except the first, which carries
        // the price caption, and the two under test.
        RowSet row(ColumnFlagNames());
        QVector<QVariant> values(ColumnFlagNames().size());
        values[0] = QStringLiteral("NET FİYATINIZ");
        values[ColumnFlagNames().indexOf(QStringLiteral("kl_bakiye"))] = bakiye;
        values[ColumnFlagNames().indexOf(QStringLiteral("kl_marka"))] = marka;
        row.addRow(values);
        const ColumnFlagPlan plan = PlanColumnFlags(row, stokDurum, false, false);
        // Only a kl_bakiye of exactly 1 gives true for stok_bakiye in the basket plan; for
        // example, the value 2 in the last row gives false.
        QCOMPARE(plan.basket.value(QStringLiteral("stok_bakiye")), bakiye.toInt() == 1);

        // Through the window on its real grids: the search page takes the row, the basket the plan.
        TProperties props;
        props.StokDurum = stokDurum;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // The search page reads the row itself, while the basket grid gets only the computed plan.
        // Both paths are then checked against the same shown and hidden lists.
        w.searchPage()->KolonBayraklariniUygula(row);
        w.ApplyColumnFlags(plan);
        DataGrid *search = w.searchPage()->grid();
        DataGrid *basket = w.basketPage()->grid();
        const QStringList basketFields = {QStringLiteral("STOK_BAKIYE"), QStringLiteral("STOK_BAKIYE1"), QStringLiteral("STOK_BAKIYE2")};
        for (const QString &f : shown) {
            QVERIFY2(search->isColumnVisible(f), qPrintable(f));
            // Balance columns are checked in the basket grid as well, under their upper-case
            // names. Marka is checked on the search grid only.
            if (f.startsWith(QLatin1String("stok_bakiye")))
                QVERIFY2(basket->isColumnVisible(f.toUpper()), qPrintable(f));
        }
        for (const QString &f : hidden) {
            QVERIFY2(!search->isColumnVisible(f), qPrintable(f));
            if (f.startsWith(QLatin1String("stok_bakiye")))
                QVERIFY2(!basket->isColumnVisible(f.toUpper()), qPrintable(f));
        }
        // The first value of the row becomes the caption of the search grid's sizin_fiat column.
        QCOMPARE(search->columns().at(search->findColumn(QStringLiteral("sizin_fiat"))).caption, QStringLiteral("NET FİYATINIZ"));
    }

    void columnFlagsWithoutRowHideAll()
    {
        // An empty row set gives a plan with every basket entry false. With the third argument
        // true, pointsVisible is still set.
        const ColumnFlagPlan plan = PlanColumnFlags(RowSet(ColumnFlagNames()), 3, true, false);
        for (auto it = plan.basket.cbegin(); it != plan.basket.cend(); ++it)
            QVERIFY2(!it.value(), qPrintable(it.key()));
        QVERIFY(plan.pointsVisible);
        // The two forms of the statement read from different tables. Each is bound by the same
        // :kod parameter.
        QVERIFY(ColumnFlagStatement(false).endsWith(QStringLiteral("from tb_carisabit where cari_kod=:kod")));
        QVERIFY(ColumnFlagStatement(true).endsWith(QStringLiteral("from tb_plasiyer where plasiyer_giris_kodu=:kod")));
        // On the search page: only the purchase / basket column stays.
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.searchPage()->KolonBayraklariniUygula(RowSet(ColumnFlagNames()));
        // With no row at all, exactly one column of the search grid is expected to stay visible.
        QCOMPARE(w.searchPage()->grid()->visibleColumns().size(), 1);
    }

    void permissionsAndFinanceButton()
    {
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // With a default CariYetki the finance button opens the movements sub-page. With
        // HareketGorme off, that sub-page is hidden and the button lands on the bank accounts
        // sub-page. PosKullanim off hides the virtual POS button.
        CariYetki y;
        w.ApplyPermissions(y);
        w.toolButton(QStringLiteral("btnFinans"))->click();
        QCOMPARE(w.currentSubPageName(QStringLiteral("tabFinans")), QStringLiteral("tabCariHareket"));
        y.HareketGorme = false;
        y.PosKullanim = false;
        w.ApplyPermissions(y);
        QVERIFY(!w.isPageVisible(QStringLiteral("tabCariHareket")));
        // The search page is shown first, so that the next click really moves from another page to
        // the finance page.
        w.showPage(QStringLiteral("tabArama"));
        w.toolButton(QStringLiteral("btnFinans"))->click();
        QCOMPARE(w.currentSubPageName(QStringLiteral("tabFinans")), QStringLiteral("tabBankaHesaplari"));
        QVERIFY(!w.toolButton(QStringLiteral("btnSanalPos"))->property("shown").toBool());

        // Columns are found by their own names in the window's real grids.
        y.ResimGoster = false;
        y.MuadilGoster = false;
        w.ApplyPermissions(y);
        QVERIFY(!w.searchPage()->grid()->isColumnVisible(QStringLiteral("grdAramaViewResim")));
        QVERIFY(!w.basketPage()->grid()->isColumnVisible(QStringLiteral("grdSepetViewResim")));
        QVERIFY(!w.basketPage()->grid()->isColumnVisible(QStringLiteral("grdv_spt_Muadil")));
        QVERIFY(!w.findChild<QAction *>(QStringLiteral("mmMuadilleriniGoster"))->isVisible());
    }

    // A look-up by a name that is not there is reported (warning, error log, the run's list), never
    // passed over: by the window's setters and by the grids'.
    void nameMissesAreReported_data()
    {
        // Each row picks one kind of look-up: widget visibility, widget text, page visibility, a
        // column caption set through the window, or a column set directly on a grid.
        QTest::addColumn<QString>("call");
        QTest::newRow("widget") << "widget";
        QTest::newRow("text") << "text";
        QTest::newRow("page") << "page";
        QTest::newRow("column of the window") << "column";
        QTest::newRow("column of a grid") << "grid";
    }
    void nameMissesAreReported()
    {
        QFETCH(QString, call);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // The miss list and the error log are emptied first, so the single miss and the log text
        // checked below can only come from this row's call.
        ClearNameMisses();
        QFile::remove(ErrorLogPath());
        // ignoreMessage makes the test fail if this warning is never printed, and keeps the
        // warning out of the output. The missing name must appear in it quoted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Name look-up found nothing: .*'pnlYok'")));
        if (call == QLatin1String("widget"))
            w.setWidgetVisibleByName(QStringLiteral("pnlYok"), true);
        else if (call == QLatin1String("text"))
            static_cast<LayoutTarget &>(w).setWidgetText(QStringLiteral("pnlYok"), QStringLiteral("x"));
        else if (call == QLatin1String("page"))
            w.setPageVisible(QStringLiteral("pnlYok"), true);
        else if (call == QLatin1String("column"))
            static_cast<LayoutTarget &>(w).setColumnCaption(QString::fromLatin1(kSearchGrid), QStringLiteral("pnlYok"), QStringLiteral("x"));
        else
            w.searchPage()->grid()->setColumnVisible(QStringLiteral("pnlYok"), false);
        // Exactly one miss is recorded for the one failed look-up, and it quotes the missing name.
        QCOMPARE(NameMisses().size(), 1);
        QVERIFY(NameMisses().first().contains(QStringLiteral("'pnlYok'")));
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Name look-up found nothing")));
    }

    void customerDisplay()
    {
        // Each status panel gets a fixed label plus one user field. The name bar joins the
        // customer name with EkBilgi, which carries its own leading space and parentheses.
        TProperties props;
        props.EkBilgi = QStringLiteral(" (Merkez)");
        TProgramUser user;
        user.CariKodu = QStringLiteral("120.01.005");
        user.Cariisim = QStringLiteral("Özgür Oto Yedek Parça");
        user.TerninalNo = 3;
        user.KosulKodu = QStringLiteral("K2");
        user.CariTel = QStringLiteral("0212 555 00 00");
        TfrmListeMain w(props, user);
        w.ShowCustomer();
        QCOMPARE(w.statusPanelText(0), QStringLiteral("Kodu : 120.01.005"));
        QCOMPARE(w.statusPanelText(1), QStringLiteral("Ünvanı : Özgür Oto Yedek Parça"));
        QCOMPARE(w.statusPanelText(2), QStringLiteral("Terminal No: 3"));
        QCOMPARE(w.statusPanelText(3), QStringLiteral("K1 : K2"));
        QCOMPARE(w.statusPanelText(4), QStringLiteral("Tel: 0212 555 00 00"));
        QCOMPARE(w.nameBar()->text(), QStringLiteral("Özgür Oto Yedek Parça (Merkez)"));
        // A loaded settings row with PrgBilgi fills the sixth panel, and MusteriIsim false hides
        // the name bar.
        ServerSettingsEffects e;
        e.loaded = true;
        e.PrgBilgi = QStringLiteral("Destek: 0850");
        e.MusteriIsim = false;
        w.ApplyServerSettings(e);
        QCOMPARE(w.statusPanelText(5), QStringLiteral("Destek: 0850"));
        QVERIFY(w.nameBar()->isHidden());
    }

    // No settings row leaves the window as it is (only the user-type rules apply); a row with an empty
    // catalogue name gives the catalogue button an empty caption.
    void settingsRowOrNone()
    {
        TProperties props;
        TProgramUser user;
        user.KullaniciTipi = 2;
        TfrmListeMain w(props, user);
        w.ShowCustomer();
        QToolButton *katalog = w.toolButton(QStringLiteral("btnTaccat"));
        const QString caption = katalog->text();
        QVERIFY(!caption.isEmpty());
        QVERIFY(!w.nameBar()->isHidden());
        // A default-constructed effect is applied as the no-row case. The catalogue caption and
        // the name bar stay as they were, and the type-2 rule still shows btnSatisDestek.
        w.ApplyServerSettings(ServerSettingsEffects()); // no row
        QCOMPARE(katalog->text(), caption);
        QVERIFY(!w.nameBar()->isHidden());
        QVERIFY(w.toolButton(QStringLiteral("btnSatisDestek"))->property("shown").toBool());

        ServerSettingsEffects e;
        e.loaded = true;
        e.IsKatalog = true;
        e.MusteriIsim = true;
        w.ApplyServerSettings(e);
        // With IsKatalog on, the button is marked shown even though the row leaves its caption
        // empty.
        QCOMPARE(katalog->text(), QString());
        QVERIFY(katalog->property("shown").toBool());
    }

    // Each run builds a window for one company, reads the restored product-name column width and
    // check-box state, changes both and closes. Alternating two companies shows that layouts are
    // kept per company. The first run of each sees the column's own 240 and an unchecked box. The
    // second run sees that company's saved 250 and true, or 140 and false.
    void savedLayoutPerCompany()
    {
        // The window's own search grid (registered by the window) and a box of the window's.
        auto run = [](const QString &company, int width, bool checked) {
            TProperties props;
            props.FCompanyBr = company;
            TProgramUser user;
            TfrmListeMain w(props, user);
            DataGrid *grid = w.searchPage()->grid();
            // The product name column: shown from the start.
            const int column = grid->findColumn(QStringLiteral("grdAramaViewstok_adi"));
            auto *box = new QCheckBox(&w);
            box->setObjectName(QStringLiteral("chkSes"));
            // The check state is read after registration, and on a second run it comes back as
            // saved, so registering the box is what restores it.
            w.registerLayoutCheckBox(box);
            const int restored = grid->columns().at(column).width;
            const bool restoredCheck = box->isChecked();
            grid->setColumnWidth(QStringLiteral("grdAramaViewstok_adi"), width);
            box->setChecked(checked);
            // The changes are made before ProgramClose, and the next run's restored values show
            // that the layout is saved by then.
            w.ProgramClose();
            return std::pair{restored, restoredCheck};
        };
        {
            TProperties props;
            TProgramUser user;
            TfrmListeMain w(props, user);
            // The user's own configuration folder, not the program folder.
            QVERIFY2(w.savedLayoutFile().startsWith(m_home.filePath(QStringLiteral("config")) + QLatin1Char('/')),
                     qPrintable(w.savedLayoutFile()));
            // Any layout file left from earlier in the run is removed, so the first run of each
            // company below starts from the defaults.
            QFile::remove(w.savedLayoutFile());
        }
        QCOMPARE(run(QStringLiteral("Fidmar"), 250, true).first, 240); // the column's own width
        QCOMPARE(run(QStringLiteral("Dorvik"), 140, false), (std::pair{240, false}));
        QCOMPARE(run(QStringLiteral("Fidmar"), 250, true), (std::pair{250, true}));
        QCOMPARE(run(QStringLiteral("Dorvik"), 140, false), (std::pair{140, false}));
    }

    // The saved layout keeps column widths; column visibility comes from the server's flags and is
    // kept only for grids whose visibility the user sets (and only the named columns when given).
    void savedLayoutKeepsWidthsNotVisibility()
    {
        // With hide set, the run changes widths and visibility and closes, which saves them.
        // Without it, the run only reports what the grids restored. The seen list is taken before
        // any change, so the second call reports what the first one saved.
        auto run = [](bool hide) {
            TProperties props;
            props.FCompanyBr = QStringLiteral("Kalvor");
            TProgramUser user;
            TfrmListeMain w(props, user);
            DataGrid *search = makeGrid(&w, QStringLiteral("grdAramaTest"), {QStringLiteral("stok_kodu"), QStringLiteral("marka")});
            DataGrid *approval = makeGrid(&w, QStringLiteral("grdOnayTest"), {QStringLiteral("siparis_no"), QStringLiteral("tutar")});
            DataGrid *catalogue = makeGrid(&w, QStringLiteral("grdKatalogTest"), {QStringLiteral("adres"), QStringLiteral("baslik")});
            // The three grids use three ways of registering: the default keeps widths only,
            // WidthsAndVisibility keeps both, and Widths with a name list keeps only the listed
            // columns' widths.
            w.registerLayoutGrid(search);
            w.registerLayoutGrid(approval, TfrmListeMain::LayoutKeep::WidthsAndVisibility);
            w.registerLayoutGrid(catalogue, TfrmListeMain::LayoutKeep::Widths, {QStringLiteral("adres")});
            const QList<int> seen = {search->tableView()->columnWidth(0), int(search->isColumnVisible(QStringLiteral("marka"))),
                                     approval->tableView()->columnWidth(0), int(approval->isColumnVisible(QStringLiteral("tutar"))),
                                     catalogue->tableView()->columnWidth(0), catalogue->tableView()->columnWidth(1)};
            if (hide) {
                search->setColumnWidth(QStringLiteral("stok_kodu"), 210);
                search->setColumnVisible(QStringLiteral("marka"), false);
                approval->setColumnWidth(QStringLiteral("siparis_no"), 190);
                approval->setColumnVisible(QStringLiteral("tutar"), false);
                catalogue->setColumnWidth(QStringLiteral("adres"), 170);
                catalogue->setColumnWidth(QStringLiteral("baslik"), 160);
                w.ProgramClose();
            }
            return seen;
        };
        // The first call saves the changed layout, and its own return value is not checked.
        run(true);
        // Widths back; the search grid's hidden column is visible again, the approval grid's stays
        // hidden; of the catalogue only the named column's width.
        QCOMPARE(run(false), (QList<int>{210, 1, 190, 0, 170, 80}));
    }

    // The lookup grid takes the main window's grid colours; the message and question windows centre on
    // the main window even when another window is the active one.
    void dialogsFollowTheMainWindow()
    {
        TProperties props;
        // The colours are plain integers turned into QColor by WindowsColor. The checks convert
        // through the same function, so they test which colour goes where, not the conversion
        // itself.
        props.FP_GridFirstColor = 0x00E0F0FF;
        props.FP_GridActiveColor = 0x00804020;
        TProgramUser user;
        TfrmListeMain w(props, user);
        {
            // The look-up window is built with the main window as its second argument and is
            // expected to take both grid colours from it.
            TBaseRehberForm lookup(nullptr, &w);
            DataGrid *grid = lookup.findChild<DataGrid *>(QStringLiteral("grdRehber"));
            QVERIFY(grid);
            QCOMPARE(grid->tableView()->palette().color(QPalette::Highlight), WindowsColor(props.FP_GridActiveColor));
            QCOMPARE(grid->model()->styles().oddRow, WindowsColor(props.FP_GridFirstColor));
        }

        // The main window and another window are placed apart, and the other one is made active. A
        // dialog centred on the active window would land far from the expected centre.
        w.setGeometry(300, 200, 900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget other;
        other.setGeometry(0, 0, 200, 150);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        DialogPresenter presenter;
        presenter.setMainWindow(&w);
        QPoint messageCentre, questionCentre;
        // showMessage and askQuestion block until their dialog closes, so the closer is queued
        // first on a 50 ms timer. It records the active modal dialog's frame centre and closes the
        // dialog, which lets the call return.
        auto answer = [&](QPoint *centre) {
            QTimer::singleShot(50, this, [centre] {
                QWidget *dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                *centre = dialog->frameGeometry().center();
                dialog->close();
            });
        };
        answer(&messageCentre);
        presenter.showMessage(QStringLiteral("Kayıt tamamlandı."), MessagePositive);
        answer(&questionCentre);
        presenter.askQuestion(QStringLiteral("Devam edilsin mi?"));
        const QPoint centre = w.frameGeometry().center();
        // A tolerance of 4 pixels in Manhattan distance allows small rounding differences between
        // the two centres.
        QVERIFY2((messageCentre - centre).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(messageCentre.x()).arg(messageCentre.y())));
        QVERIFY2((questionCentre - centre).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(questionCentre.x()).arg(questionCentre.y())));
    }

    // dim is the setting, and hooked says whether HookDimming was called. Dimming is expected only
    // when both hold, so the third row checks that the setting alone does nothing.
    void dimmingBehindModalDialogs_data()
    {
        QTest::addColumn<bool>("dim");
        QTest::addColumn<bool>("hooked");
        QTest::newRow("on") << true << true;
        QTest::newRow("off") << false << true;
        QTest::newRow("on, start-up not finished") << true << false;
    }
    void dimmingBehindModalDialogs()
    {
        QFETCH(bool, dim);
        QFETCH(bool, hooked);
        TProperties props;
        props.EkrarKarartma = dim;
        TProgramUser user;
        TfrmListeMain w(props, user);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (hooked)
            w.HookDimming();
        bool seen = false;
        bool nestedSeen = false;
        bool afterNested = false;
        QDialog dialog(&w);
        // Runs inside the first dialog's event loop. It reads the dimming state, opens a nested
        // dialog that reads it again and is accepted after 50 ms, then checks that the outer
        // dialog is still dimmed behind.
        QTimer::singleShot(50, &dialog, [&] {
            seen = w.dimmingWindow()->isVisible();
            // A second modal window over the first, closed again: the first one still dims.
            QDialog inner(&dialog);
            QTimer::singleShot(50, &inner, [&] {
                nestedSeen = w.dimmingWindow()->isVisible();
                inner.accept();
            });
            inner.exec();
            // The short wait lets the window events from the closed inner dialog arrive before the
            // dimming state is read again.
            QTest::qWait(20);
            afterNested = w.dimmingWindow()->isVisible();
            dialog.accept();
        });
        dialog.exec();
        QTest::qWait(20);
        QCOMPARE(seen, dim && hooked);
        QCOMPARE(nestedSeen, dim && hooked);
        QCOMPARE(afterNested, dim && hooked);
        // After the last modal dialog has closed, the dimming layer must be hidden in every row.
        QVERIFY(!w.dimmingWindow()->isVisible());
        // A layer left on the screen by any order of window events never takes the clicks.
        QVERIFY(w.dimmingWindow()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void stopwatch()
    {
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // Becoming active must start tmrAktif, and becoming inactive must stop it. The active time
        // text is then expected to read 00:00:00.
        w.setApplicationActive(true);
        QVERIFY(w.windowTimer(QStringLiteral("tmrAktif"))->isActive());
        QVERIFY(w.applicationActive());
        w.setApplicationActive(false);
        QVERIFY(!w.windowTimer(QStringLiteral("tmrAktif"))->isActive());
        QCOMPARE(w.activeTimeText(), QStringLiteral("00:00:00"));
    }

    void remoteSupportMissing()
    {
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        TProperties props;
        TProgramUser user;
        TfrmListeMain w(props, user);
        // The remote-support program is not present in the test folder, so the call fails and
        // shows exactly one message naming the file it looked for.
        QVERIFY(!w.StartRemoteSupport());
        QCOMPARE(presenter.messages().size(), 1);
        QVERIFY(presenter.lastMessage().contains(QStringLiteral("vrdyazilimCMXD.exe")));
    }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("equal") << "1.0.0.0" << "1.0.0.0" << 0;
        QTest::newRow("numeric, not text") << "1.0.10.0" << "1.0.9.0" << 1;
        QTest::newRow("missing part is zero") << "1.2" << "1.2.0.0" << 0;
        QTest::newRow("leading zero is the same number") << "1.05" << "1.5" << 0;
        QTest::newRow("older") << "1.0.0.1" << "1.0.1.0" << -1;
        QTest::newRow("major wins") << "2.0" << "1.99.99.99" << 1;
    }
    void versionComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(CompareVersions(a, b), expected);
        // Swapping the arguments must negate the result. This holds for every row, including the
        // equal ones where both calls give 0.
        QCOMPARE(CompareVersions(b, a), -expected);
    }

    // Builds an update server in a temporary folder reached over a file URL. It holds a package,
    // an information file naming the version, file, checksum and notes, and a signature made with
    // a fresh key pair. The client must find, download, verify and install the newer version with
    // a backup. It must refuse a wrong checksum, altered or unsigned information, a wrong or
    // missing key and a missing marker.
    void updateOverFileUrl()
    {
        QTemporaryDir server;
        QDir(server.path()).mkpath(QStringLiteral("torval"));
        const QByteArray package = "#!/bin/sh\necho new version\n";
        QFile pkg(server.filePath(QStringLiteral("torval/varendo-1.0.0.5")));
        QVERIFY(pkg.open(QIODevice::WriteOnly));
        pkg.write(package);
        pkg.close();
        // The distributor's key pair; the workstation knows the public half.
        const UpdateKeyPair keys = GenerateUpdateKeyPair();
        QCOMPARE(keys.publicKey.size(), 32);
        // writeInfo rewrites the information file from scratch and signs it again each time. Each
        // later step can therefore change exactly one thing against a freshly signed file.
        auto writeInfo = [&](const QByteArray &sha, const char *signature) {
            QFile info(server.filePath(QStringLiteral("torval/varendo.inf")));
            QVERIFY(info.open(QIODevice::WriteOnly | QIODevice::Truncate));
            info.write("[Update]\nSignature=" + QByteArray(signature) + "\nVersion=1.0.0.5\nFile=varendo-1.0.0.5\nSha256=" + sha
                       + "\nNotes=Yeni rapor\n");
            info.close();
            QString signError;
            QVERIFY2(SignUpdateInfoFile(info.fileName(), keys.privateKey, &signError), qPrintable(signError));
        };
        // toHex gives the SHA-256 as 64 lower-case hex characters, the same length as the 64 a's
        // and b's used later as wrong checksums.
        const QByteArray sha = QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex();
        writeInfo(sha, kUpdateSignature);

        UpdateClient client(QUrl::fromLocalFile(server.path()).toString(), QStringLiteral("torval"));
        client.setPublicKey(keys.publicKey);
        UpdateInfo info;
        QVERIFY(client.newerVersionAvailable(QStringLiteral("1.0.0.0"), &info));
        QCOMPARE(info.version, QStringLiteral("1.0.0.5"));
        QCOMPARE(info.notes, QStringLiteral("Yeni rapor"));
        QVERIFY(!client.newerVersionAvailable(QStringLiteral("1.0.0.5")));
        QVERIFY(!client.newerVersionAvailable(QStringLiteral("1.0.1.0")));

        QTemporaryDir local;
        QString error;
        // download returns the path of the verified file. On failure it returns an empty path and
        // puts the reason in error.
        const QString downloaded = client.download(info, local.filePath(QStringLiteral("update")), &error);
        QVERIFY2(!downloaded.isEmpty(), qPrintable(error));
        const QString program = local.filePath(QStringLiteral("varendo"));
        QFile old(program);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The old program is made executable first. After installing, the new content must keep
        // the owner's execute bit, and the old content must sit beside it with an .old suffix.
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(InstallDownloadedProgram(downloaded, program, &error), qPrintable(error));
        QFile installed(program);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), package);
        QVERIFY(QFile::permissions(program) & QFile::ExeOwner);
        QFile backup(program + QStringLiteral(".old"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("old"));

        // The wizard's own steps, the same way.
        {
            const QString second = local.filePath(QStringLiteral("varendo2"));
            // The wizard is driven step by step without being shown: first the check, then
            // download and install into a second target path.
            UpdateWizard wizard(client, QStringLiteral("1.0.0.0"), second);
            QCOMPARE(wizard.windowTitle(), QStringLiteral("Program Güncelleme"));
            QVERIFY(wizard.runCheck());
            QVERIFY2(wizard.runDownloadAndInstall(), qPrintable(wizard.errorText()));
            QVERIFY(wizard.succeeded());
            QFile got(second);
            QVERIFY(got.open(QIODevice::ReadOnly));
            QCOMPARE(got.readAll(), package);
        }

        // A package that does not match its checksum is refused.
        writeInfo(QByteArray(64, 'a'), kUpdateSignature);
        info = client.fetchInfo();
        QVERIFY(info.valid);
        QVERIFY(client.download(info, local.filePath(QStringLiteral("update2")), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("doğrulanamadı")));
        // A package changed after signing does not match the signed checksum.
        writeInfo(sha, kUpdateSignature);
        QVERIFY(pkg.open(QIODevice::WriteOnly | QIODevice::Truncate));
        pkg.write("#!/bin/sh\necho something else\n");
        pkg.close();
        info = client.fetchInfo();
        QVERIFY2(info.valid, qPrintable(info.error));
        QVERIFY(client.download(info, local.filePath(QStringLiteral("update3")), &error).isEmpty());
        QVERIFY(error.contains(QStringLiteral("doğrulanamadı")));
        // An information file changed after signing (another checksum for another package), one
        // without a signature, one signed with another key, and a workstation without a key: refused
        // with the reason, before any download.
        const QString infoPath = server.filePath(QStringLiteral("torval/varendo.inf"));
        {
            // Appending a second Sha256 line changes the signed bytes. The signature then fails,
            // fetchInfo is invalid, and newerVersionAvailable also says no.
            QFile f(infoPath);
            QVERIFY(f.open(QIODevice::Append));
            f.write("Sha256=" + QByteArray(64, 'b') + "\n");
        }
        info = client.fetchInfo();
        QVERIFY(!info.valid);
        QCOMPARE(info.error, QStringLiteral("Güncelleme bilgisinin imzası geçersiz; güncelleme yapılmadı."));
        QVERIFY(!client.newerVersionAvailable(QStringLiteral("1.0.0.0")));
        writeInfo(sha, kUpdateSignature);
        // Deleting the .sig file beside the information file leaves it unsigned, which has its own
        // message.
        QVERIFY(QFile::remove(infoPath + QStringLiteral(".sig")));
        QCOMPARE(client.fetchInfo().error, QStringLiteral("Güncelleme bilgisi imzasız; güncelleme yapılmadı."));
        writeInfo(sha, kUpdateSignature);
        // A client holding a newly generated public key cannot verify a file signed with the
        // test's private key.
        UpdateClient otherKey(QUrl::fromLocalFile(server.path()).toString(), QStringLiteral("torval"));
        otherKey.setPublicKey(GenerateUpdateKeyPair().publicKey);
        QCOMPARE(otherKey.fetchInfo().error, QStringLiteral("Güncelleme bilgisinin imzası geçersiz; güncelleme yapılmadı."));
        UpdateClient noKey(QUrl::fromLocalFile(server.path()).toString(), QStringLiteral("torval"));
        // An empty key is reported as a missing key, not as a bad signature.
        noKey.setPublicKey({});
        QVERIFY(noKey.fetchInfo().error.contains(QStringLiteral("imza anahtarı tanımlı değil")));
        // The original client still accepts the re-signed file, so the refusals above came from
        // the other clients' keys, not from the file.
        QVERIFY(client.fetchInfo().valid);
        // A file without our marker text is not an update, even signed.
        writeInfo(sha, "SOMETHING-ELSE");
        QVERIFY(!client.fetchInfo().valid);
        QVERIFY(!client.newerVersionAvailable(QStringLiteral("0.1")));
        // No file there: an error, not a crash.
        const UpdateClient missing(QUrl::fromLocalFile(server.path()).toString(), QStringLiteral("nobody"));
        const UpdateInfo none = missing.fetchInfo();
        QVERIFY(!none.valid);
        QVERIFY(!none.error.isEmpty());
        // An empty server address likewise yields an invalid result.
        QVERIFY(!UpdateClient(QString(), QStringLiteral("torval")).fetchInfo().valid);
    }

    void applicationCatchesExceptions()
    {
        // An exception thrown from a slot run by the event loop must reach the handler set on the
        // application, together with the receiving object. The handler rethrows the exception_ptr
        // to read its message.
        auto *app = VarendoApplication::instance();
        QVERIFY(app);
        QStringList seen;
        app->setErrorHandler([&](std::exception_ptr error, QObject *receiver) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception &e) {
                seen << QString::fromUtf8(e.what()) << receiver->objectName();
            }
        });
        QObject target;
        target.setObjectName(QStringLiteral("hedef"));
        QTimer::singleShot(0, &target, [] { throw std::runtime_error("bozuk sorgu"); });
        // QTRY_COMPARE keeps processing events, up to its timeout, until the handler has added
        // both the message and the receiver's name.
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen.at(0), QStringLiteral("bozuk sorgu"));
        // The handler captures local variables by reference, so it is removed before those
        // variables go out of scope.
        app->setErrorHandler(nullptr);
    }

    void singleInstance()
    {
        const QString path = m_home.filePath(QStringLiteral("varendo"));
        // Two instances share one program path. The first becomes primary, and the second's failed
        // attempt makes the first emit raiseRequested within two seconds. A copy at another path
        // gets a different server name and can be primary at the same time.
        SingleInstance first(path);
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);
        SingleInstance second(path);
        QVERIFY(!second.tryBecomePrimary());
        QVERIFY(raised.wait(2000));
        SingleInstance elsewhere(m_home.filePath(QStringLiteral("kopya/varendo")));
        QVERIFY(elsewhere.tryBecomePrimary());
        QVERIFY(SingleInstance::serverNameFor(path) != SingleInstance::serverNameFor(m_home.filePath(QStringLiteral("kopya/varendo"))));
    }
};

int main(int argc, char *argv[])
{
    // A custom main is used because the tests need a VarendoApplication rather than the plain
    // application QTEST_MAIN would create. applicationCatchesExceptions reaches it through
    // VarendoApplication::instance().
    VarendoApplication app(argc, argv);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_shell.moc"
