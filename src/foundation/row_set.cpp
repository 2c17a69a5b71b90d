/*
 * Finds columns by name with a linear, case-insensitive scan. Looking up a value by name throws
 * for a missing column.
 */
#include "row_set.h"

#include "db_error.h"

namespace varendo {

int RowSet::columnIndex(QStringView name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        // The first match wins, so with columns "ID" and "id" both names resolve to the first.
        if (QStringView(m_columns.at(i)).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QVariant &RowSet::value(int row, QStringView column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError(QStringLiteral("Column '%1' not found in the result").arg(column.toString()));
    // The row index is not checked here; only the column name is.
    return m_rows.at(row).at(c);
}

} // namespace varendo
