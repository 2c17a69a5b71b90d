#pragma once
// Orders to delivery note, order closing and order balances on screen: the dialogs
// TfrmSiparisBirlestirme, TfrmSiparisKapatma / TfrmMarkaSiparisKapatma and TfrmSiparisBakiyeIslem,
// and the pages "Sevke Hazır", "Sevk Edilemeyen", "Sipariş Bakiye İşlemleri" (staff),
// "Sipariş Bakiyeleri" (customer) and "Müşteri Sipariş Bakiyeleri" (salesperson).

#include "delivery_note.h"
#include "order_detail_dialog.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace varendo {

class DataGrid;

// What the delivery dialogs and pages need of the program.
struct DeliveryContext {
    OrderDialogContext dialogs;                                // engine, ERP link, print preview
    std::function<StatementEngine *()> engine;                 // dbSirket at the time of use
    std::function<QString(const QString &kind)> lookup;        // "rbMusteriSiparis", "rbCari", "rbMarka"
    std::function<void(const QString &stokKodu)> addToWatchList; // "Takip Listesine Ekle"
    std::function<void(const QString &stokKodu, double miktar)> addToBasket; // "Sepet'e ekle"
    std::function<void()> basketChanged;
};

DeliverySettings MakeDeliverySettings(const TProperties &props, const TProgramUser &user);
// The branches of the branch picker (TB_SUBELER with IsCokluSube, else TB_AYARLAR).
QList<int> LoadBranchCodes(StatementEngine &main, bool cokluSube);

// "Sipariş Birleştirme".
class TfrmSiparisBirlestirme : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisBirlestirme(const DeliveryContext &ctx, TProperties &props, TProgramUser &user, QWidget *parent = nullptr);

    // Opens for a customer with the lines loaded (from the balance actions when `fromActions`).
    void openFor(const QString &cariKodu, bool fromActions);
    void stoklariGetir();      // "Stokları Getir"
    void irsaliyeOlustur();    // "İrsaliye Oluştur"
    void siparisNoLeft();      // leaving "Sipariş No"
    bool cariKoduLeft();       // leaving "Cari Kodu"

    DataGrid *grid() const { return m_grid; }
    QString totalText() const;
    bool listOpen() const { return m_open; }

private:
    void closeList();
    void updateTotal();
    StatementEngine *main() const;

    DeliveryContext m_ctx;
    TProperties &m_props;
    TProgramUser &m_user;
    QLineEdit *m_siparisNo, *m_cariKodu, *m_irsaliyeNo, *m_seri;
    QComboBox *m_sube;
    QCheckBox *m_bakiye, *m_basim;
    QDateEdit *m_tarih;
    QLabel *m_total;
    DataGrid *m_grid;
    bool m_open = false;
    bool m_isKosul = false;
    QString m_plasiyer;
    std::optional<QStringList> m_extra;
};

// "Sipariş Kapatma": by order or customer (byBrand false), or by brand.
class TfrmSiparisKapatma : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisKapatma(const DeliveryContext &ctx, TProperties &props, TProgramUser &user, bool byBrand,
                       QWidget *parent = nullptr);
    void openFor(const QString &cariKodu, bool fromActions);
    void stoklariGetir();
    void siparisleriKapat();
    bool markaLeft();
    DataGrid *grid() const { return m_grid; }

private:
    void closeList();
    StatementEngine *main() const;

    DeliveryContext m_ctx;
    TProperties &m_props;
    TProgramUser &m_user;
    bool m_byBrand;
    QLineEdit *m_siparisNo = nullptr, *m_cariKodu = nullptr, *m_marka = nullptr;
    QComboBox *m_sube;
    QCheckBox *m_bakiye = nullptr;
    DataGrid *m_grid;
    bool m_open = false;
};

// "Sipariş Bakiye İşlemleri" request dialog (customer or salesperson).
class TfrmSiparisBakiyeIslem : public QDialog {
    Q_OBJECT
public:
    TfrmSiparisBakiyeIslem(StatementEngine &main, TProgramUser &user, const RowSet &balances, bool showBakiye,
                           QWidget *parent = nullptr);
    QList<BalanceRequestRow> rows() const;
    void setAction(int row, const QString &islem, const QString &aciklama);
    void kaydet();
    QString totalText() const;

private:
    void updateTotal();
    StatementEngine &m_main;
    TProgramUser &m_user;
    RowSet m_balances;
    QTableWidget *m_table;
    QLabel *m_total;
};

// A list page with "Yenile" over one procedure.
class TDeliveryListPage : public QWidget {
    Q_OBJECT
public:
    enum Kind { SevkeHazir, SevkEdilemeyen, BakiyeIslemleri, PlsSiparisBakiye };
    TDeliveryListPage(Kind kind, const DeliveryContext &ctx, TProperties &props, TProgramUser &user, QWidget *parent = nullptr);
    void refresh();
    void rowActivated();   // double click
    void islemleriKapat(); // "İşlemleri Kapat"
    DataGrid *grid() const { return m_grid; }

    // The dialogs this page opens (replaceable for tests: run modally by default).
    std::function<int(QDialog &)> runDialog;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Kind m_kind;
    DeliveryContext m_ctx;
    TProperties &m_props;
    TProgramUser &m_user;
    DataGrid *m_grid;
};

// The customer's "Sipariş Bakiyeleri".
class TSiparisBakiyePage : public QWidget {
    Q_OBJECT
public:
    TSiparisBakiyePage(const DeliveryContext &ctx, TProperties &props, TProgramUser &user, QWidget *parent = nullptr);
    void getir();
    void siparisIslemleri(); // "Sipariş İşlemleri"
    DataGrid *grid() const { return m_grid; }
    std::function<int(QDialog &)> runDialog;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DeliveryContext m_ctx;
    TProperties &m_props;
    TProgramUser &m_user;
    QDateEdit *m_ilk, *m_son;
    DataGrid *m_grid;
};

} // namespace varendo
