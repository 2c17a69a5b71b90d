/*
 * Draws the catalogue's icons at run time with QPainter on 32-pixel transparent pixmaps rather
 * than loading image files. Two shape helpers, a bordered disc with a centred glyph and a page
 * with a cut corner and ruled lines, are shared by the index-keyed lookups. Each lookup except
 * MuadilIkonu keeps a function-local cache, so an index is painted once and later calls return the
 * stored QIcon. An index with no drawing gives a null QIcon, and that null result is cached as
 * well.
 */
#include "catalogue_icons.h"

#include "stock_presentation.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varendo {

namespace {

constexpr int Size = 32; // drawn at twice the 16-pixel display size

// Every icon starts from this fully transparent canvas, so pixels outside the drawn shape stay
// see-through.
QPixmap canvas()
{
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    return pm;
}

// The circle is inset by 2 pixels on each side so its 2-pixel border, drawn darker than the fill,
// is not clipped at the pixmap edge; glyphColour defaults to white and callers pass black for
// light fills.
QIcon disc(const QColor &colour, const QString &glyph, const QColor &glyphColour = Qt::white)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, Size - 4, Size - 4));
    if (!glyph.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        // A glyph longer than one character gets 13 pixels instead of 18 so it still fits inside
        // the 32-pixel disc.
        f.setPixelSize(glyph.size() > 1 ? 13 : 18);
        p.setFont(f);
        p.setPen(glyphColour);
        p.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, glyph);
    }
    p.end();
    return QIcon(pm);
}

// The outline cuts off the top-right corner (20,2 to 27,9); the loop below draws three rule lines
// at y 12, 17 and 22, since 27 is past the limit of 24.
QIcon page(const QColor &colour, const QString &glyph)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(6, 2);
    path.lineTo(20, 2);
    path.lineTo(27, 9);
    path.lineTo(27, 30);
    path.lineTo(6, 30);
    path.closeSubpath();
    p.setPen(QPen(colour.darker(160), 2));
    p.setBrush(colour);
    p.drawPath(path);
    p.setPen(QPen(colour.darker(200), 2));
    for (int y = 12; y <= 24; y += 5)
        p.drawLine(10, y, 23, y);
    if (!glyph.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::black);
        // The text box starts below the cut corner and inside the page's left edge, so the glyph
        // is centred on the page body rather than on the whole canvas.
        p.drawText(QRect(6, 8, 21, 22), Qt::AlignCenter, glyph);
    }
    p.end();
    return QIcon(pm);
}

} // namespace

// Indices are matched against named constants from stock_presentation.h and against literals; any
// other index falls to default, leaving the icon null, and that null icon is still cached so the
// miss is not worked out again.
QIcon KucukIkon(int index)
{
    static QHash<int, QIcon> cache;
    if (auto it = cache.constFind(index); it != cache.constEnd())
        return *it;
    QIcon icon;
    switch (index) {
    case IkonFabrikaStok: icon = disc(QColor(30, 90, 200), QStringLiteral("F")); break;
    case IkonKampanyaNet: icon = disc(QColor(245, 130, 20), QStringLiteral("N")); break;
    case IkonKampanyaYuzde: icon = disc(QColor(245, 130, 20), QStringLiteral("%")); break;
    case 11: icon = disc(QColor(40, 170, 60), QStringLiteral("✓")); break;      // var
    case 12: icon = disc(QColor(215, 40, 40), QStringLiteral("✕")); break;      // yok
    case 13: icon = disc(QColor(240, 200, 30), QStringLiteral("!"), Qt::black); break; // kritik
    case 15:
    case 22: icon = disc(QColor(140, 70, 170), QStringLiteral("S")); break;     // sipariş ile
    case 19: icon = disc(QColor(0, 150, 200), QStringLiteral("?")); break;      // arayınız
    case IkonTamamlayici: icon = disc(QColor(0, 140, 130), QStringLiteral("+")); break;
    case 25: icon = disc(QColor(120, 180, 240), QStringLiteral("→"), Qt::black); break; // tedarik
    case 27: icon = disc(QColor(150, 100, 50), QStringLiteral("M")); break;     // mal kabul
    case 29: icon = disc(QColor(20, 50, 120), QStringLiteral("F")); break;      // fabrikada
    default: break;
    }
    cache.insert(index, icon);
    return icon;
}

QIcon SayfaIkon(int index)
{
    static QHash<int, QIcon> cache;
    if (auto it = cache.constFind(index); it != cache.constEnd())
        return *it;
    QIcon icon;
    // Only the two named page indices draw anything; the note page has no glyph, and every other
    // index caches and returns a null icon.
    if (index == SayfaIkonKampanya)
        icon = page(QColor(255, 190, 120), QStringLiteral("%"));
    else if (index == SayfaIkonNot)
        icon = page(QColor(255, 240, 150), QString());
    cache.insert(index, icon);
    return icon;
}

// The index selects an entry of StokIconTablosu, and its code lights each quarter whose digit 1 to
// 4 it contains; for example, code "13" colours the top-left quarter green and the bottom-left
// quarter blue and leaves the other two grey. An out-of-range index caches a null icon.
QIcon StokGorunumIkon(int index)
{
    static QHash<int, QIcon> cache;
    if (auto it = cache.constFind(index); it != cache.constEnd())
        return *it;
    QIcon icon;
    const QList<StokIconBilgi> &table = StokIconTablosu();
    if (index >= 0 && index < table.size()) {
        // One quarter per digit: 1 green (this year), 2 olive (last year), 3 blue (own basket),
        // 4 orange (other baskets).
        const QString code = table.at(index).kod;
        const QColor colours[4] = {QColor(40, 170, 60), QColor(150, 150, 40), QColor(40, 100, 220), QColor(245, 130, 20)};
        const QRect quarters[4] = {QRect(2, 2, 13, 13), QRect(17, 2, 13, 13), QRect(2, 17, 13, 13), QRect(17, 17, 13, 13)};
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        for (int d = 0; d < 4; ++d) {
            // Any occurrence of the digit counts, so its position and repeats within the code make
            // no difference.
            const bool on = code.contains(QChar(u'1' + d));
            p.setPen(QPen(on ? colours[d].darker(150) : QColor(200, 200, 200), 1));
            p.setBrush(on ? colours[d] : QColor(240, 240, 240));
            p.drawRoundedRect(quarters[d], 3, 3);
        }
        p.end();
        icon = QIcon(pm);
    }
    cache.insert(index, icon);
    return icon;
}

// This function has no cache, so each call paints a new disc; the three variants differ only in
// colour.
QIcon MuadilIkonu(int index)
{
    switch (index) {
    case 0: return disc(QColor(40, 170, 60), QStringLiteral("≡"));
    case 1: return disc(QColor(215, 40, 40), QStringLiteral("≡"));
    case 2: return disc(QColor(110, 110, 110), QStringLiteral("≡"));
    default: return QIcon();
    }
}

QIcon KameraIkonu()
{
    // The lambda runs once, on the first call, through static local initialisation; every later
    // call returns the same icon.
    static QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(50, 50, 50), 2));
        p.setBrush(QColor(90, 90, 100));
        p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
        p.drawRect(QRectF(10, 5, 10, 5));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRectF(10, 12, 12, 12));
        p.end();
        return QIcon(pm);
    }();
    return icon;
}

} // namespace varendo
