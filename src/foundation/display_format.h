#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace varendo {

// Display masks used across the program's lists. The masks follow the classic number-mask syntax
// ("pos;neg;zero" sections, '0' and '#' digit placeholders, '.' decimal point, ',' anywhere before the
// decimal point for thousands grouping, quoted or plain literal text around the number) and are shown
// with Turkish separators: "." for thousands, "," for decimals.
inline constexpr const char *kAmountMask = ",0.00;-,0.00";
inline constexpr const char *kAmountMask2 = "###,##0.00";
inline constexpr const char *kQuantityMask = ",0.;-,0.";
inline constexpr const char *kIntegerMask = "0";
inline constexpr const char *kDateMask = "dd.mm.yyyy";
inline constexpr const char *kDateTimeMask = "dd.mm.yyyy hh:nn";

inline constexpr QChar kThousandsSeparator = u'.';
inline constexpr QChar kDecimalSeparator = u',';

// Formats a number through a number mask. Rounds half away from zero on the value's 15 significant
// digits, so 1.005 with two decimals gives "1,01" as the user reads it. A value that rounds to zero
// never shows a minus sign. An empty mask gives the general form (up to 15 significant digits).
QString FormatFloat(const QString &mask, double value);

// Formats a date/time through a date mask: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn, s ss, z zzz, "/" date separator ("."), ":" time separator, quoted literals.
QString FormatDateTimeMask(const QString &mask, const QDateTime &value);

// True when the mask is a date mask rather than a number mask.
bool IsDateMask(const QString &mask);

// True when the variant holds a number (integers, floating point, decimals read as numbers).
bool IsNumericValue(const QVariant &value);

// The display text of one cell: numbers through a number mask, dates through a date mask (or the
// default "dd.mm.yyyy" / "dd.mm.yyyy hh:nn:ss"), null as empty, the rest as text. A text that holds a
// number (some drivers hand decimals over as text) is formatted like the number when a number mask
// is given.
QString FormatDisplayValue(const QVariant &value, const QString &mask = QString());

// The spreadsheet number-format code that shows a value the way the mask does (for the export).
// Empty mask gives "General"; date masks map to their spreadsheet date code.
QString MaskToSpreadsheetFormat(const QString &mask);

inline QString FormatAmount(double value) { return FormatFloat(QString::fromLatin1(kAmountMask), value); }
inline QString FormatQuantity(double value) { return FormatFloat(QString::fromLatin1(kQuantityMask), value); }

} // namespace varendo
