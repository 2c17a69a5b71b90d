#pragma once
// The order's own arithmetic, without widgets: the six-step line discount chain, the three general
// discounts and the totals written back into the order, the margin grade, and the small mapping
// rules of the ERP transfer (note split, product code, sender). Exact decimals (decimal.h).

#include "decimal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace varendo {

// One order line as the totals need it.
struct OrderLineAmounts {
    Decimal brutfiyat;
    Decimal miktar;
    Decimal kdvOrani;                 // percent
    std::array<Decimal, 6> isk{};     // line discounts, percent, applied one after the other
};

// What the recalculation writes into tb_siparis.
struct OrderTotals {
    Decimal brutToplam;    // sum of gross x quantity
    Decimal iskonto;       // every discount together (line chain and general discounts)
    Decimal kdv;
    Decimal genelToplam;   // brutToplam - iskonto + kdv
    Decimal satirIskonto;  // the line discounts alone
    std::array<Decimal, 3> genelIskT{}; // the three general discount amounts
    Decimal araToplam() const { return brutToplam - iskonto; }
};

// (1 - r1/100) x (1 - r2/100) x ...: the factor a discount chain leaves of an amount.
Decimal DiscountFactor(const QList<Decimal> &ratesPercent);
// The totals of an order with general discounts g1, g2, g3 (percent) over its lines, rounded to
// two decimals at the end. No line, or lines of amount 0, give zeros.
OrderTotals ComputeOrderTotals(const std::array<Decimal, 3> &genelPercent, const QList<OrderLineAmounts> &lines);

// The margin grade of an order from its net total and purchase total: "H" at or below 0 %, "G" up to
// 5 %, "F" 10 %, "E" 15 %, "D" 20 %, "C" 25 %, "B" 30 %, "A" above. A net total of 0 has no margin:
// the grade is empty.
QString MarginGrade(Decimal netToplam, Decimal alisToplam);
// The margin in percent; nullopt for a net total of 0.
std::optional<Decimal> MarginPercent(Decimal netToplam, Decimal alisToplam);

// The order note as the ERP's three extra texts of 100 characters (1-100, 101-200, 201-300).
std::array<QString, 3> SplitOrderNote(const QString &note);
// The product code the ERP knows: the code before the first "_K" (the whole code without one).
QString ErpStockCode(const QString &stokKodu);
// The sender written into the ERP order: the customer for a customer's order, else the salesperson.
QString OrderSender(const QString &plasiyermi, const QString &kayitCariKodu, const QString &plasiyerKodu);

// A line edit of the order detail: quantity and six discounts as typed. Returns the refusal text, or
// an empty text when the values are acceptable (quantity above 0, discounts 0-100).
QString CheckLineEdit(const QString &miktar, const QStringList &iskonto, Decimal *miktarOut = nullptr,
                      std::array<Decimal, 6> *iskOut = nullptr);

// Texts of order tracking, approval, detail and transfer (used as they stand).
namespace SiparisTexts {
inline const QString SepeteEkleSoru = QStringLiteral("Siparişin içeriğini sepete tekrar eklensin mi?");
inline const QString SepeteEklendi = QStringLiteral("Siparişin tüm kalemleri sepete eklendi");
inline const QString Kilitli = QStringLiteral("Sipariş Kilitlenmiş işlem yapamazsınız...");
inline const QString Kilitlendi = QStringLiteral("Sipariş İşleme Kilitlenmiştir..");
inline const QString KilitAcildi = QStringLiteral("Sipariş Kilidi Açılmıştır..");
inline const QString SifreHatali = QStringLiteral("Girdiğiniz şifre hatalı");
inline const QString KilitCaption = QStringLiteral("Sipariş Kilitle");
inline const QString KilitAcCaption = QStringLiteral("Sipariş Kilit Aç");
inline const QString SatirSilSoru = QStringLiteral("Satır silinecek eminmisiniz...");
inline const QString MuhasebeSoru = QStringLiteral("Sipariş Carinin Muhasebe problemi yoksa onaylanacak eminmisiniz...");
inline const QString SilSoru = QStringLiteral("Sipariş Silinecek Eminmisiniz");
inline const QString IslemTamamlanamadi = QStringLiteral("İşlem Tamamlanamadı..");
inline const QString AcilamadiPrefix = QStringLiteral("Sipariş Açılamadı : ");
inline const QString MuhasebeOnayBekliyor = QStringLiteral("Muhasebe Onayından sonra netsise çevirebilirsiniz....");
inline const QString KalemYok = QStringLiteral("Siparişte Kalem Bilgileri Bulunamadı");
inline const QString UstBilgiYok = QStringLiteral("Sipariş Üst Bilgileri Bulunamadı");
inline const QString AktarSoru = QStringLiteral("Sipariş Netsis'e Aktarılacak. Eminmisiniz");
inline const QString ZatenAktarildi = QStringLiteral("Sipariş sisteme aktarılmış tekrar aktaramazsınız..");
inline const QString Aktarildi = QStringLiteral("Sipariş hatasız bir şekilde Netsis'e aktarıldı...");
inline const QString IrsaliyeSoru = QStringLiteral("Siparişi ve bakiyeleri irsaliyeye çevirmek istiyormusunuz?");
inline const QString SatirSecin = QStringLiteral("İrsaliye'ye çevirilecek satırları seçmelisiniz...");
inline const QString NakliyeYazilacak = QStringLiteral("NAKLİYE YAZILACAK");
inline const QString YaslandirmaYok = QStringLiteral("Borç yaşlandırma raporu bu sürümde henüz yok.");
inline const QString IrsaliyeYok = QStringLiteral("Siparişten irsaliye ekranı bu sürümde henüz yok.");
QString NetsisUyari(const QString &text);      // "Netsis Uyari Mesajı: %s"
QString NumaraAlinamadi(const QString &text);  // "Numara Alınamadı. Hata mesaji: %s"
QString BasilamadI(const QString &text);       // "Sipariş Basılamadı. Hata mesaji: %s"
} // namespace SiparisTexts

} // namespace varendo
