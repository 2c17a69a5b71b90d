/*
 * Creates the basket, payment, order tracking, approval and delivery pages, links them through
 * hook objects and hands each one to the host window by page name. Every window action goes
 * through an OrderPagesHost callback, and each call checks that its callback is set.
 * InstallOrderPages builds the payment pages and the basket first, because the tracking and
 * delivery hooks set up afterwards capture the basket pointer. The approval page's timer handler,
 * the delivery-note dialog and the print preview are also wired here. The returned OrderPages and
 * the host callbacks are the only links between the pages.
 */
#include "order_pages.h"

#include "report_preview.h"

namespace varendo {

namespace {

// The customer's order tracking tabs and the staff's approval list with its timer.
void InstallOrderTrackingPages(TProperties &props, TProgramUser &user, const OrderPagesHost &host, OrderPages &pages)
{
    // "H" selects the waiting orders and "E" the approved ones, matching the two tracking fields
    // of OrderPages.
    pages.bekleyen = new TSiparisTakipPage(user, QStringLiteral("H"));
    pages.onaylanmis = new TSiparisTakipPage(user, QStringLiteral("E"));
    TBasketPage *basket = pages.basket;
    for (TSiparisTakipPage *p : {pages.bekleyen, pages.onaylanmis}) {
        p->setEngine(host.engine);
        // host is copied into the lambda. The basket is reopened only while the "tabSepet" page is
        // in front, so a change from a tracking page shows in a visible basket without reloading a
        // hidden one.
        p->setBasketChanged([host, basket] {
            if (basket && host.currentPage && host.currentPage() == QLatin1String("tabSepet"))
                basket->openBasket();
        });
    }
    pages.approval = new TSiparisOnayPage(props, user);
    TSiparisOnayPage *approval = pages.approval;
    OrderApprovalHooks hooks;
    hooks.engine = host.engine;
    hooks.dialogs.erpLink = host.erpLink;
    hooks.dialogs.showAging = host.showAging;
    hooks.windowActive = host.applicationActive;
    // True only when the main page is "tabSatisDestek" and its sub-page is "tabSiparisOnay"; it is
    // false if either callback is missing.
    hooks.pageShown = [host] {
        return host.currentPage && host.currentPage() == QLatin1String("tabSatisDestek") && host.currentSubPage
               && host.currentSubPage(QStringLiteral("tabSatisDestek")) == QLatin1String("tabSiparisOnay");
    };
    hooks.showPage = [host] {
        if (host.showPage)
            host.showPage(QStringLiteral("tabSatisDestek"), QStringLiteral("tabSiparisOnay"));
    };
    hooks.modalDim = host.modalDim;
    // Orders to delivery note, order closing and balances.
    DeliveryContext delivery;
    delivery.dialogs.erpLink = host.erpLink;
    delivery.engine = host.engine;
    delivery.lookup = host.lookup;
    // The quantity argument is ignored; the stock code is added with an empty second argument.
    delivery.addToBasket = [basket](const QString &stokKodu, double) {
        if (basket)
            basket->SiparisEkle(stokKodu, QString());
    };
    QWidget *anchor = approval;
    // printSink is set before delivery is copied into the hook and the four delivery pages below,
    // so every copy carries it. The window is looked up at print time.
    delivery.dialogs.printSink = [anchor](const Report &r) { ShowReportPreview(r, anchor->window()); };
    // props and user are captured by reference and must outlive the approval page. Each call
    // copies the context and resolves the engine at that moment, giving null if there is no
    // provider. It then runs the delivery dialog modally on the stack.
    hooks.dialogs.openDeliveryNote = [delivery, &props, &user, anchor](const QString &cariKodu) {
        DeliveryContext c = delivery;
        c.dialogs.engine = c.engine ? c.engine() : nullptr;
        TfrmSiparisBirlestirme d(c, props, user, anchor->window());
        d.openFor(cariKodu, false);
        d.exec();
    };
    approval->setHooks(hooks);
    pages.sevkeHazir = new TDeliveryListPage(TDeliveryListPage::SevkeHazir, delivery, props, user);
    pages.sevkEdilemeyen = new TDeliveryListPage(TDeliveryListPage::SevkEdilemeyen, delivery, props, user);
    pages.bakiyeIslem = new TDeliveryListPage(TDeliveryListPage::BakiyeIslemleri, delivery, props, user);
    pages.plsBakiye = new TDeliveryListPage(TDeliveryListPage::PlsSiparisBakiye, delivery, props, user);
    pages.siparisBakiye = new TSiparisBakiyePage(delivery, props, user);
    // The approval page gets a timer only if the host supplies one. The handler below refreshes
    // the list on each tick of "tmrSiparisOnay".
    if (host.timer)
        approval->setTimer(host.timer(QStringLiteral("tmrSiparisOnay")));
    if (host.setTimerHandler)
        host.setTimerHandler(QStringLiteral("tmrSiparisOnay"), [approval] { approval->refresh(); });
    // The names passed here are the host's page names; a page with no matching name in the host
    // simply receives no content.
    if (host.setPageContent) {
        host.setPageContent(QStringLiteral("tab_bekleyensiparistakibi"), pages.bekleyen);
        host.setPageContent(QStringLiteral("tab_onaylanmissiparistakibi"), pages.onaylanmis);
        host.setPageContent(QStringLiteral("tabSiparisOnay"), pages.approval);
        host.setPageContent(QStringLiteral("tabSdIrsaliye"), pages.sevkeHazir);
        host.setPageContent(QStringLiteral("tabSdSiparisKapama"), pages.sevkEdilemeyen);
        host.setPageContent(QStringLiteral("tabSdBakiyeIslem"), pages.bakiyeIslem);
        host.setPageContent(QStringLiteral("tabPlsSiparisBakiye"), pages.plsBakiye);
        host.setPageContent(QStringLiteral("tab_SiparisBakiye"), pages.siparisBakiye);
    }
}

} // namespace

// owner owns the payment-page object. The other pages are handed to the host through
// setPageContent.
OrderPages InstallOrderPages(TProperties &props, TProgramUser &user, const OrderPagesHost &host, QObject *owner)
{
    OrderPages pages;
    pages.payment = new TPaymentPages(props, user, owner);
    pages.payment->setEngineProvider(host.engine);
    pages.payment->setPageSwitcher([host](const QString &sub) {
        if (host.showPage)
            host.showPage(QStringLiteral("tabSanalPOS"), sub);
    });
    pages.basket = new TBasketPage(props, user);
    BasketPageHooks hooks;
    hooks.engine = host.engine;
    hooks.basketTabShown = [host] { return host.currentPage && host.currentPage() == QLatin1String("tabSepet"); };
    TPaymentPages *payment = pages.payment;
    hooks.showPaymentPageForOrder = [payment, host] {
        // Marked first, so that showing the page does not create a request of its own.
        payment->markForOrder();
        if (host.showPage)
            host.showPage(QStringLiteral("tabSanalPOS"), QStringLiteral("tabPos"));
    };
    hooks.openPaymentAddress = [payment](const QString &address) { payment->openPaymentAddress(address); };
    // The shell's own hooks are applied after the ones set here and before setHooks, so the shell
    // can add to or replace any of them.
    if (host.basketHooks)
        host.basketHooks(hooks);
    pages.basket->setHooks(hooks);
    if (host.setPageContent) {
        host.setPageContent(QStringLiteral("tabSepet"), pages.basket);
        host.setPageContent(QStringLiteral("tabPosDuyuru"), pages.payment->duyuruPage());
        host.setPageContent(QStringLiteral("tabPos"), pages.payment->posPage());
        host.setPageContent(QStringLiteral("tabPos2"), pages.payment->pos2Page());
        host.setPageContent(QStringLiteral("tabPosMakbuz"), pages.payment->makbuzPage());
    }
    // "Sanal Pos 2" starts hidden; ApplySecondPaymentSystem shows it later if a second payment
    // system is active.
    if (host.setPageVisible)
        host.setPageVisible(QStringLiteral("tabPos2"), false);
    // Runs last because the tracking and delivery hooks read pages.basket, which must already
    // exist.
    InstallOrderTrackingPages(props, user, host, pages);
    return pages;
}

void ApplySecondPaymentSystem(OrderPages &pages, const OrderPagesHost &host)
{
    // Treated as inactive when there are no payment pages.
    const bool active = pages.payment && pages.payment->DigerSanalPos();
    if (host.setPageVisible)
        host.setPageVisible(QStringLiteral("tabPos2"), active);
}

} // namespace varendo
