#include "decimal.h"

#include <QLocale>

#include <limits>
#include <stdexcept>

namespace varendo {

namespace {

// The largest magnitude a parsed value may have, in units (half the 64-bit range, so sums of two stay
// in range).
constexpr __int128 ParseLimit = std::numeric_limits<qint64>::max() / 2;

// n / d rounded half to even, without narrowing (d > 0).
__int128 quotientHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) { // floor division
        q -= 1;
        r += d;
    }
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += 1;
    return q;
}

} // namespace

qint64 divideHalfEven(__int128 n, __int128 d)
{
    if (d == 0)
        throw std::domain_error("division by zero");
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return qint64(quotientHalfEven(n, d));
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    // Exponent form (from the shortest double text): mantissa e exponent.
    int exponent = 0;
    const qsizetype e = t.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = t.mid(e + 1).toInt(&ok);
        if (!ok || exponent > 30 || exponent < -30)
            return std::nullopt;
        t = t.left(e);
    }
    __int128 digits = 0;
    int fraction = -1; // digits after the point so far; -1 before the point
    int significant = 0;
    bool any = false;
    for (QChar c : t) {
        if (c == u'.' || c == u',') {
            if (fraction >= 0)
                return std::nullopt;
            fraction = 0;
            continue;
        }
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        any = true;
        if (significant < 30) {
            digits = digits * 10 + (c.unicode() - '0');
            if (digits != 0)
                ++significant;
            if (fraction >= 0)
                ++fraction;
        } else if (fraction < 0) {
            return std::nullopt; // too large
        }
    }
    if (!any)
        return std::nullopt;
    // value = digits / 10^scale, digits < 10^30. The range is checked before anything is narrowed to
    // 64 bits: a long text must be refused, never wrapped round into another number.
    const int scale = (fraction < 0 ? 0 : fraction) - exponent;
    __int128 units;
    if (scale <= Scale) {
        __int128 m = 1; // at most 10^36 (exponent at most 30)
        for (int i = 0; i < Scale - scale; ++i)
            m *= 10;
        if (digits > ParseLimit / m)
            return std::nullopt;
        units = digits * m;
    } else if (scale - Scale > 31) {
        units = 0; // less than half a unit: digits < 10^30 < 10^(scale - Scale) / 2
    } else {
        __int128 d = 1;
        for (int i = 0; i < scale - Scale; ++i)
            d *= 10;
        units = quotientHalfEven(digits, d);
    }
    if (units > ParseLimit)
        return std::nullopt;
    return fromUnits(negative ? -qint64(units) : qint64(units));
}

Decimal Decimal::fromDouble(double value)
{
    if (!(value == value) || value > 9e12 || value < -9e12)
        return Decimal();
    const QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return parse(text).value_or(Decimal());
}

Decimal Decimal::rounded(int decimals) const
{
    if (decimals >= Scale)
        return *this;
    if (decimals < 0)
        decimals = 0;
    qint64 step = 1;
    for (int i = 0; i < Scale - decimals; ++i)
        step *= 10;
    return fromUnits(divideHalfEven(m_units, step) * step);
}

Decimal Decimal::ceil() const
{
    qint64 whole = m_units / One;
    if (m_units % One > 0)
        whole += 1;
    return fromInt(whole);
}

QString Decimal::toString(int decimals) const
{
    if (decimals > Scale)
        decimals = Scale;
    const Decimal r = rounded(decimals);
    const qint64 abs = r.m_units < 0 ? -r.m_units : r.m_units;
    QString s = QString::number(abs / One);
    if (decimals > 0) {
        QString frac = QString::number(abs % One).rightJustified(Scale, u'0').left(decimals);
        s += u'.' + frac;
    }
    if (r.m_units < 0)
        s.prepend(u'-');
    return s;
}

Decimal Decimal::operator*(Decimal o) const
{
    return fromUnits(divideHalfEven(__int128(m_units) * o.m_units, One));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_units == 0)
        throw std::domain_error("division by zero");
    return fromUnits(divideHalfEven(__int128(m_units) * One, o.m_units));
}

} // namespace varendo
