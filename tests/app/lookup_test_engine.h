/*
 * Opens a private in-memory SQLite connection and registers af_EngChange on it as a two-argument
 * SQL function. The function upper-cases text and folds Turkish letters to Latin ones. execute
 * strips "dbo.", binds named parameters and returns a RowSet, recording the statement and
 * parameters in lastStatement and lastParams for inspection. run executes setup SQL without
 * parameters. Procedure calls throw DbError, while transactions and rowsAffected do nothing.
 */
#pragma once
// A small stand-in for the central database in the lookup tests: an in-memory SQLite database that
// answers the lookup statements (drops the "dbo." owner prefix and provides af_EngChange).

#include "db_error.h"
#include "statement_engine.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QUuid>
#include <sqlite3.h>

namespace varendo::test {

inline QString engFold(const QString &s)
{
    QString out;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'Ş': case u'ş': case 0x00DE: case 0x00FE: out += u'S'; break;
        case u'İ': case u'ı': case 0x00DD: case 0x00FD: out += u'I'; break;
        case u'Ğ': case u'ğ': case 0x00D0: case 0x00F0: out += u'G'; break;
        case u'Ç': case u'ç': out += u'C'; break;
        case u'Ö': case u'ö': out += u'O'; break;
        case u'Ü': case u'ü': out += u'U'; break;
        default: out += c.toUpper();
        }
    }
    return out;
}

class SqliteLookupEngine : public StatementEngine {
public:
    // A UUID connection name lets several engines exist at once without clashing in QSqlDatabase's
    // global connection registry.
    SqliteLookupEngine()
        : m_name(QUuid::createUuid().toString())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        if (!m_db.open())
            throw DbError(m_db.lastError().text());
        // The driver handle holds a pointer to the sqlite3 connection. af_EngChange is registered
        // on that connection only, with exactly two arguments, and engChange ignores the second
        // one.
        auto *handle = *static_cast<sqlite3 **>(m_db.driver()->handle().data());
        sqlite3_create_function_v2(handle, "af_EngChange", 2, SQLITE_UTF8, nullptr, &engChange, nullptr, nullptr,
                                   nullptr);
    }
    ~SqliteLookupEngine() override
    {
        m_db.close();
        // The member copy is dropped before removeDatabase, because Qt warns about, and keeps, a
        // connection that still has a copy in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }

    QString lastStatement;
    QVariantHash lastParams;

    void run(const QString &sql)
    {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            throw DbError(q.lastError().text());
    }

    RowSet execute(const QString &statement, const QVariantHash &params) override
    {
        lastStatement = statement;
        lastParams = params;
        QString sql = statement;
        // Removes every "dbo.", in any case and anywhere in the text, not only before table names.
        sql.replace(QStringLiteral("dbo."), QString(), Qt::CaseInsensitive);
        QSqlQuery q(m_db);
        if (!q.prepare(sql))
            throw DbError(q.lastError().text());
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bindValue(u':' + it.key(), it.value());
        if (!q.exec())
            throw DbError(q.lastError().text());
        // Column names come from the result record, so a statement without a result set gives a
        // RowSet with no columns and no rows.
        QSqlRecord rec = q.record();
        QStringList cols;
        for (int i = 0; i < rec.count(); ++i)
            cols << rec.fieldName(i);
        RowSet rows(cols);
        while (q.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < rec.count(); ++i)
                row << q.value(i);
            rows.addRow(row);
        }
        return rows;
    }
    int rowsAffected() const override { return 0; }
    RowSet callProcedure(const QString &, QList<ProcParam> &) override { throw DbError(QStringLiteral("no procedures")); }
    QList<ProcParam> procedureParameters(const QString &) override { return {}; }
    void beginTransaction() override {}
    void commit() override {}
    void rollback() override {}
    bool isOpen() const override { return m_db.isOpen(); }
    void close() override { m_db.close(); }

private:
    // A NULL first argument returns NULL. Any other value is read as UTF-8 text, folded, and
    // returned with SQLITE_TRANSIENT so SQLite copies the bytes before the local QByteArray is
    // freed.
    static void engChange(sqlite3_context *ctx, int, sqlite3_value **argv)
    {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString in = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
        const QByteArray out = engFold(in).toUtf8();
        sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    }

    QString m_name;
    QSqlDatabase m_db;
};

} // namespace varendo::test
