#pragma once
// The catalogue's statements on the main connection, each run with its own short-lived query.
// Failures throw DbError unless said otherwise.

#include "row_set.h"
#include "search_criteria.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace varendo {

class StatementEngine;
class TProgramUser;

// ---- search

// Runs the search procedure with the fourteen parameters.
RowSet AramaCalistir(StatementEngine &db, const QString &procedure, const AramaParametreleri &p);

// The search-log row (TB_ARAMA).
struct AramaKaydi {
    QString KULLID;
    int TERMINALNO = 0;
    QString KISIT1;
    int SONUC = 0;
    int AKTIFSURE = 0;
    int LOGINID = 0;
};
// KULLID = salesperson code for a salesperson, else the customer code.
AramaKaydi AramaKaydiHazirla(const TProgramUser &user, const QString &kisit1, int sonuc, int aktifSure, int loginId);
void AramaKaydet(StatementEngine &db, const AramaKaydi &kayit);

// ---- lookups of the criteria panel
RowSet AnaKategoriler(StatementEngine &db);                       // EXEC ap_AnaKategori
RowSet AltKategoriler(StatementEngine &db, const QString &kod);   // EXEC ap_AltKategori :KOD
RowSet AltKategoriler2(StatementEngine &db);                      // EXEC ap_AltKategori2
RowSet AracMarkalari(StatementEngine &db);                        // EXEC ap_AracMarka
RowSet AracModelleri(StatementEngine &db, const QString &marka);  // EXEC ap_AracModel :MARKA
RowSet Markalar(StatementEngine &db);                             // EXEC ap_Marka
// Distinct supplier names of VW_LISTE, empty and null names left out, ascending.
QStringList TedarikciListesi(StatementEngine &db);

// ---- hint texts (run on every hint request)

// Line 1 (open purchase orders) and line 2 (open customer orders, salesperson only) joined by "\r".
QString AcikSiparisMetni(StatementEngine &db, const QString &stokKodu, bool plasiyer);
QString AcikSiparisSatir1(StatementEngine &db, const QString &stokKodu);
QString AcikSiparisSatir2(StatementEngine &db, const QString &stokKodu, bool plasiyer);
// N of the icon-code hints: first column of ap_StokDigerSepetMiktar as text, "0" without a row.
QString DigerSepetMiktar(StatementEngine &db, const QString &stokKodu, const QString &cariKodu);
// The note hint (ap_GetStokBilgi): empty without a row; errors are swallowed.
QString StokNotIpucu(StatementEngine &db, const QString &stokKodu) noexcept;
// The factory-stock hint (ap_TedarikciStokAciklama): empty without a row.
QString TedarikciStokIpucu(StatementEngine &db, const QString &stokKodu, bool plasiyer);

// ---- product detail

// BILGI of TBLSTOKBIL for the product-information panel (empty without a row).
QString StokNotu(StatementEngine &db, const QString &stokKodu);
// exec ap_GetStokOEM :STOKKODU (column BILGI).
RowSet StokOemNumaralari(StatementEngine &db, const QString &stokKodu);

struct StokResmi {
    QString uzanti;   // UZANTI: upper-case last three characters of the file name
    QByteArray bilgi; // the file bytes
};
// SELECT UPPER(RIGHT(DOSYAADI,3)) AS UZANTI,BILGI FROM TBLEVRAK WHERE KOD=:KOD
QList<StokResmi> StokResimleri(StatementEngine &db, const QString &kod);

// The four small dialogs' statements.
RowSet StokMusteriSiparisleri(StatementEngine &db, const QString &stokKodu, int subeKodu = 0);
RowSet MusteriSiparisBakiyeleri(StatementEngine &db, const QString &cariKodu,
                                const QDate &ilk = QDate(1900, 1, 1), const QDate &son = QDate(2050, 12, 31));
RowSet StokSepetListesi(StatementEngine &db, const QString &stokKodu);

} // namespace varendo
