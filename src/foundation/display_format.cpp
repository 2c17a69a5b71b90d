/*
 * Turns cell values into display text and spreadsheet format codes from the masks declared in the
 * header. A number mask is split into sections, and the section for the value's sign is parsed
 * into a NumberPattern holding the literal prefix and suffix, the grouping flag, the minimum
 * integer digits and the minimum and maximum decimals. The value is rounded as decimal text by
 * roundDecimal, and applyPattern assembles it with Turkish separators. Date masks are read letter
 * run by letter run in FormatDateTimeMask. FormatDisplayValue picks a path by the variant's type
 * and by IsDateMask, and MaskToSpreadsheetFormat rebuilds the same NumberPattern as a spreadsheet
 * code.
 */
#include "display_format.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

namespace varendo {

namespace {

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// Splits "pos;neg;zero" at semicolons outside quoted text.
QStringList splitSections(const QString &mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        // Inside a quote only the same quote character closes it, so a ' inside "..." is plain
        // text; quotes stay in the section for the later parsing.
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The text after the last semicolon is always a section, so "0;" yields "0" and an empty
    // second section.
    sections << current;
    return sections;
}

// Parsed form of one mask section. minInt counts digit placeholders from the first '0' of the
// integer part on; minDec is the position of the last '0' after the point and maxDec that of the
// last '0' or '#'; hasDigits is false for a section of literal text only.
struct NumberPattern {
    QString prefix;
    QString suffix;
    bool thousands = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool hasDigits = false;
};

// These mark the numeric body of a section; any other text between the first and last of them is
// dropped from the output.
bool isPlaceholder(QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; }

// Literal text with its quotes taken away.
QString unquote(const QString &text)
{
    QString out;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (isQuote(c)) {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

NumberPattern parsePattern(const QString &section)
{
    NumberPattern p;
    int first = -1, last = -1;
    QChar quote;
    // Finds the first and last placeholder outside quotes; everything before is the prefix,
    // everything after the suffix, each with its quotes removed.
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (isQuote(c)) {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // No placeholder at all: the whole section is literal text and hasDigits stays false, so the
    // value itself is not shown.
    if (first < 0) {
        p.prefix = unquote(section);
        return p;
    }
    p.prefix = unquote(section.left(first));
    p.suffix = unquote(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const int point = body.indexOf(u'.');
    const QString intPart = point < 0 ? body : body.left(point);
    const QString decPart = point < 0 ? QString() : body.mid(point + 1);
    p.thousands = intPart.contains(u',');
    // Example: "#,##0.0#" gives thousands on, minInt 1 (only the final '0'), minDec 1 and maxDec
    // 2; "00" gives minInt 2.
    bool seenZero = false;
    for (QChar c : intPart) {
        if (c == u'0')
            seenZero = true;
        if ((c == u'0' || c == u'#') && seenZero)
            ++p.minInt;
        if (c == u'0' || c == u'#')
            p.hasDigits = true;
    }
    int pos = 0;
    for (QChar c : decPart) {
        if (c == u'0' || c == u'#') {
            ++pos;
            p.maxDec = pos;
            if (c == u'0')
                p.minDec = pos;
            p.hasDigits = true;
        }
    }
    return p;
}

// Rounds |value| to `decimals` places, half away from zero, working on the 15 significant digits
// the value is written with (so a stored 1.005 rounds to 1.01). Returns the integer digits (at least
// one) and exactly `decimals` fraction digits.
void roundDecimal(double value, int decimals, QString &intDigits, QString &fracDigits)
{
    value = std::fabs(value);
    if (value == 0.0) {
        intDigits = QStringLiteral("0");
        fracDigits = QString(decimals, u'0');
        return;
    }
    // Scientific form with 14 decimals holds exactly 15 significant digits, e.g. 1.005 becomes
    // "1.00500000000000e+00", so the rounding below works on those written digits.
    const QString s = QString::number(value, 'e', 14);
    const int ePos = s.indexOf(u'e');
    QString mantissa = s.left(ePos);
    mantissa.remove(u'.');
    const int exponent = s.mid(ePos + 1).toInt();
    // pointPos is the count of integer digits in the digit string; for 0.0123 (exponent -2) it is
    // -1, so one '0' is put in front and the point then sits before all digits.
    int pointPos = exponent + 1;
    QString full;
    if (pointPos <= 0) {
        full = QString(-pointPos, u'0') + mantissa;
        pointPos = 0;
    } else {
        full = mantissa;
        if (full.size() < pointPos)
            full += QString(pointPos - full.size(), u'0');
    }
    // The digit at index keep decides the rounding, and zeros are padded so it always exists.
    // Trace 1.005 to 2 places: digits "100500…", keep 3, kept "100", next digit '5', kept "101",
    // giving "1" and "01".
    const int keep = pointPos + decimals;
    if (full.size() < keep + 1)
        full += QString(keep + 1 - full.size(), u'0');
    QString kept = full.left(keep);
    if (full.at(keep) >= u'5') {
        int i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept.at(i) == u'9') {
                kept[i] = u'0';
            } else {
                kept[i] = QChar(kept.at(i).unicode() + 1);
                break;
            }
        }
        // A carry out of every digit, as with 9.995 to 2 places ("999" to "000"), adds a leading
        // '1' and moves the point one place right, giving "10" and "00".
        if (i < 0) {
            kept.prepend(u'1');
            ++pointPos;
        }
    }
    intDigits = kept.left(pointPos);
    fracDigits = kept.mid(pointPos);
    // A value below one that rounds down leaves no integer digit, so a single "0" is supplied.
    if (intDigits.isEmpty())
        intDigits = QStringLiteral("0");
}

bool allZero(const QString &digits)
{
    // An empty string also counts as all zero, so a missing fraction reads as zero.
    for (QChar c : digits)
        if (c != u'0')
            return false;
    return true;
}

QString applyPattern(const NumberPattern &p, double value, bool minus)
{
    // A literal-only section prints its text whatever the value, and without a minus sign.
    if (!p.hasDigits)
        return p.prefix + p.suffix;
    QString intDigits, fracDigits;
    roundDecimal(value, p.maxDec, intDigits, fracDigits);
    // Leading zeros go before padding to minInt, so with minInt 0 a zero integer part vanishes:
    // "#.##" on 0.5 gives ",5".
    int lead = 0;
    while (lead < intDigits.size() && intDigits.at(lead) == u'0')
        ++lead;
    intDigits = intDigits.mid(lead);
    if (intDigits.size() < p.minInt)
        intDigits = QString(p.minInt - intDigits.size(), u'0') + intDigits;
    // Groups from the right, putting a separator wherever the digits still to come are a multiple
    // of three: "1234567" gives "1.234.567".
    if (p.thousands && intDigits.size() > 3) {
        QString grouped;
        const int n = intDigits.size();
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += kThousandsSeparator;
            grouped += intDigits.at(i);
        }
        intDigits = grouped;
    }
    // Optional '#' decimals lose trailing zeros down to minDec; when no fraction digit remains,
    // the decimal separator is left out too.
    while (fracDigits.size() > p.minDec && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    QString out = p.prefix;
    // The sign goes before the prefix; FormatFloat passes minus only when the section has no
    // literal sign of its own.
    if (minus)
        out.prepend(u'-');
    out += intDigits;
    if (!fracDigits.isEmpty())
        out += kDecimalSeparator + fracDigits;
    out += p.suffix;
    return out;
}

QString generalFloat(double value)
{
    // Only the point is swapped for the Turkish decimal comma; Qt chooses between fixed and
    // exponent form.
    QString s = QString::number(value, 'g', 15);
    s.replace(u'.', kDecimalSeparator);
    return s;
}

} // namespace

QString FormatFloat(const QString &mask, double value)
{
    // NaN and infinity bypass the mask and come back in Qt's own text.
    if (std::isnan(value) || std::isinf(value))
        return QString::number(value);
    if (mask.isEmpty())
        return generalFloat(value);
    const QStringList sections = splitSections(mask);
    const bool negative = value < 0;
    int index = 0;
    // A negative value uses the second section when it is present and not empty; that section
    // writes its own sign, as "-,0.00" does, so no minus is added for it.
    if (negative && sections.size() >= 2 && !sections.at(1).isEmpty())
        index = 1;
    NumberPattern pattern = parsePattern(sections.at(index));

    QString intDigits, fracDigits;
    // Rounding once with the chosen section's decimals tells whether the shown value would be
    // zero; applyPattern rounds again for the output.
    roundDecimal(value, pattern.maxDec, intDigits, fracDigits);
    const bool roundsToZero = allZero(intDigits) && allZero(fracDigits);
    // A zero result never shows a sign: the third section wins if given, else the first section
    // replaces the negative one, e.g. kAmountMask on -0.004 gives "0,00".
    if (roundsToZero) {
        if (sections.size() >= 3 && !sections.at(2).isEmpty())
            return applyPattern(parsePattern(sections.at(2)), 0.0, false);
        if (index == 1)
            return applyPattern(parsePattern(sections.at(0)), 0.0, false);
        return applyPattern(pattern, 0.0, false);
    }
    // Example: kAmountMask on -1234.5 takes "-,0.00", whose literal prefix gives "-1.234,50".
    return applyPattern(pattern, value, negative && index == 0);
}

bool IsDateMask(const QString &mask)
{
    if (mask.isEmpty())
        return false;
    bool letters = false;
    QChar quote;
    // Quoted text is skipped. Outside it, a '0' or '#' makes this a number mask at once, even
    // after date letters; otherwise any of d, m, y, h, n, s in either case makes it a date mask,
    // and 'z' alone does not.
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (isQuote(c)) {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#')
            return false;
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's')
            letters = true;
    }
    return letters;
}

QString FormatDateTimeMask(const QString &mask, const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // Day and month names come from the Turkish locale whatever the system locale is.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false;
    const int n = mask.size();
    int i = 0;
    // Counts how often the letter repeats from position i, ignoring case; each branch consumes
    // that whole run.
    auto run = [&](QChar letter) {
        int count = 0;
        while (i + count < n && mask.at(i + count).toLower() == letter)
            ++count;
        return count;
    };
    while (i < n) {
        const QChar c = mask.at(i);
        const QChar l = c.toLower();
        // Text up to the matching quote is copied as is; an unclosed quote copies the rest of the
        // mask and ends the loop.
        if (isQuote(c)) {
            int j = i + 1;
            while (j < n && mask.at(j) != c)
                out += mask.at(j++);
            i = j + 1;
            continue;
        }
        if (l == u'd') {
            // One to four d's give day, padded day, short and long day name; five or more give the
            // whole date.
            const int k = run(u'd');
            if (k == 1)
                out += QString::number(d.day());
            else if (k == 2)
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            else if (k == 3)
                out += turkish.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (k == 4)
                out += turkish.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += d.toString(QStringLiteral("dd.MM.yyyy"));
            i += k;
            afterHour = false;
        } else if (l == u'y') {
            const int k = run(u'y');
            // One or two y's give the year modulo 100 in two digits, three or more the full year.
            out += k <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                          : QString::number(d.year());
            i += k;
            afterHour = false;
        } else if (l == u'm') {
            const int k = run(u'm');
            // afterHour survives literal characters such as ':' and a 'z' run but is cleared by
            // every other letter run, so "hh:mm" shows minutes while "mm" elsewhere, or "mmm"
            // anywhere, shows the month.
            if (afterHour && k <= 2)
                out += k == 1 ? QString::number(t.minute()) : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            else if (k == 1)
                out += QString::number(d.month());
            else if (k == 2)
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            else if (k == 3)
                out += turkish.monthName(d.month(), QLocale::ShortFormat);
            else
                out += turkish.monthName(d.month(), QLocale::LongFormat);
            i += k;
            afterHour = false;
        } else if (l == u'h') {
            const int k = run(u'h');
            // Hours come from QTime::hour, so they are on the 24-hour clock.
            out += k == 1 ? QString::number(t.hour()) : QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            i += k;
            afterHour = true;
        } else if (l == u'n' || l == u's') {
            const int k = run(l);
            const int v = l == u'n' ? t.minute() : t.second();
            out += k == 1 ? QString::number(v) : QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
            i += k;
            afterHour = false;
        } else if (l == u'z') {
            const int k = run(u'z');
            // Three or more z's pad milliseconds to three digits; one or two leave them unpadded.
            out += k >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
            i += k;
        } else if (c == u'/') {
            out += u'.';
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

bool IsNumericValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString FormatDisplayValue(const QVariant &value, const QString &mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const bool dateMask = IsDateMask(mask);
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        // A plain date is taken at the start of its day so every date path shares one formatter.
        const QDateTime dt = type == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (dateMask)
            return FormatDateTimeMask(mask, dt);
        // Without a date mask, a date or a date-time at midnight shows only the date; any other
        // time adds hours, minutes and seconds.
        if (type == QMetaType::QDate || dt.time() == QTime(0, 0))
            return FormatDateTimeMask(QString::fromLatin1(kDateMask), dt);
        return FormatDateTimeMask(QStringLiteral("dd.mm.yyyy hh:nn:ss"), dt);
    }
    if (type == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (type == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    if (type == QMetaType::QByteArray)
        return QString();
    if (IsNumericValue(value)) {
        // Numbers go through double for a number mask; without one, floating types take the
        // general form and integers their plain decimal text.
        if (!mask.isEmpty() && !dateMask)
            return FormatFloat(mask, value.toDouble());
        if (type == QMetaType::Double || type == QMetaType::Float)
            return generalFloat(value.toDouble());
        return value.toString();
    }
    const QString text = value.toString();
    if (!mask.isEmpty() && !dateMask) {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (ok)
            return FormatFloat(mask, number);
    }
    if (dateMask) {
        // With a date mask, only text in ISO form becomes a date; anything else falls through as
        // plain text.
        QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
        if (dt.isValid())
            return FormatDateTimeMask(mask, dt);
    }
    return text;
}

namespace {

QString spreadsheetLiteral(const QString &text)
{
    // Empty literal text yields nothing rather than an empty quoted string; inner double quotes
    // are backslash-escaped.
    if (text.isEmpty())
        return QString();
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

QString spreadsheetSection(const QString &section)
{
    const NumberPattern p = parsePattern(section);
    if (!p.hasDigits)
        return spreadsheetLiteral(p.prefix + p.suffix);
    QString intPart;
    if (p.thousands) {
        // "#,##0" with as many required digits as the mask asks for.
        const int required = std::min(p.minInt, 3);
        // Required digits are capped at three: minInt 1 gives "#,##0", minInt 0 gives "#,###", and
        // minInt 5 still gives "#,000".
        intPart = QStringLiteral("#,") + QString(3 - required, u'#') + QString(required, u'0');
    } else {
        intPart = p.minInt > 0 ? QString(p.minInt, u'0') : QStringLiteral("#");
    }
    QString decPart;
    if (p.maxDec > 0)
        decPart = u'.' + QString(p.minDec, u'0') + QString(p.maxDec - p.minDec, u'#');
    // kAmountMask's sections come out as #,##0.00 and "-"#,##0.00, the sign travelling as quoted
    // text.
    return spreadsheetLiteral(p.prefix) + intPart + decPart + spreadsheetLiteral(p.suffix);
}

} // namespace

QString MaskToSpreadsheetFormat(const QString &mask)
{
    if (mask.isEmpty())
        return QString();
    if (IsDateMask(mask)) {
        QString out;
        QChar quote;
        // Date masks are copied character by character: n becomes m, '/' becomes '.', other
        // characters are lowercased, and text inside double quotes, or after an opening single
        // quote, is copied unchanged.
        for (QChar c : mask) {
            if (!quote.isNull()) {
                out += c;
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'') {
                quote = c;
                out += u'"';
            } else if (c == u'"') {
                quote = c;
                out += c;
            } else if (c.toLower() == u'n') {
                out += u'm';
            } else if (c == u'/') {
                out += u'.';
            } else {
                out += c.toLower();
            }
        }
        // Every single quote left in the output, such as the closing quote of a single-quoted
        // literal, becomes a double quote.
        out.replace(u'\'', u'"');
        return out;
    }
    QStringList parts;
    for (const QString &section : splitSections(mask))
        parts << (section.isEmpty() ? QString() : spreadsheetSection(section));
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(u';');
}

} // namespace varendo
