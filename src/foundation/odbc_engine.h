#pragma once
// The link to a real SQL Server: Qt's QODBC driver over unixODBC and the FreeTDS driver.

#include "statement_engine.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace varendo {

// A ":NAME" statement turned into the "?" form ODBC understands. Names are in marker order (a name
// used twice appears twice). Quoted texts, [bracketed] and "quoted" names and comments are left alone.
struct PositionalStatement {
    QString sql;
    QStringList names;
};
PositionalStatement toPositional(const QString &statement);

// A stored-procedure command as one T-SQL batch: input values as markers, output and in/out parameters
// as variables passed with OUTPUT and selected at the end ("[o0]", "[o1]"... in `outputs` order, which
// holds the indexes of those parameters), the return value through "EXEC @v = name".
struct ProcedureBatch {
    QString sql;
    QVariantList binds;
    QList<int> outputs;
};
ProcedureBatch buildProcedureBatch(const QString &procedure, const QList<ProcParam> &params);

// One value of an ODBC connection string: enclosed in braces (inner "}" doubled) when it holds a
// character that would otherwise end or change the attribute.
QString odbcValue(const QString &value);

// The DSN-less connection string for a spec. Holds the password: never log or show it.
QString odbcConnectionString(const ConnectionSpec &spec, const QString &driver);

// Driver name from installation.ini [Database] OdbcDriver, default "FreeTDS".
QString odbcDriverName();

class OdbcEngine : public StatementEngine {
public:
    // Opens the link; throws DbError (the driver's message, never the connection string).
    OdbcEngine(const ConnectionSpec &spec, const QString &connectionName, const QString &driver);
    ~OdbcEngine() override;

    RowSet execute(const QString &statement, const QVariantHash &params) override;
    int rowsAffected() const override { return m_rowsAffected; }
    RowSet callProcedure(const QString &procedure, QList<ProcParam> &params) override;
    QList<ProcParam> procedureParameters(const QString &procedure) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool isOpen() const override;
    void close() override;

private:
    QSqlDatabase db() const;

    QString m_connectionName;
    int m_rowsAffected = 0;
};

// Registers the ODBC kind with openEngine(). Safe to call more than once.
void registerOdbcEngine();

} // namespace varendo
