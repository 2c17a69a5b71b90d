#pragma once

#include <QString>

namespace varendo {

// The amount in Turkish words as printed on invoices.
// mode 0: "<lira>.TL / <kuruş>.KR ", mode 1: "<lira>.TL ", mode 2: "<kuruş>.KR ".
// The amount is first written with up to 15 significant digits and '.' as decimal separator (the same
// text on every locale); the kuruş part is cut after two decimals, not rounded (12.349 -> 34).
// Outside the range 0 .. 999 999 999 999 999 (negative, NaN, infinite, or a value written in exponent
// form such as 1e15 or 0.00001) and for any other mode the result is an empty text.
QString AmountToWords(double amount, int mode);

} // namespace varendo
