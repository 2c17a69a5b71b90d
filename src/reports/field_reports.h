#pragma once
// The salesperson and staff reports: which procedure each report calls, with which scope and
// period, how its grid is shaped, which rows open the invoice detail; and the quick customer
// panel's statement. No widgets here.

#include "grid_summary.h"
#include "row_set.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace varendo {

class StatementEngine;
class TProgramUser;

// The salesperson scope: the user's CariPlasiyerKodu, NULL when it is empty (staff see everything).
QVariant PlasiyerScope(const TProgramUser &user);
// The salesperson codes a user may choose on the "all salespeople" reports: every code for staff,
// only their own for a salesperson whose scope is set.
QStringList ChoosableSalespeople(const TProgramUser &user, const QStringList &allCodes);
// "SELECT PLASIYER_KODU,PLASIYER_KODU AS PLS1 FROM TB_CARISABIT ..." (the two staff selectors).
QStringList LoadSalespersonCodes(StatementEngine &db);

// "Ocak" ... "Aralık" with the values 1 ... 12.
const QStringList &MonthNames();

enum class ReportPeriod { None, Dates, Months };
enum class ReportScope {
    None,          // no salesperson parameter
    User,          // PlasiyerScope(user)
    Chosen,        // the salesperson chosen on the page; nothing runs while none is chosen
    CustomerCode,  // the current customer (CARIKOD)
};

struct FieldReportColumn {
    QString caption;
    QString field;
    int width = 100;
    bool currency = false;
    QString format; // a date mask for date columns (the server sends dates as text)
};

struct ReportDefinition {
    QString page;          // sub-page objectName
    QString caption;       // sub-page caption
    QString button;        // loader ("Getir" / "Yenile")
    QString grid;          // grid objectName
    QString statement;     // e.g. "EXEC ap_PlsMarkaAnaliz :PLASIYERKODU,:STARTMONTH,:ENDMONTH"
    QString scopeParam;    // ":PLASIYERKODU" / ":CARIKOD" / ""
    QStringList periodParams; // the two period parameters
    ReportPeriod period = ReportPeriod::None;
    ReportScope scope = ReportScope::None;
    bool onlyLoggedIn = false;
    bool waitWindow = false;
    QStringList extraParams; // ":COMPANY"
    QList<FieldReportColumn> columns;
    QList<GridSummary> summaries;
    // A second list under the first, filled with the same parameters when the first has rows.
    QString detailStatement;
    QString detailGrid;
    QString detailKey;      // field of both lists that ties a line to its row
    QList<FieldReportColumn> detailColumns;
    // Rows that open the invoice detail ("" = none): fields of number, customer, date, name.
    enum class Invoice { None, AllRows, SatisPrim, BelgeHareketi } invoice = Invoice::None;
    QStringList invoiceFields;
};

// The reports of the "Plasiyer" page, of the "Satış Destek" page and the customer's brand analysis
// of the "Stok" page.
const QList<ReportDefinition> &FieldReports();
const ReportDefinition *FindFieldReport(const QString &page);

// Whether a row opens the invoice detail (premium rows by their TIPI / HAREKET_TURU).
bool RowOpensInvoice(const ReportDefinition &report, const RowSet &rows, int row);

// What a loader does with the inputs of its page.
struct ReportInputs {
    QDate from, to;          // Dates
    int startMonth = 0, endMonth = 0; // Months
    QString chosenSalesperson;
    QString company;         // FCompanyBr
};
struct ReportCall {
    bool runs = false;       // false: the loader does nothing (not logged in, no salesperson chosen)
    QString statement;
    QVariantHash binds;
};
// The period a page starts with: today for the dated lists, from the first day of last month for the
// premium statements, the current month for the month lists.
ReportInputs DefaultReportInputs(const ReportDefinition &report, const QDate &today);

ReportCall PlanReportCall(const ReportDefinition &report, const TProgramUser &user, bool loggedIn,
                          const ReportInputs &inputs);
ReportCall PlanDetailCall(const ReportDefinition &report, const ReportCall &master);

// Runs a planned call; throws DbError.
RowSet RunReportCall(StatementEngine &db, const ReportCall &call);

// --- quick customer panel
enum class QuickCustomerFilter { All, Basket, Online, Search };
struct QuickCustomerQuery {
    QString statement;
    QVariantHash binds;
};
// The panel's statement: the customer balances with their overdue debt, the filter's line, each of
// the salesperson's restriction fragments on a line of its own, ORDER BY CARI_KOD. The search text
// (Latin letters) travels as a bound value.
QuickCustomerQuery BuildQuickCustomerQuery(QuickCustomerFilter filter, const QString &searchText,
                                           const QStringList &restrictions, int vadeGecmisGun,
                                           const QString &databaseName);

} // namespace varendo
