#pragma once
// One open connection of the embedded server: runs the client's statements (translated from T-SQL),
// dispatches procedure calls to the procedure table, and runs the procedures' own SQLite statements.
// Prepared statements and translations are cached per connection, so a repeated statement costs a hash
// look-up, the bindings and SQLite's own work.

#include "procedure_registry.h"
#include "row_set.h"
#include "statement_engine.h"
#include "tsql_translator.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace varendo::server {

struct ServerFunctionState;

// Who is on the other end of a connection.
struct SessionInfo {
    int spid = 0;                 // row id in sys_connections; 0 when not registered
    QString applicationName;      // the client's application-name tag
    QString loginName;            // database login
    QString databaseName;         // the catalog name the client asked for (DB_NAME())
    int busyTimeoutMs = 5000;
};

class SqliteSession {
public:
    // `db` is an open QSQLITE connection; the server functions are installed on it here.
    explicit SqliteSession(QSqlDatabase db, SessionInfo info = {});
    ~SqliteSession();
    SqliteSession(const SqliteSession &) = delete;
    SqliteSession &operator=(const SqliteSession &) = delete;

    sqlite3 *handle() const { return m_handle; }
    QSqlDatabase database() const { return m_db; }
    const SessionInfo &info() const { return m_info; }
    void setInfo(const SessionInfo &info);

    // --- the client's dialect (T-SQL text, ":NAME" parameters, "EXEC proc ...")
    RowSet execute(const QString &tsql, const QVariantHash &params);
    RowSet callProcedure(const QString &procedure, QList<ProcParam> &params);
    QList<ProcParam> procedureParameters(const QString &procedure) const;
    int rowsAffected() const { return m_rowsAffected; }
    // The translation of a statement (cached). Throws DbError for what cannot be translated.
    const Translation &translate(const QString &tsql);

    // --- SQLite's own dialect (procedures, internal work). `procedure` supplies values for names not in
    // `params`.
    RowSet query(const QString &sql, const QVariantHash &params = {}, const ProcContext *procedure = nullptr);
    int exec(const QString &sql, const QVariantHash &params = {}, const ProcContext *procedure = nullptr);
    qint64 lastInsertId() const;

    // --- transactions (nested begin/commit pairs count; rollback ends the whole transaction)
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Forgets cached statements and the schema knowledge (after the schema changed).
    void clearCaches();

private:
    struct Prepared;
    Prepared *prepare(const QString &sql, bool cache);
    void bind(Prepared &p, const QVariantHash &params, const ProcContext *procedure);
    RowSet step(Prepared &p, bool &changedRows);
    RowSet runSql(const QString &sql, const QVariantHash &params, const ProcContext *procedure, int *changes);
    RowSet runProcedure(const ProcedureDef &def, QList<QVariant> values, ProcContext **ctxOut, QList<QVariant> *valuesOut,
                        int *returnValue);
    [[noreturn]] void fail(int rc, const QString &context = QString()) const;
    bool isTextColumn(QStringView name);
    void loadTextColumns();

    QSqlDatabase m_db;
    sqlite3 *m_handle = nullptr;
    SessionInfo m_info;
    std::shared_ptr<ServerFunctionState> m_functions;
    QHash<QString, Prepared *> m_statements;
    QString m_lastSql;               // the text of m_lastPrepared (shared with the caller's string)
    Prepared *m_lastPrepared = nullptr;
    QHash<QString, Translation> m_translations;
    QString m_lastTsql;                       // the text of m_lastTranslation (shared with the caller's string)
    Translation *m_lastTranslation = nullptr; // valid until m_translations changes
    QSet<QString> m_textColumns; // upper-case names of columns declared as text (and never as numbers)
    bool m_textColumnsLoaded = false;
    TsqlTranslator m_translator;
    int m_rowsAffected = 0;
    int m_transactionDepth = 0;
    QList<QVariant> m_spareValues; // a procedure call's value list, kept for the next call (no allocation)
};

// Dates and times of the embedded server are text, local time: a moment 'yyyy-MM-dd HH:mm:ss.zzz'
// (strftime('%Y-%m-%d %H:%M:%f','now','localtime') in SQL), a date 'yyyy-MM-dd'. Bound QDateTime values
// are written in the first form (at midnight: the date alone), QDate values in the second; results
// come back as the stored text.
inline constexpr const char *DateTimeFormat = "yyyy-MM-dd HH:mm:ss.zzz";
inline constexpr const char *DateFormat = "yyyy-MM-dd";

} // namespace varendo::server
