/*
 * Builds and runs the main window: toolbars, a stacked work area of named pages (some with
 * sub-tabs), side and footer panels, a status bar and window timers, all found by object name
 * through hash tables. Pages start as placeholders. The factories registered per name run in
 * buildPage the first time a page is shown or looked into, and that is how the search, order and
 * finance areas are built. After the login the start-up calls the public hooks (ShowCustomer,
 * ApplyServerSettings, ApplyPermissions, ApplyDefaults, the timer starters). Closing stores the
 * grid layout per company.
 */
#include "main_window.h"
#include "catalogue_groups_host.h"
#include "messaging_wiring.h"

#include "catalogue_lists_wiring.h"

#include "connection_indicator.h"

#include "basket_dialogs.h"
#include "basket_page.h"
#include "order_approval_page.h"
#include "payment_pages.h"

#include "base_form.h"
#include "login_dialog.h"
#include "lookup_dialog.h"
#include "lookup_search.h"

#include "data_liste_modul.h"
#include "db_error.h"
#include "db_query.h"
#include "finance_pages.h"
#include "field_wiring.h"
#include "display_format.h"
#include "file_version.h"
#include "messages.h"
#include "name_lookup.h"
#include "program_folder.h"
#include "product_dialogs.h"
#include "program_user.h"
#include "properties.h"
#include "remote_support.h"
#include "search_page.h"
#include "server_settings.h"
#include "update_wizard.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varendo {

// Reads the integer with red in the lowest byte, then green, then blue, and ignores the top byte.
// Example: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor WindowsColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

namespace {

// The colour as "#rrggbb", the form the style sheets below take.
QString cssColor(int value) { return WindowsColor(value).name(); }

// Where a name look-up of the window missed (name_lookup.h).
const QString kWindowName = QStringLiteral("frmListeMain");

// The window that filled the dialogs' context (cleared when it goes).
const TfrmListeMain *g_contextOwner = nullptr;

} // namespace

// ---------------------------------------------------------------- placeholder page

