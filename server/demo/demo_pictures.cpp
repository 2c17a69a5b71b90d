/*
 * Renders the demo pictures with QPainter into QImages using only gradients, shapes and a built-in
 * 5x7 bit-map alphabet, so no font is involved. drawPart paints the shared background through
 * fillBackground, then one part shape sized in units of one hundredth of the shorter side, then a
 * corner mark. drawBanner picks the largest letter size that fits and paints the headline with
 * drawBlockText. drawSpinningDisc reuses drawDisc with a turning angle to make animation frames,
 * and encodeImage turns any result into file bytes. The variant integer selects colours by
 * indexing the two palettes with variant % 6 and shifts the metal tint.
 */
#include "demo/demo_pictures.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace varendo::server::demo {

namespace {

// Background tones, indexed as variant % 6, so the modulus and the six entries must change
// together.
const QColor kBackgrounds[] = {
    QColor(236, 240, 245), QColor(245, 240, 230), QColor(232, 244, 236),
    QColor(244, 234, 236), QColor(236, 236, 248), QColor(248, 246, 232),
};
// Accent colours, indexed the same way as the backgrounds; they appear as the shape colour, the
// corner mark and the banner gradient.
const QColor kAccents[] = {
    QColor(200, 40, 40),  QColor(30, 90, 170), QColor(240, 150, 20),
    QColor(40, 140, 70),  QColor(120, 60, 150), QColor(20, 20, 20),
};

// Must run before anything else is drawn, because it fills the whole rectangle. The image is
// created unfilled, so this fill is what gives every pixel a defined value. The shadow ellipse
// sits at 86% of the height, below the objects, which are centred at 47%.
void fillBackground(QPainter &p, int w, int h, int variant)
{
    QLinearGradient g(0, 0, 0, h);
    const QColor base = kBackgrounds[variant % 6];
    g.setColorAt(0, base.lighter(108));
    g.setColorAt(1, base.darker(112));
    p.fillRect(0, 0, w, h, g);
    // floor shadow
    QRadialGradient s(w / 2.0, h * 0.86, w * 0.4);
    s.setColorAt(0, QColor(0, 0, 0, 70));
    s.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    p.drawEllipse(QPointF(w / 2.0, h * 0.86), w * 0.38, h * 0.07);
}

QBrush metal(const QRectF &r, int variant)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    const int t = 150 + (variant * 17) % 60;
    g.setColorAt(0, QColor(t + 40, t + 40, t + 45));
    g.setColorAt(0.5, QColor(t - 40, t - 40, t - 35));
    g.setColorAt(1, QColor(t + 20, t + 20, t + 25));
    return g;
}

