#pragma once
// The ready-made lists of the work area, each filled by one server procedure on request:
//   "Stok":         arrivals (tabBugunGirenler), departures (tabBugunCikan), best sellers
//                   (tabEnCokSatan), purchased products (tabAlinanUrunler)
//   "Plasiyer":     dormant stock (tabPlsOluStok), price changes (tabPlsFiyatDegisim), search log
//                   (tabPlsAramaLog), the customers' watch lists (tabPlsTakipListesi)
//   "Satış Destek": critical stock (tabSdKritikStok)
//   "Kataloglar":   the catalogue list (tabKatalog);  "Oem Fiyatlar": the OEM prices (TabOemFiyatlar)
//   "Sipariş":      the customer's own watch list (tab_stoktakibi)
// Product rows show the stock-state, equivalent and picture icons of the search grid; Enter or a
// double click adds the row's product to the basket through the host's single add entry.

#include "row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

enum class StokListesi {
    BugunGiren,
    BugunCikan,
    CokSatan,
    AlinanUrunler,
    HareketsizStok,
    FiyatiDegisen,
    KritikStok,
    AramaSorgulama,
    Katalog,
    OemFiyat,
    TakipListesi,
    TakipListesiTum,
};

namespace StokListeSql {
inline const QString BugunGiren = QStringLiteral("EXEC ap_BUGUNGIREN :CARIKOD,:ILK,:SON");
inline const QString BugunCikan = QStringLiteral("EXEC ap_BUGUNCIKAN :CARIKOD,:ILK,:SON");
inline const QString CokSatan = QStringLiteral("EXEC ap_CokSatan :CARIKOD");
inline const QString AlinanUrunler = QStringLiteral("EXEC ap_AlinanUrunler :CARIKOD");
inline const QString HareketsizStok = QStringLiteral("EXEC ap_HareketsizStok :CARIKOD,:DAY");
inline const QString FiyatiDegisen = QStringLiteral("EXEC ap_FiyatiDegisen :CARIKOD,:DAY");
inline const QString KritikStok = QStringLiteral("EXEC ap_KritikStok");
inline const QString AramaSorgulama = QStringLiteral("ap_AramaSorgulama :PLAKODU,:BASTARIH,:BITTARIH");
inline const QString Katalog = QStringLiteral("EXEC ap_KatalogListesi");
inline const QString OemListe = QStringLiteral("EXEC OEMLISTE :MARKA");
} // namespace StokListeSql

namespace StokListeMetin {
inline const QString Giren10Gun = QStringLiteral("En Fazla 10 Gün aralık sorgulayabilirsiniz...");
inline const QString Cikan30Gun = QStringLiteral("En Fazla 30 Gün aralık sorgulayabilirsiniz...");
} // namespace StokListeMetin

// A date range of at most `enFazlaGun` days passes (exactly that many included).
inline bool TarihAraligiUygun(const QDate &ilk, const QDate &son, int enFazlaGun)
{
    return ilk.daysTo(son) <= enFazlaGun;
}

// The page (or sub-page) name, grid name and caption of a list.
struct StokListeTanimi {
    StokListesi liste;
    const char *sayfa;
    const char *grid;
    const char *baslik;
};
const QList<StokListeTanimi> &StokListeTanimlari();

// What the lists need of the program.
struct StokListeHost {
    std::function<StatementEngine *()> db;
    std::function<void(const QString &stokKodu)> siparisEkle;           // SiparisEkle(code, "liste")
    std::function<void(const QString &muadilKod, const QString &stokKodu)> muadil; // equivalents dialog
    std::function<bool()> girisTamam;                                   // the login has completed
    std::function<void(const QString &adres)> adresAc;                  // catalogue / OEM web pages
    std::function<void(DataGrid *grid, const QString &stokKodu, const QString &stokAdi)> resim; // picture viewer
};

class TStokListeSayfasi : public QWidget {
    Q_OBJECT
public:
    TStokListeSayfasi(StokListesi liste, TProperties &props, TProgramUser &user, StokListeHost host,
                      QWidget *parent = nullptr);

    StokListesi liste() const { return m_liste; }
    DataGrid *grid() const { return m_grid; }
    QDateEdit *ilk() const { return m_ilk; }
    QDateEdit *son() const { return m_son; }
    QSpinBox *gun() const { return m_gun; }
    QPushButton *getirButonu() const { return m_getir; }

    // Fills the list ("Getir", "Yenile", the page shown); false when refused (range, not logged in).
    bool Getir();
    // The row's product into the basket (Enter / double click).
    void SatiriEkle(int row);
    // A double click on a cell: picture, equivalents or the basket, by the column.
    void HucreCiftTiklandi(int row, const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void kolonlariKur();
    QString satirMetni(int row, const char *field) const;

    StokListesi m_liste;
    TProperties &m_props;
    TProgramUser &m_user;
    StokListeHost m_host;
    DataGrid *m_grid = nullptr;
    QDateEdit *m_ilk = nullptr;
    QDateEdit *m_son = nullptr;
    QSpinBox *m_gun = nullptr;
    QPushButton *m_getir = nullptr;
    QLabel *m_bilgi = nullptr;
};

} // namespace varendo
