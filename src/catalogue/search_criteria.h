#pragma once
// The product search without widgets: what the criteria controls hold, the fourteen parameters of
// the search procedure, the criterion check, the no-result message, the search-log summary and the
// history of the last 21 searches.

#include <QString>
#include <QVariantHash>

#include <array>

namespace varendo {

class TProgramUser;

// One item of an image combo (value + description).
struct ComboItem {
    QString value;
    QString description;
    int icon = -1; // small-icon index, -1 none
};

// The values of the criteria controls at the moment of a search.
struct AramaKriterleri {
    QString HizliArama;  // edtHizliArama (already upper case)
    QString Marka;       // cmbMarka text
    QString AracMarka;   // cmbAracMarka text
    QString AracModel;   // cmbModel text
    int AnaIndex = -1;   // cmbAna selected index (0 = the blank item)
    ComboItem Ana;       // its item
    int Alt1Index = -1;  // cmbAlt1
    ComboItem Alt1;
    int Alt2Index = -1;  // cmbAlt2
    ComboItem Alt2;
    int DurumIndex = -1; // cmbDurum (0 = the blank item)
    ComboItem Durum;
    bool Kampanya = false;  // chkKmp
    bool Yeni = false;      // chkYeni
    bool LDYedek = false;   // chkLDYedek
    QString Muadil;         // edtMuadil
    QString Tamamlayici;    // edtTamamlayici
    QString OrjinalKodu;    // edtOrjinalKodu
    QString GrupKodu;       // edtGrupKodu
};

// The fourteen parameters of ap_Liste / ap_ListeNew, in call order.
struct AramaParametreleri {
    QString METIN, MARKA, CARIKOD, ANAGRUP, ALTGRUP1, ALTGRUP2, ARACMARKA, ARACMODEL, MUADIL, TAMAMLAYICI,
        STOKDURUM;
    bool KMP = false, YENI = false, ISPLASIYER = false;

    QVariantHash bindings() const;
};

inline constexpr const char *AramaProsedurListe = "ap_Liste";
inline constexpr const char *AramaProsedurKatalog = "ap_ListeNew";

// "EXEC " + procedure + " :METIN,...,:ISPLASIYER"
QString AramaSorgusu(const QString &procedure);

// Standard values, then the installation variants of `companyBr` ("Fidmar", "hoptan", "Pelmat", "zumrak").
AramaParametreleri AramaParametreleriniHazirla(const AramaKriterleri &k, const QString &companyBr,
                                               const TProgramUser &user);

// Step 5 of the search: at least one criterion is given.
bool KriterVarMi(const AramaKriterleri &k);
inline constexpr const char *KriterYokMesaji = "En az bir kriter seçmelisiniz...";
inline constexpr const char *AramaYetkisiYokMesaji = "Arama yapma yetkiniz bulunmamaktadır";

// The message after a search without rows; empty when a message is not due (category, vehicle or
// stock state alone).
QString SonucYokMesaji(const AramaKriterleri &k);

// The search-log summary KISIT1.
QString AramaOzeti(const AramaKriterleri &k);

// AKTIFSURE: the "hh:nn:ss" stopwatch text as hours * 60 + minutes (0 when it does not read).
int AktifSureDakika(const QString &stopwatch);

// The items of the stock-state box cmbDurum (the blank item first).
const QList<ComboItem> &StokDurumKriterleri();

// The last 21 searches (slot 20 is the newest) and the cursor of the "<" button.
class TAramaGecmisi {
public:
    static constexpr int SlotCount = 21;
    struct Kayit {
        QString HizliArama;
        bool Kampanya = false;
        bool Yeni = false;
        int DurumIndex = -1;
        QString Marka;
        QString AracMarka;
        QString AracModel;
        QString OrjinalKodu;
        QString GrupKodu;
        bool operator==(const Kayit &) const = default;
    };

    static Kayit fromKriter(const AramaKriterleri &k);

    // Slots 1..20 move down (slot 0 is lost); slot 20 takes `kayit`.
    void push(const Kayit &kayit);
    // Cursor back by one (from 0 to 20); returns the slot under the cursor.
    const Kayit &onceki();
    void resetCursor() { m_cursor = 0; }
    int cursor() const { return m_cursor; }
    const Kayit &slot(int i) const { return m_slots.at(i); }

private:
    std::array<Kayit, SlotCount> m_slots{};
    int m_cursor = 0;
};

} // namespace varendo
