#pragma once
// Column settings of the search and basket grids, kept per user on the server: the kl_* flag columns
// of tb_carisabit (customers) and tb_plasiyer (salespeople). A flag is 0 (off, the user may switch
// it on), 1 (on) or 2 (off and locked by the distributor: the dialog does not offer it). NULL reads
// as 0.
//
// TfrmKolonAyar ("Ayarlar") edits the flags of the logged-in user; "Kaydet" writes them and asks the
// main window to apply them (GetGridValues), "İptal" / Esc closes without writing.

#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;

namespace varendo {

class StatementEngine;
class TProgramUser;
class TProperties;

// One row of the dialog: the flag it edits and its caption. Discount rows take the server's
// discount names (IskKolon1..7) as captions when the dialog opens.
struct KolonAyarSatiri {
    const char *flag;
    const char *caption;
    int iskonto = 0; // 1..7 for the discount rows
};
// The 31 rows, in the dialog's order (kl_TedarikciDurum is the server's only).
const QList<KolonAyarSatiri> &KolonAyarSatirlari();

// A flag value as the rules read it.
enum class KolonBayragi { Kapali = 0, Acik = 1, Kilitli = 2 };
KolonBayragi KolonBayragiOku(const QVariant &value); // NULL and unknown values read as Kapali
inline bool KolonGorunur(const QVariant &value) { return KolonBayragiOku(value) == KolonBayragi::Acik; }

// The values the dialog edits.
struct KolonAyarlari {
    bool satirVar = false;   // the user has a row
    QString baslik;          // kl_baslik: caption of the own-price column
    double carpan = 0;       // kl_carpan (stored, shown; the server uses it)
    double iskCarpan = 0;    // kl_iskcarpan
    QList<QVariant> bayraklar; // per row of KolonAyarSatirlari(), as read (NULL kept)
};

namespace KolonAyarSql {
inline const QString YukleCari = QStringLiteral("select * from tb_carisabit where cari_kod=:kodu");
inline const QString YuklePlasiyer = QStringLiteral("select * from tb_plasiyer where plasiyer_giris_kodu=:kodu");
} // namespace KolonAyarSql

// The user's row (tb_plasiyer by KullaniciKodu for a salesperson, tb_carisabit by CariKodu otherwise).
KolonAyarlari KolonAyarlariniYukle(StatementEngine &db, const TProgramUser &user);
// Writes the title, the two multipliers and every flag by name into the user's row. A locked flag
// is written back as it was read, so a save never unlocks a column. Returns the rows changed (0
// when the user has no row).
int KolonAyarlariniKaydet(StatementEngine &db, const TProgramUser &user, const KolonAyarlari &ayarlar);

class TfrmKolonAyar : public QDialog {
    Q_OBJECT
public:
    // `uygula` runs after a successful save (the main window's GetGridValues).
    TfrmKolonAyar(StatementEngine &db, TProperties &props, TProgramUser &user, std::function<void()> uygula,
                  QWidget *parent = nullptr);

    void Kaydet();
    // The check box of a flag (nullptr after reporting the miss); hidden for locked flags.
    QCheckBox *kutu(const QString &flag) const;
    const KolonAyarlari &ayarlar() const { return m_ayarlar; }

private:
    StatementEngine &m_db;
    TProgramUser &m_user;
    std::function<void()> m_uygula;
    KolonAyarlari m_ayarlar;
    QLineEdit *edtBaslik;
    QDoubleSpinBox *edtCarpan;
    QDoubleSpinBox *edtIskCarpan;
    QList<QCheckBox *> m_kutular;
};

} // namespace varendo