PlaceholderPage::PlaceholderPage(const QString &caption, QWidget *parent) : QWidget(parent)
{
    // setPageContent finds this placeholder by the object name, as a direct child of its page, and
    // deletes it.
    setObjectName(QStringLiteral("placeholder"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto *title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("lblPlaceholderTitle"));
    QFont f = title->font();
    f.setPixelSize(18);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(QString::fromUtf8(Text), this);
    text->setObjectName(QStringLiteral("lblPlaceholder"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: #555;"));
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addStretch(2);
}

// ---------------------------------------------------------------- dimming layer

TFormArkaplan::TFormArkaplan(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FormArkaplan"));
    // The modal dialog already keeps input from the window; the layer itself never takes a click, so
    // that even a layer left on screen cannot lock the user out.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // No system background: paintEvent covers the whole rectangle with a half-transparent fill, so
    // the window underneath stays visible.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    // Watching the parent lets the layer follow the window's size in eventFilter.
    parent->installEventFilter(this);
}

void TFormArkaplan::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An alpha of 100 out of 255 leaves the window underneath at roughly 60 % of its brightness.
    p.fillRect(rect(), QColor(0, 0, 0, 100));
}

bool TFormArkaplan::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only on the parent's resize and passes every event on unfiltered.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- main window

TfrmListeMain::TfrmListeMain(TProperties &properties, TProgramUser &user, QWidget *parent)
    : QMainWindow(parent), m_props(properties), m_user(user)
{
    setObjectName(QStringLiteral("frmListeMain"));
    setWindowTitle(m_props.Company.isEmpty() ? QStringLiteral("Varendo") : m_props.Company);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    setFont(font);

    // The order matters: the toolbars must exist before the customer button is disabled below, and
    // buildWorkArea must create the pages before registerPageGroups attaches factories to them.
    buildActions();
    buildToolbars();
    // Starts disabled to match ackCariSecim, which buildActions disabled before this button
    // existed. From now on the action's changed signal keeps the two in step.
    m_buttons.value(QStringLiteral("btnCariRehber"))->setEnabled(false);
    buildWorkArea();
    buildStatusBar();
    buildTimers();

    // The work areas are built the first time one of their pages is shown or asked for (the
    // start-up asks for the search's and the basket's after the login), not before the login dialog.
    registerPageGroups();
    InstallMessaging(*this); // banners, messages, alerts, news line, salesperson notices
    InstallFieldPages(*this); // requests and links, salesperson reports, quick customer panel

    // Created after the work area, so as a later child it is stacked above it. From here on the
    // geometry follows the window through the layer's event filter.
    m_dimming = new TFormArkaplan(this);
    m_dimming->setGeometry(rect());

    // ApplyAppearance fills m_gridStyles, which restoreSavedLayout gives to every registered grid
    // and the dialog context takes right after.
    ApplyAppearance();
    restoreSavedLayout();

    // The dialogs of the program run on the main connection and centre on this window. Dimming is
    // the window's own (it sees every modal dialog), so the dialogs' dimming hooks stay unset.
    DialogContext &context = dialogContext();
    // The connection is fetched at every call, so dialogs always see the current link, or null
    // while no module is set.
    context.mainConnection = [this]() -> StatementEngine * { return m_module ? m_module->dbSirket() : nullptr; };
    context.mainWindow = [this]() -> QWidget * { return this; };
    context.formColor = WindowsColor(m_props.FP_FormColor);
    context.gridStyles = m_gridStyles;
    g_contextOwner = this;

    // Active time is counted only while the application is the active one (setApplicationActive).
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { setApplicationActive(state == Qt::ApplicationActive); });
    // The search page is the one shown first; its content comes when it is first needed.
    selectPageQuietly(QStringLiteral("tabArama"));
}

// Each factory returns null, because the build method places its content itself. Pages the build
// fills through setPageContent lose their factories. Pages it does not fill keep them and, when
// shown later, call the ensure method again, whose flag makes it return at once.
void TfrmListeMain::registerPageGroups()
{
    // Each area fills several pages at once; any of them shown first builds the area.
    const auto group = [this](void (TfrmListeMain::*build)(), std::initializer_list<const char *> pages) {
        for (const char *name : pages)
            setPageFactory(QString::fromLatin1(name), [this, build]() -> QWidget * {
                (this->*build)();
                return nullptr;
            });
    };
    group(&TfrmListeMain::ensureSearchPage, {"tabArama", "tabStokListesi", "tabOemNumaralari"});
    group(&TfrmListeMain::ensureOrderPages,
          {"tabSepet", "tab_bekleyensiparistakibi", "tab_onaylanmissiparistakibi", "tabSiparisOnay", "tabSdIrsaliye",
           "tabSdSiparisKapama", "tabSdBakiyeIslem", "tabPlsSiparisBakiye", "tab_SiparisBakiye", "tabPosDuyuru", "tabPos",
           "tabPos2", "tabPosMakbuz"});
    group(&TfrmListeMain::ensureFinancePages,
          {"tabCariHareket", "tabEvrakListesi", "tabBABS", "tabBankaHesaplari", "tabPuan", "tabPlsTahsilat",
           "tabPlsBolgeYaslandirma"});
    // The actions that belong to an area bring it along.
    setActionHandler(QStringLiteral("btnVade"), [this] { financePages()->OrtalamaVadeHesabi(); });
}

void TfrmListeMain::ensureSearchPage()
{
    if (m_searchBuilt)
        return;
    // The flag is set before building, so a page look-up during the build that reaches a
    // tabArama-group factory returns at once instead of building twice.
    m_searchBuilt = true;
    buildSearchPage();
    // What is wired between the search, the basket and order lists and the catalogue's dialogs comes
    // with the search page (the first page the user sees after the login).
    ensureOrderPages();
    InstallCatalogueGroups(*this);
    InstallCatalogueLists(*this);
}

void TfrmListeMain::ensureOrderPages()
{
    if (m_ordersBuilt)
        return;
    m_ordersBuilt = true;
    buildOrderPages();
}

void TfrmListeMain::ensureFinancePages()
{
    if (m_financeBuilt)
        return;
    m_financeBuilt = true;
    buildFinancePages();
}

// Switches with the stack's signals blocked, so currentChanged neither builds the page nor fires
// pageShown. The page stays a placeholder until it is really shown, for instance on the window's
// first Show in event().
void TfrmListeMain::selectPageQuietly(const QString &name)
{
    QWidget *p = m_pages.value(name);
    if (!p) {
        ReportNameMiss(QStringLiteral("page"), name, kWindowName);
        return;
    }
    const QSignalBlocker blocker(m_workArea);
    m_workArea->setCurrentWidget(p);
    // key() gives an empty name for a page without a button, m_buttons then gives null, and
    // nothing is checked.
    if (QToolButton *b = m_buttons.value(m_pageOfButton.key(name)))
        b->setChecked(true);
}

// The dialog context's callbacks capture this, so they are cleared when the window goes. They are
// cleared only when this window is the one that set them.
TfrmListeMain::~TfrmListeMain()
{
    ShutdownMessaging(*this);
    if (g_contextOwner == this) {
        DialogContext &context = dialogContext();
        context.mainConnection = nullptr;
        context.mainWindow = nullptr;
        g_contextOwner = nullptr;
    }
}

// Every shortcut action routes its trigger through runAction by name. A handler registered later
// with setActionHandler therefore wins over the built-in branches.
void TfrmListeMain::buildActions()
{
    for (const ShortcutSpec &spec : WindowShortcuts()) {
        auto *action = new QAction(spec.text, this);
        action->setObjectName(spec.name);
        QList<QKeySequence> keys;
        for (const QString &k : spec.keys)
            keys << QKeySequence(k);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        m_actions.insert(spec.name, action);
        connect(action, &QAction::triggered, this, [this, name = spec.name] { runAction(name); });
    }
    // Customer choice is for salespeople and linked accounts only (enabled by the start-up).
    m_actions.value(QStringLiteral("ackCariSecim"))->setEnabled(false);
    m_actions.value(QStringLiteral("ackCariSecim"))->setVisible(false);
    m_actions.value(QStringLiteral("actMusteriBilgileri"))->setEnabled(false);
    // Mirrors the action's enabled state on the toolbar button. The null check covers the changes
    // made before buildToolbars has created the button.
    connect(m_actions.value(QStringLiteral("ackCariSecim")), &QAction::changed, this, [this] {
        if (QToolButton *b = m_buttons.value(QStringLiteral("btnCariRehber")))
            b->setEnabled(m_actions.value(QStringLiteral("ackCariSecim"))->isEnabled());
    });

    // actSepet gets no shortcut and is not added to the window with addAction; it only shows the
    // basket page when triggered.
    auto *sepet = new QAction(QStringLiteral("Sepet"), this);
    sepet->setObjectName(QStringLiteral("actSepet"));
    m_actions.insert(sepet->objectName(), sepet);
    connect(sepet, &QAction::triggered, this, [this] { showPage(QStringLiteral("tabSepet")); });
}

// Registered handlers come first; a name with neither a handler nor a branch does nothing.
// ackIskonto and ackResim act only while the search page is current. The customer, basket-choice
// and password branches also need a module and a completed login. basketPage() builds the order
// area, so the window's own chooseCustomer runs only when that build leaves no basket page.
void TfrmListeMain::runAction(const QString &name)
{
    if (const auto handler = m_actionHandlers.value(name)) {
        handler();
        return;
    }
    if (name == QLatin1String("ackSepet"))
        showPage(QStringLiteral("tabSepet"));
    else if (name == QLatin1String("actTemizle")) {
        showPage(QStringLiteral("tabArama"));
        searchPage()->Temizle();
    } else if (name == QLatin1String("ackHizliArama")) {
        showPage(QStringLiteral("tabArama"));
        searchPage()->HizliAramayaGit();
    } else if (name == QLatin1String("ackIskonto") && currentPageName() == QLatin1String("tabArama"))
        searchPage()->UrunPaneliniDegistir();
    else if (name == QLatin1String("ackResim") && currentPageName() == QLatin1String("tabArama"))
        searchPage()->ResimGoster(false);
    else if (name == QLatin1String("ackCalculator"))
        startCalculator();
    else if (name == QLatin1String("ackCariSecim") && m_module && m_loggedIn) {
        // The basket page holds the whole flow (clearing the search, the link check, the lock messages).
        if (TBasketPage *basket = basketPage())
            basket->chooseCustomer();
        else
            chooseCustomer();
    }
    else if (m_module && m_loggedIn && basketPage()
             && (name == QLatin1String("ackMusteriSepetSecim") || name == QLatin1String("ackSepetSecim")
                 || name == QLatin1String("ackTumSepetSecim"))) {
        // Maps the action names to the basket's lookup kinds. Any name other than the first two
        // becomes the all-baskets kind, which the enclosing condition limits to ackTumSepetSecim.
        const BasketLookup kind = name == QLatin1String("ackMusteriSepetSecim") ? BasketLookup::rbMusteriAcikSepet
                                  : name == QLatin1String("ackSepetSecim")      ? BasketLookup::rbPlsAcikSepet
                                                                                : BasketLookup::rbTumAcikSepet;
        basketPage()->openBasketLookup(kind);
    }
    else if (name == QLatin1String("btnPasswordChange") && m_module && m_loggedIn) {
        TfrmUserPasswordChange dialog(*m_module, m_user, this);
        dialog.exec();
    }
    else if (name == QLatin1String("actMusteriBilgileri"))
        ShowCustomerInfo();
    else if (name == QLatin1String("ackOdemeSecim"))
        return; // reserved key, does nothing
    // The remaining actions act on pages that bring their own handlers.
}

// The engine callback throws DbError when there is no module, so a search started too early ends
// with a message instead of a null engine.
void TfrmListeMain::buildSearchPage()
{
    // The search work area (catalogue). Its lookups need the connection, so they come with the first
    // customer shown; the presentation settings come with the server settings.
    auto *arama = new TAramaSayfasi(m_props, m_user, [this]() -> StatementEngine & {
        if (!m_module)
            throw DbError(QStringLiteral("Veritabanı bağlantısı yok."));
        return m_module->sirket();
    });
    // Stored before page() is called below. That page() call does not rerun the tabArama factory
    // that is running this method, because buildPage already took it out, so it simply returns the
    // bare page.
    m_arama = arama;
    // Criteria on top of the page; the result list and the OEM numbers into its two sub-pages.
    if (auto *box = qobject_cast<QBoxLayout *>(page(QStringLiteral("tabArama"))->layout()))
        box->insertWidget(0, arama);
    arama->SayfalaraYerlestir(m_subTabs.value(QStringLiteral("tabArama")), page(QStringLiteral("tabStokListesi")),
                              page(QStringLiteral("tabOemNumaralari")));
    registerLayoutGrid(arama->grid());
    arama->setAktifSureKaynagi([this] { return activeTimeText(); });
    // "Yazarken Ara" searches on a link of its own, with the pieces of the current login.
    arama->setYazarkenAramaBaglantisi([this]() -> std::optional<ConnectionSpec> {
        if (!m_module || !m_module->dbSirket())
            return std::nullopt;
        return m_module->loginSpec();
    });
    arama->setSekmeDurumu([this] { return currentPageName() == QLatin1String("tabArama"); });
    // Copies from the basket only while the basket page is current and already built, and reports
    // whether it did. The callback itself never builds the order area.
    arama->setSepetKopyala([this] {
        if (currentPageName() != QLatin1String("tabSepet") || !m_ordersBuilt || !m_orderPages.basket)
            return false;
        m_orderPages.basket->copyCell();
        return true;
    });
    connect(arama, &TAramaSayfasi::aramaSekmesiIstendi, this, [this] { showPage(QStringLiteral("tabArama")); });
    // F3, F12, Ctrl+F and Ctrl+R are window keys (actTemizle, ackIskonto, ackHizliArama, ackResim) that
    // runAction hands to the page. The page's own copies of them would make every press ambiguous
    // while the focus is inside it, so they go; Ctrl+R stays as the hint of the context-menu item.
    for (const char *name : {"scTemizle", "scUrunBilgi", "scHizliArama"}) {
        if (auto *shortcut = arama->findChild<QShortcut *>(QString::fromLatin1(name)))
            delete shortcut;
        else
            ReportNameMiss(QStringLiteral("shortcut"), QString::fromLatin1(name), arama->objectName());
    }
    arama->ResimKisayolunuBirak();
    // Double click / Enter on a result row.
    connect(arama, &TAramaSayfasi::siparisEkle, this, &TfrmListeMain::SiparisEkle);
    // Stock movements of the focused product (the finance area, built when first asked for).
    auto stokAdi = [arama] { return arama->grid()->currentValue(QStringLiteral("STOK_ADI")).toString(); };
    // The stock name is read from the search grid's current row at the moment of the request, and
    // financePages() builds the finance area on the first such request.
    connect(arama, &TAramaSayfasi::cariBazdaStokHareketIstendi, this,
            [this, stokAdi](const QString &kod) { financePages()->StokHareketAc(kod, stokAdi(), true); });
    connect(arama, &TAramaSayfasi::stokHareketIstendi, this,
            [this, stokAdi](const QString &kod) { financePages()->StokHareketAc(kod, stokAdi(), false); });
    // ShowCustomer emits customerShown, so every customer shown refreshes the search or the basket
    // through refreshForCustomer.
    connect(this, &TfrmListeMain::customerShown, this, &TfrmListeMain::refreshForCustomer);
}

// Everything the order area needs from the window is passed as callbacks on m_orderHost. It stays
// a member because ApplySecondPaymentSystem hands it to the order area again later.
void TfrmListeMain::buildOrderPages()
{
    // The basket and the "Sanal Pos" pages (orders), on the main connection. The basket is reopened
    // whenever its page is shown; the close flow asks it whether the basket holds lines.
    m_orderHost.engine = [this]() -> StatementEngine * { return m_module ? m_module->dbSirket() : nullptr; };
    m_orderHost.setPageContent = [this](const QString &name, QWidget *content) { setPageContent(name, content); };
    m_orderHost.showPage = [this](const QString &name, const QString &sub) { showPage(name, sub); };
    m_orderHost.setPageVisible = [this](const QString &name, bool visible) { setPageVisible(name, visible); };
    m_orderHost.currentPage = [this] { return currentPageName(); };
    m_orderHost.basketHooks = [this](BasketPageHooks &hooks) {
        // A chosen customer becomes the current one; showing it refreshes the pages.
        hooks.loadCustomer = [this](const QString &code) {
            if (!m_module || !m_module->dbSirket())
                return;
            m_user.MusteriYukle(m_module->sirket(), code, m_user.TerninalNo);
            ShowCustomer();
        };
        // The basket's kinds map one to one onto TRehberListType. An empty restriction becomes an
        // empty fragment list rather than a list holding one empty fragment.
        hooks.lookup = [this](BasketLookup kind, const QString &restriction) {
            TRehberListType type = rbCari;
            switch (kind) {
            case BasketLookup::rbCari: type = rbCari; break;
            case BasketLookup::rbMusteri: type = rbMusteri; break;
            case BasketLookup::rbMusteriAcikSepet: type = rbMusteriAcikSepet; break;
            case BasketLookup::rbPlsAcikSepet: type = rbPlsAcikSepet; break;
            case BasketLookup::rbTumAcikSepet: type = rbTumAcikSepet; break;
            }
            const QStringList fragments = restriction.isEmpty() ? QStringList() : QStringList{restriction};
            return TRehber::RehberCreate(type, false, fragments, this);
        };
        hooks.clearSearch = [this] { searchPage()->Temizle(); };
        hooks.checkLink = [this] { return m_module && m_module->BaglantiKontrol(); };
        // The quantity dialog shows what the search grid shows; the basket's hints read the legend.
        hooks.searchGridView = [this] { return searchGridView(); };
        hooks.arayinizCaption = [this] { return searchPage()->arayinizCaption(); };
        // The account's warnings before an order is sent and after a salesperson's customer choice.
        hooks.overdueWarning = [this] { financePages()->VadeKontrol(); };
        hooks.afterCustomerChosen = [this] { DueWarnings(); };
    };
    // Order tracking and approval: the ERP link, the window state and the approval timer.
    m_orderHost.erpLink = [this]() -> StatementEngine * { return m_module ? &m_module->openNetsis() : nullptr; };
    m_orderHost.showAging = [this](const QString &cariKodu) { financePages()->YaslandirmaRaporu(cariKodu); };
    m_orderHost.applicationActive = [this] { return applicationActive(); };
    m_orderHost.currentSubPage = [this](const QString &page) { return currentSubPageName(page); };
    m_orderHost.timer = [this](const QString &name) { return windowTimer(name); };
    m_orderHost.setTimerHandler = [this](const QString &name, std::function<void()> handler) {
        setTimerHandler(name, std::move(handler));
    };
    // The order detail opened from the approval list is shown without the dimming.
    m_orderHost.modalDim = [this](bool on) {
        m_dimmingSuspended = !on;
        UpdateDimming();
    };
    // Only rbMusteriSiparis and rbMarka are recognised by name; any other kind text opens the
    // customer lookup.
    m_orderHost.lookup = [this](const QString &kind) {
        const TRehberListType type = kind == QLatin1String("rbMusteriSiparis") ? rbMusteriSiparis
                                   : kind == QLatin1String("rbMarka")         ? rbMarka
                                                                              : rbCari;
        return TRehber::RehberCreate(type, false, {}, this);
    };
    m_orderPages = InstallOrderPages(m_props, m_user, m_orderHost, this);
    TBasketPage *sepet = m_orderPages.basket;
    // Saved layout: the approval list's column widths and visibility and its three check boxes. The
    // basket and receipt grids are not part of it (their columns follow the flags).
    if (TSiparisOnayPage *onay = m_orderPages.approval) {
        registerLayoutGrid(onay->grid(), LayoutKeep::WidthsAndVisibility);
        registerLayoutCheckBox(onay->kilitliGelmesin());
        registerLayoutCheckBox(onay->mesaj());
        registerLayoutCheckBox(onay->ses());
    }
    // Reopens the basket every time pageShown names tabSepet, also when the basket page was
    // already current.
    connect(this, &TfrmListeMain::pageShown, sepet, [sepet](const QString &page) {
        if (page == QLatin1String("tabSepet"))
            sepet->openBasket();
    });
    // The counter gives the line count only when the basket reports lines at closing time,
    // otherwise 0.
    if (!m_basketLines) // one given before the area was built stays
        setBasketLineCounter([sepet] { return sepet->basketHasLinesAtClose() ? sepet->lineCount() : 0; });
}

// These const accessors may build their area: the const_cast lets look-ups from const methods
// trigger the build on first use.
TAramaSayfasi *TfrmListeMain::searchPage() const
{
    const_cast<TfrmListeMain *>(this)->ensureSearchPage();
    return m_arama;
}

TBasketPage *TfrmListeMain::basketPage() const
{
    const_cast<TfrmListeMain *>(this)->ensureOrderPages();
    return m_orderPages.basket;
}

TPaymentPages *TfrmListeMain::paymentPages() const
{
    const_cast<TfrmListeMain *>(this)->ensureOrderPages();
    return m_orderPages.payment;
}

TFinancePages *TfrmListeMain::financePages() const
{
    const_cast<TfrmListeMain *>(this)->ensureFinancePages();
    return m_finance;
}

// Collects which stock and price columns the search grid shows right now, plus their captions. A
// caption column that is missing is reported and gives an empty caption.
SearchGridView TfrmListeMain::searchGridView() const
{
    SearchGridView v;
    DataGrid *g = searchPage()->grid();
    auto shown = [g](const char *name) { return g->isColumnVisible(QString::fromLatin1(name)); };
    auto caption = [g](const char *name) {
        const int c = g->findColumn(QString::fromLatin1(name));
        if (c < 0) {
            ReportNameMiss(QStringLiteral("column"), QString::fromLatin1(name), g->objectName());
            return QString();
        }
        return g->columns().at(c).caption;
    };
    v.listeFiat = shown("grdAramaViewLISTE_FIAT");
    v.netFiat = shown("grdAramaViewnetmaliyet");
    v.kdvliNetFiat = shown("grdAramaViewKDVNETMALIYET");
    // Either the state variant or the balance variant of column 1 counts as shown; the same rule
    // applies to column 2 below.
    v.durum1 = shown("grdAramaViewStokDurum1") || shown("grdAramaViewBakiye1");
    v.durum2 = shown("grdAramaViewStokDurum2") || shown("grdAramaViewBakiye2");
    v.fabrika = shown("grdAramaViewTSTOKDURUM");
    v.captionDurum = caption("grdAramaViewStokDurum");
    v.captionDurum1 = caption("grdAramaViewStokDurum1");
    v.captionDurum2 = caption("grdAramaViewStokDurum2");
    v.captionFabrika = caption("grdAramaViewTSTOKDURUM");
    return v;
}

// Unlike the order host, this one is a local that TFinancePages receives in its constructor.
// install() then places the finance pages.
void TfrmListeMain::buildFinancePages()
{
    // The finance area, the salesperson's collections and region aging pages, the calculator.
    FinanceHost host;
    host.engine = [this]() -> StatementEngine * { return m_module ? m_module->dbSirket() : nullptr; };
    host.page = [this](const QString &name) { return page(name); };
    host.setPageContent = [this](const QString &name, QWidget *content) { setPageContent(name, content); };
    host.showPage = [this](const QString &name, const QString &sub) { showPage(name, sub); };
    host.setPageVisible = [this](const QString &name, bool visible) { setPageVisible(name, visible); };
    host.isPageVisible = [this](const QString &name) { return isPageVisible(name); };
    // Reads the name bar as it is at the time of the call; ShowCustomer fills it with the customer
    // name followed by EkBilgi.
    host.customerHeaderName = [this] { return m_nameBar->text(); };
    host.registerGrid = [this](DataGrid *grid) { registerLayoutGrid(grid); };
    host.window = [this]() -> QWidget * { return this; };
    m_finance = new TFinancePages(m_props, m_user, host, this);
    m_finance->install();
}

// Does nothing without a company connection; otherwise the overdue check runs before
// CekSenetUyari.
void TfrmListeMain::DueWarnings()
{
    if (!m_module || !m_module->dbSirket())
        return;
    financePages()->VadeKontrol();
    financePages()->CekSenetUyari();
}

// Adds nothing before login. When the basket page is on screen it is reopened at once so the new
// line shows; otherwise it is reopened the next time it is shown.
void TfrmListeMain::SiparisEkle(const QString &stokKodu, const QString &gonderimYeri)
{
    if (!m_loggedIn || !basketPage())
        return;
    basketPage()->SiparisEkle(stokKodu, gonderimYeri);
    if (currentPageName() == QLatin1String("tabSepet"))
        basketPage()->openBasket();
}

// The search page's lookups load once, on the first customer shown while a company connection
// exists, and the "hazir" property marks that. After that the basket is reopened if it is the
// current page; otherwise the search is told the customer changed.
void TfrmListeMain::refreshForCustomer()
{
    TAramaSayfasi *arama = searchPage();
    if (!arama->property("hazir").toBool() && m_module && m_module->dbSirket()) {
        arama->setProperty("hazir", true);
        arama->LookupYukle();
    }
    if (m_module)
        arama->setBaglantiId(m_module->baglantiId());
    if (currentPageName() == QLatin1String("tabSepet"))
        basketPage()->openBasket();
    else
        arama->MusteriDegisti(false);
}

// With a company database the order area is built first, so the shared function gets the payment
// pages rather than empty ones.
void TfrmListeMain::ApplySecondPaymentSystem()
{
    if (m_module && m_module->dbSirket())
        ensureOrderPages();
    // Without the payment pages (no company database yet) the second page just stays hidden.
    varendo::ApplySecondPaymentSystem(m_orderPages, m_orderHost);
}

// Returns at once while the action is disabled, as it is until the start-up enables it. Example: a
// customer whose AyniCari is A'B gets the single fragment " AND AYNICARI='A''B'".
void TfrmListeMain::chooseCustomer()
{
    QAction *action = m_actions.value(QStringLiteral("ackCariSecim"));
    if (!action->isEnabled())
        return;
    // A salesperson chooses among their customers; a customer among the accounts linked to theirs.
    QStringList restriction = m_user.PlasiyerCariKisit;
    if (!m_user.isSalesperson())
        restriction = QStringList{QStringLiteral(" AND AYNICARI=") + QuotedStr(m_user.AyniCari)};
    // An empty code means the lookup gave nothing, and the current customer stays.
    const QString code = TRehber::RehberCreate(rbCari, false, restriction, this);
    if (code.isEmpty())
        return;
    m_user.MusteriYukle(m_module->sirket(), code, m_user.TerninalNo);
    ShowCustomer();
}

// A later handler for the same name replaces the earlier one.
void TfrmListeMain::setActionHandler(const QString &name, std::function<void()> handler)
{
    m_actionHandlers.insert(name, std::move(handler));
}

void TfrmListeMain::setTimerHandler(const QString &name, std::function<void()> handler)
{
    m_timerHandlers.insert(name, std::move(handler));
}

void TfrmListeMain::startCalculator()
{
    // Tries the programs in list order and stops at the first one that is found and starts. The
    // message appears only when none of them started.
    for (const char *program : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    ShowMessageForm(QStringLiteral("Hesap makinesi programı bulunamadı."), MessageAttention);
}

// Every button is stored in m_buttons by object name and sits on its toolbar through a holder
// action. setWidgetVisible hides a button through that holder.
void TfrmListeMain::buildToolbars()
{
    const QStyle *st = style();
    const QHash<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("btnArama"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("btnSepet"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("btnSiparis"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("btnStok"), QStyle::SP_DirIcon},
        {QStringLiteral("btnKampanya"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("btnFinans"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("btnTaccat"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("btnKatalog"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("btnPlasiyer"), QStyle::SP_ComputerIcon},
        {QStringLiteral("btnSatisDestek"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("btnOemFiyatlar"), QStyle::SP_FileIcon},
        {QStringLiteral("btnSanalPos"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("btnIade"), QStyle::SP_ArrowBack},
        {QStringLiteral("btnIstekSikayet"), QStyle::SP_MessageBoxQuestion},
        {QStringLiteral("btnSiparisIslem"), QStyle::SP_DialogOkButton},
        {QStringLiteral("btnHelp"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("btnRemoteDesktop"), QStyle::SP_DesktopIcon},
        {QStringLiteral("btnPasswordChange"), QStyle::SP_DialogResetButton},
        {QStringLiteral("btnTakipDenetle"), QStyle::SP_BrowserReload},
        {QStringLiteral("RzToolButton1"), QStyle::SP_TitleBarContextHelpButton},
        {QStringLiteral("btnCariRehber"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("btnVade"), QStyle::SP_FileDialogListView},
        {QStringLiteral("btnMusteriBilgi"), QStyle::SP_FileDialogInfoView},
    };

    auto *main = new QToolBar(QStringLiteral("Ana"), this);
    main->setObjectName(QStringLiteral("tbrMain"));
    main->setMovable(false);
    main->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    main->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, main);
    m_toolbars << main;
    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);

    auto addButton = [&](QToolBar *bar, const QString &name, const QString &caption, bool checkable) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(caption);
        // Names without an entry in the icon table get the generic file icon.
        b->setIcon(st->standardIcon(icons.value(name, QStyle::SP_FileIcon)));
        b->setCheckable(checkable);
        b->setAutoRaise(true);
        b->setToolButtonStyle(bar->toolButtonStyle());
        QAction *holder = bar->addWidget(b);
        holder->setObjectName(name + QStringLiteral("Holder"));
        // The holder action decides visibility on a toolbar.
        b->setProperty("holder", QVariant::fromValue<QObject *>(holder));
        m_buttons.insert(name, b);
        return b;
    };

    // Pages without a button name get none. Each page button joins the exclusive m_pageButtons
    // group and records its page in m_pageOfButton, which showPage uses to press the right button.
    for (const PageSpec &page : WorkAreaPages()) {
        if (page.button.isEmpty())
            continue;
        QToolButton *b = addButton(main, page.button, page.caption, true);
        m_pageButtons->addButton(b);
        m_pageOfButton.insert(page.button, page.name);
        connect(b, &QToolButton::clicked, this, [this, name = page.name] { onToolButton(name); });
        if (!page.buttonVisible)
            setWidgetVisible(page.button, false);
    }
    QToolButton *request = addButton(main, QStringLiteral("btnIstekSikayet"), QStringLiteral("İstek Öneri"), true);
    m_pageButtons->addButton(request);
    connect(request, &QToolButton::clicked, this, [this] {
        // Opens a dialog; the pressed button goes back to the page being shown.
        const QString current = currentPageName();
        runAction(QStringLiteral("btnIstekSikayet"));
        showPage(current);
    });
    // Not checkable and not in the page group, because it opens something instead of a page. It
    // stays hidden until applyUserTypeRules shows it for salespeople.
    QToolButton *orders = addButton(main, QStringLiteral("btnSiparisIslem"), QStringLiteral("Sipariş İşlemleri"), false);
    connect(orders, &QToolButton::clicked, this, [this] { runAction(QStringLiteral("btnSiparisIslem")); });
    setWidgetVisible(QStringLiteral("btnSiparisIslem"), false);
    m_buttons.value(QStringLiteral("btnSepet"))->setProperty("action", QStringLiteral("actSepet"));

    QHash<QString, QToolBar *> small;
    // Five small icon-only toolbars; SmallToolButtons names the toolbar each button goes to.
    for (const char *name : {"RzToolbar1", "RzToolbar2", "RzToolbar3", "RzToolbar4", "RzToolbar8"}) {
        auto *bar = new QToolBar(QString::fromLatin1(name), this);
        bar->setObjectName(QString::fromLatin1(name));
        bar->setMovable(false);
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        bar->setIconSize(QSize(22, 22));
        addToolBar(Qt::TopToolBarArea, bar);
        small.insert(bar->objectName(), bar);
        m_toolbars << bar;
    }
    // A few names open the window's own dialogs directly. The two customer buttons go through
    // their actions so runAction's login and enable rules apply, and every other name goes to
    // runAction unchanged.
    for (const ToolButtonSpec &spec : SmallToolButtons()) {
        QToolButton *b = addButton(small.value(spec.toolbar), spec.name, spec.hint, false);
        b->setToolTip(spec.hint);
        connect(b, &QToolButton::clicked, this, [this, name = spec.name] {
            if (name == QLatin1String("btnHelp"))
                ShowAbout();
            else if (name == QLatin1String("btnRemoteDesktop"))
                StartRemoteSupport();
            else if (name == QLatin1String("RzToolButton1"))
                ShowShortcutInfo();
            else if (name == QLatin1String("btnCariRehber"))
                runAction(QStringLiteral("ackCariSecim"));
            else if (name == QLatin1String("btnMusteriBilgi"))
                runAction(QStringLiteral("actMusteriBilgileri"));
            else
                runAction(name);
        });
    }
    // Customer information is for salespeople (shown by the user-type rules).
    setWidgetVisible(QStringLiteral("btnMusteriBilgi"), false);
}

// The name row, the news line, the work area with the side column, and the footer, from top to
// bottom.
void TfrmListeMain::buildWorkArea()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);

    // Customer-name bar with the currency panel and the active-time stopwatch.
    auto *nameRow = new QWidget(central);
    nameRow->setObjectName(QStringLiteral("pnlUst"));
    auto *nameLayout = new QHBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    m_nameBar = new QLabel(nameRow);
    m_nameBar->setObjectName(QStringLiteral("pnlMusteriAdi"));
    m_nameBar->setMinimumHeight(30);
    m_nameBar->setContentsMargins(10, 0, 10, 0);
    QFont nameFont = m_nameBar->font();
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    m_nameBar->setFont(nameFont);
    // A long customer name gives way (cut at the right) before the rates and the stopwatch do.
    m_nameBar->setMinimumWidth(1);
    nameLayout->addWidget(m_nameBar, 1);
    auto *doviz = new QWidget(nameRow);
    doviz->setObjectName(QStringLiteral("pnlDoviz"));
    auto *dovizLayout = new QHBoxLayout(doviz);
    dovizLayout->setContentsMargins(6, 0, 6, 0);
    auto *euro = new QLabel(doviz);
    euro->setObjectName(QStringLiteral("lblEuro"));
    auto *dolar = new QLabel(doviz);
    dolar->setObjectName(QStringLiteral("lblDolar"));
    dovizLayout->addWidget(euro);
    dovizLayout->addWidget(dolar);
    // The currency panel stays hidden until ApplyDefaults shows it when DovizVisible is set.
    doviz->hide();
    doviz->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    nameLayout->addWidget(doviz);
    m_activeLabel = new QLabel(QStringLiteral("00:00:00"), nameRow);
    m_activeLabel->setObjectName(QStringLiteral("lblAktif"));
    m_activeLabel->setToolTip(QStringLiteral("Aktif çalışma süresi"));
    nameLayout->addWidget(m_activeLabel);
    layout->addWidget(nameRow);

    auto *news = new QLabel(central);
    news->setObjectName(QStringLiteral("ledHaber"));
    news->setMinimumHeight(22);
    news->setStyleSheet(QStringLiteral("background:#202020; color:#ffd34d; padding:2px 8px; font-weight:bold;"));
    news->hide();
    layout->addWidget(news);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(4);
    m_workArea = new QStackedWidget(central);
    m_workArea->setObjectName(QStringLiteral("pgcWorkArea"));
    // Each page from WorkAreaPages becomes a widget named after it in m_pages. A page with
    // sub-pages gets a tab widget called "pgc" plus its name without the first three letters
    // (tabFinans becomes pgcFinans). Its sub-pages also go into m_pages, and m_pageOfSub points
    // each of them to the owning page.
    for (const PageSpec &spec : WorkAreaPages()) {
        auto *page = new QWidget(m_workArea);
        page->setObjectName(spec.name);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_pages.insert(spec.name, page);
        if (spec.subPages.isEmpty()) {
            pageLayout->addWidget(new PlaceholderPage(spec.caption.isEmpty() ? spec.name : spec.caption, page));
        } else {
            auto *tabs = new QTabWidget(page);
            tabs->setObjectName(QStringLiteral("pgc") + spec.name.mid(3));
            for (const auto &sub : spec.subPages) {
                auto *subPage = new QWidget(tabs);
                subPage->setObjectName(sub.first);
                auto *subLayout = new QVBoxLayout(subPage);
                subLayout->setContentsMargins(2, 2, 2, 2);
                subLayout->addWidget(new PlaceholderPage(sub.second, subPage));
                tabs->addTab(subPage, sub.second);
                m_pages.insert(sub.first, subPage);
                m_pageOfSub.insert(sub.first, spec.name);
            }
            pageLayout->addWidget(tabs);
            m_subTabs.insert(spec.name, tabs);
            // A sub-page brought to front on the page shown is built then (not when a default is set).
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, page](int index) {
                if (m_workArea->currentWidget() == page && tabs->widget(index))
                    buildPage(tabs->widget(index)->objectName());
            });
        }
        m_workArea->addWidget(page);
    }
    // Showing a page builds it together with the sub-page on its current tab. selectPageQuietly
    // blocks this signal on purpose.
    connect(m_workArea, &QStackedWidget::currentChanged, this, [this](int index) {
        QWidget *p = m_workArea->widget(index);
        if (!p)
            return;
        buildPage(p->objectName());
        if (QTabWidget *tabs = m_subTabs.value(p->objectName()); tabs && tabs->currentWidget())
            buildPage(tabs->currentWidget()->objectName());
    });
    middle->addWidget(m_workArea, 1);
    // The side and footer panels are made with the window as parent, then found again by object
    // name to be placed here.
    buildSidePanels();
    if (auto *side = findChild<QWidget *>(QStringLiteral("pnlSag")))
        middle->addWidget(side);
    layout->addLayout(middle, 1);
    if (auto *footer = findChild<QWidget *>(QStringLiteral("pnlFooter")))
        layout->addWidget(footer);
    setCentralWidget(central);
}

// Both the side column and the footer start hidden; setWidgetVisible shows them by name.
void TfrmListeMain::buildSidePanels()
{
    auto *side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnlSag"));
    side->setFixedWidth(230);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);

    auto *temsilci = new QGroupBox(QStringLiteral("Müşteri Temsilciniz"), side);
    temsilci->setObjectName(QStringLiteral("grpTemsilci"));
    auto *tLayout = new QVBoxLayout(temsilci);
    for (const char *name : {"lblTemsilciAdi", "lblTemsilciCep", "lblTemsilciMail"}) {
        auto *l = new QLabel(temsilci);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        tLayout->addWidget(l);
    }
    temsilci->hide();
    sideLayout->addWidget(temsilci);

    auto *banner = new QWidget(side);
    banner->setObjectName(QStringLiteral("pnlBanner"));
    auto *bLayout = new QVBoxLayout(banner);
    bLayout->setContentsMargins(0, 0, 0, 0);
    // The two pictures share the panel's height (the picture shown never drives the size: it is
    // scaled to the box); past twice the panel's width the rest stays empty below the arrows.
    for (const char *name : {"imgBannerLeft", "imgBannerRight"}) {
        auto *img = new QLabel(banner);
        img->setObjectName(QString::fromLatin1(name));
        img->setAlignment(Qt::AlignCenter);
        img->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        img->setMinimumHeight(150);
        // side->width() is the fixed 230 set above, so a picture is at most 460 pixels high.
        img->setMaximumHeight(2 * side->width());
        bLayout->addWidget(img, 1);
    }
    auto *nav = new QHBoxLayout;
    for (const char *name : {"btnPrior", "btnNext"}) {
        auto *b = new QToolButton(banner);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(QLatin1String(name) == QLatin1String("btnPrior") ? Qt::LeftArrow : Qt::RightArrow);
        nav->addWidget(b);
    }
    nav->addStretch(1);
    bLayout->addLayout(nav);
    banner->hide();
    sideLayout->addWidget(banner, 1);
    sideLayout->addStretch(0); // takes the height only while the banners are hidden or at their largest
    side->hide(); // shown as soon as one of its panels is

    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("pnlFooter"));
    auto *fLayout = new QHBoxLayout(footer);
    fLayout->setContentsMargins(0, 0, 0, 0);
    auto *img = new QLabel(footer);
    img->setObjectName(QStringLiteral("imgFooter"));
    img->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    img->setFixedHeight(60);
    img->setMinimumWidth(200);
    img->setAlignment(Qt::AlignCenter);
    fLayout->addWidget(img, 1);
    for (const char *name : {"btnFooterPrior", "btnFooterNext"}) {
        auto *b = new QToolButton(footer);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(QLatin1String(name) == QLatin1String("btnFooterPrior") ? Qt::LeftArrow : Qt::RightArrow);
        fLayout->addWidget(b);
    }
    footer->hide();
}

// Six panels: five of fixed width and a last one that stretches. ShowCustomer fills panels 0 to 4
// by index and applyServerSettingsRow fills panel 5, so the order must stay as it is.
void TfrmListeMain::buildStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StBarMain"));
    m_statusBar->setSizeGripEnabled(false);
    const int widths[] = {160, 380, 100, 80, 150, 0};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(m_statusBar);
        panel->setObjectName(QStringLiteral("StBarMainPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setContentsMargins(4, 0, 4, 0);
        if (widths[i] > 0) {
            panel->setFixedWidth(widths[i]);
            m_statusBar->addWidget(panel);
        } else {
            m_statusBar->addWidget(panel, 1);
        }
        m_statusPanels << panel;
    }
    // The connection indicator sits at the right end of the status bar, outside the six panels.
    auto *link = new ConnectionIndicator(m_statusBar);
    // Reconnecting reports false when there is no module.
    link->reconnect = [this] { return m_module && m_module->reconnectQuietly(); };
    // Open dialogs hold the present connection: the link is replaced only when none is open (or the
    // one open reaches the link anew on every use).
    link->reconnectAllowed = [] {
        const QWidget *modal = QApplication::activeModalWidget();
        return !modal || modal->property("survivesReconnect").toBool();
    };
    m_statusBar->addPermanentWidget(link);
    setStatusBar(m_statusBar);
}

// Timers are created stopped, with their spec interval. The version check is wired here directly;
// every other timer calls the handler registered for its name at each tick and does nothing
// without one.
void TfrmListeMain::buildTimers()
{
    for (const TimerSpec &spec : WindowTimers()) {
        auto *timer = new QTimer(this);
        timer->setObjectName(spec.name);
        timer->setInterval(spec.interval);
        m_timers.insert(spec.name, timer);
        connect(timer, &QTimer::timeout, this, [this, name = spec.name] {
            if (name == QLatin1String("TimerVersiyonKontrol")) {
                VersionCheckTick();
                return;
            }
            if (const auto handler = m_timerHandlers.value(name))
                handler();
        });
    }
    // The active-time stopwatch ticks once a second, only while the application is active.
    m_activeTimer = new QTimer(this);
    m_activeTimer->setObjectName(QStringLiteral("tmrAktif"));
    m_activeTimer->setInterval(1000);
    connect(m_activeTimer, &QTimer::timeout, this, [this] {
        ++m_activeSeconds;
        m_activeLabel->setText(activeTimeText());
    });
}

// Example: 3725 s gives 01:02:05. Hours are not wrapped at 24, so 90000 s gives 25:00:00.
QString TfrmListeMain::activeTimeText() const
{
    const int s = m_activeSeconds;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void TfrmListeMain::setApplicationActive(bool active)
{
    m_appActive = active;
    if (active)
        m_activeTimer->start();
    else
        m_activeTimer->stop();
}

// ---------------------------------------------------------------- pages

QWidget *TfrmListeMain::page(const QString &name) const
{
    // Building first means the caller gets the filled page, not its placeholder; an unknown name
    // gives null.
    buildPage(name);
    return m_pages.value(name);
}

// An empty factory is ignored, and a second factory for the same name replaces the first. A page
// on screen right now is built at once.
void TfrmListeMain::setPageFactory(const QString &name, std::function<QWidget *()> factory)
{
    QWidget *p = m_pages.value(name);
    if (!p) {
        ReportNameMiss(QStringLiteral("page"), name, kWindowName);
        return;
    }
    if (!factory)
        return;
    m_pageFactories.insert(name, std::move(factory));
    // A page on the screen right now is not left waiting.
    if (p->isVisible())
        buildPage(name);
}

// Returns true when a factory was found and run. A page whose content is already set, or one that
// never had a factory, gives false. A factory may return null when it placed its content itself.
bool TfrmListeMain::buildPage(const QString &pageName) const
{
    const QString name = pageName; // the caller's text may live in the table changed below
    auto it = m_pageFactories.find(name);
    if (it == m_pageFactories.end())
        return false;
    // Taken out first: the factory may show or look into its own page.
    const std::function<QWidget *()> factory = std::move(it.value());
    m_pageFactories.erase(it);
    if (QWidget *content = factory())
        const_cast<TfrmListeMain *>(this)->setPageContent(name, content);
    return true;
}

// Gives null both for an unknown page (reported) and for a page whose factory placed content
// without setPageContent.
QWidget *TfrmListeMain::pageContent(const QString &name)
{
    if (!m_pages.contains(name)) {
        ReportNameMiss(QStringLiteral("page"), name, kWindowName);
        return nullptr;
    }
    buildPage(name);
    return m_pageContents.value(name);
}

// Built means the page is known and no factory is waiting for it, so a page that never had a
// factory also counts as built.
bool TfrmListeMain::isPageBuilt(const QString &name) const { return m_pages.contains(name) && !m_pageFactories.contains(name); }

// Each round builds the first waiting entry, and buildPage removes that entry before running it.
// Factories registered meanwhile are built in later rounds.
void TfrmListeMain::buildPendingPages() const
{
    while (!m_pageFactories.isEmpty())
        buildPage(m_pageFactories.cbegin().key());
}

// Lets the name look-ups retry once. After it has built everything, a second call finds no
// factories and returns false, which ends the retrying.
bool TfrmListeMain::buildPendingForLookup() const
{
    if (m_pageFactories.isEmpty())
        return false;
    buildPendingPages();
    return true;
}

QString TfrmListeMain::currentPageName() const
{
    return m_workArea->currentWidget() ? m_workArea->currentWidget()->objectName() : QString();
}

QString TfrmListeMain::currentSubPageName(const QString &page) const
{
    QTabWidget *tabs = m_subTabs.value(page);
    return tabs && tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString();
}

// A sub-page name given on its own is turned into its page with that sub-page in front. A sub-page
// that does not belong to the page is reported, and the page is still shown.
void TfrmListeMain::showPage(const QString &name, const QString &subPage)
{
    QString pageName = name;
    QString sub = subPage;
    if (m_pageOfSub.contains(name)) {
        pageName = m_pageOfSub.value(name);
        sub = name;
    }
    QWidget *p = m_pages.value(pageName);
    if (!p) {
        ReportNameMiss(QStringLiteral("page"), pageName, kWindowName);
        return;
    }
    // The page and the sub-page it opens on are built before they come to front.
    buildPage(pageName);
    if (!sub.isEmpty()) {
        QTabWidget *tabs = m_subTabs.value(pageName);
        QWidget *s = m_pages.value(sub);
        if (tabs && s && m_pageOfSub.value(sub) == pageName) {
            buildPage(sub);
            tabs->setCurrentWidget(s);
        } else {
            ReportNameMiss(QStringLiteral("sub-page"), sub, pageName);
        }
    } else if (QTabWidget *tabs = m_subTabs.value(pageName); tabs && tabs->currentWidget()) {
        buildPage(tabs->currentWidget()->objectName());
    }
    m_workArea->setCurrentWidget(p);
    // Exactly one page button is pressed: the one of the page shown (none when it has no button).
    for (auto it = m_pageOfButton.cbegin(); it != m_pageOfButton.cend(); ++it)
        if (it.value() == pageName)
            m_buttons.value(it.key())->setChecked(true);
    const QString pressed = m_pageOfButton.key(pageName);
    // An exclusive group refuses to uncheck its last checked button, so exclusivity is dropped for
    // a moment. This clears a button left pressed, for example when the page shown has no button
    // of its own.
    for (QAbstractButton *b : m_pageButtons->buttons()) {
        if (b->isChecked() && b->objectName() != pressed) {
            m_pageButtons->setExclusive(false);
            b->setChecked(false);
            m_pageButtons->setExclusive(true);
        }
    }
    // Emitted even when the page was already current.
    Q_EMIT pageShown(pageName);
}

// The finance button goes wholly to the finance area. The OEM price button opens the web page when
// WebOem is set. The POS button lets the payment pages choose the sub-page, provided they exist.
void TfrmListeMain::onToolButton(const QString &page)
{
    if (page == QLatin1String("tabFinans")) {
        financePages()->btnFinansClick();
        return;
    }
    if (page == QLatin1String("tabFinans")) {
        // The account page first, unless the permissions hide it.
        showPage(page, isPageVisible(QStringLiteral("tabCariHareket")) ? QStringLiteral("tabCariHareket")
                                                                         : QStringLiteral("tabBankaHesaplari"));
        return;
    }
    if (page == QLatin1String("TabOemFiyatlar") && m_props.WebOem) {
        // OEM prices from the web: the browser page, with the OEM prices button pressed.
        showPage(QStringLiteral("tabOemWeb"));
        if (QToolButton *b = m_buttons.value(QStringLiteral("btnOemFiyatlar")))
            b->setChecked(true);
        return;
    }
    if (page == QLatin1String("tabSanalPOS") && paymentPages()) {
        paymentPages()->btnSanalPosClick(); // brings its sub-page to front itself
        return;
    }
    showPage(page);
}

// Null content leaves the page untouched. The placeholder is removed when it is a direct child
// named "placeholder", which both pages and sub-pages have. The new content then gets the default
// dates of its date fields.
void TfrmListeMain::setPageContent(const QString &name, QWidget *content)
{
    QWidget *p = m_pages.value(name);
    if (!p) {
        ReportNameMiss(QStringLiteral("page"), name, kWindowName);
        return;
    }
    if (!content)
        return;
    m_pageFactories.remove(name);
    m_pageContents.insert(name, content);
    if (auto *placeholder = p->findChild<PlaceholderPage *>(QStringLiteral("placeholder"), Qt::FindDirectChildrenOnly))
        delete placeholder;
    content->setParent(p);
    p->layout()->addWidget(content);
    content->show();
    applyDateRanges(content);
}

// A sub-page is hidden as a tab. A top page is hidden through the holders of its toolbar buttons,
// while its widget stays in the stack. In both cases the state is recorded in "pageHidden", which
// isPageVisible reads.
void TfrmListeMain::setPageVisible(const QString &name, bool visible)
{
    if (m_pageOfSub.contains(name)) {
        QTabWidget *tabs = m_subTabs.value(m_pageOfSub.value(name));
        const int index = tabs->indexOf(m_pages.value(name));
        if (index >= 0)
            tabs->setTabVisible(index, visible);
        m_pages.value(name)->setProperty("pageHidden", !visible);
        return;
    }
    QWidget *p = m_pages.value(name);
    if (!p) {
        ReportNameMiss(QStringLiteral("page"), name, kWindowName);
        return;
    }
    for (auto it = m_pageOfButton.cbegin(); it != m_pageOfButton.cend(); ++it)
        if (it.value() == name)
            setWidgetVisible(it.key(), visible);
    p->setProperty("pageHidden", !visible);
}

// A page that was never hidden counts as visible; an unknown name counts as not visible.
bool TfrmListeMain::isPageVisible(const QString &name) const
{
    QWidget *p = m_pages.value(name);
    return p && !p->property("pageHidden").toBool();
}

QToolButton *TfrmListeMain::toolButton(const QString &name) const { return m_buttons.value(name); }
QAction *TfrmListeMain::windowAction(const QString &name) const { return m_actions.value(name); }
// tmrAktif is kept apart from the spec timers, so it is answered by name here.
QTimer *TfrmListeMain::windowTimer(const QString &name) const
{
    if (name == QLatin1String("tmrAktif"))
        return m_activeTimer;
    return m_timers.value(name);
}

// A panel index out of range gives an empty text.
QString TfrmListeMain::statusPanelText(int panel) const
{
    return panel >= 0 && panel < m_statusPanels.size() ? m_statusPanels.at(panel)->text() : QString();
}

// ---------------------------------------------------------------- LayoutTarget

DataGrid *TfrmListeMain::findGrid(const QString &name) const
{
    // Tries the name as given, then with "View" appended. When both miss and pages are still
    // waiting, it builds them all and tries once more. A final miss returns null without a report.
    if (auto *g = findChild<DataGrid *>(name))
        return g;
    if (auto *g = findChild<DataGrid *>(name + QStringLiteral("View")))
        return g;
    // It may sit on a page not built yet.
    return buildPendingForLookup() ? findGrid(name) : nullptr;
}

// A column of that name in any grid is accepted when the named grid lacks it. Names are compared
// ignoring case, and the first grid in child order that holds the column is used.
DataGrid *TfrmListeMain::gridWithColumn(const QString &grid, const QString &column) const
{
    if (DataGrid *g = findGrid(grid); g && g->hasColumn(column))
        return g;
    // Columns have names of their own (grdAramaViewResim): found in whichever grid holds them.
    for (DataGrid *g : findChildren<DataGrid *>())
        for (const GridColumn &c : g->columns())
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return g;
    if (buildPendingForLookup())
        return gridWithColumn(grid, column);
    ReportNameMiss(QStringLiteral("column"), column, grid);
    return nullptr;
}

void TfrmListeMain::setColumnCaption(const QString &grid, const QString &column, const QString &caption)
{
    if (DataGrid *g = gridWithColumn(grid, column))
        g->setColumnCaption(column, caption);
}

void TfrmListeMain::setColumnVisible(const QString &grid, const QString &column, bool visible)
{
    if (DataGrid *g = gridWithColumn(grid, column))
        g->setColumnVisible(column, visible);
}

// Field and format changes go to the grid's model by column index.
void TfrmListeMain::setColumnField(const QString &grid, const QString &column, const QString &field)
{
    if (DataGrid *g = gridWithColumn(grid, column))
        g->model()->setColumnField(g->findColumn(column), field);
}

void TfrmListeMain::setColumnFormat(const QString &grid, const QString &column, const QString &format)
{
    if (DataGrid *g = gridWithColumn(grid, column))
        g->model()->setColumnFormat(g->findColumn(column), format);
}

void TfrmListeMain::setColumnWidth(const QString &grid, const QString &column, int width)
{
    if (DataGrid *g = gridWithColumn(grid, column))
        g->setColumnWidth(column, width);
}

// Looks the name up in this order: toolbar buttons, window actions, any child action, any child
// widget, and finally grid columns. A miss builds the waiting pages once and retries before it is
// reported.
void TfrmListeMain::setWidgetVisible(const QString &name, bool visible)
{
    if (QToolButton *b = m_buttons.value(name)) {
        // A button on a toolbar is shown and hidden through its place holder.
        if (auto *holder = qobject_cast<QAction *>(b->property("holder").value<QObject *>()))
            holder->setVisible(visible);
        // Records the requested state on the button itself.
        b->setProperty("shown", visible);
        return;
    }
    if (QAction *a = m_actions.value(name)) {
        a->setVisible(visible);
        return;
    }
    if (auto *a = findChild<QAction *>(name)) {
        a->setVisible(visible);
        return;
    }
    if (auto *w = findChild<QWidget *>(name)) {
        w->setVisible(visible);
        // The side column is there only while one of its panels is.
        if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("pnlSag")) {
            bool any = false;
            for (auto *child : w->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                any = any || !child->isHidden();
            w->parentWidget()->setVisible(any);
        }
        return;
    }
    // A grid column by its own name.
    bool found = false;
    // Changes every grid that has a column of that name, not only the first.
    for (DataGrid *g : findChildren<DataGrid *>())
        for (const GridColumn &c : g->columns())
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                g->setColumnVisible(c.name, visible);
                found = true;
            }
    if (!found && buildPendingForLookup())
        setWidgetVisible(name, visible);
    else if (!found)
        ReportNameMiss(QStringLiteral("widget"), name, kWindowName);
}

// Same order as setWidgetVisible, but only for buttons, labels, actions and group boxes; a miss
// also builds the waiting pages once before it is reported.
void TfrmListeMain::setWidgetText(const QString &name, const QString &text)
{
    if (QToolButton *b = m_buttons.value(name)) {
        b->setText(text);
        return;
    }
    if (auto *l = findChild<QLabel *>(name))
        l->setText(text);
    else if (auto *a = findChild<QAction *>(name))
        a->setText(text);
    else if (auto *box = findChild<QGroupBox *>(name))
        box->setTitle(text);
    else if (buildPendingForLookup())
        setWidgetText(name, text);
    else
        ReportNameMiss(QStringLiteral("text widget"), name, kWindowName);
}

// ---------------------------------------------------------------- appearance

void TfrmListeMain::ApplyAppearance()
{
    // Reads the FP_ colour settings, so it needs the toolbars, the name bar and the central widget
    // to exist. The grid styles it stores reach grids registered later through restoreLayoutGrid.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, WindowsColor(m_props.FP_FormColor));
    pal.setColor(QPalette::WindowText, WindowsColor(m_props.FP_FormTextColor));
    setPalette(pal);

    const QString bar = QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
                                       " border: none; spacing: 2px; }")
                            .arg(cssColor(m_props.FP_TopBarColorStart), cssColor(m_props.FP_TopBarColorStop));
    const QString button =
        // Hover only outlines a button: a hover state left behind by a modal window must never look
        // like a second pressed page button.
        QStringLiteral("QToolButton { color: %1; border: 1px solid transparent; border-radius: 4px; padding: 2px 4px; }"
                       "QToolButton:hover { border: 1px solid #7a8c96; }"
                       "QToolButton:checked { border: 1px solid #5a6c76;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3); }")
            .arg(cssColor(m_props.FP_TopBarTextColor), cssColor(m_props.FP_TopBarButtonColorStart),
                 cssColor(m_props.FP_TopBarButtonColorStop));
    // Each toolbar gets the bar rule and the button rule as one sheet.
    for (QToolBar *t : m_toolbars)
        t->setStyleSheet(bar + button);

    m_nameBar->setStyleSheet(
        QStringLiteral("QLabel#pnlMusteriAdi { color: %1; border-radius: 3px;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
            .arg(cssColor(m_props.FP_NameBarTextColor), cssColor(m_props.FP_NameBarColorStar),
                 cssColor(m_props.FP_NameBarColorStop)));

    m_gridStyles.oddRow = WindowsColor(m_props.FP_GridFirstColor);
    m_gridStyles.evenRow = WindowsColor(m_props.FP_GridNextColor);
    m_gridStyles.selection = WindowsColor(m_props.FP_GridActiveColor);
    m_gridStyles.selectionText = WindowsColor(m_props.FP_GridActiveTextColor);
    m_gridStyles.headerText = WindowsColor(m_props.FP_HeaderTextColor);
    applyGridStyles();

    // The focus colour applies only to editors inside the central widget, not to separate dialogs.
    centralWidget()->setStyleSheet(
        QStringLiteral("QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QSpinBox:focus { background: %1; }")
            .arg(cssColor(m_props.FP_ComponentsFocusColor)));
}

// Reaches only the grids that are children of the window now; later ones get the styles when they
// are registered.
void TfrmListeMain::applyGridStyles()
{
    for (DataGrid *g : findChildren<DataGrid *>())
        g->setStyles(m_gridStyles);
}

// ---------------------------------------------------------------- start-up hooks

void TfrmListeMain::ShowCustomer()
{
    // Panels 0 to 4 also get their text as a tooltip, so cut-off values can still be read.
    m_nameBar->setText(m_user.Cariisim + m_props.EkBilgi);
    m_statusPanels[0]->setText(QStringLiteral("Kodu : ") + m_user.CariKodu);
    m_statusPanels[1]->setText(QStringLiteral("Ünvanı : ") + m_user.Cariisim);
    m_statusPanels[2]->setText(QStringLiteral("Terminal No: ") + QString::number(m_user.TerninalNo));
    m_statusPanels[3]->setText(QStringLiteral("K1 : ") + m_user.KosulKodu);
    m_statusPanels[4]->setText(QStringLiteral("Tel: ") + m_user.CariTel);
    for (int i = 0; i < 5; ++i)
        m_statusPanels[i]->setToolTip(m_statusPanels[i]->text());
    // Emitted last, after every text is set, so the handlers read the new customer.
    Q_EMIT customerShown();
}

void TfrmListeMain::ApplyServerSettings(const ServerSettingsEffects &e)
{
    // No settings row: the window stays as it is; only the user-type rules below apply.
    if (e.loaded)
        applyServerSettingsRow(e);
    applyUserTypeRules(e);
}

// Calling paymentPages(), searchPage() and basketPage() here builds the order and search areas if
// they do not exist yet.
void TfrmListeMain::applyServerSettingsRow(const ServerSettingsEffects &e)
{
    if (QToolButton *b = m_buttons.value(QStringLiteral("btnTaccat"))) {
        setWidgetVisible(b->objectName(), e.IsKatalog);
        b->setText(e.KatalogName);
    }
    m_statusPanels[5]->setText(e.PrgBilgi);
    m_statusPanels[5]->setToolTip(e.PrgBilgi);
    setWidgetVisible(QStringLiteral("btnIade"), e.IadeAktif);
    setWidgetVisible(QStringLiteral("btnKampanya"), e.IsKampanya);
    m_nameBar->setVisible(e.MusteriIsim);
    setWidgetVisible(QStringLiteral("ledHaber"), e.YuruyenYazi);
    setWidgetVisible(QStringLiteral("pnlFooter"), e.AltBanner);
    setWidgetVisible(QStringLiteral("pnlIskonto"), e.FiyatSekmesi);
    setWidgetVisible(QStringLiteral("pnlBanner"), e.UstBanner);
    if (paymentPages()) {
        // PosExternal hides the embedded browser and its refresh button.
        m_orderPages.payment->applySettings();
        if (!e.PosImage.isEmpty())
            m_orderPages.payment->setPosImage(e.PosImage);
    }
    // Search presentation: captions, row colours, the product panel (F12) and the start view.
    searchPage()->SunucuAyarlariniUygula(e);
    // Basket: the shipping places and the satisfiable totals.
    if (TBasketPage *sepet = basketPage()) {
        sepet->setSatisfiableTotalsShown(e.SepetKarsilanabilir);
        if (m_module && m_module->dbSirket())
            sepet->fillBranches(LoadBranches(*m_module->dbSirket(), m_props.IsCokluSube), m_props.IsCokluSube);
    }

    // PlanTimers decides which banner and news timers run, based on the settings, the user type,
    // the message flags and BannerSure.
    const TimerPlan plan = PlanTimers(e, m_user.KullaniciTipi, m_user.SiparisMessage, m_user.PosMessage, m_props.BannerSure);
    // Starts the timer and runs its handler once right away. Example: with 10000 ms the first
    // picture shows at once and the next one after ten seconds.
    auto startNow = [this](const QString &name, int interval) {
        QTimer *t = m_timers.value(name);
        t->setInterval(interval);
        t->start();
        // The first picture comes at once, not after the first interval.
        if (const auto handler = m_timerHandlers.value(name))
            handler();
    };
    if (plan.footer)
        startNow(QStringLiteral("tmrFooter"), plan.bannerInterval);
    if (plan.bannerLeft)
        startNow(QStringLiteral("tmrBannerLeft"), plan.bannerInterval);
    if (plan.bannerRight)
        startNow(QStringLiteral("tmrBannerRight"), plan.bannerInterval);
    if (plan.yuruyenYazi) {
        m_timers.value(QStringLiteral("tmrYuruyenYazi"))->start();
        // The bar is on the screen now: its first text comes at once, not after half a minute of a
        // blank strip.
        if (const auto handler = m_timerHandlers.value(QStringLiteral("tmrYuruyenYazi")))
            handler();
    }
}

// PlanTimers is evaluated again with the same inputs, because this part also runs when no settings
// row was loaded.
void TfrmListeMain::applyUserTypeRules(const ServerSettingsEffects &e)
{
    const TimerPlan plan = PlanTimers(e, m_user.KullaniciTipi, m_user.SiparisMessage, m_user.PosMessage, m_props.BannerSure);
    // User type 2: exports, endorsement column, the staff page and its notifications.
    if (m_user.KullaniciTipi == 2) {
        for (const char *name : {"mnItemArama_Excel", "mnItemSepet_Excel"})
            setWidgetVisible(QString::fromLatin1(name), true);
        setPageVisible(QStringLiteral("tabSatisDestek"), true);
        // Staff timers start only when the plan allows them; they are never stopped here.
        if (plan.siparisOnay)
            m_timers.value(QStringLiteral("tmrSiparisOnay"))->start();
        if (plan.pos)
            m_timers.value(QStringLiteral("TimerPos"))->start();
    }
    // Salespeople: their page, order operations, menus and customer information.
    if (m_user.isSalesperson()) {
        setPageVisible(QStringLiteral("tabPlasiyer"), true);
        for (const char *name : {"btnSiparisIslem", "mmSiparisBakiye", "mmSiparisBakiyeCari", "btnMusteriBilgi"})
            setWidgetVisible(QString::fromLatin1(name), true);
        m_actions.value(QStringLiteral("actMusteriBilgileri"))->setEnabled(true);
        if (m_user.IsOzelFiyat)
            setColumnVisible(QString::fromLatin1(kBasketGrid), QStringLiteral("grdv_spt_OzelFiyat"), true);
    }

    // Representative panel.
    if (m_module && m_module->dbSirket()) {
        // The panel stays hidden when no representative is found. Showing grpTemsilci through
        // setWidgetVisible also shows the side column.
        if (const auto t = LoadTemsilci(*m_module->dbSirket(), m_user.CariPlasiyerKodu)) {
            setWidgetText(QStringLiteral("lblTemsilciAdi"), t->ad);
            setWidgetText(QStringLiteral("lblTemsilciCep"), t->cep);
            setWidgetText(QStringLiteral("lblTemsilciMail"), t->email);
            setWidgetVisible(QStringLiteral("grpTemsilci"), true);
        }
    }
}

// The picture and equivalent columns follow their permissions in both the search grid and the
// basket grid. The balance columns are hidden when MiktarGosterme is set.
void TfrmListeMain::ApplyPermissions(const CariYetki &y)
{
    setPageVisible(QStringLiteral("tabCariHareket"), y.HareketGorme);
    setPageVisible(QStringLiteral("tabPos"), y.PosKullanim);
    setWidgetVisible(QStringLiteral("btnSanalPos"), y.PosKullanim);
    setPageVisible(QStringLiteral("tabEvrakListesi"), y.BeklemeEvrakGorme);
    setPageVisible(QStringLiteral("tabEnCokSatan"), y.EnCokSatanGorme);
    setPageVisible(QStringLiteral("tabMarkaSatis"), y.RepxpertGorme);
    setColumnVisible(QString::fromLatin1(kSearchGrid), QStringLiteral("grdAramaViewResim"), y.ResimGoster);
    setColumnVisible(QString::fromLatin1(kBasketGrid), QStringLiteral("grdSepetViewResim"), y.ResimGoster);
    setColumnVisible(QString::fromLatin1(kSearchGrid), QStringLiteral("grdAramaViewmuadil"), y.MuadilGoster);
    setColumnVisible(QString::fromLatin1(kBasketGrid), QStringLiteral("grdv_spt_Muadil"), y.MuadilGoster);
    // The menu item is hidden and disabled together, so it can neither be seen nor triggered
    // without the permission.
    if (QAction *a = namedAction(QStringLiteral("mmMuadilleriniGoster"))) {
        a->setVisible(y.MuadilGoster);
        a->setEnabled(y.MuadilGoster);
    }
    setColumnVisible(QString::fromLatin1(kSearchGrid), QStringLiteral("grdAramaViewBakiye"), !y.MiktarGosterme);
    setColumnVisible(QString::fromLatin1(kBasketGrid), QStringLiteral("Grdv_Spt_Bakiye"), !y.MiktarGosterme);
}

void TfrmListeMain::ApplyDefaults()
{
    // The basket's columns get their captions here: the order area comes with the start-up.
    ensureOrderPages();
    // Captions of the stock-state and discount columns from the server's names.
    const QStringList stockCaptions = {m_props.StokDurumCaption, m_props.StokDurumCaption1, m_props.StokDurumCaption2,
                                       m_props.StokDurumCaption3};
    const QStringList stockFields = {QStringLiteral("stok_durum"), QStringLiteral("stok_durum1"),
                                     QStringLiteral("stok_durum2"), QStringLiteral("stok_durum3")};
    const QStringList discountCaptions = {m_props.IskKolon1, m_props.IskKolon2, m_props.IskKolon3, m_props.IskKolon4,
                                          m_props.IskKolon5, m_props.IskKolon6, m_props.IskKolon7};
    const QStringList discountFields = {QStringLiteral("oran1"), QStringLiteral("oran2"), QStringLiteral("oran3"),
                                        QStringLiteral("oran4"), QStringLiteral("ORAN5"), QStringLiteral("ORAN6"),
                                        QStringLiteral("ORAN7")};
    // A caption left empty on the server keeps the column's own caption. The same names go to the
    // search grid and the basket grid.
    for (const char *grid : {kSearchGrid, kBasketGrid}) {
        for (int i = 0; i < stockFields.size(); ++i)
            if (!stockCaptions.at(i).isEmpty())
                setColumnCaption(QString::fromLatin1(grid), stockFields.at(i), stockCaptions.at(i));
        for (int i = 0; i < discountFields.size(); ++i)
            if (!discountCaptions.at(i).isEmpty())
                setColumnCaption(QString::fromLatin1(grid), discountFields.at(i), discountCaptions.at(i));
    }
    setWidgetVisible(QStringLiteral("btnSanalPos"), m_props.SanalPos);

    // Date ranges of the lists that are there now; a page built later gets them with its content.
    applyDateRanges(this);

    // setCurrentWidget fires currentChanged, whose handler builds the tab only on the page
    // currently shown, so the other default sub-pages stay unbuilt.
    for (const PageSpec &page : WorkAreaPages()) {
        const QString sub = DefaultSubPage(page.name);
        if (!sub.isEmpty())
            if (QTabWidget *tabs = m_subTabs.value(page.name))
                tabs->setCurrentWidget(m_pages.value(sub));
    }

    // Pocket discount is a salesperson's column.
    setColumnVisible(QString::fromLatin1(kBasketGrid), QStringLiteral("grdv_spt_CepIsk"), m_user.isSalesperson());

    // Currency rates.
    setWidgetVisible(QStringLiteral("pnlDoviz"), m_props.DovizVisible);
    if (m_props.DovizVisible && m_module && m_module->dbSirket()) {
        // A rate with no row gives 0.0.
        auto rate = [this](int id) {
            DbQuery q(*m_module->dbSirket(), QStringLiteral("SELECT DOVIZ_DEGER FROM TB_DOVIZ WHERE DOVIZ_ID = :DOVIZ_ID"));
            q.bind(QStringLiteral(":DOVIZ_ID"), id);
            q.exec();
            return q.next() ? q.real(u"DOVIZ_DEGER") : 0.0;
        };
        setWidgetText(QStringLiteral("lblEuro"), QStringLiteral("Euro: ") + FormatFloat(QStringLiteral("##.0000"), rate(m_props.EuroID)));
        setWidgetText(QStringLiteral("lblDolar"), QStringLiteral("Dolar: ") + FormatFloat(QStringLiteral("##.0000"), rate(m_props.DolarID)));
    }

    // Without MuadilVarYok, only pnlMuadilT of the three panels is shown.
    if (!m_props.MuadilVarYok) {
        setWidgetVisible(QStringLiteral("pnlMuadilT"), true);
        setWidgetVisible(QStringLiteral("pnlMuadilK"), false);
        setWidgetVisible(QStringLiteral("pnlMuadilY"), false);
    }
}

// The flag row is read with the salesperson's user code, or with the customer code for other
// users. Without a connection, an empty RowSet goes to the search page and to PlanColumnFlags.
void TfrmListeMain::GetGridValues()
{
    RowSet row;
    if (m_module && m_module->dbSirket()) {
        DbQuery q(*m_module->dbSirket(), ColumnFlagStatement(m_user.isSalesperson()));
        q.bind(QStringLiteral(":kod"), m_user.isSalesperson() ? m_user.KullaniciKodu : m_user.CariKodu);
        row = q.exec();
    }
    // The search page knows its columns and the product panel's rate fields.
    searchPage()->KolonBayraklariniUygula(row);
    searchPage()->PuanKolonlari(m_props.PuanUygulamasi, m_props.PuanDeger);
    ApplyColumnFlags(PlanColumnFlags(row, m_props.StokDurum, m_props.PuanUygulamasi, m_props.PuanDeger));
}

// Sets only the basket grid's columns; the search page applies its own flags from the row in
// GetGridValues.
void TfrmListeMain::ApplyColumnFlags(const ColumnFlagPlan &plan)
{
    if (DataGrid *basket = findGrid(QString::fromLatin1(kBasketGrid))) {
        for (auto it = plan.basket.cbegin(); it != plan.basket.cend(); ++it)
            basket->setColumnVisible(it.key(), it.value());
    } else {
        ReportNameMiss(QStringLiteral("grid"), QString::fromLatin1(kBasketGrid), kWindowName);
    }
    setPageVisible(QStringLiteral("tabPuan"), plan.pointsVisible);
}

// Window actions first, then any child action. A miss builds the waiting pages once and retries,
// then is reported and gives null.
QAction *TfrmListeMain::namedAction(const QString &name) const
{
    if (QAction *a = m_actions.value(name))
        return a;
    if (auto *a = findChild<QAction *>(name))
        return a;
    if (buildPendingForLookup())
        return namedAction(name);
    ReportNameMiss(QStringLiteral("action"), name, kWindowName);
    return nullptr;
}

// Sets only the date editors found under `within`; a range whose editors are absent is skipped.
void TfrmListeMain::applyDateRanges(QWidget *within)
{
    for (const DateRangeDefault &range : DefaultDateRanges(QDate::currentDate())) {
        auto *from = within->findChild<QDateEdit *>(range.from);
        auto *to = within->findChild<QDateEdit *>(range.to);
        if (from)
            from->setDate(range.first);
        if (to)
            to->setDate(range.last);
    }
}

// ApplyCompanyLayout runs at most once per window; later calls return false without doing
// anything.
bool TfrmListeMain::ApplyCompanyLayoutOnce()
{
    if (m_companyLayoutApplied)
        return false;
    m_companyLayoutApplied = true;
    const bool applied = ApplyCompanyLayout(m_props.FCompanyBr, *this, m_user);
    // The stock-movement menu item works exactly when it is shown.
    if (QAction *a = namedAction(QStringLiteral("mmStokHareket")))
        a->setEnabled(a->isVisible());
    return applied;
}

// Started by the start-up; its handler comes from the area that registered it.
void TfrmListeMain::EnableWatchListTimer() { m_timers.value(QStringLiteral("tmrTakipListesi"))->start(); }

// Started only at the end of the start-up. The version check stops its own timer at each tick
// while it checks.
void TfrmListeMain::EnableEndOfStartupTimers()
{
    for (const char *name : {"tmrReklam", "tmrReklam2", "TimerVersiyonKontrol"})
        m_timers.value(QString::fromLatin1(name))->start();
}

// ---------------------------------------------------------------- saved layout

QString TfrmListeMain::savedLayoutFile() const
{
    // The user's own configuration folder: every Windows account had its own layout, and the program
    // folder may not be writable.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("layout.ini"));
}

namespace {

// The part of a grid's layout that is kept: the widths (of the named columns, or of all), and the
// visibility only where it is the user's own choice (elsewhere it follows the server's column flags).
QVariantMap keptLayout(const QVariantMap &full, const DataGrid *grid)
{
    const bool visibility = grid->property("layoutVisibility").toBool();
    const QStringList columns = grid->property("layoutColumns").toStringList();
    QVariantMap out;
    for (auto it = full.cbegin(); it != full.cend(); ++it) {
        // With a column list, entries of other columns are dropped (names compared ignoring case);
        // with an empty list, every column is kept. Example: layoutColumns [A] and stored {A, B}
        // keep only A, and without layoutVisibility the "visible" key of A is removed.
        if (!columns.isEmpty() && !columns.contains(it.key(), Qt::CaseInsensitive))
            continue;
        QVariantMap entry = it.value().toMap();
        if (!visibility)
            entry.remove(QStringLiteral("visible"));
        out.insert(it.key(), entry);
    }
    return out;
}

} // namespace

// Company codes that are empty share the "default" group.
QString TfrmListeMain::savedLayoutGroup() const
{
    return m_props.FCompanyBr.isEmpty() ? QStringLiteral("default") : m_props.FCompanyBr;
}

// The keep rules are stored on the grid itself as properties, which keptLayout reads both on
// restore and on store. The saved layout is then restored at once.
void TfrmListeMain::registerLayoutGrid(DataGrid *grid, LayoutKeep keep, const QStringList &columns)
{
    if (!grid)
        return;
    grid->setProperty("layoutVisibility", keep == LayoutKeep::WidthsAndVisibility);
    grid->setProperty("layoutColumns", columns);
    restoreLayoutGrid(grid);
}

// Each grid is remembered once, through a QPointer that turns null when the grid is deleted, and
// gets the current grid styles. A grid without a stored entry keeps its layout.
void TfrmListeMain::restoreLayoutGrid(DataGrid *grid)
{
    if (!m_layoutGrids.contains(grid))
        m_layoutGrids << grid;
    grid->setStyles(m_gridStyles);
    QSettings s(savedLayoutFile(), QSettings::IniFormat);
    s.beginGroup(savedLayoutGroup());
    const QVariant stored = s.value(QStringLiteral("grid/") + grid->objectName());
    if (stored.isValid())
        grid->restoreLayout(keptLayout(stored.toMap(), grid));
}

// Remembered once and restored from the saved value; a box without a stored value keeps its state.
void TfrmListeMain::registerLayoutCheckBox(QCheckBox *box)
{
    if (!box)
        return;
    if (!m_layoutChecks.contains(box))
        m_layoutChecks << box;
    QSettings s(savedLayoutFile(), QSettings::IniFormat);
    s.beginGroup(savedLayoutGroup());
    const QVariant stored = s.value(QStringLiteral("check/") + box->objectName());
    if (stored.isValid())
        box->setChecked(stored.toBool());
}

// Null pointers left by grids and boxes deleted meanwhile are dropped before the lists are walked.
void TfrmListeMain::restoreSavedLayout()
{
    // Copies: registering reads the lists it walks.
    m_layoutGrids.removeAll(nullptr);
    m_layoutChecks.removeAll(nullptr);
    const QList<QPointer<DataGrid>> grids = m_layoutGrids;
    for (const auto &g : grids)
        restoreLayoutGrid(g);
    const QList<QPointer<QCheckBox>> checks = m_layoutChecks;
    for (const auto &c : checks)
        registerLayoutCheckBox(c);
}

// The folder is created first because the INI file may be the first file in it. Removing the group
// first drops the entries of grids that no longer exist. sync() writes the file before the program
// ends.
void TfrmListeMain::storeSavedLayout()
{
    QDir().mkpath(QFileInfo(savedLayoutFile()).absolutePath());
    QSettings s(savedLayoutFile(), QSettings::IniFormat);
    s.remove(savedLayoutGroup()); // the company's key is written afresh
    s.beginGroup(savedLayoutGroup());
    for (const auto &g : m_layoutGrids)
        if (g)
            s.setValue(QStringLiteral("grid/") + g->objectName(), keptLayout(g->saveLayout(), g));
    for (const auto &c : m_layoutChecks)
        if (c)
            s.setValue(QStringLiteral("check/") + c->objectName(), c->isChecked());
    s.endGroup();
    s.sync();
}

// ---------------------------------------------------------------- closing

void TfrmListeMain::closeEvent(QCloseEvent *event)
{
    // Once closing has started, further close events are accepted without asking again.
    if (m_closing) {
        event->accept();
        return;
    }
    // DecideClose weighs the login, the IsSepetSorgu setting and the basket line counter. An open
    // basket cancels the close and brings the basket page to front.
    const CloseDecision decision = DecideClose(m_loggedIn, m_props.IsSepetSorgu, m_basketLines);
    switch (decision) {
    case CloseDecision::CancelOpenBasket:
        showPage(QStringLiteral("tabSepet"));
        event->ignore();
        return;
    case CloseDecision::Cancel:
        event->ignore();
        return;
    case CloseDecision::CloseAfterLogout:
        try {
            if (m_module)
                m_module->Logout();
        } catch (const std::exception &e) {
            // The user chose to leave: a logout that fails (lost link) must not keep the program open.
            qWarning("Logout failed: %s", e.what());
        }
        break;
    case CloseDecision::CloseWithoutQuestion:
        break;
    }
    m_closing = true;
    ProgramClose();
    event->accept();
}

// Messaging and timers stop before the connections close, so no tick runs against a closed link.
// The layout is written last.
void TfrmListeMain::ProgramClose()
{
    ShutdownMessaging(*this);
    for (QTimer *t : std::as_const(m_timers))
        t->stop();
    m_activeTimer->stop();
    if (m_module)
        m_module->closeConnections();
    storeSavedLayout();
}

// The application-wide filter is installed once; from then on eventFilter sees the show and hide
// of every window.
void TfrmListeMain::HookDimming()
{
    if (m_dimmingHooked)
        return;
    m_dimmingHooked = true;
    qApp->installEventFilter(this);
    UpdateDimming();
}

void TfrmListeMain::UpdateDimming()
{
    // The layer follows whether a modal dialog is open right now, whatever order the window-system
    // events came in (a web page created under a dialog sends its own).
    QWidget *modal = QApplication::activeModalWidget();
    // Dims only when hooked, not suspended and enabled by EkrarKarartma, while a modal widget
    // other than this window is active and the window is visible.
    const bool dim = m_dimmingHooked && !m_dimmingSuspended && m_props.EkrarKarartma && modal && modal != this && isVisible();
    if (dim) {
        m_dimming->setGeometry(rect());
        m_dimming->raise();
        m_dimming->show();
    } else if (m_dimming->isVisible()) {
        m_dimming->hide();
    }
}

bool TfrmListeMain::eventFilter(QObject *watched, QEvent *event)
{
    // A window shown or hidden may be a modal dialog opening or closing: look again once the window
    // system has settled.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
        // Many show and hide events in one pass queue a single check; the flag is cleared when
        // that check runs.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() && !m_dimmingCheckQueued) {
            m_dimmingCheckQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_dimmingCheckQueued = false;
                UpdateDimming();
            });
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// WindowBlocked and WindowUnblocked arrive when a modal dialog starts or stops blocking this
// window.
bool TfrmListeMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        UpdateDimming();
    // The page on the screen is never left waiting (the first showing of the window).
    if (event->type() == QEvent::Show && m_workArea && m_workArea->currentWidget()) {
        const QString current = m_workArea->currentWidget()->objectName();
        buildPage(current);
        if (QTabWidget *tabs = m_subTabs.value(current); tabs && tabs->currentWidget())
            buildPage(tabs->currentWidget()->objectName());
    }
    return QMainWindow::event(event);
}

