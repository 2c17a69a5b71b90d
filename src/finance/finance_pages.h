#pragma once
// The "Finans" work area (movements, pending documents, BA/BS, bank accounts, points), the
// salesperson's "Tahsilat Listesi" and "Bölge Yaşlandırma Listesi", the two due warnings, the
// account reports and the calculator. The window is reached only through the host's callbacks.

#include "report_document.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDateEdit;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

struct FinanceHost {
    std::function<StatementEngine *()> engine;                                  // the main connection
    std::function<QWidget *(const QString &name)> page;                         // a page or sub-page widget
    std::function<void(const QString &page, QWidget *content)> setPageContent;
    std::function<void(const QString &page, const QString &subPage)> showPage;
    std::function<void(const QString &name, bool visible)> setPageVisible;
    std::function<bool(const QString &name)> isPageVisible;
    std::function<QString()> customerHeaderName;                                // the name bar's text
    std::function<void(DataGrid *grid)> registerGrid;                           // saved layout
    std::function<QWidget *()> window;                                          // parent of dialogs
};

class TFinancePages : public QObject {
    Q_OBJECT
public:
    TFinancePages(TProperties &props, TProgramUser &user, FinanceHost host, QObject *parent = nullptr);

    // Puts the pages' contents into the window.
    void install();

    // Operations of the finance area.
    void btnFinansClick();
    void btnCariHesapClick();
    void CariHareketRaporu(const QString &cariKod);
    void YaslandirmaRaporu(const QString &cariKod);
    void btnOncekiSeneClick();
    void VadeKontrol();
    void CekSenetUyari();
    void btnEvrakGetirClick();
    void loadBABS();
    void loadBanka();
    void BtnPuanClick();
    void btnYaslandirmaYenileClick();
    // The staff's "BA - BS" page: "Yenile" lists every customer's BA / BS totals.
    void btnPlsBABSClick();
    void btnTahsilatGetirClick();
    void btnTahsilatKayitClick();
    void TahsilatAc(const QString &cariKod, const QString &cariIsim, const QDate &gun);
    void OrtalamaVadeHesabi(); // btnVade
    // The search list's "Cari Bazda Stok Hareket" (perCustomer) and "Stok Hareket".
    void StokHareketAc(const QString &stokKodu, const QString &stokAdi, bool perCustomer);
    // Double click on a movement: by column (e-document, cargo, invoice).
    void hareketCiftTiklandi(int row, const QString &column);

    DataGrid *grid(const QString &name) const;
    QString balanceCaption() const;
    bool hesapAcik() const { return m_unlocked; }

    // Replaces the report preview (tests write PDFs instead of showing the window).
    void setReportSink(std::function<void(const Report &)> sink) { m_reportSink = std::move(sink); }

private:
    StatementEngine *db() const;
    QWidget *window() const;
    void showReport(const Report &report);
    bool hesapSifresi();
    QWidget *buildCariHareket();
    QWidget *buildEvrak();
    QWidget *buildBABS();
    QWidget *buildPlsBABS();
    QWidget *buildBanka();
    QWidget *buildPuan();
    QWidget *buildTahsilatListesi();
    QWidget *buildBolgeYaslandirma();
    void onShown(QWidget *content, std::function<void()> f);

    TProperties &m_props;
    TProgramUser &m_user;
    FinanceHost m_host;
    bool m_unlocked = false;
    bool m_asking = false;
    QList<QPointer<DataGrid>> m_grids;
    QLineEdit *m_borc = nullptr;
    QLineEdit *m_alacak = nullptr;
    QLineEdit *m_bakiye = nullptr;
    QGroupBox *m_bakiyeGroup = nullptr;
    QDateEdit *m_bas = nullptr;
    QDateEdit *m_bit = nullptr;
    std::function<void(const Report &)> m_reportSink;
};

} // namespace varendo
