#include "order_pages.h"

namespace varendo {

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
    if (host.setPageVisible)
        host.setPageVisible(QStringLiteral("tabPos2"), false);
    return pages;
}

void ApplySecondPaymentSystem(OrderPages &pages, const OrderPagesHost &host)
{
    const bool active = pages.payment && pages.payment->DigerSanalPos();
    if (host.setPageVisible)
        host.setPageVisible(QStringLiteral("tabPos2"), active);
}

} // namespace varendo