// 5x7 block letters, one string of 7 rows of 5 bits per glyph.
struct Glyph { char c; const char *rows[7]; };
// Each row string is read left to right, and drawBlockText paints a cell only where the character
// is '1'. Lookup compares against the uppercased character, so only uppercase entries are needed.
const Glyph kGlyphs[] = {
    {'A', {"01110","10001","10001","11111","10001","10001","10001"}},
    {'B', {"11110","10001","10001","11110","10001","10001","11110"}},
    {'C', {"01110","10001","10000","10000","10000","10001","01110"}},
    {'D', {"11110","10001","10001","10001","10001","10001","11110"}},
    {'E', {"11111","10000","10000","11110","10000","10000","11111"}},
    {'F', {"11111","10000","10000","11110","10000","10000","10000"}},
    {'G', {"01110","10001","10000","10111","10001","10001","01111"}},
    {'H', {"10001","10001","10001","11111","10001","10001","10001"}},
    {'I', {"01110","00100","00100","00100","00100","00100","01110"}},
    {'J', {"00111","00010","00010","00010","00010","10010","01100"}},
    {'K', {"10001","10010","10100","11000","10100","10010","10001"}},
    {'L', {"10000","10000","10000","10000","10000","10000","11111"}},
    {'M', {"10001","11011","10101","10101","10001","10001","10001"}},
    {'N', {"10001","10001","11001","10101","10011","10001","10001"}},
    {'O', {"01110","10001","10001","10001","10001","10001","01110"}},
    {'P', {"11110","10001","10001","11110","10000","10000","10000"}},
    {'Q', {"01110","10001","10001","10001","10101","10010","01101"}},
    {'R', {"11110","10001","10001","11110","10100","10010","10001"}},
    {'S', {"01111","10000","10000","01110","00001","00001","11110"}},
    {'T', {"11111","00100","00100","00100","00100","00100","00100"}},
    {'U', {"10001","10001","10001","10001","10001","10001","01110"}},
    {'V', {"10001","10001","10001","10001","10001","01010","00100"}},
    {'W', {"10001","10001","10001","10101","10101","10101","01010"}},
    {'X', {"10001","10001","01010","00100","01010","10001","10001"}},
    {'Y', {"10001","10001","01010","00100","00100","00100","00100"}},
    {'Z', {"11111","00001","00010","00100","01000","10000","11111"}},
    {'0', {"01110","10001","10011","10101","11001","10001","01110"}},
    {'1', {"00100","01100","00100","00100","00100","00100","01110"}},
    {'2', {"01110","10001","00001","00010","00100","01000","11111"}},
    {'3', {"11111","00010","00100","00010","00001","10001","01110"}},
    {'4', {"00010","00110","01010","10010","11111","00010","00010"}},
    {'5', {"11111","10000","11110","00001","00001","10001","01110"}},
    {'6', {"00110","01000","10000","11110","10001","10001","01110"}},
    {'7', {"11111","00001","00010","00100","01000","01000","01000"}},
    {'8', {"01110","10001","10001","01110","10001","10001","01110"}},
    {'9', {"01110","10001","10001","01111","00001","00010","01100"}},
    {'%', {"11000","11001","00010","00100","01000","10011","00011"}},
    {'+', {"00000","00100","00100","11111","00100","00100","00000"}},
    {'-', {"00000","00000","00000","11111","00000","00000","00000"}},
    {'.', {"00000","00000","00000","00000","00000","01100","01100"}},
    {'!', {"00100","00100","00100","00100","00100","00000","00100"}},
};

// Returns null for any character without an entry, including the blank. drawBlockText still
// advances past such a character, so it shows as a gap.
const Glyph *glyphFor(QChar ch)
{
    // Uppercasing happens before the folding switch, so both the upper and lower Turkish forms are
    // listed in case toUpper leaves a character unchanged.
    QChar c = ch.toUpper();
    switch (c.unicode()) {
    case 0x0130: case 0x0131: c = QLatin1Char('I'); break; // İ ı
    case 0x015E: case 0x015F: c = QLatin1Char('S'); break; // Ş ş
    case 0x011E: case 0x011F: c = QLatin1Char('G'); break; // Ğ ğ
    case 0x00C7: case 0x00E7: c = QLatin1Char('C'); break; // Ç ç
    case 0x00D6: case 0x00F6: c = QLatin1Char('O'); break; // Ö ö
    case 0x00DC: case 0x00FC: c = QLatin1Char('U'); break; // Ü ü
    default: break;
    }
    // A linear scan is enough for a table of a few dozen entries.
    for (const Glyph &g : kGlyphs)
        if (QLatin1Char(g.c) == c)
            return &g;
    return nullptr;
}

// Draws text in block letters with the top-left corner at (x, y); returns the width used.
int drawBlockText(QPainter &p, const QString &text, int x, int y, int cell, const QColor &color)
{
    // Each glyph advances 6 cells: 5 columns plus one gap column. When the cell is wider than 4
    // pixels, each square is shrunk by one pixel so the seams between cells stay visible.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    int cx = x;
    for (QChar ch : text) {
        if (const Glyph *g = glyphFor(ch)) {
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (g->rows[r][c] == '1')
                        p.drawRect(cx + c * cell, y + r * cell, cell - (cell > 4 ? 1 : 0), cell - (cell > 4 ? 1 : 0));
        }
        // The advance happens even for unknown characters, which keeps spacing the same as in
        // blockTextWidth.
        cx += 6 * cell;
    }
    // This width includes the trailing gap column, so it is one cell wider than blockTextWidth.
    // For "AB" at cell 3 it returns 36, while blockTextWidth returns 33.
    return cx - x;
}

