#pragma once

#include "row_set.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

namespace varendo {

enum class ParamDirection { Input, Output, InputOutput, ReturnValue };

// One parameter of a stored-procedure command. Names carry the leading "@".
struct ProcParam {
    QString name;
    QMetaType::Type type = QMetaType::QString;
    ParamDirection direction = ParamDirection::Input;
    QVariant value;
    int size = 0;
};

// What answers the client's statements on one connection: the embedded central database, or the
// ODBC link to a real SQL Server. Statements are the client's own T-SQL text with ":NAME" parameters.
// Every method throws DbError on failure.
class StatementEngine {
public:
    virtual ~StatementEngine() = default;

    // Runs one statement (a query, a write, or an "EXEC proc :a,:b" call). `params` maps parameter names
    // (without the colon, compared without regard to case) to values. Returns the rows (an empty RowSet
    // without columns for statements that return none).
    virtual RowSet execute(const QString &statement, const QVariantHash &params) = 0;

    // Number of rows the last write of execute() changed.
    virtual int rowsAffected() const = 0;

    // Runs a stored-procedure command. Parameters are given in order; output values are written back
    // into `params`. Returns the procedure's rows (may be empty).
    virtual RowSet callProcedure(const QString &procedure, QList<ProcParam> &params) = 0;

    // Parameter discovery: the procedure's declared parameters in order, "@RETURN_VALUE" first.
    virtual QList<ProcParam> procedureParameters(const QString &procedure) = 0;

    // Transactions for statement sequences that must not half-happen.
    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;
};

// How to reach the central database: the pieces the connection strings are built from.
struct ConnectionSpec {
    enum class Kind { Embedded, Odbc };
    Kind kind = Kind::Embedded;
    QString host;          // embedded: the folder that holds the database file
    int port = 0;          // unused by the embedded server
    QString database;      // embedded: the file is <host>/<database>.sqlite
    QString userName;
    QString password;
    QString applicationName;
    int timeoutSeconds = 5;
};

} // namespace varendo

#include <functional>

namespace varendo {

// Opens a link of one kind. The ODBC kind is built into the foundation library; the embedded server
// registers its own at program start (EmbeddedServer::registerEngine()). `connectionName` is the
// Qt connection name to use (one per thread). Throws DbError when the link cannot be opened or the
// login is refused.
using EngineFactory =
    std::function<std::unique_ptr<StatementEngine>(const ConnectionSpec &spec, const QString &connectionName)>;

void registerEngineFactory(ConnectionSpec::Kind kind, EngineFactory factory);
std::unique_ptr<StatementEngine> openEngine(const ConnectionSpec &spec, const QString &connectionName);

} // namespace varendo
