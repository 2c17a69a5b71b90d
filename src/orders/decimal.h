#pragma once
// Exact decimal amounts for what the client computes itself (prices, pocket discounts, totals):
// a fixed-point number with six decimals held in a 64-bit integer. Rounding is half to even, as the
// server's money arithmetic and the Turkish invoice rules expect; no binary-float drift creeps in.

#include <QString>
#include <QtGlobal>

#include <optional>

namespace varendo {

class Decimal {
public:
    static constexpr int Scale = 6;
    static constexpr qint64 One = 1000000;

    constexpr Decimal() = default;
    static constexpr Decimal fromUnits(qint64 units) { Decimal d; d.m_units = units; return d; }
    static constexpr Decimal fromInt(qint64 value) { return fromUnits(value * One); }
    // The shortest decimal text of the double ("2.675" for 2.675), read exactly and rounded half to
    // even to six decimals; so a server's 19.99 stays 19.99.
    static Decimal fromDouble(double value);
    // "12", "-3.125", "1.234,56" is not accepted: a plain number with "." or "," as the decimal point.
    static std::optional<Decimal> parse(QStringView text);

    qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(One); }
    // Fixed decimals, "." as the point (rounded half to even first).
    QString toString(int decimals = 2) const;

    // Rounded half to even to `decimals` places (0..6).
    Decimal rounded(int decimals) const;
    // Rounded up to a whole number (toward +infinity), and the whole part.
    Decimal ceil() const;
    qint64 toWhole() const { return m_units / One; }
    bool isWhole() const { return m_units % One == 0; }
    bool isZero() const { return m_units == 0; }

    Decimal operator+(Decimal o) const { return fromUnits(m_units + o.m_units); }
    Decimal operator-(Decimal o) const { return fromUnits(m_units - o.m_units); }
    Decimal operator-() const { return fromUnits(-m_units); }
    // Products and quotients are rounded half to even to six decimals.
    Decimal operator*(Decimal o) const;
    // Division by zero throws std::domain_error; callers check first.
    Decimal operator/(Decimal o) const;
    Decimal &operator+=(Decimal o) { m_units += o.m_units; return *this; }
    Decimal &operator-=(Decimal o) { m_units -= o.m_units; return *this; }

    auto operator<=>(const Decimal &) const = default;

private:
    qint64 m_units = 0;
};

// Rounds the exact quotient n / d (d != 0) half to even to an integer.
qint64 divideHalfEven(__int128 n, __int128 d);

} // namespace varendo
