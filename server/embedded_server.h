#pragma once
// The embedded central database: one SQLite file (WAL mode, busy time-out) that stands in for the
// distributor's SQL Server. The client talks to it through EmbeddedEngine (a StatementEngine), which
// translates the client's T-SQL, dispatches procedure calls to the procedure table and registers every
// open link in the file so that other processes see who is online.
//
// System tables (schema/00_system.sql): sys_info, sys_logins, sys_connections (+ the views
// sys_sysprocesses, sys_dm_exec_connections, sys_dm_exec_sessions that master.sys.* statements read).
// ap_LoginKontrolNew records each login in TB_LOGIN (BAGLANTIID) of the business schema.

#include "sqlite_session.h"
#include "statement_engine.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

namespace varendo::server {

struct ServerFunctionState;

// StatementEngine of the embedded server: one connection (one thread).
class EmbeddedEngine : public StatementEngine {
public:
    // Takes over an open, installed connection. With `ownsConnection` the Qt connection is closed and
    // removed by close(); the connection's row in sys_connections (info.spid) is removed too.
    EmbeddedEngine(std::unique_ptr<SqliteSession> session, QString connectionName, bool ownsConnection);
    ~EmbeddedEngine() override;

    RowSet execute(const QString &statement, const QVariantHash &params) override;
    int rowsAffected() const override;
    RowSet callProcedure(const QString &procedure, QList<ProcParam> &params) override;
    QList<ProcParam> procedureParameters(const QString &procedure) override;
    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool isOpen() const override { return m_session != nullptr; }
    void close() override;

    SqliteSession &session(); // throws DbError when closed

private:
    std::unique_ptr<SqliteSession> m_session;
    QString m_connectionName;
    bool m_ownsConnection;
};

class EmbeddedServer {
public:
    // Registers the server functions on an open QSQLITE connection. The session object of a connection
    // (SqliteSession) does this itself; call it for plain QSqlDatabase work that uses the functions.
    static std::shared_ptr<ServerFunctionState> install(QSqlDatabase &db);

    // Registers the factory for ConnectionSpec::Kind::Embedded (call once at program start).
    static void registerEngine();

    // <spec.host>/<spec.database>.sqlite
    static QString databaseFile(const ConnectionSpec &spec);

    // Opens a link: the file must exist (it is never created here), the login must match the
    // installation's login. Throws DbError ("Login failed for user '<name>'.", a missing or damaged file,
    // a busy file).
    static std::unique_ptr<EmbeddedEngine> open(const ConnectionSpec &spec, const QString &connectionName);

    struct CreateOptions {
        bool demoData = true;   // false: the schema only
        int scale = 1;
        int products = 0;       // > 0: override the product count of the scale (tests)
        int customers = 0;
        std::function<void(int percent, const QString &step)> progress;
    };
    // Creates a new database file: system schema, login, the business schema and (optionally) the demo
    // data. Throws DbError when the file exists already or anything fails (the half-made file is removed).
    static void createDatabase(const QString &path, const QString &login, const QString &password,
                               const CreateOptions &options);

    // The system tables (schema/00_system.sql); safe to run again.
    static void createSystemSchema(QSqlDatabase &db);
    // Sets (or replaces) a database login. The password is stored as a salted PBKDF2-SHA256 hash.
    static void setLogin(QSqlDatabase &db, const QString &login, const QString &password);
    // True when the login exists and the password matches.
    static bool checkLogin(QSqlDatabase &db, const QString &login, const QString &password);
};

} // namespace varendo::server
