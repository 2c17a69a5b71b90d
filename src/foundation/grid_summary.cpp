/*
 * Computes footer summaries over one field of a row set and formats them as footer text.
 * ComputeSummary walks the rows once and skips nulls; it uses numberOf for Sum and Average and
 * compareValues for Min and Max. SummaryText then applies the summary's mask and caption.
 */
#include "grid_summary.h"

#include "display_format.h"

#include <QDateTime>
#include <optional>

namespace varendo {

namespace {

// Bools give 1 or 0. A text counts only when all of it, trimmed, parses: " 12.5 " gives 12.5,
// while "12 kg" gives nothing.
std::optional<double> numberOf(const QVariant &v)
{
    if (IsNumericValue(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// Orders two non-null values: numbers by value, dates by time, the rest as text.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Numbers are tried first, so the texts "9" and "10" order as 9 < 10 rather than as text.
    const auto na = numberOf(a), nb = numberOf(b);
    if (na && nb)
        return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    const bool da = a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate;
    const bool db = b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate;
    if (da && db) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed kinds, such as a number against a word, compare as case-sensitive text.
    return QString::compare(a.toString(), b.toString());
}

} // namespace

QVariant ComputeSummary(const RowSet &rows, const QString &fieldName, SummaryKind kind)
{
    const int column = rows.columnIndex(fieldName);
    if (column < 0 || kind == SummaryKind::None)
        return QVariant();
    double sum = 0;
    int count = 0;
    int numeric = 0;
    QVariant best;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariant &v = rows.value(r, column);
        if (!v.isValid() || v.isNull())
            continue;
        // count takes in non-numeric values, while numeric takes only the numeric ones: for "a", 4
        // and 6, Count is 3, Sum 10 and Average 5.
        ++count;
        if (const auto n = numberOf(v)) {
            sum += *n;
            ++numeric;
        }
        if (kind == SummaryKind::Min || kind == SummaryKind::Max) {
            if (!best.isValid()) {
                best = v;
            } else {
                // The strict comparison keeps the earlier row on ties.
                const int c = compareValues(v, best);
                if ((kind == SummaryKind::Min && c < 0) || (kind == SummaryKind::Max && c > 0))
                    best = v;
            }
        }
    }
    switch (kind) {
    case SummaryKind::Count:
        return count;
    case SummaryKind::Sum:
        return sum;
    case SummaryKind::Average:
        return numeric == 0 ? QVariant() : QVariant(sum / numeric);
    case SummaryKind::Min:
    case SummaryKind::Max:
        return best;
    case SummaryKind::None:
        break;
    }
    return QVariant();
}

QString SummaryText(const GridSummary &summary, const QVariant &value)
{
    QString text;
    if (summary.kind == SummaryKind::Count && summary.format.isEmpty())
        text = QString::number(value.toLongLong());
    else
        text = FormatDisplayValue(value, summary.format);
    if (summary.displayText.isEmpty())
        return text;
    return summary.displayText + QStringLiteral(": ") + text;
}

} // namespace varendo
