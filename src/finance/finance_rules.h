#pragma once
// What the account pages compute themselves, with no widget in sight: the two warnings, the balance
// box, the weighted average due date (calculator and collections) and the invoice's line filter.
// Amounts are exact decimals.

#include "decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace varendo {

namespace FinanceTexts {
inline const QString BorcYok = QStringLiteral("Müşterinin borcu bulunmamaktadır.");
inline const QString OncekiSeneYok = QStringLiteral("Önceki seneden cari hareketi bulunmamaktadır.");
inline const QString Hata = QStringLiteral("Hata : ");
inline const QString BorcBakiye = QStringLiteral("Borç Bakiye");
inline const QString AlacakBakiye = QStringLiteral("Alacak Bakiye");
inline const QString KayitSil = QStringLiteral("Kayıt silinecek eminmisiniz..");
inline const QString ZiyaretOlustur = QStringLiteral("Ziyaret kaydı oluşturulsun mu?");
inline const QString SifreYanlis = QStringLiteral("Gridiğiniz bilgiler yanlış tekrar deneyiniz..");
// Shown instead of an average when the amounts add up to 0 (negative amounts in the list).
inline const QString OrtalamaYok = QStringLiteral("Hesaplanamaz (toplam 0)");
} // namespace FinanceTexts

// The overdue-debt warning: only when `s1` is strictly above the limit.
std::optional<QString> VadeKontrolMesaji(double s1, double altLimit, const QString &vadeMesaj);
// The cheques/notes-due-today warning for the first document's kind.
QString CekSenetMesaji(const QString &evrakTipi);

// The third total box of the movements page: the difference and its caption.
struct BakiyeKutusu {
    Decimal tutar;
    QString baslik;
};
BakiyeKutusu BakiyeHesapla(double borc, double alacak);

// Weighted average of days: Σ(days × amount) / Σ amount rounded half to even; nothing when the
// amounts add up to 0.
std::optional<qint64> OrtalamaGun(Decimal agirlikliToplam, Decimal toplam);

// The average due date calculator: entries in order, each row with its running values.
struct VadeSatiri {
    int key = 0;           // INC_KEYNO
    QDate vade;            // VD_VADE
    Decimal tutar;         // VD_TUTAR
    Decimal toplam;        // VD_TOPLAM
    qint64 gun = 0;        // VD_GUN
    QDate ortVade;         // VD_ORTVADE
};

class VadeHesabi {
public:
    explicit VadeHesabi(const QDate &baz = QDate::currentDate()) : m_baz(baz) {}

    const QDate &baz() const { return m_baz; }
    // A new base date recomputes every row.
    void setBaz(const QDate &baz);
    // Appends a payment; amounts of 0 or below are not entered (false).
    bool ekle(const QDate &vade, Decimal tutar);
    // Deletes a row and recomputes the rest; false for a row that is not there.
    bool sil(int index);
    // Empties the table; the entry counter keeps counting.
    void temizle();

    const QList<VadeSatiri> &satirlar() const { return m_rows; }
    Decimal toplam() const { return m_rows.isEmpty() ? Decimal() : m_rows.last().toplam; }
    qint64 gun() const { return m_rows.isEmpty() ? 0 : m_rows.last().gun; }
    QDate ortVade() const { return m_rows.isEmpty() ? m_baz : m_rows.last().ortVade; }

private:
    void yenidenHesapla();
    QDate m_baz;
    QList<VadeSatiri> m_rows;
    int m_counter = 0;
};

// The collections list's status bar: count, total and the weighted average due date from `bugun`.
struct TahsilatOzeti {
    int adet = 0;
    Decimal toplam;
    std::optional<QDate> ortalamaVade; // empty when the amounts add up to 0
};
struct TahsilatKalemi {
    QDate vade;
    Decimal tutar;
};
TahsilatOzeti TahsilatOzetiHesapla(const QList<TahsilatKalemi> &kalemler, const QDate &bugun);

// The invoice's line filter by document type: direction (GCKOD) and kind (BGTIP); empty for others.
struct FaturaSatirFiltresi {
    QString gcKod;
    QString bgTip;
};
FaturaSatirFiltresi FaturaSatirFiltresiOf(const QString &ftirsip);

// The payment forms of the collections dialog; only "Çek" and "Senet" carry a due date of their own.
QStringList TahsilatSekilleri();
bool TahsilatSekliVadeli(const QString &sekil);

} // namespace varendo

namespace varendo {
// The e-document viewer's address of one document at `host` (the server setting EBELGE_ADRES): the
// distributor id, document UUID and type, each encoded as a query value. Only http(s) addresses are
// ever opened.
QString EBelgeAdresi(const QString &host, const QString &musteriId, const QString &uuid, const QString &tip);
inline const QString EBelgeAdresYok = QStringLiteral("E-Belge sunucusunun adresi ayarlarda tanımlı değil.");
// An address from the server opened in the browser: only http and https.
bool GuvenliWebAdresi(const QString &address);
} // namespace varendo