// Counts QChars exactly as drawBlockText iterates them and drops the final gap column, so centring
// uses only the inked width.
int blockTextWidth(const QString &text, int cell) { return int(text.size()) * 6 * cell - cell; }

// The centre and radius match the layout drawPart uses. The angle rotates both the slots and the
// bolts, which lets drawSpinningDisc animate the disc.
void drawDisc(QPainter &p, int w, int h, int variant, double angle = 0)
{
    const QPointF c(w / 2.0, h * 0.47);
    const double r = qMin(w, h) * 0.38;
    p.setPen(QPen(QColor(60, 60, 65), 2));
    p.setBrush(metal(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), variant));
    p.drawEllipse(c, r, r);
    // ventilation slots
    p.setPen(QPen(QColor(90, 90, 95, 160), 1.5));
    // 24 slots at pi/12 steps. Each slot runs from 62% to 95% of the radius and leans 0.25
    // radians, so the pattern repeats every 15 degrees.
    for (int i = 0; i < 24; ++i) {
        const double a = angle + i * M_PI / 12;
        p.drawLine(QPointF(c.x() + std::cos(a) * r * 0.62, c.y() + std::sin(a) * r * 0.62),
                   QPointF(c.x() + std::cos(a + 0.25) * r * 0.95, c.y() + std::sin(a + 0.25) * r * 0.95));
    }
    p.setPen(QPen(QColor(50, 50, 55), 2));
    p.setBrush(kAccents[variant % 6].darker(150));
    p.drawEllipse(c, r * 0.45, r * 0.45);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(c, r * 0.15, r * 0.15);
    // The five bolts repeat every 2*pi/5, which is the period drawSpinningDisc uses.
    for (int i = 0; i < 5; ++i) {
        const double a = angle + i * 2 * M_PI / 5;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * r * 0.3, c.y() + std::sin(a) * r * 0.3), r * 0.05, r * 0.05);
    }
}

} // namespace