// ---------------------------------------------------------------- update, support, information

void TfrmListeMain::RunUpdateWizard()
{
    // An injected runner replaces the wizard; either way m_lastUpdateOk holds the result.
    if (m_updateRunner) {
        m_lastUpdateOk = m_updateRunner();
        return;
    }
    UpdateWizard wizard(UpdateClient(m_props.UpdateUrl(), m_props.FCompanyBr, m_props.UpdateUserName(),
                                     m_props.UpdatePassword()),
                        ProgramVersionText(), QCoreApplication::applicationFilePath(), this);
    wizard.exec();
    m_lastUpdateOk = wizard.succeeded();
}

// The timer is stopped during the check so it cannot fire while the message or the wizard is open.
// It restarts only when no update is needed; otherwise the window closes after the wizard,
// whatever its result.
void TfrmListeMain::VersionCheckTick()
{
    QTimer *timer = m_timers.value(QStringLiteral("TimerVersiyonKontrol"));
    timer->stop();
    if (!m_module || !m_module->dbSirket())
        return;
    const VersionCheckResult result = VersionCheck(*m_module->dbSirket(), ProgramVersionText());
    if (!result.needsUpdate) {
        timer->start();
        return;
    }
    ShowMessageForm(QString::fromUtf8(NewVersionMessage), MessageAttention);
    RunUpdateWizard();
    close();
}

