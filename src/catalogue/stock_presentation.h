#pragma once
// How the coded values of a product row are shown: stock-state icons and hints, the purchase/basket
// icon code, equivalent / complementary / campaign / note / factory-stock icons and hints, the price
// hints, the balance cell colours, the row styles, the column formats and the legend. Shared by the
// search grid, the basket grid and the order-balance grid; no widgets here (icons are indexes into
// the image lists of catalogue_icons.h).
//
// Texts that need the server (open orders, other baskets, notes, factory stock) are asked through
// callbacks, so a hint that does not need them runs no query.

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>

namespace varendo {

// ---- stock-state codes ("1VAR", "2KRT", "3YOL", "3ARA", "3MAL", "3TOP", "4SU", "5YOK")

struct StokDurumBilgi {
    QString kod;
    QString aciklama; // icon description (not shown with the icon)
    int ikon = -1;    // small-icon index
    QString ipucu;    // hint text; empty for "3ARA" (the legend label's caption) and "3YOL" (see below)
};
const QList<StokDurumBilgi> &StokDurumTablosu();
// nullptr for an unknown code.
const StokDurumBilgi *StokDurumBul(const QString &kod);

// Which stock-state column a hint is for.
enum class StokDurumKolonu {
    AramaAna,      // stok_durum of the search grid
    SepetAna,      // stok_durum of the basket grid
    AramaDiger,    // stok_durum1, stok_durum2 and the fourth store of the search grid
    SiparisBakiye  // STOK_DURUM of the order-balance grid
};

struct StokIpucuBaglami {
    bool plasiyer = false;            // Plasiyermi = "E"
    bool yoldaSiparisMiktari = false; // TProperties::YoldaSiparisMiktari
    QString arayinizCaption = QStringLiteral("Arayınız.."); // caption of lblStokDurumInfoArayiniz
    // The open-order text of the row's product (asked only when the hint needs it).
    std::function<QString()> acikSiparisMetni;
};

// The hint of a stock-state cell; empty = no hint.
QString StokDurumIpucu(const QString &kod, StokDurumKolonu kolon, const StokIpucuBaglami &baglam);

// The open-order text: line 1 + "\r" + line 2 (see catalogue_queries.h for the statements).
QString AcikSiparisMetniBirlestir(const QString &satir1, const QString &satir2);

// ---- purchase / basket icon code (STOKICON)

struct StokIconBilgi {
    QString kod;    // "1" .. "1234"
    int ikon = -1;  // index in the image list of fifteen icons
    QString ipucu;  // "%N" stands for the count in other baskets; empty = no hint
};
const QList<StokIconBilgi> &StokIconTablosu();
int StokIconIndex(const QString &kod); // -1 when unknown
// The hint; `digerSepetMiktar` is asked only for codes with the digit 4.
QString StokIconIpucu(const QString &kod, const std::function<QString()> &digerSepetMiktar);

// ---- other coded columns. Icon results: index in the named image list, -1 = nothing.

// muadil: 1 / 2 -> equivalent icon 0 / 1; with MuadilVarYok off both -> icon 2.
int MuadilIkon(const QVariant &muadil, bool muadilVarYok);
// Search grid: with MuadilVarYok off both read "Muadili var". The basket grid always tells in/out of stock.
QString MuadilIpucu(const QVariant &muadil, bool muadilVarYok, bool sepetGrid = false);

int TamamlayiciIkon(const QVariant &v);    // 1 -> small icon 23
QString TamamlayiciIpucu(const QVariant &v); // > 0 -> "Tamamlayıcısı var"
int KampanyaIkon(const QVariant &v);       // 1 -> small 7, 2 -> small 9
QString KampanyaIpucu(const QVariant &v);
int KmpAciklamaIkon(const QVariant &v);    // 1 -> page icon 38
int StokNotIkon(const QVariant &v);        // 1 -> page icon 48
int FabrikaStokIkon(const QVariant &v);    // "1" -> small icon 3
bool ResimVar(const QVariant &img);        // IMG = "1"

// Small-icon indexes named above.
inline constexpr int IkonTamamlayici = 23;
inline constexpr int IkonKampanyaNet = 7;
inline constexpr int IkonKampanyaYuzde = 9;
inline constexpr int IkonFabrikaStok = 3;
inline constexpr int SayfaIkonKampanya = 38;
inline constexpr int SayfaIkonNot = 48;

// ---- prices

// Discount rate in the shortest decimal form with a decimal comma ("12,5").
QString OranMetni(double rate);
// The hint of LISTE_FIAT: rates oran1..oran4, ORAN5..ORAN7, net and VAT-inclusive net.
QString FiyatIpucu(const std::array<double, 7> &oranlar, double netMaliyet, double kdvNetMaliyet);
// The hint of sizin_fiat: the VAT-inclusive net cost formatted "###,##0.00".
QString SizinFiatIpucu(double kdvNetMaliyet);

// ---- balance cells and row styles

struct HucreRengi {
    QColor arkaPlan;
    QColor yazi;
};
// stok_bakiye .. stok_bakiye3: `anaKolon` for the first; `fabrikaStok` = TSTOKDURUM of the row.
HucreRengi BakiyeHucreRengi(double bakiye, bool anaKolon, bool fabrikaStok);

enum class SatirStili { Yok, Kampanya, Renk1, Renk2, Renk3 };
// KAMPANYA > 0 gives the campaign style; RENK1 1..3 then wins.
SatirStili AramaSatirStili(const QVariant &kampanya, const QVariant &renk1);

// A Windows colour value ($BBGGRR) as a colour; DefaultStyleColor (and negative values) = none.
QColor WindowsRenk(int value);

// ---- column formats

inline constexpr const char *FormatParaTL = ",0.00 TL;-,0.00 TL"; // netmaliyet, KDVNETMALIYET, sizin_fiat, ISKFIAT
inline constexpr const char *FormatFiyat = ",0.00;-,0.00";        // LISTE_FIAT, DOV_FIAT, the product panel
inline constexpr const char *FormatMiktar = ",0.;-,0.";           // rates, quantities, balances
inline constexpr const char *FormatIpucuTutar = "###,##0.00";

// ---- legend under the search grid

struct LejantOgesi {
    QString objectName; // lblStokDurumInfo...
    QString metin;
    QString ipucu;
    enum Liste { Kucuk, Muadil } liste = Kucuk;
    int ikon = -1;
    bool gorunur = true;
};
// With MuadilVarYok off the two in-stock / out-of-stock equivalent items are hidden and the plain
// "Muadili var" item is shown.
QList<LejantOgesi> AramaLejanti(bool muadilVarYok);

} // namespace varendo
