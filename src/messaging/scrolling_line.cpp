/*
 * A fixed-height strip that paints one text sliding leftwards, driven by a timer. Each timer tick
 * advances m_offset and requests a repaint. paintEvent then draws the text at width minus
 * m_offset, so the text enters from the right edge. The constructor only creates the timer, so
 * nothing moves until startScrolling is called.
 */
#include "scrolling_line.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace varendo {

TScrollingLine::TScrollingLine(QWidget *parent) : QWidget(parent), m_step(new QTimer(this))
{
    setObjectName(QStringLiteral("ledHaberYazi"));
    setFixedHeight(30);
    QFont f(QStringLiteral("Arial Narrow"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(21);
    f.setBold(true);
    f.setStretch(QFont::SemiCondensed);
    setFont(f);
    // paintEvent fills the whole rectangle, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_step->setObjectName(QStringLiteral("tmrKayanYaziAdim"));
    m_step->setInterval(m_delay);
    connect(m_step, &QTimer::timeout, this, [this] {
        const int textWidth = QFontMetrics(font()).horizontalAdvance(m_text);
        // 2 pixels a step: smooth enough, half the repaints.
        m_offset += 2;
        // Wraps once the text has fully left the left edge. With width 400 and a text 200 pixels
        // wide, offset 602 exceeds 600 and restarts at 0.
        if (m_offset > width() + textWidth)
            m_offset = 0;
        update();
    });
}

void TScrollingLine::setText(const QString &text)
{
    m_text = text;
    // A new text starts again at the right edge instead of continuing from the old position.
    m_offset = 0;
    setToolTip(text);
    update();
}

void TScrollingLine::setScrollDelay(int ms)
{
    // Zero or negative delays fall back to 50 ms, so the timer never runs with a non-positive
    // interval.
    m_delay = ms > 0 ? ms : 50;
    m_step->setInterval(m_delay);
}

void TScrollingLine::startScrolling() { m_step->start(); }
void TScrollingLine::stopScrolling() { m_step->stop(); }
bool TScrollingLine::isScrolling() const { return m_step->isActive(); }

void TScrollingLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(53, 53, 53));
    p.setPen(QColor(0xff, 0xd4, 0x00));
    p.setFont(font());
    const QFontMetrics fm(font());
    // Baseline that centres the ascent-to-descent box vertically: height 30 with ascent 20 and
    // descent 5 gives y = 22.
    const int y = (height() + fm.ascent() - fm.descent()) / 2;
    p.drawText(width() - m_offset, y, m_text);
}

} // namespace varendo
