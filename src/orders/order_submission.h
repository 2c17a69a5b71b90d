#pragma once
// Sending the basket ("Sipariş Gönder"): the checks in their order, the payment path and the order
// path, without widgets. The basket page is the host: it supplies the values on the screen and the
// dialogs.

#include "decimal.h"
#include "row_set.h"
#include "server_settings.h"

#include <QString>

#include <optional>

namespace varendo {

class StatementEngine;
class TProgramUser;
class TProperties;

namespace SubmissionTexts {
inline const QString NoRight = QStringLiteral("Terminal Yetkileri Kısıtlanmış Sipariş Gönderme Hakkınız bulunmamaktadır..");
inline const QString NothingMarked = QStringLiteral("Sipariş geçmek için en az bir tane stok işaretlemelisiniz...");
inline const QString ToPayment = QStringLiteral("Ödeme için Sanal pos'a yönlendiriliyorsunuz.");
inline const QString Saved = QStringLiteral("Sipariş Başarıyla Kaydedildi .");
inline const QString NotSaved = QStringLiteral("Sipariş Kaydedilemedi ");
inline const QString ChooseShipping = QStringLiteral("Lüften Sevk Şeklini seçiniz...");
// No branch to deliver from: the branch list of the installation is empty.
inline const QString NoBranch = QStringLiteral("Sevkiyat yeri tanımlı değil. Sipariş gönderilemez; şube tanımlarını kontrol ediniz.");
inline QString BranchQuestion(const QString &caption)
{
    return QStringLiteral("Sipariş ") + caption + QStringLiteral(" geçilecek eminmisiniz?");
}
} // namespace SubmissionTexts

// The branch code sent with an order: the first character of the "Sevkiyat Yeri" item's value.
inline QString BranchCode(const BranchItem &item) { return item.value.left(1); }

// The shipping dialog's answer.
struct ShippingChoice {
    QString sevkFirma; // the shipping type text
    QString sevkTipi;  // "BVAR" / "BYOK" with balance tracking, else empty
};

// Which row the shipping dialog preselects, and whether a choice may close it.
struct ShippingRules {
    static int preselected(int rowCount, const QString &companyBr);
    // With rows: any row but the first; without rows: a typed text that is not empty.
    static bool acceptable(int rowCount, int chosenRow, const QString &typedText);
};

class OrderSubmissionHost {
public:
    virtual ~OrderSubmissionHost() = default;
    virtual void postPendingEdit() = 0;
    // Reloads the current customer (lock state, cargo flag); reopens the basket when it is shown.
    virtual void reloadCustomer() = 0;
    virtual Decimal orderAmount() const = 0; // "Genel Toplam"
    virtual bool listingHasRows() const = 0;
    virtual bool allLines() const = 0;       // "Tüm Sepet"
    virtual std::optional<BranchItem> chosenBranch() const = 0;
    virtual QString orderNote() const = 0;
    virtual void clearOrderNote() = 0;
    virtual void reopenBasket() = 0;
    virtual void overdueWarning() {}
    // The shipping dialog over the server's shipping types; nullopt when not confirmed.
    virtual std::optional<ShippingChoice> askShipping(const RowSet &types) = 0;
    // Marks the payment page as opened for an order and brings it to front.
    virtual void showPaymentPageForOrder() = 0;
    // Opens the payment page address (system browser or embedded, by the settings).
    virtual void openPaymentAddress(const QString &address) = 0;
};

enum class SubmissionResult { Busy, Stopped, PaymentOpened, OrderSent, OrderFailed };

// One per basket page. A press while a submission runs (a nested event loop of a dialog) is ignored,
// so an order cannot be sent twice.
class OrderSubmitter {
public:
    OrderSubmitter(StatementEngine &engine, TProgramUser &user, const TProperties &props)
        : m_engine(engine), m_user(user), m_props(props) {}

    SubmissionResult submit(OrderSubmissionHost &host);
    bool busy() const { return m_busy; }
    // The payment request number of the last payment path, 0 when none.
    int lastPaymentNumber() const { return m_lastPayment; }

private:
    SubmissionResult run(OrderSubmissionHost &host);

    StatementEngine &m_engine;
    TProgramUser &m_user;
    const TProperties &m_props;
    bool m_busy = false;
    int m_lastPayment = 0;
};

} // namespace varendo
