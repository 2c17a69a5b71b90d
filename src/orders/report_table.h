#pragma once
// Table reports laid out by the report layer itself: a title block (HTML) at the top of the first
// page or of every page, the column captions again on every page, the rows painted straight onto the
// device and a closing block (HTML) after the last row. A general text layout spends most of its time
// on a long table's cells; painting them ourselves keeps a thousand-row statement well under a second.

#include <QList>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace varendo {

struct ReportColumn {
    QString caption;
    double width = 1;   // share of the printable width (the shares need not add up to anything)
    bool right = false; // amounts and quantities
};

struct ReportRow {
    QStringList cells;
    bool total = false; // bold, with a rule above
};

struct ReportTable {
    QString css;             // style sheet of the two HTML blocks
    QString headHtml;        // title block
    bool headOnEveryPage = false;
    QString closingHtml;     // after the last row
    QList<ReportColumn> columns;
    QList<ReportRow> rows;
    double fontPt = 8;       // cell text; captions are bold
    bool grid = false;       // cell borders and a shaded caption row (slips); otherwise rules only
};

// Where each page starts: the index of its first row (a page may hold only the closing block).
struct TablePagination {
    QList<int> firstRow;
    int pageCount() const { return int(firstRow.size()); }
};

// Lays `table` out on the device's current page layout and paints it page by page; `pageFooter`
// ("Sayfa %1 / %2") under every page when not empty. The painter works in points, the same units the
// HTML blocks are laid out in. Returns where the pages broke.
TablePagination PaintTableReport(const ReportTable &table, const QString &pageFooter, QPagedPaintDevice &device);

} // namespace varendo
