/*
 * Implements the quantity dialog's rules as pure functions that depend only on their arguments.
 * The OrderTexts builders print quantities with a comma decimal. CheckQuantity validates the typed
 * text, and EvaluateClose chains that check with the pocket-discount limit and then the
 * case-completion offer. PresetDialog derives the dialog's opening state from the product and the
 * flags, computing its price with PocketPrice from the rounded preset discount.
 */
#include "ordering_rules.h"

#include <QLocale>

namespace varendo {

namespace {
// The program's default float text: shortest form, "," as the decimal point (Turkish workstations).
QString floatText(double value)
{
    // Shortest form that reads back as the same double, e.g. 2.5 gives "2.5" before the comma
    // swap.
    QString s = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // An exponent form is replaced by Decimal's text, whose trailing zeros are then trimmed below.
    if (s.contains(u'e', Qt::CaseInsensitive))
        s = Decimal::fromDouble(value).toString(6);
    // Trimming runs only when a point exists, so "100" keeps its zeros; "2.500" becomes "2,5" and
    // "3.000" becomes "3".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', u',');
    return s;
}
} // namespace

namespace OrderTexts {
QString OpenOrderQuestion(double quantity)
{
    return QStringLiteral("Bu stok daha önce sipariş geçilmiş ve bakiyede ") + floatText(quantity)
        + QStringLiteral(" adet bulunmakta. Tekrar sipariş geçmek istiyormusunuz...");
}
QString DiscountLimit(int iskontoKisit)
{
    return QStringLiteral("En Fazla Yapabileceğiniz iskonto ") + QString::number(iskontoKisit) + QStringLiteral(" dır.");
}
QString CaseQuestion(int koliAdedi, const QString &birim)
{
    return QStringLiteral("Ürünün Kolisi ") + QString::number(koliAdedi) + u' ' + birim
        + QStringLiteral(" Koliye tamamlamak istermisiniz..");
}
QString AlreadyInBasket(const QString &kayitId, double miktar)
{
    return QStringLiteral("Bu ürün ") + kayitId + QStringLiteral(" kullanıcı tarafından ") + floatText(miktar)
        + QStringLiteral(" adet eklenmiş değiştirmek üzeresiniz..");
}
} // namespace OrderTexts

int EffectiveMinimum(int minSiparis) { return minSiparis < 1 ? 1 : minSiparis; }

Decimal PocketPrice(Decimal netPrice, Decimal pocketDiscount)
{
    const Decimal hundred = Decimal::fromInt(100);
    // One division at the end keeps the product exact before the single rounding.
    return ((netPrice * (hundred - pocketDiscount)) / hundred).rounded(2);
}

std::optional<Decimal> PocketDiscountForPrice(Decimal netPrice, Decimal price)
{
    // A zero net price returns before the division below, which would otherwise divide by zero.
    if (netPrice.isZero())
        return std::nullopt;
    const Decimal hundred = Decimal::fromInt(100);
    // Works on raw units in 128 bits so the product cannot overflow, and the extra factor One
    // keeps the Decimal scale. E.g. net 200 and price 150 give ratio 75, so the discount is 25.
    const qint64 ratio = divideHalfEven(__int128(price.units()) * 100 * Decimal::One, netPrice.units());
    return (hundred - Decimal::fromUnits(ratio)).rounded(2);
}

bool CaseCompletionOffered(Decimal quantity, int koliAdedi)
{
    // Fewer than 2 units per case never offers completion.
    if (koliAdedi < 2)
        return false;
    const Decimal koli = Decimal::fromInt(koliAdedi);
    if (quantity == koli)
        return false;
    // With 12 per case: 6 is offered (12 ≥ 12), 5 is not (10 < 12), and 24 is not because it is
    // already a multiple.
    if (quantity.ceil().toWhole() % koliAdedi == 0)
        return false;
    // quantity / koli >= 0.5  <=>  2 * quantity >= koli
    return quantity + quantity >= koli;
}

Decimal CompletedQuantity(Decimal quantity, int koliAdedi)
{
    // Guards the division below against a zero or negative case size.
    if (koliAdedi < 1)
        return quantity;
    // With 12 per case, 7 gives 1 case, so 12; 13 gives 2 cases, so 24.
    const Decimal cases = (quantity / Decimal::fromInt(koliAdedi)).ceil();
    return cases * Decimal::fromInt(koliAdedi);
}

QuantityCheck CheckQuantity(const QString &text, int minSiparis)
{
    QuantityCheck r;
    // Quantities are whole numbers of units. A point or comma is never read as a decimal point or as
    // a thousands mark ("12.000" is twelve thousand to a Turkish user, twelve to a parser): refused.
    if (text.contains(u'.') || text.contains(u',')) {
        r.message = OrderTexts::NotMultiple;
        return r;
    }
    // Only whole numbers: letters and empty text are refused.
    const std::optional<Decimal> value = Decimal::parse(text);
    // The message stays empty and quantity stays unset, which the dialog treats as a silent
    // refusal.
    if (!value || !value->isWhole() || *value <= Decimal())
        return r; // silent: the focus goes back to the quantity
    // The quantity is filled in even when a later check refuses it.
    r.quantity = *value;
    if (*value > Decimal::fromInt(MaxOrderQuantity)) {
        r.message = OrderTexts::TooLarge;
        return r;
    }
    const qint64 min = EffectiveMinimum(minSiparis);
    // The minimum comes from EffectiveMinimum, so it is never 0. With a minimum of 6, 12 passes
    // and 10 gets NotMultiple.
    if (value->ceil().toWhole() % min != 0) {
        r.message = OrderTexts::NotMultiple;
        return r;
    }
    r.ok = true;
    return r;
}

QuantityDecision EvaluateClose(const CloseInput &input)
{
    QuantityDecision d;
    const QuantityCheck q = CheckQuantity(input.quantityText, input.minSiparis);
    if (!q.ok) {
        d.message = q.message;
        d.focus = QuantityDecision::Quantity;
        return d;
    }
    d.quantity = q.quantity;
    // Checked only after the quantity passes. With a limit of 10 and a discount of 12, the input
    // is refused and the focus goes to the pocket-discount field.
    if (input.cepIskKisit && input.pocketDiscount > Decimal::fromInt(input.iskontoKisit)) {
        d.message = OrderTexts::DiscountLimit(input.iskontoKisit);
        d.focus = QuantityDecision::PocketDiscount;
        return d;
    }
    d.accepted = true;
    // The offer is computed only for accepted input, so a refusal never carries a completion
    // question.
    d.offerCompletion = CaseCompletionOffered(q.quantity, input.koliAdedi);
    if (d.offerCompletion) {
        d.completionQuestion = OrderTexts::CaseQuestion(input.koliAdedi, input.birim);
        d.completedQuantity = CompletedQuantity(q.quantity, input.koliAdedi);
    }
    return d;
}

DialogState PresetDialog(const OrderProduct &p, const DialogFlags &f)
{
    DialogState s;
    s.updateMode = !p.Yeni;
    s.title = s.updateMode ? OrderTexts::UpdateTitle : OrderTexts::DialogCaption;
    s.buttonCaption = s.updateMode ? OrderTexts::UpdateButton : OrderTexts::AddButton;
    // The notice appears only for an existing line that came from a list.
    if (s.updateMode && p.GonderimYeri == QLatin1String("liste"))
        s.noticeBeforeOpen = OrderTexts::AlreadyInBasket(p.KayitId, p.SiparisMiktar);
    s.showNote = f.salesperson || f.kalemNot;
    s.showSpecialPrice = f.isOzelFiyat;
    s.pocketDiscount = Decimal::fromDouble(p.CepIsk).rounded(2);
    s.note = p.SatirNot.left(MaxLineNote);
    s.specialPrice = Decimal::fromDouble(p.OzelFiyat).rounded(2);
    // A new line opens at the minimum (at least 1) or at 0. Update mode then overrides this with
    // the existing quantity rounded up, e.g. 2.3 becomes 3.
    s.quantity = f.minSiparisGelsin ? EffectiveMinimum(p.MinSiparis) : 0;
    if (s.updateMode)
        s.quantity = Decimal::fromDouble(p.SiparisMiktar).ceil().toWhole();
    s.showCase = p.KoliAdedi > 1;
    s.showPicture = p.Image == 1;
    s.stockMissing = p.StokDurum == QLatin1String("5YOK");
    s.showPocketDiscount = p.IskontoKisit > 0 && f.salesperson && f.cepIsk;
    s.productLabel = s.showPocketDiscount
        ? QStringLiteral("Stok Kodu  : (") + QString::number(p.IskontoKisit) + u')'
        : QStringLiteral("Stok Kodu  :");
    // Uses the discount already rounded to 2 decimals, so the shown price matches the shown
    // discount.
    s.price = PocketPrice(Decimal::fromDouble(p.NetFiat), s.pocketDiscount);
    return s;
}

} // namespace varendo
