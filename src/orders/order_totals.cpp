/*
 * Computes an order's totals with exact decimals. Each line's amount is quantity times gross
 * price, reduced by the product of its six line discount factors and the three general ones, and
 * VAT is taken on what remains. Sums are rounded to two decimals only at the end. The general
 * discount amounts are split out step by step over the line-discounted net. The margin grade, the
 * line edit check and the small text mappings of the ERP transfer sit alongside.
 */
#include "order_totals.h"

namespace varendo {

namespace {
const Decimal Hundred = Decimal::fromInt(100);
const Decimal OneD = Decimal::fromInt(1);

Decimal lineFactor(const OrderLineAmounts &l)
{
    return DiscountFactor({l.isk[0], l.isk[1], l.isk[2], l.isk[3], l.isk[4], l.isk[5]});
}
} // namespace

// An empty list gives 1. Example: rates 10 and 5 give 0.9 x 0.95 = 0.855, that is 14.5 % off; a
// rate of 100 gives 0.
Decimal DiscountFactor(const QList<Decimal> &ratesPercent)
{
    Decimal f = OneD;
    for (const Decimal &r : ratesPercent)
        f = f * (OneD - r / Hundred);
    return f;
}

OrderTotals ComputeOrderTotals(const std::array<Decimal, 3> &g, const QList<OrderLineAmounts> &lines)
{
    const Decimal c = DiscountFactor({g[0], g[1], g[2]});
    Decimal brut, iskonto, kdv, satirIsk;
    for (const OrderLineAmounts &l : lines) {
        const Decimal d = lineFactor(l);
        const Decimal amount = l.miktar * l.brutfiyat;
        // Example: 2 x 50 = 100 with a line discount of 10 % and a general one of 5 % gives
        // afterAll = 100 x 0.95 x 0.9 = 85.5, a discount of 14.5, VAT of 17.1 at 20 %, and a line
        // discount of 10.
        const Decimal afterAll = amount * c * d;
        brut += amount;
        iskonto += amount - afterAll;
        kdv += afterAll * l.kdvOrani / Hundred;
        satirIsk += amount - amount * d;
    }
    OrderTotals t;
    t.brutToplam = brut.rounded(2);
    t.iskonto = iskonto.rounded(2);
    t.kdv = kdv.rounded(2);
    // Built from the unrounded sums and rounded once, so it can differ by a cent from the rounded
    // parts combined.
    t.genelToplam = (brut - iskonto + kdv).rounded(2);
    t.satirIskonto = satirIsk.rounded(2);
    // The general discounts one after the other on what the line discounts left.
    const Decimal n = brut - satirIsk;
    // Example: n = 90 with g = 10, 5, 0 gives g1 = 9, g2 = 0.05 x 81 = 4.05 and g3 = 0.
    const Decimal g1 = g[0] / Hundred * n;
    const Decimal g2 = g[1] / Hundred * (n - g1);
    const Decimal g3 = g[2] / Hundred * (n - g1 - g2);
    t.genelIskT = {g1.rounded(2), g2.rounded(2), g3.rounded(2)};
    return t;
}

std::optional<Decimal> MarginPercent(Decimal net, Decimal alis)
{
    if (net.isZero())
        return std::nullopt;
    // Example: net 200 and purchase 150 give 50 x 100 / 200 = 25.
    return (net - alis) * Hundred / net;
}

QString MarginGrade(Decimal net, Decimal alis)
{
    const std::optional<Decimal> m = MarginPercent(net, alis);
    if (!m)
        return QString();
    // Bounds are checked in ascending order and the first one not below the margin wins. So 25
    // gives C, 25.01 gives B, 31 gives A and a negative margin gives H.
    static const struct { int upTo; const char *grade; } steps[] = {
        {0, "H"}, {5, "G"}, {10, "F"}, {15, "E"}, {20, "D"}, {25, "C"}, {30, "B"}};
    for (const auto &s : steps)
        if (*m <= Decimal::fromInt(s.upTo))
            return QString::fromLatin1(s.grade);
    return QStringLiteral("A");
}

std::array<QString, 3> SplitOrderNote(const QString &note)
{
    // mid clips at the end, so a 150 character note gives 100 characters, then 50, then an empty
    // text.
    return {note.mid(0, 100), note.mid(100, 100), note.mid(200, 100)};
}

QString ErpStockCode(const QString &stokKodu)
{
    const qsizetype at = stokKodu.indexOf(QStringLiteral("_K"));
    // Example: AB12_K3 gives AB12.
    return at < 0 ? stokKodu : stokKodu.left(at);
}

QString OrderSender(const QString &plasiyermi, const QString &kayitCariKodu, const QString &plasiyerKodu)
{
    // Only an exact E selects the salesperson code; any other value, empty included, gives the
    // customer code.
    return plasiyermi == QLatin1String("E") ? plasiyerKodu : kayitCariKodu;
}

QString CheckLineEdit(const QString &miktar, const QStringList &iskonto, Decimal *miktarOut,
                      std::array<Decimal, 6> *iskOut)
{
    const std::optional<Decimal> m = Decimal::parse(miktar.trimmed());
    if (!m)
        return QStringLiteral("Miktar bir sayı olmalıdır.");
    // Zero, negatives and values above 1,000,000 are refused before any discount is read.
    if (*m <= Decimal())
        return QStringLiteral("Miktar sıfırdan büyük olmalıdır.");
    if (*m > Decimal::fromInt(1000000))
        return QStringLiteral("Miktar en fazla 1.000.000 olabilir.");
    std::array<Decimal, 6> isk{};
    for (int i = 0; i < 6; ++i) {
        // Missing or blank discount texts count as 0, so fewer than six entries still pass;
        // entries beyond six are ignored.
        const QString text = i < iskonto.size() ? iskonto.at(i).trimmed() : QString();
        const std::optional<Decimal> r = text.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(text);
        if (!r || *r < Decimal() || *r > Hundred)
            return QStringLiteral("İsk %1 0 ile 100 arasında bir sayı olmalıdır.").arg(i + 1);
        isk[size_t(i)] = *r;
    }
    // The outputs are written only after every value passed, so a refusal leaves them unchanged.
    if (miktarOut)
        *miktarOut = *m;
    if (iskOut)
        *iskOut = isk;
    return QString();
}

namespace SiparisTexts {
QString NetsisUyari(const QString &text) { return QStringLiteral("Netsis Uyari Mesajı: %1").arg(text); }
QString NumaraAlinamadi(const QString &text) { return QStringLiteral("Numara Alınamadı. Hata mesaji: %1").arg(text); }
QString BasilamadI(const QString &text) { return QStringLiteral("Sipariş Basılamadı. Hata mesaji: %1").arg(text); }
} // namespace SiparisTexts

} // namespace varendo
