#include "report_table.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace varendo {

namespace {

// The resolution a text document lays its fonts out at when it has no device of its own; the table
// uses the same so its cells match the HTML blocks above and below it.
double documentDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen *s = QGuiApplication::primaryScreen())
        return qRound(s->logicalDotsPerInchY());
    return 100;
}

constexpr double Margin = 4;     // the text document's own margin, so the table lines up with the blocks
constexpr double PadH = 3;
constexpr double PadV = 0.25;
constexpr double CaptionPadV = 2;
constexpr double FooterHeight = 16;

struct Block {
    std::unique_ptr<QTextDocument> doc;
    double height = 0;
};

Block htmlBlock(const QString &css, const QString &html, double width)
{
    Block b;
    if (html.isEmpty())
        return b;
    b.doc = std::make_unique<QTextDocument>();
    b.doc->setDefaultStyleSheet(css);
    b.doc->setHtml(html);
    b.doc->setTextWidth(width);
    b.height = b.doc->size().height();
    return b;
}

} // namespace

TablePagination PaintTableReport(const ReportTable &t, const QString &pageFooter, QPagedPaintDevice &device)
{
    const QRectF paintPt = device.pageLayout().paintRect(QPageLayout::Point);
    const double width = paintPt.width();
    const double footerH = pageFooter.isEmpty() ? 0.0 : FooterHeight;
    const double pageH = paintPt.height() - footerH;

    // Fonts are given in the HTML blocks' units: the painter is scaled to points, so a font must be
    // sized for the device's resolution to come out as large as the blocks' text.
    const double fontScale = documentDpi() / device.logicalDpiY();
    auto font = [&](double pt, bool bold) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(pt * fontScale);
        f.setBold(bold);
        return f;
    };
    const QFont plain = font(t.fontPt, false), bold = font(t.fontPt, true), footerFont = font(8, false);
    const QFontMetricsF fm(plain, &device), fmBold(bold, &device);

    const Block head = htmlBlock(t.css, t.headHtml, width);
    const Block closing = htmlBlock(t.css, t.closingHtml, width);

    // Columns across the printable width inside the margins: each as wide as its widest cell on one
    // line when all fit, else as its longest word (the rest wraps), the room left over shared out by
    // the columns' shares; when even that does not fit, by the shares alone.
    const int cols = int(t.columns.size());
    std::vector<double> colX(cols + 1, Margin);
    // Every cell is measured once (shaping text is the costly part of laying a long table out).
    std::vector<float> advance(size_t(t.rows.size()) * size_t(cols), 0.0f);
    auto advanceOf = [&](qsizetype row, int c) { return double(advance[size_t(row) * size_t(cols) + size_t(c)]); };
    {
        std::vector<double> whole(cols, 0.0), words(cols, 0.0);
        auto measure = [&](const QFontMetricsF &m, const QString &text, int c, double adv) {
            whole[c] = std::max(whole[c], adv + 2 * PadH);
            if (adv + 2 * PadH <= words[c])
                return;
            if (t.columns.at(c).right || !text.contains(u' ')) {
                words[c] = std::max(words[c], adv + 2 * PadH);
            } else {
                for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
                    words[c] = std::max(words[c], m.horizontalAdvance(word) + 2 * PadH);
            }
        };
        for (int c = 0; c < cols; ++c)
            measure(fmBold, t.columns.at(c).caption, c, fmBold.horizontalAdvance(t.columns.at(c).caption));
        for (qsizetype i = 0; i < t.rows.size(); ++i) {
            const ReportRow &r = t.rows.at(i);
            const QFontMetricsF &m = r.total ? fmBold : fm;
            for (int c = 0; c < cols && c < r.cells.size(); ++c) {
                if (r.cells.at(c).isEmpty())
                    continue;
                const double adv = m.horizontalAdvance(r.cells.at(c));
                advance[size_t(i) * size_t(cols) + size_t(c)] = float(adv);
                measure(m, r.cells.at(c), c, adv);
            }
        }
        double shares = 0;
        for (const ReportColumn &c : t.columns)
            shares += c.width;
        const double avail = width - 2 * Margin;
        auto sum = [](const std::vector<double> &v) { return std::accumulate(v.begin(), v.end(), 0.0); };
        const std::vector<double> *base = sum(whole) <= avail ? &whole : sum(words) <= avail ? &words : nullptr;
        const double extra = base ? avail - sum(*base) : avail;
        double x = Margin;
        for (int c = 0; c < cols; ++c) {
            colX[c] = x;
            x += (base ? (*base)[c] : 0.0) + extra * (shares > 0 ? t.columns.at(c).width / shares : 1.0 / cols);
        }
        colX[cols] = width - Margin;
    }
    auto colWidth = [&](int c) { return colX[c + 1] - colX[c] - 2 * PadH; };
    auto fits = [&](qsizetype row, int c) { return advanceOf(row, c) <= colWidth(c) + 0.01; };
    auto wrapFlags = [&](int c) { return int(Qt::TextWordWrap) | int(t.columns.at(c).right ? Qt::AlignRight : Qt::AlignLeft); };

    const double captionH = cols == 0 ? 0.0 : fmBold.height() + 2 * CaptionPadV + 1;
    // Row heights: one line, unless a cell needs wrapping.
    std::vector<double> rowH(t.rows.size());
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        const ReportRow &r = t.rows.at(i);
        const QFontMetricsF &m = r.total ? fmBold : fm;
        double h = m.height();
        for (int c = 0; c < cols && c < r.cells.size(); ++c)
            if (!fits(i, c) && r.cells.at(c).contains(u' '))
                h = std::max(h, m.boundingRect(QRectF(0, 0, colWidth(c), 1e6), wrapFlags(c), r.cells.at(c)).height());
        rowH[i] = h + 2 * PadV;
    }

    // Page breaks: a row never splits; the closing block moves to a page of its own when it does not fit.
    TablePagination pages;
    pages.firstRow << 0;
    const double repeatHead = t.headOnEveryPage ? head.height : 0.0;
    double y = head.height + captionH;
    for (qsizetype i = 0; i < t.rows.size(); ++i) {
        if (y + rowH[i] > pageH && pages.firstRow.last() != i) {
            pages.firstRow << int(i);
            y = repeatHead + captionH;
        }
        y += rowH[i];
    }
    if (closing.height > 0 && y + closing.height > pageH && !t.rows.isEmpty())
        pages.firstRow << int(t.rows.size());

    QPainter painter(&device);
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    const QColor gridCaption(0xd9, 0xd9, 0xd9), gridLine(0x99, 0x99, 0x99), captionLine(0x55, 0x55, 0x55);

    auto drawCells = [&](qsizetype row, double top, double h, const QFontMetricsF &m) {
        const QStringList &cells = t.rows.at(row).cells;
        for (int c = 0; c < cols && c < cells.size(); ++c) {
            const QString &text = cells.at(c);
            if (text.isEmpty())
                continue;
            // One line when it fits; a text without spaces that does not fit is cut with "…"; the
            // rest wraps within the column (the row is as tall as its tallest cell).
            const bool whole = fits(row, c);
            if (whole || !text.contains(u' ')) {
                const QString shown = whole ? text : m.elidedText(text, Qt::ElideRight, colWidth(c));
                const double adv = whole ? advanceOf(row, c) : m.horizontalAdvance(shown);
                const double x = t.columns.at(c).right ? colX[c + 1] - PadH - adv : colX[c] + PadH;
                painter.drawText(QPointF(x, top + PadV + m.ascent()), shown);
            } else {
                painter.drawText(QRectF(colX[c] + PadH, top + PadV, colWidth(c), h), wrapFlags(c), text);
            }
        }
    };
    auto drawCaptions = [&](double top) {
        painter.setFont(bold);
        if (t.grid) {
            painter.fillRect(QRectF(colX[0], top, colX[cols] - colX[0], captionH), gridCaption);
            painter.setPen(QPen(captionLine, 0.75));
            for (int c = 0; c < cols; ++c)
                painter.drawRect(QRectF(colX[c], top, colX[c + 1] - colX[c], captionH));
        } else {
            painter.setPen(QPen(Qt::black, 0.75));
            painter.drawLine(QPointF(colX[0], top + captionH - 0.5), QPointF(colX[cols], top + captionH - 0.5));
        }
        painter.setPen(Qt::black);
        for (int c = 0; c < cols; ++c) {
            const QString &text = t.columns.at(c).caption;
            const double adv = fmBold.horizontalAdvance(text);
            const double x = t.grid ? (colX[c] + colX[c + 1] - adv) / 2
                                    : (t.columns.at(c).right ? colX[c + 1] - PadH - adv : colX[c] + PadH);
            painter.drawText(QPointF(x, top + CaptionPadV + fmBold.ascent()), text);
        }
    };

    const int pageCount = pages.pageCount();
    for (int p = 0; p < pageCount; ++p) {
        if (p > 0)
            device.newPage();
        double top = 0;
        if (head.doc && (p == 0 || t.headOnEveryPage)) {
            head.doc->drawContents(&painter);
            top = head.height;
        }
        const int first = pages.firstRow.at(p);
        const int end = p + 1 < pageCount ? pages.firstRow.at(p + 1) : int(t.rows.size());
        if (first < end && cols > 0) {
            drawCaptions(top);
            top += captionH;
            painter.setFont(plain);
            bool inBold = false;
            for (int i = first; i < end; ++i) {
                const ReportRow &r = t.rows.at(i);
                if (r.total != inBold) {
                    painter.setFont(r.total ? bold : plain);
                    inBold = r.total;
                }
                if (t.grid) {
                    painter.setPen(QPen(gridLine, 0.5));
                    for (int c = 0; c < cols; ++c)
                        painter.drawRect(QRectF(colX[c], top, colX[c + 1] - colX[c], rowH[i]));
                    painter.setPen(Qt::black);
                } else if (r.total) {
                    painter.setPen(QPen(Qt::black, 0.75));
                    painter.drawLine(QPointF(colX[0], top), QPointF(colX[cols], top));
                    painter.setPen(Qt::black);
                }
                drawCells(i, top, rowH[i], r.total ? fmBold : fm);
                top += rowH[i];
            }
        }
        if (p == pageCount - 1 && closing.doc) {
            painter.save();
            painter.translate(0, top);
            closing.doc->drawContents(&painter);
            painter.restore();
        }
        if (footerH > 0) {
            painter.setFont(footerFont);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, pageH, width, footerH), Qt::AlignRight | Qt::AlignBottom,
                             pageFooter.arg(p + 1).arg(pageCount));
        }
    }
    return pages;
}

} // namespace varendo
