/*
 * Formats values and builds printable reports. FillTemplate fills bracketed field tokens in an
 * HTML template, using RowFields for a grid row's values and ReportTemplate for templates stored
 * as Qt resources. PrintReport lays the page out on any paged device: table reports go to
 * PaintTableReport, HTML reports are cut into pages with an optional numbered footer.
 * WriteReportPdf runs PrintReport into a PDF file and checks the file was written, and
 * ReceiptReport assembles the card receipt from one receipt row and the company's details.
 */
#include "report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextDocument>

namespace varendo {

QString MoneyText(double value)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // Turkish grouping and decimal marks with two decimals, e.g. 1234.5 gives "1.234,50".
    return tr.toString(value, 'f', 2);
}

namespace {
QString formatValue(const QVariant &v, QStringView fmt)
{
    if (v.isNull())
        return QString();
    // Formats by the token's suffix; a null value is empty, and an unknown or absent suffix gives
    // the value's plain text.
    if (fmt == u"money")
        return MoneyText(v.toDouble());
    if (fmt == u"int")
        return QString::number(v.toLongLong());
    if (fmt == u"date" || fmt == u"datetime") {
        QDateTime dt = v.toDateTime();
        if (!dt.isValid())
            dt = QDateTime::fromString(v.toString().left(19), Qt::ISODate);
        if (!dt.isValid())
            return v.toString();
        return dt.toString(fmt == u"date" ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    return v.toString();
}
} // namespace

QString FillTemplate(const QString &templ, const QVariantHash &fields)
{
    // Keys are upper-cased here and token names below, so "[tutar]" and "[TUTAR]" match the same
    // field.
    QVariantHash upper;
    for (auto i = fields.constBegin(); i != fields.constEnd(); ++i)
        upper.insert(i.key().toUpper(), i.value());
    QString out;
    out.reserve(templ.size() + 256);
    qsizetype pos = 0;
    while (pos < templ.size()) {
        const qsizetype open = templ.indexOf(u'[', pos);
        if (open < 0) {
            out += QStringView(templ).mid(pos);
            break;
        }
        const qsizetype close = templ.indexOf(u']', open + 1);
        // A '[' with no closing ']' is not a token: the rest of the template is copied as written.
        if (close < 0) {
            out += QStringView(templ).mid(pos);
            break;
        }
        out += QStringView(templ).mid(pos, open - pos);
        const QStringView token = QStringView(templ).mid(open + 1, close - open - 1);
        const qsizetype colon = token.indexOf(u':');
        const QString name = (colon < 0 ? token : token.left(colon)).toString().toUpper();
        const QStringView fmt = colon < 0 ? QStringView() : token.mid(colon + 1);
        auto it = upper.constFind(name);
        // Unknown or empty names keep the whole "[...]" text, so a missing field stays visible in
        // the output.
        if (it == upper.constEnd() || name.isEmpty()) {
            out += QStringView(templ).mid(open, close - open + 1);
        } else {
            // Only field values are HTML-escaped; the template itself is copied as HTML.
            out += formatValue(*it, fmt).toHtmlEscaped();
        }
        pos = close + 1;
    }
    return out;
}

QVariantHash RowFields(const RowSet &rows, int row)
{
    QVariantHash h;
    // An out-of-range row gives an empty hash, so every token of a filled template stays as
    // written.
    if (row < 0 || row >= rows.rowCount())
        return h;
    for (int c = 0; c < rows.columnCount(); ++c)
        h.insert(rows.columns().at(c), rows.value(row, c));
    return h;
}

QString ReportTemplate(const QString &name)
{
    // Looks in the application's Qt resources; a missing template yields an empty string.
    QFile f(QStringLiteral(":/varendo/orders/reports/") + name + QStringLiteral(".html"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void PrintReport(const Report &report, QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(report.page.size, report.page.orientation, report.page.marginsMm,
                                     QPageLayout::Millimeter));
    if (report.table) {
        PaintTableReport(*report.table, report.pageFooter, device);
        return;
    }
    QTextDocument doc;
    doc.setHtml(report.html);
    // The document is laid out in points on the page's printable area and drawn scaled to the
    // device's resolution (a device-sized page would shrink the text). Paginating in points keeps
    // table rows whole and repeats table headers on every page.
    const QRectF paintPt = device.pageLayout().paintRect(QPageLayout::Point);
    // 16 points are reserved for the footer only when one is given.
    const double footerHeight = report.pageFooter.isEmpty() ? 0.0 : 16.0;
    const double pageHeight = paintPt.height() - footerHeight;
    doc.setPageSize(QSizeF(paintPt.width(), pageHeight));
    QPainter painter(&device);
    // Points are 1/72 inch, so the scale is dots per point; at the PDF writer's 300 dpi it is
    // about 4.17.
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    // At least one page is drawn, so an empty document still gives a page.
    const int pages = qMax(1, doc.pageCount());
    QFont footerFont(QStringLiteral("DejaVu Sans"));
    footerFont.setPointSizeF(8);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device.newPage();
        // Page n shows the document slice from n × pageHeight down; the painter is shifted up by
        // that much and clipped to the slice.
        const double top = page * pageHeight;
        painter.save();
        painter.translate(0, -top);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, top, paintPt.width(), pageHeight);
        painter.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        if (footerHeight > 0) {
            painter.save();
            painter.setFont(footerFont);
            painter.drawText(QRectF(0, pageHeight, paintPt.width(), footerHeight), Qt::AlignRight | Qt::AlignBottom,
                             report.pageFooter.arg(page + 1).arg(pages));
            painter.restore();
        }
    }
}

bool WriteReportPdf(const Report &report, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    if (!writer.setPageLayout(QPageLayout(report.page.size, report.page.orientation, report.page.marginsMm,
                                          QPageLayout::Millimeter))) {
        if (error)
            *error = QStringLiteral("Sayfa düzeni ayarlanamadı.");
        return false;
    }
    // PrintReport scales by this resolution over 72.
    writer.setResolution(300);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("Varendo"));
    PrintReport(report, writer);
    // Checked after PrintReport returns, because its painter ends the PDF when it goes out of
    // scope; a missing or empty file counts as a failed write.
    QFile check(path);
    if (!check.exists() || check.size() == 0) {
        if (error)
            *error = QStringLiteral("Dosya yazılamadı: ") + path;
        return false;
    }
    return true;
}

Report ReceiptReport(const RowSet &receipts, int row, const ReceiptCompany &company)
{
    Report r;
    r.title = QStringLiteral("Kredi Kartı Makbuzu");
    r.page.size = QPageSize(QPageSize::A5);
    r.page.orientation = QPageLayout::Landscape;
    r.page.marginsMm = QMarginsF(10, 8, 10, 8);
    QVariantHash fields = RowFields(receipts, row);
    // Inserted after the row's fields, so these two names replace any row column of the same name.
    fields.insert(QStringLiteral("FIRMA_UNVAN"), company.tradeName);
    fields.insert(QStringLiteral("FIRMA_ADRES"), company.addressLine);
    r.html = FillTemplate(ReportTemplate(QStringLiteral("kredi_karti_makbuzu")), fields);
    return r;
}

} // namespace varendo