bool TfrmListeMain::StartRemoteSupport() { return StartRemoteSupportProgram(); }

// The version and the company name are HTML-escaped because the label shows rich text.
void TfrmListeMain::ShowAbout()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("frmHakkinda"));
    dialog.setWindowTitle(QStringLiteral("VRD Yazılım"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *title = new QLabel(QStringLiteral("<h2>Varendo</h2>"), &dialog);
    layout->addWidget(title);
    auto *text = new QLabel(&dialog);
    text->setObjectName(QStringLiteral("lblHakkinda"));
    text->setText(QStringLiteral("B2B sipariş programı<br>Versiyon: %1<br>%2<br><br>VRD Yazılım")
                      .arg(ProgramVersionText().toHtmlEscaped(),
                           (m_props.FirmaUnvan.isEmpty() ? m_props.Company : m_props.FirmaUnvan).toHtmlEscaped()));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

void TfrmListeMain::ShowShortcutInfo()
{
    // "Tuş Bilgisi": the salesperson's keys only for salespeople.
    TfrmTusBilgisi dialog(m_user.isSalesperson(), this);
    dialog.exec();
}

// Does nothing before login or for users who are not salespeople, even if the action was enabled.
void TfrmListeMain::ShowCustomerInfo()
{
    if (!m_loggedIn || !m_user.isSalesperson())
        return;
    TfrmMusteriBilgi dialog(m_user, this);
    dialog.exec();
}

} // namespace varendo
