#pragma once
// TStokBilgi: what the client knows about one product before adding it to the basket. One object
// lives for the program run and is filled anew for each product:
//
//   stokBilgi.StokKodu = code;              // input
//   stokBilgi.GonderimYeri = "liste";       // origin: "liste" (search lists) or "sepet" (basket)
//   stokBilgi.BilgiGetir(db, user.CariKodu);  // prices, states, quantities, warning
//   stokBilgi.SepetKotrol(db, user.CariKodu); // the customer's existing basket line, if any
//   if (stokBilgi.ListeFiat <= 0) ...          // no price: the caller refuses the add
//
// or in one call: stokBilgi.Yukle(db, user, code, "liste").
// Every operation runs its own short-lived query on the given connection; failures throw DbError.

#include <QString>

namespace varendo {

class StatementEngine;
class TProgramUser;

class TStokBilgi {
public:
    // --- filled by the caller
    QString StokKodu;
    // --- BilgiGetir
    QString StokAdi;          // STOK_ADI
    double ListeFiat = 0;     // LISTE_FIAT
    double NetFiat = 0;       // NETMALIYET
    double KdvliNetFiyat = 0; // KDVNETMALIYET
    QString StokDurum, StokDurum1, StokDurum2; // STOK_DURUM, STOK_DURUM1, STOK_DURUM2
    int FabrikaDurum = 0;     // TSTOKDURUM
    int MinSiparis = 0;       // BR1_PAYDA
    // --- SepetKotrol
    bool Yeni = true;         // no basket line for the product yet
    // --- BilgiGetir
    int Image = 0;            // IMG
    int KoliAdedi = 0;        // BR2_PAYDA
    QString Birim;            // OLCU_BR1
    // --- SepetKotrol
    double SiparisMiktar = 0; // miktar of the existing line
    double CepIsk = 0;        // cep_isk
    // --- BilgiGetir
    int IskontoKisit = 0;     // KISIT: highest pocket discount allowed
    // --- SepetKotrol
    int KayitNumarasi = 0;    // inckeyno of the existing line
    // --- filled by the caller
    QString GonderimYeri;     // "liste" or "sepet"
    // --- SepetKotrol
    QString SatirNot;         // sp_not
    // --- BilgiGetir
    QString Uyari;            // UYARI
    // --- SepetKotrol
    double OzelFiyat = 0;     // OZELFIYAT

    // "EXEC ap_StokBilgiGetir :STOK_KODU,:CARIKOD". With no row nothing changes and false is returned
    // (the earlier values stay; the caller decides by ListeFiat).
    bool BilgiGetir(StatementEngine &db, const QString &cariKodu);

    // The customer's basket line of the product (tb_sepet). No row: Yeni = true and SiparisMiktar,
    // CepIsk, OzelFiyat = 0. A row: Yeni = false and the line's values; when GonderimYeri is "liste"
    // the notice "Bu ürün <kayit_id> kullanıcı tarafından <miktar> adet eklenmiş değiştirmek üzeresiniz.."
    // is shown first. Returns Yeni.
    bool SepetKotrol(StatementEngine &db, const QString &cariKodu);

    // Open ordered quantity of the product for the customer (ap_BekleyenSiparisMiktar); 0 without a row.
    double SiparisKontrol(StatementEngine &db, const QString &cariKodu) const;

    // StokKodu and GonderimYeri, then BilgiGetir and SepetKotrol for the user's current customer.
    // Returns BilgiGetir's result.
    bool Yukle(StatementEngine &db, const TProgramUser &user, const QString &stokKodu, const QString &gonderimYeri);

    // The notice SepetKotrol shows for an existing line.
    static QString MevcutSatirMesaji(const QString &kayitId, double miktar);
};

} // namespace varendo
