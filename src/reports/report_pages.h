#pragma once
// The report pages of "Plasiyer", "Satış Destek" and the customer's brand analysis on "Stok", and
// the quick customer panel beside the product search. The window is reached only through the
// host's callbacks.

#include "field_reports.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace varendo {

class DataGrid;
class StatementEngine;
class TProgramUser;
class TProperties;

struct ReportPagesHost {
    std::function<StatementEngine *()> engine;                          // the main connection
    std::function<void(const QString &page, QWidget *content)> setPageContent;
    // Builds a page's content the first time it is shown; without it the pages are built at install().
    std::function<void(const QString &page, std::function<QWidget *()> factory)> setPageFactory;
    std::function<QWidget *()> window;                                  // parent of dialogs
    std::function<bool()> loggedIn;
    std::function<void(DataGrid *grid)> registerGrid;                   // saved layout
    // The invoice detail of a document row (number, customer, date, customer name).
    std::function<void(const QString &no, const QString &cari, const QDateTime &date, const QString &name)> openInvoice;
};

// One report on its page: period inputs, salesperson choice, loader, grid(s).
class TReportPage : public QWidget {
    Q_OBJECT
public:
    TReportPage(const ReportDefinition &report, QWidget *parent = nullptr);
    const ReportDefinition &report() const { return m_report; }
    DataGrid *grid() const { return m_grid; }
    DataGrid *detailGrid() const { return m_detail; }
    QPushButton *loader() const { return m_loader; }
    QComboBox *salespersonBox() const { return m_pls; }
    QDateEdit *fromDate() const { return m_from; }
    QDateEdit *toDate() const { return m_to; }
    QComboBox *startMonth() const { return m_m1; }
    QComboBox *endMonth() const { return m_m2; }
    ReportInputs inputs() const;
    // The whole second list; the grid shows the lines of the focused first-list row.
    void setDetailRows(RowSet rows);
    const RowSet &allDetailRows() const { return m_detailAll; }

Q_SIGNALS:
    void shown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showDetailOf(int masterRow);

    ReportDefinition m_report;
    DataGrid *m_grid = nullptr;
    DataGrid *m_detail = nullptr;
    QPushButton *m_loader = nullptr;
    QComboBox *m_pls = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_m1 = nullptr;
    QComboBox *m_m2 = nullptr;
    RowSet m_detailAll;
};

class TFieldReportPages : public QObject {
    Q_OBJECT
public:
    TFieldReportPages(TProperties &props, TProgramUser &user, ReportPagesHost host, QObject *parent = nullptr);

    // Puts every report page into its sub-page, or leaves it to be built there when first shown.
    void install();
    // A report page built so far (nullptr while its sub-page waits for its first showing).
    TReportPage *reportPage(const QString &page) const { return m_pages.value(page); }
    // The loader of a page (what its "Getir" / "Yenile" button does).
    void load(const QString &page);
    // Double click / Enter on a row of a page's first list.
    void rowActivated(const QString &page, int row);

private:
    StatementEngine *db() const;
    TReportPage *buildPage(const ReportDefinition &report);
    void fillSalespeople();
    void fillSalespersonBox(QComboBox *box) const;

    TProperties &m_props;
    TProgramUser &m_user;
    ReportPagesHost m_host;
    QHash<QString, TReportPage *> m_pages;
    bool m_salespeopleLoaded = false;
    QStringList m_salespeople; // the codes the user may choose, once loaded
};

// The quick customer panel: customers with their balance and overdue debt, filtered by "Tümü",
// "Sepet", "Online" or the search text ("Ara"); a double click makes a customer the current one.
class TQuickCustomerPanel : public QWidget {
    Q_OBJECT
public:
    TQuickCustomerPanel(TProperties &props, TProgramUser &user, std::function<StatementEngine *()> engine,
                        QWidget *parent = nullptr);
    DataGrid *grid() const { return m_grid; }
    QuickCustomerFilter filter() const { return m_filter; }
    // The query builder of the four buttons.
    void refresh(QuickCustomerFilter filter);
    void btnTumCariClick() { refresh(QuickCustomerFilter::All); }
    void btnSepetCariClick() { refresh(QuickCustomerFilter::Basket); }
    void btnOnlineCariClick() { refresh(QuickCustomerFilter::Online); }
    void btnAraClick() { refresh(QuickCustomerFilter::Search); }

Q_SIGNALS:
    void customerChosen(const QString &cariKod);

private:
    TProperties &m_props;
    TProgramUser &m_user;
    std::function<StatementEngine *()> m_engine;
    DataGrid *m_grid;
    QLineEdit *m_ara;
    QPushButton *m_sepet;
    QPushButton *m_online;
    QPushButton *m_araButton;
    QuickCustomerFilter m_filter = QuickCustomerFilter::All;
};

} // namespace varendo
