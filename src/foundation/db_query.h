#pragma once
// The thin statement layer every form uses: a statement text with named parameters, or a
// stored-procedure command, run on one StatementEngine. Failures throw DbError.

#include "row_set.h"
#include "statement_engine.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantHash>

namespace varendo {

// Values the server sends as flags: 1, "1", true (and "true"/"True" as some drivers write bits).
bool asBool(const QVariant &value);
// The server's yes/no texts count as true only when exactly "E".
inline bool isE(const QVariant &value) { return !value.isNull() && value.toString() == QLatin1String("E"); }
// NULL-safe conversions: NULL gives empty text, 0, 0.0.
QString asText(const QVariant &value);
int asInt(const QVariant &value);
double asReal(const QVariant &value);

// A cursor over the rows of one result. Positioned before the first row after a run; next() moves on.
class RowCursor {
public:
    const RowSet &rows() const { return m_rows; }
    int rowCount() const { return m_rows.rowCount(); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Moves to the next row; false when there is none (the cursor then stays past the end).
    bool next();
    // Moves to the first row; false when the result is empty.
    bool first();
    int at() const { return m_pos; }
    bool onRow() const { return m_pos >= 0 && m_pos < m_rows.rowCount(); }

    bool hasColumn(QStringView name) const { return m_rows.hasColumn(name); }
    // Column of the current row by name, without regard to case. Throws DbError when the column is
    // missing or the cursor is not on a row.
    const QVariant &value(QStringView column) const;
    QString text(QStringView column) const { return asText(value(column)); }
    int integer(QStringView column) const { return asInt(value(column)); }
    double real(QStringView column) const { return asReal(value(column)); }
    bool flag(QStringView column) const { return asBool(value(column)); }

protected:
    void setRows(RowSet rows)
    {
        m_rows = std::move(rows);
        m_pos = -1;
    }

private:
    RowSet m_rows;
    int m_pos = -1;
};

// A statement with ":NAME" parameters, e.g. "select * from VW_CARI where cari_kod=:cari_kod".
class DbQuery : public RowCursor {
public:
    explicit DbQuery(StatementEngine &engine, const QString &sql = QString());

    // Sets a new statement text and forgets the bound values and the last result.
    void prepare(const QString &sql);
    const QString &sql() const { return m_sql; }

    // Binds a value by name; "X" and ":X" name the same parameter.
    DbQuery &bind(const QString &name, const QVariant &value);
    void clearBindings() { m_params.clear(); }
    const QVariantHash &bindings() const { return m_params; }

    // Runs the statement; the cursor is placed before the first row. Throws DbError.
    const RowSet &exec();
    // Number of rows the statement changed (writes).
    int rowsAffected() const { return m_rowsAffected; }

    StatementEngine &engine() const { return *m_engine; }

private:
    StatementEngine *m_engine;
    QString m_sql;
    QVariantHash m_params;
    int m_rowsAffected = 0;
};

// A stored-procedure command: parameters created by name ("@X") in order, or fetched from the server,
// then set by name; output values read back after the run.
class StoredProcCommand : public RowCursor {
public:
    explicit StoredProcCommand(StatementEngine &engine, const QString &procedure = QString());

    void setProcedure(const QString &procedure) { m_procedure = procedure; }
    const QString &procedure() const { return m_procedure; }

    void clearParameters() { m_params.clear(); }
    // Appends a parameter; `name` is given with its "@" (one is added when missing).
    void addParameter(const QString &name, QMetaType::Type type, ParamDirection direction = ParamDirection::Input,
                      const QVariant &value = QVariant(), int size = 0);
    // Replaces the list with the procedure's declared parameters (parameter discovery).
    void refreshParameters();
    // Sets the value of an existing parameter ("@X" or "X", without regard to case). Throws DbError
    // when the command has no such parameter.
    void setParameter(const QString &name, const QVariant &value);
    const QList<ProcParam> &parameters() const { return m_params; }

    // Runs the command; the cursor is placed before the first returned row. Throws DbError.
    const RowSet &exec();
    // Value of a parameter after the run (output values). Throws DbError for an unknown name.
    QVariant output(const QString &name) const;

private:
    int indexOf(const QString &name) const;

    StatementEngine *m_engine;
    QString m_procedure;
    QList<ProcParam> m_params;
};

} // namespace varendo

namespace varendo {
// A value as an SQL string literal: in single quotes, each quote doubled. The one routine for values
// that must travel inside a statement's text (statements sent through the ERP component).
QString SqlQuoted(const QString &text);
} // namespace varendo