// The background is painted first, then the part chosen by shape, then the accent mark. Shape
// coordinates are offsets from the centre c in units of u.
QImage drawPart(PartShape shape, int variant, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillBackground(p, w, h, variant);
    const QColor accent = kAccents[variant % 6];
    // Example: a 400x300 image gives u = 3 and c = (200, 141), so a 38-unit radius is 114 pixels.
    const double u = qMin(w, h) / 100.0;
    const QPointF c(w / 2.0, h * 0.47);
    switch (shape) {
    case PartShape::Disc:
        drawDisc(p, w, h, variant);
        break;
    case PartShape::Pad: {
        // The second pad is shifted 10u right and 16u down and gets a metal tone one variant
        // further on, so the two overlapping pads stay distinct.
        for (int i = 0; i < 2; ++i) {
            QPainterPath path;
            const QRectF r(c.x() - 38 * u + i * 10 * u, c.y() - 22 * u + i * 16 * u, 66 * u, 26 * u);
            path.addRoundedRect(r, 10 * u, 10 * u);
            p.setPen(QPen(QColor(40, 40, 40), 1.5));
            p.setBrush(metal(r, variant + i));
            p.drawPath(path);
            p.setBrush(QColor(70, 60, 55));
            p.drawRoundedRect(r.adjusted(5 * u, 5 * u, -5 * u, -5 * u), 6 * u, 6 * u);
        }
        break;
    }
    case PartShape::Filter: {
        const QRectF body(c.x() - 24 * u, c.y() - 32 * u, 48 * u, 64 * u);
        QLinearGradient g(body.topLeft(), body.topRight());
        g.setColorAt(0, accent.darker(140));
        g.setColorAt(0.45, accent.lighter(130));
        g.setColorAt(1, accent.darker(160));
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(body, 6 * u, 6 * u);
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        // The seven lines at each eighth of the height form the pleats, inset 2 pixels from the
        // sides.
        for (int i = 1; i < 8; ++i)
            p.drawLine(QPointF(body.left() + 2, body.top() + i * body.height() / 8),
                       QPointF(body.right() - 2, body.top() + i * body.height() / 8));
        p.setBrush(metal(body, variant));
        p.drawEllipse(QPointF(c.x(), body.top()), 24 * u, 6 * u);
        break;
    }
    case PartShape::Shock: {
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        // This brush rectangle spans the full 80u height, so a single gradient covers both the
        // body and the rod drawn after it.
        p.setBrush(metal(QRectF(c.x() - 8 * u, c.y() - 40 * u, 16 * u, 80 * u), variant));
        p.drawRoundedRect(QRectF(c.x() - 9 * u, c.y() - 5 * u, 18 * u, 44 * u), 3 * u, 3 * u);
        p.drawRect(QRectF(c.x() - 3 * u, c.y() - 40 * u, 6 * u, 36 * u));
        p.setPen(QPen(accent, 4 * u, Qt::SolidLine, Qt::RoundCap));
        // Six slanted strokes 11u apart make the spring coil on top of the body and rod.
        for (int i = 0; i < 6; ++i) {
            const double y = c.y() - 34 * u + i * 11 * u;
            p.drawLine(QPointF(c.x() - 18 * u, y), QPointF(c.x() + 18 * u, y + 6 * u));
        }
        break;
    }
    case PartShape::Plug: {
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(QColor(245, 245, 240));
        p.drawRoundedRect(QRectF(c.x() - 8 * u, c.y() - 42 * u, 16 * u, 40 * u), 5 * u, 5 * u);
        p.setBrush(metal(QRectF(c.x() - 14 * u, c.y(), 28 * u, 16 * u), variant));
        p.drawRect(QRectF(c.x() - 13 * u, c.y() - 2 * u, 26 * u, 14 * u));
        p.setBrush(QColor(170, 150, 90));
        p.drawRect(QRectF(c.x() - 7 * u, c.y() + 12 * u, 14 * u, 22 * u));
        p.setPen(QPen(accent, 2 * u));
        p.drawLine(QPointF(c.x() - 6 * u, c.y() - 28 * u), QPointF(c.x() + 6 * u, c.y() - 28 * u));
        break;
    }
    case PartShape::Bulb: {
        QRadialGradient g(c.x() - 8 * u, c.y() - 18 * u, 36 * u);
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(1, QColor(255, 236, 150, 220));
        p.setPen(QPen(QColor(120, 110, 80), 1.5));
        p.setBrush(g);
        p.drawEllipse(QPointF(c.x(), c.y() - 12 * u), 24 * u, 28 * u);
        p.setBrush(metal(QRectF(c.x() - 12 * u, c.y() + 12 * u, 24 * u, 24 * u), variant));
        p.drawRect(QRectF(c.x() - 11 * u, c.y() + 12 * u, 22 * u, 22 * u));
        p.setPen(QPen(accent, 1.5 * u));
        p.drawLine(QPointF(c.x() - 8 * u, c.y() - 10 * u), QPointF(c.x() + 8 * u, c.y() - 10 * u));
        break;
    }
    case PartShape::Gear: {
        QPainterPath path;
        // The tooth count is 14..19, depending on variant % 6.
        const int teeth = 14 + variant % 6;
        // The loop runs to 2*teeth inclusive, so the last point lands back at angle 2*pi and
        // closes the outline. Even steps sit at radius 38u (tooth tips) and odd steps at 30u
        // (roots). With 14 teeth that is 29 points, about 12.9 degrees apart.
        for (int i = 0; i <= teeth * 2; ++i) {
            const double a = i * M_PI / teeth;
            const double r = (i % 2 ? 30 : 38) * u;
            const QPointF pt(c.x() + std::cos(a) * r, c.y() + std::sin(a) * r);
            if (i == 0) path.moveTo(pt); else path.lineTo(pt);
        }
        // Under QPainterPath's default odd-even fill, this inner circle becomes an unfilled hole.
        path.addEllipse(c, 10 * u, 10 * u);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(metal(QRectF(c.x() - 38 * u, c.y() - 38 * u, 76 * u, 76 * u), variant));
        p.drawPath(path);
        break;
    }
    case PartShape::Belt: {
        // The same rounded rectangle is stroked twice: a thick dark band, then a thin dashed
        // accent line as the tread.
        p.setPen(QPen(QColor(25, 25, 25), 7 * u));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(c.x() - 40 * u, c.y() - 28 * u, 80 * u, 56 * u), 26 * u, 26 * u);
        p.setPen(QPen(accent, 1.2 * u, Qt::DashLine));
        p.drawRoundedRect(QRectF(c.x() - 40 * u, c.y() - 28 * u, 80 * u, 56 * u), 26 * u, 26 * u);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(metal(QRectF(c.x() - 10 * u, c.y() - 10 * u, 20 * u, 20 * u), variant));
        p.drawEllipse(QPointF(c.x() + 22 * u, c.y()), 12 * u, 12 * u);
        p.drawEllipse(QPointF(c.x() - 22 * u, c.y()), 9 * u, 9 * u);
        break;
    }
    case PartShape::Pump: {
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(metal(QRectF(c.x() - 30 * u, c.y() - 24 * u, 60 * u, 48 * u), variant));
        p.drawEllipse(c, 28 * u, 24 * u);
        p.setBrush(accent);
        p.drawEllipse(c, 12 * u, 12 * u);
        // The spokes use the pen set above, six at 60 degrees, radiating from the centre of the
        // accent hub.
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            p.drawLine(QPointF(c.x(), c.y()), QPointF(c.x() + std::cos(a) * 12 * u, c.y() + std::sin(a) * 12 * u));
        }
        p.setBrush(metal(QRectF(c.x() + 20 * u, c.y() - 6 * u, 24 * u, 12 * u), variant + 1));
        p.drawRect(QRectF(c.x() + 24 * u, c.y() - 5 * u, 20 * u, 10 * u));
        break;
    }
    case PartShape::Radiator: {
        const QRectF r(c.x() - 42 * u, c.y() - 28 * u, 84 * u, 56 * u);
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(QColor(60, 60, 65));
        p.drawRect(r);
        p.setPen(QPen(QColor(170, 175, 180), 1));
        // Fins are placed every 3.5u, starting 3 pixels in and stopping short of the right edge.
        for (double x = r.left() + 3; x < r.right() - 2; x += 3.5 * u)
            p.drawLine(QPointF(x, r.top() + 2), QPointF(x, r.bottom() - 2));
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(accent.darker(130));
        p.drawRect(QRectF(r.left() - 6 * u, r.top(), 6 * u, r.height()));
        p.drawRect(QRectF(r.right(), r.top(), 6 * u, r.height()));
        break;
    }
    case PartShape::Bottle: {
        // Outline: straight sides, quadratic shoulders and a neck 12u wide at the top.
        // closeSubpath joins it back along the base.
        QPainterPath path;
        path.moveTo(c.x() - 24 * u, c.y() + 36 * u);
        path.lineTo(c.x() - 24 * u, c.y() - 20 * u);
        path.quadTo(c.x() - 24 * u, c.y() - 30 * u, c.x() - 8 * u, c.y() - 32 * u);
        path.lineTo(c.x() - 6 * u, c.y() - 42 * u);
        path.lineTo(c.x() + 6 * u, c.y() - 42 * u);
        path.lineTo(c.x() + 8 * u, c.y() - 32 * u);
        path.quadTo(c.x() + 24 * u, c.y() - 30 * u, c.x() + 24 * u, c.y() - 20 * u);
        path.lineTo(c.x() + 24 * u, c.y() + 36 * u);
        path.closeSubpath();
        QLinearGradient g(c.x() - 24 * u, 0, c.x() + 24 * u, 0);
        g.setColorAt(0, accent.darker(130));
        g.setColorAt(0.4, accent.lighter(140));
        g.setColorAt(1, accent.darker(150));
        p.setPen(QPen(QColor(30, 30, 30), 1.5));
        p.setBrush(g);
        p.drawPath(path);
        p.setBrush(QColor(250, 250, 245));
        // A white label, with an accent-dark stripe drawn across it next.
        p.drawRect(QRectF(c.x() - 18 * u, c.y() - 6 * u, 36 * u, 26 * u));
        p.setBrush(accent.darker(160));
        p.drawRect(QRectF(c.x() - 12 * u, c.y() + 2 * u, 24 * u, 4 * u));
        break;
    }
    case PartShape::Mirror: {
        QPainterPath path;
        // A dark housing; the lighter glass and the accent mount are drawn over it.
        path.addRoundedRect(QRectF(c.x() - 40 * u, c.y() - 22 * u, 80 * u, 44 * u), 18 * u, 18 * u);
        p.setPen(QPen(QColor(20, 20, 20), 1.5));
        p.setBrush(QColor(35, 35, 38));
        p.drawPath(path);
        QLinearGradient g(c.x() - 34 * u, c.y() - 18 * u, c.x() + 34 * u, c.y() + 18 * u);
        g.setColorAt(0, QColor(200, 220, 240));
        g.setColorAt(1, QColor(120, 140, 170));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(c.x() - 34 * u, c.y() - 17 * u, 68 * u, 34 * u), 14 * u, 14 * u);
        p.setBrush(accent);
        p.drawRect(QRectF(c.x() + 30 * u, c.y() + 14 * u, 12 * u, 20 * u));
        break;
    }
    }
    // a small mark in the corner tells the variants apart
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    // A 10u by 4u bar, 4 pixels in from the bottom-right corner, in the accent colour, so images
    // of the same shape with different variants can be told apart.
    p.drawRect(QRectF(w - 10 * u - 4, h - 8 * u - 4, 10 * u, 4 * u));
    // Ends painting before the image is returned.
    p.end();
    return img;
}

