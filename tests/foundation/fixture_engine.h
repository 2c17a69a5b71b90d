/*
 * Implements a StatementEngine for tests over a named Qt SQLite connection. execute() sends
 * statements that begin with EXEC to handlers in the public procedures map and records each such
 * call in calls. It prepares every other statement through QSqlQuery, binding its parameters by
 * name. The object keeps only the connection name, looks the connection up on each call, and
 * removes it when destroyed. makeRows builds a RowSet for handlers to return.
 */
#pragma once
// A small StatementEngine for the foundation's tests: plain QSQLITE for ordinary statements, and
// "EXEC name ..." answered by handlers the test registers (the central database's procedures are not
// part of these units). Not a stand-in for the embedded server.

#include "db_error.h"
#include "statement_engine.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>

namespace varendo::test {

using ProcHandler = std::function<RowSet(const QVariantHash &params)>;

class FixtureEngine : public StatementEngine {
public:
    // Opens (and creates, when `create`) the SQLite file. Throws DbError when it cannot be opened.
    FixtureEngine(const QString &file, const QString &connectionName, bool create = true) : m_name(connectionName)
    {
        // With create false, a missing file is refused before addDatabase, because opening a
        // SQLite file that does not exist would create an empty one.
        if (!create && !QFileInfo::exists(file))
            throw DbError(QStringLiteral("Database file not found"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(file);
        if (!db.open()) {
            const QString e = db.lastError().text();
            // The error text is read and the local handle dropped before removeDatabase, since Qt
            // keeps the connection registered while any QSqlDatabase copy of it is still alive.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DbError(e);
        }
    }
    ~FixtureEngine() override
    {
        {
            // The inner scope ends this handle before removeDatabase, for the same reason as in
            // the constructor.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    // Keys must be upper case, because execute upper-cases the captured name before the lookup:
    // "EXEC ap_Logout" finds "AP_LOGOUT".
    QHash<QString, ProcHandler> procedures; // upper-case name -> handler
    // Holds the name as written in the statement, not upper-cased, so a call appears as
    // "ap_Logout".
    QList<QPair<QString, QVariantHash>> calls; // every EXEC with its parameters

    RowSet execute(const QString &statement, const QVariantHash &params) override
    {
        // Checked first, so after close() both the EXEC path and the SQL path throw.
        if (!isOpen())
            throw DbError(QStringLiteral("cannot perform this operation on a closed dataset"));
        // Compiled once for all instances. It matches EXEC after optional leading whitespace in
        // any case and captures only the name. The rest of the statement is ignored, so a handler
        // sees only params.
        static const QRegularExpression exec(QStringLiteral("^\\s*EXEC\\s+([A-Za-z_0-9]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = exec.match(statement);
        if (m.hasMatch()) {
            // The call is recorded before the lookup, so an EXEC with no registered handler still
            // appears in calls.
            calls.append({m.captured(1), params});
            auto it = procedures.constFind(m.captured(1).toUpper());
            if (it == procedures.constEnd())
                throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(m.captured(1)));
            // The handler's RowSet is returned as it is, and m_rows is left at the value from the
            // last SQL statement.
            return it.value()(params);
        }
        // Passing false looks the connection up without reopening it.
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(statement))
            throw DbError(q.lastError().text());
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            q.bindValue(QStringLiteral(":") + it.key(), it.value());
        if (!q.exec())
            throw DbError(q.lastError().text());
        m_rows = q.numRowsAffected();
        RowSet rows;
        // A statement that is not a select gives a RowSet with no columns and no rows.
        if (q.isSelect()) {
            const QSqlRecord r = q.record();
            QStringList cols;
            for (int i = 0; i < r.count(); ++i)
                cols << r.fieldName(i);
            rows = RowSet(cols);
            while (q.next()) {
                QVector<QVariant> row;
                for (int i = 0; i < cols.size(); ++i)
                    row << q.value(i);
                rows.addRow(row);
            }
        }
        return rows;
    }
    int rowsAffected() const override { return m_rows; }
    RowSet callProcedure(const QString &procedure, QList<ProcParam> &params) override
    {
        throw DbError(QStringLiteral("not supported by the fixture: ") + procedure);
    }
    QList<ProcParam> procedureParameters(const QString &procedure) override
    {
        throw DbError(QStringLiteral("not supported by the fixture: ") + procedure);
    }
    void beginTransaction() override { QSqlDatabase::database(m_name, false).transaction(); }
    void commit() override { QSqlDatabase::database(m_name, false).commit(); }
    void rollback() override { QSqlDatabase::database(m_name, false).rollback(); }
    bool isOpen() const override
    {
        // isValid is false once the name has been removed or was never added.
        const QSqlDatabase db = QSqlDatabase::database(m_name, false);
        return db.isValid() && db.isOpen();
    }
    void close() override { QSqlDatabase::database(m_name, false).close(); }

    // Runs a script of ";"-separated statements (fixtures).
    void script(const QString &sql)
    {
        // The script is split at every ';', including one inside a quoted value. Pieces made only
        // of whitespace, such as the text after the last ';', are skipped.
        for (const QString &s : sql.split(u';', Qt::SkipEmptyParts)) {
            if (!s.trimmed().isEmpty())
                execute(s, {});
        }
    }

private:
    QString m_name;
    int m_rows = 0;
};

// A one-row (or empty) result with the given columns.
inline RowSet makeRows(const QStringList &columns, const QList<QVector<QVariant>> &rows)
{
    // Adds each given row in order. An empty list gives the columns with no rows.
    RowSet rs(columns);
    for (const auto &r : rows)
        rs.addRow(r);
    return rs;
}

} // namespace varendo::test
