#pragma once
// The dialogs of equivalence and complementary groups:
//   TfrmMuadilSiparis    "Muadil": the group with stock and prices, ordering a row into the basket
//   TfrmStokMuadil       "Muadil Stok Tanımlama": staff put products into a group or take them out
//   TfrmTamamlayiciUrun  the complementary groups of a product; choosing one lists it in the search
//   TfrmTamamlayici      "Tamamlayıcı Grup Stok Tanımlama": staff keep the groups and their products
//   TIslemlerSayfasi     the sales-support page "İşlemler" with the maintenance buttons
// Lookups and the stock-movement dialogs belong to other areas: the main window hands them in.

#include "row_set.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;

struct GroupDialogHooks {
    // The stock-movement dialogs for a product (perCustomer: "Cari Bazda Stok Hareket").
    std::function<void(const QString &stokKodu, const QString &stokAdi, bool perCustomer)> stokHareket;
    // Whether the main window offers "Stok Hareket" (the per-customer item is always there).
    bool stokHareketGorunur = false;
    // A lookup of the program ("rbStok", "rbTamamlayici"): the chosen value, empty when cancelled.
    std::function<QString(const QString &kind)> lookup;
};

// What the search grid shows, passed on to the equivalents dialog (fStokDurum*Visible,
// fStokBakiye*Visible, fStokBakiye*Caption and the carton column).
struct MuadilGorunum {
    bool durum[3] = {true, false, false};
    bool bakiye[3] = {false, false, false};
    QString bakiyeCaption[3] = {QStringLiteral("Bakiye"), QStringLiteral("Bakiye 1"), QStringLiteral("Bakiye 2")};
    bool koli = true;
};

class TfrmMuadilSiparis : public QDialog {
    Q_OBJECT
public:
    TfrmMuadilSiparis(StatementEngine &db, const TProgramUser &user, const QString &muadilId,
                      const MuadilGorunum &gorunum, GroupDialogHooks hooks, QWidget *parent = nullptr);

    QString fMuadilID;
    DataGrid *grid() const { return m_grid; }
    // Runs ap_MuadilStok and copies the rows in (done when the dialog is first shown).
    void Yukle();
    // The add button of a row (row-set row). True when the line was written (the dialog then closes).
    bool SiparisVer(int row);
    // Sets the quantity cell of a row (tests; the user types into the cell).
    void setMiktar(int row, int miktar);
    bool siparisVerildi() const { return m_ordered; }
    static QColor BakiyeVarRenk() { return QColor(121, 255, 121); }
    static QColor BakiyeYokRenk() { return QColor(255, 91, 91); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMiktar(int row);
    void resimGoster(int row);
    void stokHareket(bool perCustomer);

    StatementEngine &m_db;
    const TProgramUser &m_user;
    MuadilGorunum m_gorunum;
    GroupDialogHooks m_hooks;
    DataGrid *m_grid;
    int m_miktarColumn = -1;
    int m_buttonColumn = -1;
    bool m_loaded = false;
    bool m_ordered = false;
};

class TfrmStokMuadil : public QDialog {
    Q_OBJECT
public:
    TfrmStokMuadil(StatementEngine &db, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    void Bul();
    // "Seçilenleri Muadil yap" / "Seçilenleri Muadilden Çıkar" on the selected rows.
    void MuadilYap();
    void MuadildenCikar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList seciliKodlar() const;

    StatementEngine &m_db;
    bool m_loaded = false;
    QLineEdit *edtHizliArama;
    QComboBox *cmbMarka;
    QLineEdit *edtMuadilId;
    QPushButton *btnBul;
    DataGrid *m_grid;
};

class TfrmTamamlayiciUrun : public QDialog {
    Q_OBJECT
public:
    TfrmTamamlayiciUrun(StatementEngine &db, const QString &stokKodu, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    // The focused group: its codes as the search's list criterion; nothing for a group without products.
    void Sec();

Q_SIGNALS:
    // The main window clears the search, searches with this list and empties it again.
    void grupSecildi(const QString &tamamlayiciListesi);

private:
    StatementEngine &m_db;
    DataGrid *m_grid;
};

class TfrmTamamlayici : public QDialog {
    Q_OBJECT
public:
    TfrmTamamlayici(StatementEngine &db, GroupDialogHooks hooks, QWidget *parent = nullptr);

    DataGrid *grupGrid() const { return m_gruplar; }
    DataGrid *detayGrid() const { return m_detay; }
    void GruplariYukle(qint64 secilecek = -1);
    void DetayYukle();
    // The group and product line commands of the two navigators.
    void GrupEkle();
    bool GrupKaydet();
    void GrupSil();
    void GrupAra(); // the ellipsis of the group name: the complementary-group lookup
    bool DetayKaydet();
    void DetaySil();
    void StokAra(); // the ellipsis of the product code: the product lookup

    QLineEdit *edtGrupAdi;
    QLineEdit *edtStokKodu;

private:
    qint64 seciliGrup() const;

    StatementEngine &m_db;
    GroupDialogHooks m_hooks;
    DataGrid *m_gruplar;
    DataGrid *m_detay;
    bool m_grupYeni = false;
};

// "İşlemler" of the sales-support tab: the maintenance dialogs of groups and corrections.
class TIslemlerSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit TIslemlerSayfasi(QWidget *parent = nullptr);

Q_SIGNALS:
    void muadilTanimlama();
    void tamamlayiciTanimlama();
    void robotKelime();
};

} // namespace varendo
