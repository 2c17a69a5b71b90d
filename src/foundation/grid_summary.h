#pragma once

#include "row_set.h"

#include <QString>
#include <QVariant>

namespace varendo {

// Footer summary kinds, numbered as the lists' footer definitions number them.
enum class SummaryKind { None = 0, Sum = 1, Min = 2, Max = 3, Count = 4, Average = 5 };

// One footer summary of a list: the field it sums, the text shown before the value and the mask the
// value is shown with (see display_format.h).
struct GridSummary {
    QString fieldName;
    QString displayText;
    SummaryKind kind = SummaryKind::Sum;
    QString format;
};

// The summary value over all rows. Null values are skipped (Count counts the non-null values);
// texts holding numbers count as numbers. Sum of no value is 0; Average, Min and Max of no value are
// null. Min and Max also work on dates and texts. A missing field gives null.
QVariant ComputeSummary(const RowSet &rows, const QString &fieldName, SummaryKind kind);

// The footer text: "<display text>: <value>" (or the value alone when the display text is empty),
// the value shown through the summary's mask; a count without mask is shown as a whole number.
QString SummaryText(const GridSummary &summary, const QVariant &value);

} // namespace varendo