QImage drawBanner(const QString &headline, int variant, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor a = kAccents[variant % 6];
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, a.darker(170));
    g.setColorAt(1, a.lighter(115));
    p.fillRect(0, 0, w, h, g);
    // diagonal stripes
    p.setPen(QPen(QColor(255, 255, 255, 28), qMax(4, qMin(w, h) / 12)));
    // Starting at -h lets the 45-degree lines, which rise h pixels to the right, also cover the
    // lower-left corner.
    for (int x = -h; x < w; x += qMax(12, qMin(w, h) / 4))
        p.drawLine(x, h, x + h, 0);
    // A taller-than-wide banner puts one word per line. Repeated blanks give no empty lines
    // because empty parts are skipped.
    const bool vertical = h > w;
    QStringList lines;
    if (vertical) {
        lines = headline.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } else {
        lines << headline;
    }
    int cell = 1;
    // Tries cell sizes from 12 down to 1 and keeps the first one where the widest line fits 88% of
    // the width and the lines, 9 cells each (7 rows plus 2 spacing), fit 80% of the height. If
    // none fits, cell stays 1. Example: 600x200 with "SALE 20%" needs 47c <= 528, so 12 fails and
    // 11 is taken.
    for (int c = 12; c >= 1; --c) {
        int widest = 0;
        for (const QString &l : lines)
            widest = qMax(widest, blockTextWidth(l, c));
        const int total = int(lines.size()) * 9 * c;
        if (widest <= w * 0.88 && total <= h * 0.8) {
            cell = c;
            break;
        }
    }
    // Centres the block of lines vertically. The added cell splits each line's two spare cells
    // into one above and one below its 7 glyph rows.
    int y = (h - int(lines.size()) * 9 * cell) / 2 + cell;
    for (const QString &l : lines) {
        const int x = (w - blockTextWidth(l, cell)) / 2;
        // A translucent black copy is drawn first, offset by about half a cell, as a drop shadow
        // under the white text.
        drawBlockText(p, l, x + cell / 2 + 1, y + cell / 2 + 1, cell, QColor(0, 0, 0, 110));
        drawBlockText(p, l, x, y, cell, QColor(255, 255, 255));
        y += 9 * cell;
    }
    p.end();
    return img;
}

// Returns an empty list when frames is 0 or less. The colours are fixed: background variant 0 and
// disc variant 1.
QList<QImage> drawSpinningDisc(int frames, int size)
{
    QList<QImage> out;
    for (int i = 0; i < frames; ++i) {
        QImage img(size, size, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        fillBackground(p, size, size, 0);
        // The frames step through one bolt period, 2*pi/5. Frame number 'frames' would match frame
        // 0, so the animation loops without a jump.
        drawDisc(p, size, size, 1, i * (2 * M_PI / 5) / frames);
        p.end();
        out << img;
    }
    return out;
}

// Encodes into memory through a QBuffer that writes into bytes. An empty array means saving
// failed, for example with an unsupported format. A quality of -1 leaves the choice to Qt's
// default.
QByteArray encodeImage(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

} // namespace varendo::server::demo
