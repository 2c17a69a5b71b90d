#pragma once
// The bare counterpart of a procedure call in the benchmarks: the statements the procedure ran on the
// link, recorded as SQLite ran them (each with its bound values written in), then prepared once and
// stepped again through sqlite3 directly, every column of every row read. Whatever the embedded server
// does around them (dialect, parameter handling, procedure logic in C++, row sets) is the difference.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace varendo::bench {

// Statements written out by a benchmark, each prepared once on first use and kept for the run.
struct BarePreparedCache {
    sqlite3 *db;
    QHash<QString, sqlite3_stmt *> cache;

    sqlite3_stmt *prepare(const QString &sql)
    {
        if (auto *s = cache.value(sql))
            return s;
        sqlite3_stmt *s = nullptr;
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v3(db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
        cache.insert(sql, s);
        return s;
    }
};

class StatementRecorder {
public:
    explicit StatementRecorder(sqlite3 *db) : m_db(db) {}
    ~StatementRecorder() { stop(); }

    void start()
    {
        m_statements.clear();
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementRecorder::trace, this);
    }
    void stop() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    const QList<QByteArray> &statements() const { return m_statements; }

private:
    static int trace(unsigned type, void *self, void *p, void *x)
    {
        if (type != SQLITE_TRACE_STMT)
            return 0;
        auto *r = static_cast<StatementRecorder *>(self);
        auto *st = static_cast<sqlite3_stmt *>(p);
        const char *text = static_cast<const char *>(x);
        // A trigger's statements ("-- TRIGGER ...") and statements a server function runs while another
        // statement is being stepped are part of that statement's work, not statements of their own.
        if (text && text[0] == '-' && text[1] == '-')
            return 0;
        for (sqlite3_stmt *other = sqlite3_next_stmt(r->m_db, nullptr); other; other = sqlite3_next_stmt(r->m_db, other))
            if (other != st && sqlite3_stmt_busy(other))
                return 0;
        char *expanded = sqlite3_expanded_sql(st);
        if (expanded) {
            r->m_statements << QByteArray(expanded);
            sqlite3_free(expanded);
        }
        return 0;
    }
    sqlite3 *m_db;
    QList<QByteArray> m_statements;
};

// The recorded statements, prepared once; run() steps them in order.
class BareReplay {
public:
    BareReplay(sqlite3 *db, const QList<QByteArray> &statements) : m_db(db)
    {
        for (const QByteArray &sql : statements) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "bare prepare failed: %s\n  %s\n", sqlite3_errmsg(db), sql.left(300).constData());
                std::exit(2);
            }
            m_statements << st;
        }
    }
    ~BareReplay()
    {
        for (sqlite3_stmt *st : m_statements)
            sqlite3_finalize(st);
    }
    int size() const { return int(m_statements.size()); }

    // Steps every statement to its end, reading every column of every row; a failing step ends the
    // benchmark. `keep` names a column whose values of the statement with the most rows are returned.
    QStringList run(const char *keep = nullptr)
    {
        QStringList kept;
        int most = -1;
        qint64 sink = 0; // what the values add up to: reading them cannot be left out
        for (sqlite3_stmt *st : m_statements) {
            const int cols = sqlite3_column_count(st);
            int keepCol = -1;
            for (int c = 0; keep && c < cols; ++c)
                if (sqlite3_stricmp(sqlite3_column_name(st, c), keep) == 0)
                    keepCol = c;
            QStringList values;
            int rows = 0;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                ++rows;
                for (int c = 0; c < cols; ++c) {
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER: sink += sqlite3_column_int64(st, c); break;
                    case SQLITE_FLOAT: sink += qint64(sqlite3_column_double(st, c)); break;
                    case SQLITE_TEXT: sink += sqlite3_column_bytes16(st, c); sqlite3_column_text16(st, c); break;
                    case SQLITE_BLOB: sink += sqlite3_column_bytes(st, c); sqlite3_column_blob(st, c); break;
                    default: break;
                    }
                }
                if (keepCol >= 0)
                    values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, keepCol)));
            }
            if (rc != SQLITE_DONE) {
                std::fprintf(stderr, "bare step failed: %s\n  %s\n", sqlite3_errmsg(m_db), sqlite3_sql(st));
                std::exit(2);
            }
            sqlite3_reset(st);
            m_sink += sink;
            if (keepCol >= 0 && rows > most) {
                most = rows;
                kept = values;
            }
        }
        return kept;
    }

private:
    sqlite3 *m_db;
    QList<sqlite3_stmt *> m_statements;
public:
    qint64 m_sink = 0;
};

} // namespace varendo::bench
