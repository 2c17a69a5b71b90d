#pragma once
// Puts the basket page and the "Sanal Pos" pages into a main window and wires them to each other:
// the order's payment path marks and shows the payment page, which opens the payment address.
// The window is reached only through the callbacks, so any shell can host the pages.

#include "basket_page.h"
#include "delivery_dialogs.h"
#include "order_approval_page.h"
#include "payment_pages.h"

#include <QString>

#include <functional>

class QObject;
class QTimer;
class QWidget;

namespace varendo {

struct OrderPagesHost {
    std::function<StatementEngine *()> engine;                                  // the main connection
    std::function<void(const QString &page, QWidget *content)> setPageContent;  // "tabSepet", "tabPos", ...
    std::function<void(const QString &page, const QString &subPage)> showPage;  // brings a (sub-)page to front
    std::function<void(const QString &name, bool visible)> setPageVisible;      // "tabPos2"
    std::function<QString()> currentPage;                                       // the page shown now
    // The shell's own basket hooks (customer loading, lookups, search clearing, ...), added to the
    // ones set here before the page gets them.
    std::function<void(BasketPageHooks &hooks)> basketHooks;
    // Order tracking and approval: the ERP link (dbNetsis), the window's active state, the page's
    // sub-page in front, the window timers and their handlers, the dimming switch.
    std::function<StatementEngine *()> erpLink;
    std::function<bool()> applicationActive;
    std::function<QString(const QString &page)> currentSubPage;
    std::function<QTimer *(const QString &name)> timer;
    std::function<void(const QString &name, std::function<void()> handler)> setTimerHandler;
    std::function<void(bool on)> modalDim;
    // The lookup dialogs of the delivery and closing dialogs ("rbMusteriSiparis", "rbCari", "rbMarka").
    std::function<QString(const QString &kind)> lookup;
    // The customer's aging report (the order detail's "Borç Yaşlandırma Listesi").
    std::function<void(const QString &cariKodu)> showAging;
};

struct OrderPages {
    TBasketPage *basket = nullptr;
    TPaymentPages *payment = nullptr;
    TSiparisOnayPage *approval = nullptr;     // "Sipariş Onay" (staff)
    TSiparisTakipPage *bekleyen = nullptr;    // "Onaylanmamış Siparişler"
    TSiparisTakipPage *onaylanmis = nullptr;  // "Onaylanmış Siparişler"
    TDeliveryListPage *sevkeHazir = nullptr;      // "Siparişten İrsaliye" (staff)
    TDeliveryListPage *sevkEdilemeyen = nullptr;  // "Sipariş Kapama" (staff)
    TDeliveryListPage *bakiyeIslem = nullptr;     // "Sipariş Bakiye İşlemleri" (staff)
    TDeliveryListPage *plsBakiye = nullptr;       // "Müşteri Sipariş Bakiyeleri" (salesperson)
    TSiparisBakiyePage *siparisBakiye = nullptr;  // "Sipariş Bakiyeleri" (customer)
};

// Creates and hosts the pages. `owner` owns the payment-page object. Call DigerSanalPos() of the
// payment pages once after the login (it shows "Sanal Pos 2" when a second system is active).
OrderPages InstallOrderPages(TProperties &props, TProgramUser &user, const OrderPagesHost &host, QObject *owner);

// The start-up step for the second payment system: shows or hides "Sanal Pos 2".
void ApplySecondPaymentSystem(OrderPages &pages, const OrderPagesHost &host);

} // namespace varendo
