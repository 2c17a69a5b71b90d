/*
 * Pure finance rules behind the account pages: warning texts, the debt/credit balance box, a
 * half-to-even weighted average of days, a due-date calculator that keeps running values on every
 * row, a collections summary, the invoice line filter and the e-document and web address checks.
 * VadeHesabi keeps its rows in entry order. After setBaz, ekle and sil it recomputes each row's
 * running total, average day and date from the base date, so the last row carries the table's
 * totals. Both the calculator and the collections summary average through OrtalamaGun, which
 * divides Decimal units.
 */
#include "finance_rules.h"

#include "display_format.h"

namespace varendo {

std::optional<QString> VadeKontrolMesaji(double s1, double altLimit, const QString &vadeMesaj)
{
    // Written as a negated comparison so that a NaN s1 gives no message, and a value equal to the
    // limit gives none either.
    if (!(s1 > altLimit))
        return std::nullopt;
    return QStringLiteral("Vadesi Geçmiş Ödenmeyen Borç Tutarınız ") + FormatFloat(QString::fromLatin1(kAmountMask2), s1)
           + QStringLiteral(" TL Dir.") + vadeMesaj;
}

QString CekSenetMesaji(const QString &evrakTipi)
{
    return QStringLiteral("Ödemesi gelen ") + evrakTipi + QStringLiteral(" Bulunmaktadır.")
           + QStringLiteral(" Senet-Çek bilgilerinize  Finans – Beklemedeki evrak listesi bölümünden ulaşabilirsiniz ");
}

BakiyeKutusu BakiyeHesapla(double borc, double alacak)
{
    // Both sides become Decimal before subtracting, so the difference is exact; e.g. borc 100 and
    // alacak 250 give fark -150, returned as 150 with the credit caption.
    const Decimal fark = Decimal::fromDouble(borc) - Decimal::fromDouble(alacak);
    // A difference of exactly 0 falls through and is labelled as a credit balance with amount 0.
    if (fark > Decimal())
        return {fark, FinanceTexts::BorcBakiye};
    return {-fark, FinanceTexts::AlacakBakiye};
}

std::optional<qint64> OrtalamaGun(Decimal agirlikliToplam, Decimal toplam)
{
    if (toplam.isZero())
        return std::nullopt;
    // Both are held in millionths, so the quotient of the units is the quotient of the values.
    return divideHalfEven(agirlikliToplam.units(), toplam.units());
}

void VadeHesabi::setBaz(const QDate &baz)
{
    m_baz = baz;
    yenidenHesapla();
}

bool VadeHesabi::ekle(const QDate &vade, Decimal tutar)
{
    // A zero or negative amount or an invalid date is refused before the counter moves, so keys
    // are handed out only to accepted rows.
    if (!(tutar > Decimal()) || !vade.isValid())
        return false;
    VadeSatiri r;
    // Keys start at 1 and are never reused, not even after sil or temizle.
    r.key = ++m_counter;
    r.vade = vade;
    r.tutar = tutar;
    m_rows.append(r);
    yenidenHesapla();
    return true;
}

bool VadeHesabi::sil(int index)
{
    if (index < 0 || index >= m_rows.size())
        return false;
    m_rows.removeAt(index);
    yenidenHesapla();
    return true;
}

// The counter is left as it is; with no rows the getters fall back to 0 and the base date.
void VadeHesabi::temizle() { m_rows.clear(); }

void VadeHesabi::yenidenHesapla()
{
    Decimal t, w;
    for (VadeSatiri &r : m_rows) {
        t += r.tutar;
        // Example: base Jan 1, rows (Jan 11, 100) and (Jan 31, 300); row 1 gets t 100, w 1000, gun
        // 10; row 2 gets t 400, w 1000 + 30×300 = 10000, gun 25, ortVade Jan 26.
        w += Decimal::fromInt(m_baz.daysTo(r.vade)) * r.tutar;
        r.toplam = t;
        r.gun = OrtalamaGun(w, t).value_or(0); // amounts are above 0, so t is too
        r.ortVade = m_baz.addDays(r.gun);
    }
}

TahsilatOzeti TahsilatOzetiHesapla(const QList<TahsilatKalemi> &kalemler, const QDate &bugun)
{
    TahsilatOzeti o;
    Decimal w;
    for (const TahsilatKalemi &k : kalemler) {
        ++o.adet;
        o.toplam += k.tutar;
        // An item without a valid due date counts as due today (0 days) but still adds its amount,
        // pulling the average towards bugun.
        w += Decimal::fromInt(k.vade.isValid() ? bugun.daysTo(k.vade) : 0) * k.tutar;
    }
    // Negative amounts can bring the total to 0; ortalamaVade then stays empty.
    if (const auto g = OrtalamaGun(w, o.toplam))
        o.ortalamaVade = bugun.addDays(*g);
    return o;
}

FaturaSatirFiltresi FaturaSatirFiltresiOf(const QString &ftirsip)
{
    // Types "1" to "4" pair direction C or G with kind F or I; any other text, including an empty
    // one, gives two empty strings.
    if (ftirsip == QLatin1String("1"))
        return {QStringLiteral("C"), QStringLiteral("F")};
    if (ftirsip == QLatin1String("2"))
        return {QStringLiteral("G"), QStringLiteral("F")};
    if (ftirsip == QLatin1String("3"))
        return {QStringLiteral("C"), QStringLiteral("I")};
    if (ftirsip == QLatin1String("4"))
        return {QStringLiteral("G"), QStringLiteral("I")};
    return {};
}

QStringList TahsilatSekilleri()
{
    return {QStringLiteral("Nakit"), QStringLiteral("Çek"), QStringLiteral("Senet"), QStringLiteral("Havale"),
            QStringLiteral("K.Kartı"), QStringLiteral("Taksitli K.Kartı"), QStringLiteral("Virman")};
}

bool TahsilatSekliVadeli(const QString &sekil)
{
    // An empty form counts as carrying its own due date, the same as Çek and Senet.
    return sekil.isEmpty() || sekil == u"Çek" || sekil == u"Senet";
}

} // namespace varendo

#include <QUrl>
#include <QUrlQuery>

namespace varendo {

QString EBelgeAdresi(const QString &host, const QString &musteriId, const QString &uuid, const QString &tip)
{
    QUrl url(host);
    QUrlQuery q;
    // Each value is percent-encoded with QUrl::toPercentEncoding before it is added to the query.
    q.addQueryItem(QStringLiteral("musteri"), QString::fromLatin1(QUrl::toPercentEncoding(musteriId)));
    q.addQueryItem(QStringLiteral("uuid"), QString::fromLatin1(QUrl::toPercentEncoding(uuid)));
    q.addQueryItem(QStringLiteral("tip"), QString::fromLatin1(QUrl::toPercentEncoding(tip)));
    url.setQuery(q);
    return url.toString(QUrl::FullyEncoded);
}

bool GuvenliWebAdresi(const QString &address)
{
    // StrictMode makes a malformed address invalid rather than corrected; only an http or https
    // address with a non-empty host passes.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty()
           && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

} // namespace varendo
