#pragma once
// The account's server calls and its printed reports: the movements with their totals, the account
// statement (current and previous year), the aging report, the two warnings' checks and the
// invoice with its lines. No widgets here.

#include "report_document.h"
#include "row_set.h"

#include <QDate>
#include <QString>

#include <optional>

namespace varendo {

class StatementEngine;

// The title block both account reports print.
struct CariBaslik {
    QString firmaUnvan;
    QString kod, isim, adres, il, ilce, tel;
    QString kosul; // aging report only; empty for a customer login
};

struct CariHareketSonucu {
    RowSet rows;
    double borc = 0;
    double alacak = 0;
};
// ap_CariHareket with its two totals.
CariHareketSonucu CariHareketGetir(StatementEngine &db, const QString &cariKod);
// "EXEC ap_GetAylikBorc :CARIKOD".
RowSet AylikBorcGetir(StatementEngine &db, const QString &cariKod);

// The account statement report ("frxCariHareket"); `rows` are ap_CariHareketDokumu's or the
// previous year's rows.
Report CariHareketRaporu(const RowSet &rows, const CariBaslik &baslik, double toplamBorc, double toplamAlacak);
// ap_CariHareketDokumu for any customer; nothing when it returns no rows.
std::optional<Report> CariHareketRaporuHazirla(StatementEngine &db, const QString &cariKod, const QString &firmaUnvan);

// The previous year's statement: rows and totals from the server, the title block from the caller
// (the logged-in user's card). `bos` is set when there are no rows.
std::optional<Report> OncekiSeneRaporuHazirla(StatementEngine &db, const CariBaslik &baslik);

struct YaslandirmaVerisi {
    RowSet rows;
    CariBaslik baslik;
    int cariGun = 0;
    QDate odemeTarihi;
    double borcToplami = 0;
    QString hata; // an output that could not be read (the report still goes on)
};
// ap_GetYaslandirma; `kosulGoster` prints the condition code (salesperson logins).
YaslandirmaVerisi YaslandirmaGetir(StatementEngine &db, const QString &cariKod, const QString &firmaUnvan,
                                   bool kosulGoster);
Report YaslandirmaRaporu(const YaslandirmaVerisi &v);

// The e-document viewer's host from the server settings (tb_ayarlar.EBELGE_ADRES); empty when it is
// not set or the server has no such setting.
QString EBelgeSunucusu(StatementEngine &db);

// "EXEC ap_VadeKontrolSistemi :CARIKOD,:VADE": S1 of the one row (0 without a row).
double VadeKontrolTutari(StatementEngine &db, const QString &cariKod, int gecmisGun);

// The invoice dialog's three queries and its printed form.
struct FaturaVerisi {
    RowSet header;   // one row or none
    RowSet extras;   // ACIK1..ACIK4
    RowSet lines;    // with the computed ISK1
};
FaturaVerisi FaturaGetir(StatementEngine &db, const QString &faturaNo, const QString &cariKodu, const QDateTime &tarih);
// The A4 form with the amount in words ("YALNIZ : ...").
Report FaturaRaporu(const FaturaVerisi &v);

} // namespace varendo
