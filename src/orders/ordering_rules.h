#pragma once
// The ordering rules of the quantity dialog, without widgets: quantity checks, minimum multiples,
// completion to full cases, the pocket-discount limit and the price / pocket-discount recomputation.
// Amounts are exact decimals (decimal.h), rounded half to even.

#include "decimal.h"

#include <QString>

#include <optional>

namespace varendo {

// Texts shown by the rules (used as they stand).
namespace OrderTexts {
inline const QString ZeroPrice = QStringLiteral("Fiyatı Sıfır olan ürün sipariş geçilemez. Bilgi almak için Telefonla arayınız.");
inline const QString NotMultiple = QStringLiteral("Sipariş miktarı minimum adedin katları olmak zorunda");
// Quantities beyond the dialog's range; the field does not accept them, a pasted value gets this.
inline const QString TooLarge = QStringLiteral("Sipariş miktarı en fazla 1.000.000 olabilir.");
inline const QString DialogCaption = QStringLiteral("Sepete Ürün Ekleme");
inline const QString UpdateTitle = QStringLiteral("Siparişi Güncelle");
inline const QString UpdateButton = QStringLiteral("Sepeti Güncelle");
inline const QString AddButton = QStringLiteral("Sepete Ekle");
inline const QString NotWrittenLinkLost = QStringLiteral(
    "Merkez ile bağlantı koptuğu için ürün sepete yazılamadı. Bağlantı yeniden kurulunca (durum çubuğunda yeşil işaret) tekrar ekleyiniz.");
QString OpenOrderQuestion(double quantity);
QString DiscountLimit(int iskontoKisit);
QString CaseQuestion(int koliAdedi, const QString &birim);
QString AlreadyInBasket(const QString &kayitId, double miktar);
} // namespace OrderTexts

// What the quantity dialog needs of the product information (the fields of TStokBilgi it reads).
struct OrderProduct {
    QString StokKodu;
    QString GonderimYeri; // "liste" or "sepet"
    QString StokAdi;
    QString Birim;
    QString Uyari;
    double ListeFiat = 0;
    double NetFiat = 0;
    double KdvliNetFiyat = 0;
    QString StokDurum, StokDurum1, StokDurum2;
    int FabrikaDurum = 0;
    int MinSiparis = 1;
    int KoliAdedi = 1;
    int IskontoKisit = 0;
    int Image = 0;
    // The customer's existing basket line (SepetKotrol).
    bool Yeni = true;
    double SiparisMiktar = 0;
    double CepIsk = 0;
    QString SatirNot;
    double OzelFiyat = 0;
    qint64 KayitNumarasi = 0;
    QString KayitId;
};

constexpr qint64 MaxOrderQuantity = 1000000;
constexpr int MaxLineNote = 35;

// A minimum of 0 (or less) counts as 1.
int EffectiveMinimum(int minSiparis);

// Price after the pocket discount: net × (100 − discount) / 100, rounded to 2 decimals half to even.
Decimal PocketPrice(Decimal netPrice, Decimal pocketDiscount);
// Pocket discount for an entered price: 100 − price × 100 / net, rounded the same way; nullopt when
// the net price is 0 (the discount then stays as it was).
std::optional<Decimal> PocketDiscountForPrice(Decimal netPrice, Decimal price);

// Completion to full cases is offered when units per case ≥ 2, the quantity is not exactly one case,
// the quantity rounded up is not a multiple of the case, and quantity ÷ case ≥ 0.5.
bool CaseCompletionOffered(Decimal quantity, int koliAdedi);
// (quantity ÷ case, rounded up) × case.
Decimal CompletedQuantity(Decimal quantity, int koliAdedi);

// The quantity field's text checked on its own: a whole number above 0, at most 1,000,000, a
// multiple of the minimum. `message` is empty for a refusal without a message (0, negative, not a
// number), as the dialog only puts the focus back then.
struct QuantityCheck {
    bool ok = false;
    Decimal quantity;
    QString message;
};
QuantityCheck CheckQuantity(const QString &text, int minSiparis);

// Closing the quantity dialog with OK.
struct CloseInput {
    QString quantityText;
    int minSiparis = 1;
    int koliAdedi = 1;
    QString birim;
    Decimal pocketDiscount;
    int iskontoKisit = 0;
    bool cepIskKisit = false; // the user's discount is limited per product
};
struct QuantityDecision {
    enum Focus { None, Quantity, PocketDiscount };
    bool accepted = false;
    QString message;            // refusal message; empty = silent refusal
    Focus focus = None;
    Decimal quantity;           // the entered quantity
    bool offerCompletion = false;
    QString completionQuestion; // asked when offered
    Decimal completedQuantity;  // written on "Evet"
    // The quantity to write for the answer to the completion question.
    Decimal quantityToWrite(bool completionAccepted) const
    {
        return offerCompletion && completionAccepted ? completedQuantity : quantity;
    }
};
QuantityDecision EvaluateClose(const CloseInput &input);

// How the quantity dialog opens for a product, a user and the settings.
struct DialogFlags {
    bool kalemNot = false;          // TProperties::KalemNot
    bool minSiparisGelsin = false;  // TProperties::MinSiparisGelsin
    bool salesperson = false;       // Plasiyermi "E"
    bool cepIsk = false;            // TProgramUser::CepIsk
    bool isOzelFiyat = false;       // TProgramUser::IsOzelFiyat
};
struct DialogState {
    QString title;                 // the top panel's title
    QString buttonCaption;         // "Sepete Ekle" / "Sepeti Güncelle"
    bool updateMode = false;       // an existing line: quantity drawn red on white
    qint64 quantity = 0;
    bool showNote = false;
    bool showSpecialPrice = false;
    bool showPocketDiscount = false; // pocket discount and price fields
    QString productLabel;          // "Stok Kodu  :" or "Stok Kodu  : (<limit>)"
    bool showCase = false;
    bool showPicture = false;
    bool stockMissing = false;     // first warehouse "5YOK": picker red with white text
    Decimal pocketDiscount;
    Decimal price;                 // net × (100 − pocket discount) / 100
    QString note;
    Decimal specialPrice;
    QString noticeBeforeOpen;      // "Bu ürün ... eklenmiş ..." for an existing line added from a list
};
DialogState PresetDialog(const OrderProduct &product, const DialogFlags &flags);

} // namespace varendo
