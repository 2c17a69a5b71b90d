#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace varendo {

// The rows a statement returned, held in memory. Columns are found by name without regard to case,
// as the central server's collation treats them.
class RowSet {
public:
    RowSet() = default;
    explicit RowSet(QStringList columns) : m_columns(std::move(columns)) {}

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // -1 when the column is missing.
    int columnIndex(QStringView name) const;
    bool hasColumn(QStringView name) const { return columnIndex(name) >= 0; }

    const QVariant &value(int row, int column) const { return m_rows.at(row).at(column); }
    // Throws DbError naming the column when it does not exist.
    const QVariant &value(int row, QStringView column) const;

    void addRow(QVector<QVariant> row) { m_rows.push_back(std::move(row)); }
    QVector<QVariant> &row(int i) { return m_rows[i]; }
    const QVector<QVariant> &row(int i) const { return m_rows.at(i); }
    void reserve(int n) { m_rows.reserve(n); }

private:
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
};

} // namespace varendo
