#pragma once
// The program's report layer: a report is an HTML template filled from data fields, laid out as a
// QTextDocument on a page of a given size, previewed, printed or saved as PDF. No widgets here; the
// preview window is in report_preview.h.

#include "report_table.h"
#include "row_set.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QVariantHash>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace varendo {

struct ReportPage {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm = QMarginsF(12, 10, 12, 10);
};

// A filled report: its title, HTML and page.
struct Report {
    QString title;
    QString html;
    // Long lists: laid out and painted by the table layer instead of the HTML (which stays empty).
    std::shared_ptr<const ReportTable> table;
    ReportPage page;
    // Drawn under every page when set: "%1" is the page number, "%2" the page count
    // (e.g. "Sayfa %1 / %2").
    QString pageFooter;
};

// Replaces "[FIELD]" and "[FIELD:fmt]" in `templ` with the HTML-escaped value of the field (names
// without regard to case; unknown fields stay as they are written). Formats: "money" (1.250,50),
// "int", "date" (dd.MM.yyyy), "datetime" (dd.MM.yyyy hh:mm).
QString FillTemplate(const QString &templ, const QVariantHash &fields);
// The fields of one row of a result.
QVariantHash RowFields(const RowSet &rows, int row);
// "%2.2n": thousands "." and decimal "," with two places.
QString MoneyText(double value);

// The template stored with the program (":/varendo/orders/reports/<name>.html").
QString ReportTemplate(const QString &name);

// Lays the report out on a device (a printer or a PDF writer) page by page.
void PrintReport(const Report &report, QPagedPaintDevice &device);
// Writes the report as a PDF file; false (and the reason) when the file cannot be written.
bool WriteReportPdf(const Report &report, const QString &path, QString *error = nullptr);

// The distributor's own lines on its receipts (the trade name can come from the settings).
struct ReceiptCompany {
    QString tradeName = QStringLiteral("TORVAL OTOMOTİV YEDEK SANAYİ VE TİC.LTD.ŞTİ.");
    QString addressLine = QStringLiteral("Sanayi Mah. Yedek Parça Cad. No: 12  İkitelli / İstanbul   Tel: 0212 555 01 01");
};
// "Kredi Kartı Makbuzu" of one receipts row (A5 landscape).
Report ReceiptReport(const RowSet &receipts, int row, const ReceiptCompany &company = ReceiptCompany());

} // namespace varendo
