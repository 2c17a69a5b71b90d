#pragma once
// The order detail dialog TFrmSiparisDetay ("Sipariş Detay"): header, finance box, margin grade, the
// lines with their edit and delete, the totals recomputed after every line change, the accounting
// approval, the order delete, and the ERP box with "Netsis'e Aktar".

#include "erp/erp_component.h"
#include "order_store.h"
#include "report_document.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;
struct TransferSettings;

TransferSettings MakeTransferSettings(const TProperties &props, const TProgramUser &user);

// What the order dialogs need of the program.
struct OrderDialogContext {
    StatementEngine *engine = nullptr;                  // dbSirket
    std::function<StatementEngine *()> erpLink;         // dbNetsis, opened on first use
    std::function<void(const Report &)> printSink;      // the print preview
    std::function<void(const QString &cariKodu)> showAging; // the aging report (empty: not there yet)
    std::function<void(const QString &cariKodu)> openDeliveryNote; // orders to delivery note (empty: not there yet)
    erp::KernelFactory kernelFactory() const;
};

class TFrmSiparisDetay : public QDialog {
    Q_OBJECT
public:
    TFrmSiparisDetay(const OrderDialogContext &ctx, TProperties &props, TProgramUser &user, int siparisNo,
                     QWidget *parent = nullptr);

    // Loads header, lines, finance and grade (called by the constructor).
    void Yukle();
    void satirSil();            // "Satir Sil"
    void satirDuzenle(int row); // double click on a line
    void muhasebeOnay();        // "Muhasebe Onay"
    void siparisSil();          // "Siparişi Sil"
    void netsiseAktar();        // "Netsis'e Aktar"

    DataGrid *grid() const { return m_grid; }
    QString puan() const;
    QString field(const QString &objectName) const;
    const std::optional<SiparisHeader> &header() const { return m_header; }

    // Replaceable in tests: the line edit dialog.
    std::function<int(QDialog &)> runDialog;

private:
    void reloadLines();
    void recalc();
    void showHeader();
    void showFinance();
    StatementEngine &engine() const { return *m_ctx.engine; }

    OrderDialogContext m_ctx;
    TProperties &m_props;
    TProgramUser &m_user;
    int m_siparisNo;
    std::optional<SiparisHeader> m_header;
    RowSet m_headerRow;

    DataGrid *m_grid = nullptr;
    QLineEdit *m_puan = nullptr;
    QLineEdit *m_borc = nullptr, *m_alacak = nullptr, *m_bakiye = nullptr;
    QLineEdit *m_belgeNo = nullptr, *m_seri = nullptr;
    QDateEdit *m_tarih = nullptr;
    QCheckBox *m_basim = nullptr;
    QComboBox *m_plasiyer = nullptr;
    QPlainTextEdit *m_cevap = nullptr;
    QPushButton *m_sil = nullptr, *m_muhasebe = nullptr, *m_aktar = nullptr;
};

} // namespace varendo
