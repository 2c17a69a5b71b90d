#pragma once
// The single add entry SiparisEkle and the quantity dialog's logic (what TfrmSiparisEkle does when
// its fields are left and when it closes with OK), without widgets.

#include "basket_store.h"
#include "ordering_rules.h"

#include <functional>

namespace varendo {

class StatementEngine;
class TProgramUser;
class TProperties;

namespace OrderSql {
inline const QString StokBilgiGetir = QStringLiteral("EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD");
}

// BilgiGetir: fills the product fields from ap_StokBilgiGetir; false (fields unchanged) without a row.
bool LoadOrderProduct(StatementEngine &engine, const QString &cariKodu, OrderProduct &product);
// SepetKotrol: copies the customer's existing line into the product (Yeni, quantity, discount, ...).
void CheckBasketLine(StatementEngine &engine, const QString &cariKodu, OrderProduct &product);

// The quantity dialog's state and its OK path. The widget shows the fields and calls these.
class QuantityDialogLogic {
public:
    QuantityDialogLogic(StatementEngine &engine, const TProgramUser &user, const TProperties &props,
                        OrderProduct product);

    const OrderProduct &product() const { return m_product; }
    const DialogState &state() const { return m_state; }
    DialogFlags flags() const { return m_flags; }

    // Leaving the pocket-discount field: the price text for the new discount (empty input counts 0).
    QString priceForDiscount(const QString &discountText) const;
    // Leaving the price field: the discount text, or the unchanged one when the net price is 0.
    QString discountForPrice(const QString &priceText, const QString &currentDiscountText) const;

    // OK pressed. Refusals leave everything as it was (and say which field takes the focus); on
    // acceptance the completion question is asked and the line is written.
    struct Result {
        bool written = false;
        QuantityDecision::Focus focus = QuantityDecision::None;
        Decimal writtenQuantity;
    };
    Result accept(const QString &quantityText, const QString &discountText, const QString &note,
                  const QString &specialPriceText);

private:
    StatementEngine &m_engine;
    const TProgramUser &m_user;
    OrderProduct m_product;
    DialogFlags m_flags;
    DialogState m_state;
};

// The questions asked before a product goes into the basket: its warning text (UYARI), then, with
// SiparisUyarisi on, the quantity of it still open in the customer's orders. False when the user
// answered "Hayır" to one of them. The quantity dialog's add and the quick order pad both ask them.
bool AskBeforeAdding(StatementEngine &engine, const TProgramUser &user, const TProperties &props,
                     const OrderProduct &product);

// The main window's SiparisEkle: loads the product, asks the warning and the open-order question,
// refuses a zero list price, looks the line up and opens the dialog through `showDialog` (which
// returns when the dialog is closed). The callers reopen the basket afterwards.
using QuantityDialogRunner = std::function<void(QuantityDialogLogic &logic)>;
void SiparisEkle(StatementEngine &engine, const TProgramUser &user, const TProperties &props,
                 const QString &stokKodu, const QString &gonderimYeri, const QuantityDialogRunner &showDialog);

// Decimal text for a field ("12,50"): two decimals, "," as the point.
QString DecimalFieldText(Decimal value);
// A field's text as a decimal ("12,5", "12.5"); nullopt when it is not a number. Empty counts 0.
std::optional<Decimal> ParseDecimalField(const QString &text);

} // namespace varendo
