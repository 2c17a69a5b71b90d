/*
 * Fills an order product from the server, copies the customer's existing basket line into it, and
 * runs the quantity dialog's checks and write without widgets. SiparisEkle drives one add: it
 * loads the product, asks the warning questions, refuses a zero list price, looks up the basket
 * line, builds a QuantityDialogLogic and hands it to the dialog runner. QuantityDialogLogic holds
 * the product, flags taken from the settings and the user, and the preset dialog state. Its field
 * handlers convert between pocket discount and price, and accept validates through EvaluateClose
 * before BasketStore writes the line.
 */
#include "siparis_ekle.h"

#include "connection_state.h"
#include "db_error.h"
#include "db_query.h"
#include "error_handling.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "statement_engine.h"

namespace varendo {

QString DecimalFieldText(Decimal value)
{
    // For example, a value of 12.5 becomes "12.50" and then "12,50".
    QString s = value.toString(2);
    s.replace(u'.', u',');
    return s;
}

std::optional<Decimal> ParseDecimalField(const QString &text)
{
    // Blank or whitespace-only text gives a default Decimal rather than nullopt, so an emptied
    // field never counts as invalid.
    if (text.trimmed().isEmpty())
        return Decimal();
    return Decimal::parse(text);
}

bool LoadOrderProduct(StatementEngine &engine, const QString &cariKodu, OrderProduct &p)
{
    DbQuery q(engine, OrderSql::StokBilgiGetir);
    q.bind(QStringLiteral(":STOK_KODU"), p.StokKodu).bind(QStringLiteral(":CARIKOD"), cariKodu);
    q.exec();
    // Only the first row is read; when there is none, the product is left exactly as it was.
    if (!q.first())
        return false;
    // Each column is read only when the result has it, so a missing column gives empty text or
    // zero instead of failing.
    auto text = [&](const char16_t *c) { return q.hasColumn(c) ? q.text(c) : QString(); };
    auto real = [&](const char16_t *c) { return q.hasColumn(c) ? q.real(c) : 0.0; };
    auto integer = [&](const char16_t *c) { return q.hasColumn(c) ? q.integer(c) : 0; };
    p.StokAdi = text(u"STOK_ADI");
    p.ListeFiat = real(u"LISTE_FIAT");
    p.NetFiat = real(u"NETMALIYET");
    p.KdvliNetFiyat = real(u"KDVNETMALIYET");
    p.StokDurum = text(u"STOK_DURUM");
    p.StokDurum1 = text(u"STOK_DURUM1");
    p.StokDurum2 = text(u"STOK_DURUM2");
    p.FabrikaDurum = integer(u"TSTOKDURUM");
    p.MinSiparis = integer(u"BR1_PAYDA");
    p.Image = integer(u"IMG");
    p.KoliAdedi = integer(u"BR2_PAYDA");
    p.Birim = text(u"OLCU_BR1");
    p.IskontoKisit = integer(u"KISIT");
    p.Uyari = text(u"UYARI");
    return true;
}

void CheckBasketLine(StatementEngine &engine, const QString &cariKodu, OrderProduct &p)
{
    BasketStore store(engine);
    const BasketLine line = store.lookup(cariKodu, p.StokKodu);
    // Every field is set on both paths, so a product with no basket line is marked new and its
    // quantity, discount, special price, note and record keys are cleared.
    p.Yeni = !line.found;
    p.SiparisMiktar = line.found ? line.miktar : 0;
    p.CepIsk = line.found ? line.cepIsk : 0;
    p.OzelFiyat = line.found ? line.ozelFiyat : 0;
    p.SatirNot = line.found ? line.spNot : QString();
    p.KayitNumarasi = line.found ? line.inckeyno : 0;
    p.KayitId = line.found ? line.kayitId : QString();
}

QuantityDialogLogic::QuantityDialogLogic(StatementEngine &engine, const TProgramUser &user, const TProperties &props,
                                         OrderProduct product)
    : m_engine(engine), m_user(user), m_product(std::move(product))
{
    // The flags must be filled before PresetDialog runs, because it builds the initial state from
    // them and the product.
    m_flags.kalemNot = props.KalemNot;
    m_flags.minSiparisGelsin = props.MinSiparisGelsin;
    m_flags.salesperson = user.isSalesperson();
    m_flags.cepIsk = user.CepIsk;
    m_flags.isOzelFiyat = user.IsOzelFiyat;
    m_state = PresetDialog(m_product, m_flags);
}

QString QuantityDialogLogic::priceForDiscount(const QString &discountText) const
{
    // Text that does not parse counts as a zero discount, so the price shown falls back to the
    // pocket price with no discount.
    const Decimal discount = ParseDecimalField(discountText).value_or(Decimal());
    return DecimalFieldText(PocketPrice(Decimal::fromDouble(m_product.NetFiat), discount));
}

QString QuantityDialogLogic::discountForPrice(const QString &priceText, const QString &currentDiscountText) const
{
    const std::optional<Decimal> price = ParseDecimalField(priceText);
    // An unparseable price, or no discount from PocketDiscountForPrice, keeps the discount text
    // the user already had.
    if (!price)
        return currentDiscountText;
    const std::optional<Decimal> d = PocketDiscountForPrice(Decimal::fromDouble(m_product.NetFiat), *price);
    return d ? DecimalFieldText(*d) : currentDiscountText;
}

QuantityDialogLogic::Result QuantityDialogLogic::accept(const QString &quantityText, const QString &discountText,
                                                        const QString &note, const QString &specialPriceText)
{
    Result r;
    CloseInput in;
    in.quantityText = quantityText;
    in.minSiparis = m_product.MinSiparis;
    in.koliAdedi = m_product.KoliAdedi;
    in.birim = m_product.Birim;
    // A discount field the user cannot see keeps the line's own value.
    in.pocketDiscount = m_state.showPocketDiscount ? ParseDecimalField(discountText).value_or(Decimal())
                                                   : m_state.pocketDiscount;
    in.iskontoKisit = m_product.IskontoKisit;
    in.cepIskKisit = m_user.CepIskKisit;
    const QuantityDecision d = EvaluateClose(in);
    // A refusal writes nothing. The message is shown only when EvaluateClose gave one, and the
    // field to focus goes back to the widget.
    if (!d.accepted) {
        if (!d.message.isEmpty())
            ShowMessageForm(d.message, MessageAttention);
        r.focus = d.focus;
        return r;
    }
    bool completion = false;
    // The completion question is asked only when EvaluateClose offers it; the answer decides which
    // quantity is written.
    if (d.offerCompletion)
        completion = AskQuestion(d.completionQuestion);
    const Decimal quantity = d.quantityToWrite(completion);
    // As with the discount, a hidden special-price or note field keeps the value the dialog state
    // started with.
    const Decimal special = m_state.showSpecialPrice ? ParseDecimalField(specialPriceText).value_or(Decimal())
                                                     : m_state.specialPrice;
    const QString lineNote = m_state.showNote ? note : m_state.note;
    BasketStore store(m_engine);
    // A DbError that HataKontrol does not accept is rethrown to the caller. Otherwise the failure
    // is recorded, the user is told, and the result comes back unwritten with focus on the
    // quantity.
    try {
        store.writeLine(m_user.CariKodu, m_product.StokKodu, quantity, in.pocketDiscount, lineNote, special,
                        BasketWriter::fromUser(m_user));
    } catch (const DbError &e) {
        // A lost link must not swallow the edit: the user is told it was not written (the dialog stays
        // open with the values); the link is reopened in the background once the dialog is closed.
        if (!HataKontrol(e.message()))
            throw;
        ConnectionState::instance().noteFailure(e.message());
        ShowMessageForm(OrderTexts::NotWrittenLinkLost, MessageAttention);
        r.focus = QuantityDecision::Quantity;
        return r;
    }
    r.written = true;
    r.writtenQuantity = quantity;
    return r;
}

bool AskBeforeAdding(StatementEngine &engine, const TProgramUser &user, const TProperties &props,
                     const OrderProduct &product)
{
    // The product's warning is asked first; answering no stops before the open-order lookup runs.
    if (!product.Uyari.isEmpty() && !AskQuestion(product.Uyari))
        return false;
    if (props.SiparisUyarisi) {
        BasketStore store(engine);
        // The open quantity is looked up only when SiparisUyarisi is on, and the question is asked
        // only when that quantity is above zero.
        const double open = store.openOrderQuantity(product.StokKodu, user.CariKodu);
        if (open > 0 && !AskQuestion(OrderTexts::OpenOrderQuestion(open)))
            return false;
    }
    return true;
}

void SiparisEkle(StatementEngine &engine, const TProgramUser &user, const TProperties &props, const QString &stokKodu,
                 const QString &gonderimYeri, const QuantityDialogRunner &showDialog)
{
    // One product-information object per add; a product the server does not know keeps the defaults
    // (list price 0), so it is refused below.
    OrderProduct product;
    product.StokKodu = stokKodu;
    product.GonderimYeri = gonderimYeri;
    // The result is ignored: an unknown product keeps its defaults, and the zero list price below
    // refuses it.
    LoadOrderProduct(engine, user.CariKodu, product);

    // The questions come before the price check, so the user may answer them for a product that is
    // then refused.
    if (!AskBeforeAdding(engine, user, props, product))
        return;
    if (product.ListeFiat == 0) {
        ShowMessageForm(OrderTexts::ZeroPrice, MessageAttention);
        return;
    }
    // The basket line is looked up only after the refusals, and before the logic is built, so the
    // preset state reflects the existing line.
    CheckBasketLine(engine, user.CariKodu, product);
    QuantityDialogLogic logic(engine, user, props, product);
    if (!logic.state().noticeBeforeOpen.isEmpty())
        ShowMessageForm(logic.state().noticeBeforeOpen, MessageAttention);
    // An empty runner skips the dialog; the logic is still built and its notice still shown.
    if (showDialog)
        showDialog(logic);
}

} // namespace varendo
