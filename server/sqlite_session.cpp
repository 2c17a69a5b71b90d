/*
 * Runs T-SQL and stored-procedure calls on one SQLite connection taken from a QSqlDatabase's
 * driver. execute() translates the text once (cached per text) into either plain SQL, run by
 * runSql(), or a procedure call whose arguments are matched, coerced and defaulted before
 * runProcedure() runs the registered body. runSql() prepares and keeps the first statement, binds
 * it, steps it to the end, then runs any statements after ";" uncached. Procedure bodies reach the
 * session through ProcContext, whose statements take unmatched :names from the procedure's own
 * values. The statement cache, the translation cache, their last-hit pointers, the text-column set
 * and the transaction depth are all session state, so a session serves one thread at a time.
 */
#include "sqlite_session.h"

#include "db_error.h"
#include "server_functions.h"

#include <QSqlDriver>
#include <QStringEncoder>
#include <QVariant>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace varendo::server {

namespace {

// Waiting for a locked file. SQLite's own busy time-out sleeps in growing steps (1, 2, 5, 10, 15 ...
// up to 100 ms), so a workstation that finds the file locked by another one's write often sleeps long
// after that write is done; with ten workstations the waits pile up. The writes here hold the lock
// for a few milliseconds: try again after 1 ms for the first 20 tries, then every 2 ms, then every
// 5 ms, until the connection's time-out has passed. `data` carries the time-out in milliseconds; the
// start of the wait is per thread (a connection is used by one thread at a time).
int waitForLock(void *data, int count)
{
    // SQLite passes the number of earlier calls for the same lock, so count 0 marks the start of a
    // new wait; the start is kept per thread rather than per connection.
    thread_local std::chrono::steady_clock::time_point since;
    const auto now = std::chrono::steady_clock::now();
    if (count == 0)
        since = now;
    // The time-out travels in the user-data pointer itself, as an integer stored by
    // setBusyTimeout().
    const auto timeout = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(data));
    if (now - since >= timeout)
        return 0;
    // For example, calls 0 to 19 sleep 1 ms, calls 20 to 59 sleep 2 ms, and later calls sleep 5
    // ms. Returning 0 instead makes the pending step report SQLITE_BUSY.
    std::this_thread::sleep_for(std::chrono::milliseconds(count < 20 ? 1 : count < 60 ? 2 : 5));
    return 1;
}

void setBusyTimeout(sqlite3 *handle, int timeoutMs)
{
    // A negative time-out becomes 0, so the first call already finds the time-out passed and gives
    // up at once. A busy handler replaces any busy time-out set earlier on the handle.
    sqlite3_busy_handler(handle, waitForLock, reinterpret_cast<void *>(std::intptr_t(qMax(0, timeoutMs))));
}

// When either cache reaches its limit, it is emptied as a whole rather than trimmed entry by
// entry.
constexpr int StatementCacheLimit = 512;
constexpr int TranslationCacheLimit = 4096;

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The driver exposes its native handle as a QVariant. The type-name check rejects drivers
    // other than SQLite, and a null pointer means the connection is not open.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The embedded server needs an open SQLite connection"));
    sqlite3 *h = *static_cast<sqlite3 *const *>(v.data());
    if (!h)
        throw DbError(QStringLiteral("The embedded server needs an open SQLite connection"));
    return h;
}

// Looks a statement parameter up by name without regard to case: an exact key first (the usual case),
// then a scan.
const QVariant *findParam(const QVariantHash &params, const QString &name)
{
    // `name` comes without its prefix, from Prepared::paramNames. A caller's key ":Name" is
    // therefore found only by the scan, which strips ':' or '@' and compares without case.
    auto it = params.constFind(name);
    if (it != params.constEnd())
        return &*it;
    for (auto i = params.constBegin(); i != params.constEnd(); ++i) {
        QStringView key(i.key());
        if (key.startsWith(u':') || key.startsWith(u'@'))
            key = key.mid(1);
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return &*i;
    }
    return nullptr;
}

// A real number given for an integer parameter: its whole part, or the overflow error for what has
// none in the 64-bit range (1e300, inf, nan: the conversion would be undefined).
qlonglong wholeNumber(double d, const char *from)
{
    // Written as a negated range test so that NaN, for which every comparison is false, also
    // fails. 2^63 is exactly representable as a double. Values inside the range are truncated
    // toward zero, so 12.7 gives 12.
    if (!(d > -9223372036854775808.0 && d < 9223372036854775808.0))
        throw DbError(QStringLiteral("Arithmetic overflow error converting %1 to data type int.").arg(QLatin1StringView(from)));
    return qlonglong(d);
}

// Converts a procedure argument to the type its declaration names. A null or invalid value stays
// null for every type. Errors carry SQL Server's wording.
QVariant coerce(const QVariant &v, QMetaType::Type type)
{
    if (v.isNull() || !v.isValid())
        return QVariant();
    switch (type) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short: {
        // Text is tried as an integer first, then as a real number, which is truncated. For
        // example, " 12.7 " fails toLongLong, parses as 12.7 and gives 12, while "abc" throws.
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const QString t = v.toString().trimmed();
            const qlonglong n = t.toLongLong(&ok);
            if (ok)
                return n;
            const double d = t.toDouble(&ok);
            if (ok)
                return wholeNumber(d, "nvarchar");
            // Empty text fails both parses and becomes 0 instead of an error.
            if (t.isEmpty())
                return qlonglong(0);
            throw DbError(QStringLiteral("Error converting data type nvarchar to int."));
        }
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return wholeNumber(v.toDouble(), "float");
        return v.toLongLong();
    }
    case QMetaType::Bool:
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            // Only "1", "-1", "E" and any case of "true" count as true; "0", "H" or any other text
            // gives 0. The result is an integer so that it binds as 0 or 1.
            return qlonglong(t == u"1" || t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"E" || t == u"-1");
        }
        return qlonglong(v.toBool() ? 1 : 0);
    case QMetaType::Double:
    case QMetaType::Float:
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok && !v.toString().trimmed().isEmpty())
                throw DbError(QStringLiteral("Error converting data type nvarchar to float."));
            return d;
        }
        return v.toDouble();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        if (v.typeId() == QMetaType::QString) {
            const QDateTime dt = fromServerDateTime(v.toString());
            if (!dt.isValid())
                throw DbError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
            return dt;
        }
        return v;
    // Dates and byte arrays keep their type even when text is declared. bindValue() then writes
    // the dates through toServerDateTime() rather than through QVariant's own text form.
    case QMetaType::QString:
        switch (v.typeId()) {
        case QMetaType::QString: // the usual case: shares the caller's text
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QByteArray:
            return v;
        default:
            return v.toString();
        }
    default:
        return v;
    }
}

// Binds text as UTF-8 (the database's encoding) from `buffer`, which the statement keeps using
// (SQLITE_STATIC) until the parameter is bound again or the statement is finalized: no copy inside
// SQLite, and no UTF-16 -> UTF-8 translation when the value meets a column or an index.
void bindText(sqlite3_stmt *st, int index, QStringView text, QByteArray &buffer)
{
    QStringEncoder encoder(QStringEncoder::Utf8);
    // requiredSpace() is an upper bound; the real length comes from the end pointer
    // appendToBuffer() returns. At least one byte is allocated so the buffer has storage even for
    // empty text.
    buffer.resize(qMax<qsizetype>(1, encoder.requiredSpace(text.size())));
    char *end = encoder.appendToBuffer(buffer.data(), text);
    sqlite3_bind_text(st, index, buffer.constData(), int(end - buffer.constData()), SQLITE_STATIC);
}

void bindValue(sqlite3_stmt *st, int index, const QVariant &v, QByteArray &buffer)
{
    // Both a default-constructed QVariant and a typed null bind SQL NULL.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    // The blob is copied by SQLite (SQLITE_TRANSIENT) because `b` is a local that dies on return.
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    // Dates and moments become the server's text form, the same form the date functions produce,
    // so they compare with stored values as text.
    case QMetaType::QDate: {
        const QByteArray t = toServerDateTime(v.toDate()).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = toServerDateTime(v.toDateTime()).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QTime: {
        const QByteArray t = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    // The QString is read in place from the variant's storage and encoded into this parameter's
    // kept buffer, with no temporary QString.
    case QMetaType::QString:
        bindText(st, index, *static_cast<const QString *>(v.constData()), buffer);
        return;
    default: {
        // Any other type goes through its QVariant text form as UTF-16, which SQLite copies.
        const QString s = v.toString();
        sqlite3_bind_text16(st, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

// One compiled statement with what runSql() needs to run it again. Its destructor finalizes the
// statement. The statement cache owns cached entries; the caller of prepare() owns uncached ones.
struct SqliteSession::Prepared {
    sqlite3_stmt *stmt = nullptr;
    QStringList paramNames; // without the ":" / "@" / "$"
    QList<QByteArray> textBuffers; // per parameter: the bound UTF-8 text (kept, and reused, while bound)
    QStringList columns;
    // Decides whether runSql() reads the change counters at all; a read-only statement reports -1
    // changes.
    bool readOnly = true;
    QString rest; // statements after the first one (";"), trimmed
    ~Prepared() { sqlite3_finalize(stmt); }
};

// The translator gets two look-ups: whether a name is a registered procedure, and whether a column
// name is a text column (read from the schema on first use).
SqliteSession::SqliteSession(QSqlDatabase db, SessionInfo info)
    : m_db(std::move(db)),
      m_handle(handleOf(m_db)),
      m_info(std::move(info)),
      m_translator([](QStringView n) { return ProcedureRegistry::instance().contains(n); },
                   [this](QStringView n) { return isTextColumn(n); })
{
    // keepStatements is set because this session finalizes the functions' kept statements itself,
    // in clearCaches() and in the destructor.
    m_functions = installServerFunctions(m_handle);
    m_functions->spid = m_info.spid;
    m_functions->databaseName = m_info.databaseName;
    m_functions->keepStatements = true;
    setBusyTimeout(m_handle, m_info.busyTimeoutMs);
}

SqliteSession::~SqliteSession()
{
    // The caches go first, so that no prepared statement of this session is left open once the
    // destructor has run.
    clearCaches();
    if (m_functions) {
        m_functions->finalizeStatements();
        m_functions->keepStatements = false;
    }
}

void SqliteSession::setInfo(const SessionInfo &info)
{
    // The function state and the busy handler copy from SessionInfo, so both are refreshed along
    // with it.
    m_info = info;
    m_functions->spid = info.spid;
    m_functions->databaseName = info.databaseName;
    setBusyTimeout(m_handle, info.busyTimeoutMs);
}

void SqliteSession::clearCaches()
{
    // The last-hit pointers are dropped before the entries they point into are deleted. Clearing
    // m_textColumnsLoaded makes the next isTextColumn() read the schema again.
    m_lastPrepared = nullptr;
    m_lastSql.clear();
    m_lastTranslation = nullptr;
    m_lastTsql.clear();
    qDeleteAll(m_statements);
    m_statements.clear();
    m_translations.clear();
    m_textColumns.clear();
    m_textColumnsLoaded = false;
    if (m_functions)
        m_functions->finalizeStatements();
}

[[noreturn]] void SqliteSession::fail(int rc, const QString &context) const
{
    // Extended result codes keep the primary code in their low byte; for example,
    // SQLITE_BUSY_SNAPSHOT (517) & 0xFF is 5, SQLITE_BUSY.
    const int primary = rc & 0xFF;
    QString msg = QString::fromUtf8(sqlite3_errmsg(m_handle));
    // The time-out is shown in whole seconds by integer division, so 2500 ms reads as 2.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        msg = QStringLiteral("The database is busy: another program kept it locked for more than %1 seconds (%2).")
                  .arg(m_info.busyTimeoutMs / 1000)
                  .arg(msg);
    else if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        msg = QStringLiteral("The database file is damaged or is not a database (%1).").arg(msg);
    // `context`, when given, is put directly in front of the message, with no separator added.
    if (!context.isEmpty())
        msg = context + msg;
    throw DbError(msg);
}

// With `cache`, the statement is kept under its full text and marked persistent; without it, the
// caller must delete the result. The result is null when the text holds no statement, for example
// only whitespace or comments.
SqliteSession::Prepared *SqliteSession::prepare(const QString &sql, bool cache)
{
    if (cache) {
        // The same text object as last time (its buffer is kept alive by m_lastSql, so equal data
        // pointers mean equal text): no hashing.
        if (m_lastPrepared && sql.constData() == m_lastSql.constData() && sql.size() == m_lastSql.size())
            return m_lastPrepared;
        // Equal text in a different QString object is found here by hashing. It then becomes the
        // new last hit.
        if (Prepared *p = m_statements.value(sql)) {
            m_lastSql = sql;
            m_lastPrepared = p;
            return p;
        }
    }
    auto p = std::make_unique<Prepared>();
    const char16_t *tail = nullptr;
    // The length is in bytes, two per UTF-16 unit. `tail` receives the first unit after the first
    // statement.
    const int rc = sqlite3_prepare16_v3(m_handle, sql.utf16(), int(sql.size() * 2), cache ? SQLITE_PREPARE_PERSISTENT : 0,
                                        &p->stmt, reinterpret_cast<const void **>(&tail));
    // fail() throws; the unique_ptr then frees the half-built entry.
    if (rc != SQLITE_OK)
        fail(rc);
    if (!p->stmt)
        return nullptr;
    if (tail) {
        // `used` counts UTF-16 units consumed by the first statement. For example, "UPDATE t SET a
        // = 1; ; SELECT 1" leaves rest "SELECT 1": the text is trimmed and each leading ';' is
        // stripped.
        const qsizetype used = reinterpret_cast<const QChar *>(tail) - sql.constData();
        if (used >= 0 && used < sql.size()) {
            p->rest = sql.mid(used).trimmed();
            while (p->rest.startsWith(u';'))
                p->rest = p->rest.mid(1).trimmed();
        }
    }
    const int nParams = sqlite3_bind_parameter_count(p->stmt);
    for (int i = 1; i <= nParams; ++i) {
        // SQLite returns each parameter name with its prefix, which name + 1 drops. A bare ? has
        // no name. A name used twice shares one index, so it appears once in paramNames.
        const char *name = sqlite3_bind_parameter_name(p->stmt, i);
        if (!name)
            throw DbError(QStringLiteral("Positional parameters (?) are not supported; name every parameter."));
        p->paramNames << QString::fromUtf8(name + 1);
    }
    const int nCols = sqlite3_column_count(p->stmt);
    p->columns.reserve(nCols);
    for (int i = 0; i < nCols; ++i)
        p->columns << QString::fromUtf8(sqlite3_column_name(p->stmt, i));
    p->readOnly = sqlite3_stmt_readonly(p->stmt) != 0;
    Prepared *raw = p.release();
    if (cache) {
        // The whole cache is dropped. m_lastPrepared is cleared first because it points at one of
        // the entries being deleted.
        if (m_statements.size() >= StatementCacheLimit) {
            m_lastPrepared = nullptr;
            qDeleteAll(m_statements);
            m_statements.clear();
        }
        m_statements.insert(sql, raw);
        m_lastSql = sql;
        m_lastPrepared = raw;
    }
    return raw;
}

void SqliteSession::bind(Prepared &p, const QVariantHash &params, const ProcContext *procedure)
{
    // One kept text buffer per parameter, sized once per statement.
    if (p.textBuffers.size() != p.paramNames.size())
        p.textBuffers.resize(p.paramNames.size());
    const bool anyParams = !params.isEmpty(); // a procedure's statements mostly take their values from it
    for (int i = 0; i < p.paramNames.size(); ++i) {
        const QString &name = p.paramNames.at(i);
        if (const QVariant *v = anyParams ? findParam(params, name) : nullptr) {
            bindValue(p.stmt, i + 1, *v, p.textBuffers[i]);
            continue;
        }
        if (procedure) {
            const int k = procedure->procedure().indexOf(name);
            if (k >= 0) {
                bindValue(p.stmt, i + 1, procedure->values().at(k), p.textBuffers[i]);
                continue;
            }
        }
        throw DbError(QStringLiteral("No value given for the statement parameter :%1.").arg(name));
    }
}

// Reads every row, typing each value by its storage class. On an error the statement is reset
// before fail() throws. `changedRows` only reflects whether the statement can write, not whether
// it did.
RowSet SqliteSession::step(Prepared &p, bool &changedRows)
{
    RowSet rows(p.columns);
    const int nCols = int(p.columns.size());
    sqlite3_stmt *st = p.stmt;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            sqlite3_reset(st);
            fail(rc);
        }
        QVector<QVariant> row(nCols);
        for (int c = 0; c < nCols; ++c) {
            // The column's value read directly (a session is used by one thread at a time, so the
            // unprotected value is safe): one look-up per column instead of one per access.
            sqlite3_value *v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                row[c] = qlonglong(sqlite3_value_int64(v));
                break;
            case SQLITE_FLOAT:
                row[c] = sqlite3_value_double(v);
                break;
            case SQLITE_TEXT: {
                // UTF-8 as stored: one conversion (Qt's), no UTF-16 copy made inside SQLite first.
                const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
                // The byte count is taken after sqlite3_value_text(), so it measures the UTF-8
                // form just returned.
                row[c] = QString::fromUtf8(t, sqlite3_value_bytes(v));
                break;
            }
            case SQLITE_BLOB:
                row[c] = QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
                break;
            default:
                row[c] = QVariant();
                break;
            }
        }
        rows.addRow(std::move(row));
    }
    // Every path out of step() leaves the statement reset, so the cached statement can be bound
    // and run again.
    changedRows = !p.readOnly;
    sqlite3_reset(st);
    return rows;
}

// `changes` receives the number of rows changed, or -1 when the statements only read.
RowSet SqliteSession::runSql(const QString &sql, const QVariantHash &params, const ProcContext *procedure, int *changes)
{
    // The usual case: one statement, prepared once and kept.
    Prepared *p = prepare(sql, true);
    if (!p) {
        if (changes)
            *changes = 0;
        return RowSet();
    }
    // step() leaves every statement reset, and bind() sets every parameter or throws.
    bind(*p, params, procedure);
    bool wrote = false;
    // The total is read only for a statement that can write, since only then is it compared
    // afterwards.
    const qint64 before = p->readOnly ? 0 : sqlite3_total_changes64(m_handle);
    RowSet rows = step(*p, wrote);
    // Rows the statement itself changed: what triggers changed besides does not count (an UPDATE of
    // one row whose trigger touches it again changed one row).
    auto ownChanges = [this](qint64 totalBefore) {
        return sqlite3_total_changes64(m_handle) == totalBefore ? 0 : int(sqlite3_changes64(m_handle));
    };
    if (changes)
        *changes = wrote ? ownChanges(before) : -1;

    // Further statements after ";" run in order; the last one that returns columns gives the rows.
    QString rest = p->rest;
    // Statements after the first are prepared uncached on every run and freed by `extra`. A rest
    // holding only comments prepares to null and ends the loop.
    while (!rest.isEmpty()) {
        std::unique_ptr<Prepared> extra(prepare(rest, false));
        if (!extra)
            break;
        bind(*extra, params, procedure);
        const qint64 b2 = sqlite3_total_changes64(m_handle);
        RowSet r = step(*extra, wrote);
        // With "INSERT ...; SELECT last_insert_rowid()", the SELECT's row is returned, while
        // *changes keeps the INSERT's count because the SELECT cannot write.
        if (!extra->columns.isEmpty())
            rows = std::move(r);
        if (changes && wrote)
            *changes = ownChanges(b2);
        rest = extra->rest;
    }
    return rows;
}

bool SqliteSession::isTextColumn(QStringView name)
{
    if (!m_textColumnsLoaded)
        loadTextColumns();
    // Names are compared in upper case against every column of every table and view, whatever the
    // table.
    return m_textColumns.contains(name.toString().toUpper());
}

void SqliteSession::loadTextColumns()
{
    // Set before preparing, so a schema query that fails to prepare leaves an empty set instead of
    // being tried again on every call.
    m_textColumnsLoaded = true;
    QSet<QString> text, numeric;
    sqlite3_stmt *st = nullptr;
    const char *sql = "SELECT p.name, p.type FROM sqlite_schema s, pragma_table_info(s.name) p "
                      "WHERE s.type IN ('table','view')";
    if (sqlite3_prepare_v2(m_handle, sql, -1, &st, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString col = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).toUpper();
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toUpper();
        // Types containing CHAR, TEXT or CLOB count as text. An empty declared type counts as
        // neither text nor numeric.
        if (type.contains(u"CHAR") || type.contains(u"TEXT") || type.contains(u"CLOB"))
            text.insert(col);
        else if (!type.isEmpty())
            numeric.insert(col);
    }
    sqlite3_finalize(st);
    // A name with a non-text type in any table or view is removed, so only names that are text
    // everywhere they occur count as text.
    for (const QString &c : numeric)
        text.remove(c);
    m_textColumns = std::move(text);
}

// Returns the translation of `tsql`, made once per distinct text. When the cache reaches its limit
// it is emptied, and the last-hit pointer is cleared first.
const Translation &SqliteSession::translate(const QString &tsql)
{
    // The same text object as last time: no hashing (m_lastTsql keeps its buffer alive).
    if (m_lastTranslation && tsql.constData() == m_lastTsql.constData() && tsql.size() == m_lastTsql.size())
        return *m_lastTranslation;
    auto it = m_translations.find(tsql);
    if (it == m_translations.end()) {
        Translation t = m_translator.translate(tsql);
        if (m_translations.size() >= TranslationCacheLimit) {
            m_lastTranslation = nullptr;
            m_translations.clear();
        }
        it = m_translations.insert(tsql, std::move(t)); // may move other entries: m_lastTranslation is reset below
    }
    m_lastTsql = tsql;
    m_lastTranslation = &*it;
    return *it;
}

RowSet SqliteSession::query(const QString &sql, const QVariantHash &params, const ProcContext *procedure)
{
    // Without a change counter, no totals are read for the changes.
    return runSql(sql, params, procedure, nullptr);
}

int SqliteSession::exec(const QString &sql, const QVariantHash &params, const ProcContext *procedure)
{
    int changes = 0;
    runSql(sql, params, procedure, &changes);
    // A read-only statement's -1 is reported as 0.
    return changes < 0 ? 0 : changes;
}

qint64 SqliteSession::lastInsertId() const { return sqlite3_last_insert_rowid(m_handle); }

// ProcContext carries the argument values and gives the body its statements. Rows affected come
// from the difference in total changes, so rows changed by triggers and nested calls count too.
RowSet SqliteSession::runProcedure(const ProcedureDef &def, QList<QVariant> values, ProcContext **, QList<QVariant> *valuesOut,
                                   int *returnValue)
{
    ProcContext ctx(*this, def, std::move(values));
    const qint64 before = def.writes() ? sqlite3_total_changes64(m_handle) : 0;
    RowSet rows;
    if (def.writes()) {
        // All or nothing: a transaction of its own, or a savepoint inside the caller's.
        const bool own = sqlite3_get_autocommit(m_handle) != 0;
        exec(own ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT procedure_call"));
        try {
            rows = def.body(ctx);
            exec(own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE procedure_call"));
        } catch (...) {
            if (own) {
                // Some errors end the transaction inside SQLite already; ROLLBACK is sent only
                // when one is still open, since it would fail otherwise.
                if (!sqlite3_get_autocommit(m_handle))
                    sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
            } else {
                // ROLLBACK TO undoes the procedure's changes but keeps the savepoint; RELEASE then
                // removes it. The caller's transaction stays open.
                sqlite3_exec(m_handle, "ROLLBACK TO procedure_call; RELEASE procedure_call", nullptr, nullptr, nullptr);
            }
            throw;
        }
    } else {
        rows = def.body(ctx);
    }
    // A procedure declared read-only reports no count, as SQL Server does for a SELECT.
    m_rowsAffected = def.writes() ? int(sqlite3_total_changes64(m_handle) - before) : -1;
    if (valuesOut) {
        *valuesOut = std::move(ctx.m_values);
    } else if (m_spareValues.capacity() == 0) {
        // Kept for the next call; a call made from inside this one found none and made its own.
        m_spareValues = std::move(ctx.m_values);
        m_spareValues.clear();
    }
    if (returnValue)
        *returnValue = ctx.returnValue();
    return rows;
}

RowSet SqliteSession::execute(const QString &tsql, const QVariantHash &params)
{
    // The cached Translation is modified in place, so the procedure lookup below runs once per
    // distinct text.
    Translation &t = const_cast<Translation &>(translate(tsql));
    if (t.kind == Translation::Kind::Sql) {
        int changes = 0;
        // For plain SQL, m_rowsAffected can be -1 when the statements only read.
        RowSet rows = runSql(t.sql, params, nullptr, &changes);
        m_rowsAffected = changes;
        return rows;
    }
    if (!t.resolved) {
        t.resolved = ProcedureRegistry::instance().find(t.procedure);
        if (!t.resolved)
            throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(t.procedure));
    }
    const ProcedureDef *def = t.resolved;
    const int n = int(def->params.size());
    // Positional arguments fill parameters in order, and only unnamed arguments advance
    // `position`; for example, "EXEC p 5, @c = 'x'" gives 5 to the first parameter and 'x' to @c.
    QList<QVariant> values = std::move(m_spareValues); // empty; its buffer is reused when large enough
    values.resize(n);
    QVarLengthArray<bool, 32> given(n, false);
    int position = 0;
    for (const CallArgument &arg : t.arguments) {
        int index;
        if (arg.name.isEmpty()) {
            index = position++;
            if (index >= n)
                throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def->name));
        } else {
            index = def->indexOf(arg.name);
            if (index < 0)
                throw DbError(QStringLiteral("@%1 is not a parameter for procedure %2.").arg(arg.name, def->name));
        }
        const ProcParamDecl &decl = def->params.at(index);
        switch (arg.kind) {
        // A :name argument takes the caller's value for that name. A Default argument leaves the
        // parameter to the loop below.
        case CallArgument::Kind::Parameter: {
            const QVariant *v = findParam(params, arg.parameter);
            if (!v)
                throw DbError(QStringLiteral("No value given for the statement parameter :%1.").arg(arg.parameter));
            values[index] = coerce(*v, decl.type);
            given[index] = true;
            break;
        }
        case CallArgument::Kind::Literal:
            values[index] = coerce(arg.value, decl.type);
            given[index] = true;
            break;
        case CallArgument::Kind::Default:
            break;
        }
    }
    // Each parameter still unset takes its declared default. A missing input parameter without one
    // is an error. An output parameter without one stays null.
    for (int i = 0; i < n; ++i) {
        if (given[i])
            continue;
        const ProcParamDecl &decl = def->params.at(i);
        if (decl.hasDefault)
            values[i] = decl.defaultValue;
        else if (decl.direction == ParamDirection::Input)
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                              .arg(def->name, decl.name));
    }
    // With no valuesOut, runProcedure keeps the values list as m_spareValues for the next call.
    return runProcedure(*def, std::move(values), nullptr, nullptr, nullptr);
}

RowSet SqliteSession::callProcedure(const QString &procedure, QList<ProcParam> &params)
{
    // Only the part after the last '.' is kept, then one pair of brackets is removed; for example,
    // "dbo.[Stok]" becomes "Stok".
    QString name = procedure.trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    const ProcedureDef *def = ProcedureRegistry::instance().find(name);
    if (!def)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    const int n = int(def->params.size());
    QList<QVariant> values(n);
    QVector<bool> given(n, false);
    QVector<int> target(params.size(), -1);
    int position = 0;
    for (int i = 0; i < params.size(); ++i) {
        const ProcParam &p = params.at(i);
        if (p.direction == ParamDirection::ReturnValue)
            continue;
        QStringView pname(p.name);
        if (pname.startsWith(u'@'))
            pname = pname.mid(1);
        // Here every entry except the return value advances `position`, named or not. An unnamed
        // entry takes the slot matching its place among those entries.
        int index = pname.isEmpty() ? position : def->indexOf(pname);
        ++position;
        if (index < 0 || index >= n)
            throw DbError(pname.isEmpty()
                              ? QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def->name)
                              : QStringLiteral("@%1 is not a parameter for procedure %2.").arg(pname.toString(), def->name));
        // target records which procedure parameter each list entry fed, so output values can be
        // copied back to the same entries afterwards.
        target[i] = index;
        values[index] = coerce(p.value, def->params.at(index).type);
        given[index] = true;
    }
    for (int i = 0; i < n; ++i) {
        if (given[i])
            continue;
        const ProcParamDecl &decl = def->params.at(i);
        if (decl.hasDefault)
            values[i] = decl.defaultValue;
        else if (decl.direction == ParamDirection::Input)
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                              .arg(def->name, decl.name));
    }
    QList<QVariant> out;
    int returnValue = 0;
    // `out` receives the final values, including those the body set through setOutput().
    RowSet rows = runProcedure(*def, std::move(values), nullptr, &out, &returnValue);
    // ReturnValue entries receive the body's return value. Output and InputOutput entries receive
    // their parameter's final value.
    for (int i = 0; i < params.size(); ++i) {
        ProcParam &p = params[i];
        if (p.direction == ParamDirection::ReturnValue)
            p.value = returnValue;
        else if ((p.direction == ParamDirection::Output || p.direction == ParamDirection::InputOutput) && target[i] >= 0)
            p.value = out.at(target[i]);
    }
    return rows;
}

QList<ProcParam> SqliteSession::procedureParameters(const QString &procedure) const
{
    QString name = procedure.trimmed();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1);
    const ProcedureDef *def = ProcedureRegistry::instance().find(name);
    if (!def)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    QList<ProcParam> list;
    ProcParam ret;
    ret.name = QStringLiteral("@RETURN_VALUE");
    ret.type = QMetaType::Int;
    ret.direction = ParamDirection::ReturnValue;
    list << ret;
    for (const ProcParamDecl &d : def->params) {
        ProcParam p;
        p.name = u'@' + d.name;
        p.type = d.type;
        p.direction = d.direction;
        p.size = d.size;
        p.value = d.hasDefault ? d.defaultValue : QVariant();
        list << p;
    }
    return list;
}

void SqliteSession::beginTransaction()
{
    // Only the outermost call begins, and only when no transaction is open yet. IMMEDIATE takes
    // the write lock at BEGIN, so a busy file is reported there rather than at the first write.
    if (m_transactionDepth == 0 && sqlite3_get_autocommit(m_handle)) {
        const int rc = sqlite3_exec(m_handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            fail(rc);
    }
    ++m_transactionDepth;
}

void SqliteSession::commit()
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    // With depth 2, the first commit only lowers the depth; the second sends COMMIT. When COMMIT
    // fails, the transaction is rolled back before fail() throws.
    if (--m_transactionDepth == 0 && !sqlite3_get_autocommit(m_handle)) {
        const int rc = sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
            fail(rc);
        }
    }
}

void SqliteSession::rollback()
{
    // A transaction opened by SQL text, with depth 0, may still be rolled back here. Any depth is
    // undone at once.
    if (m_transactionDepth == 0 && sqlite3_get_autocommit(m_handle))
        throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    m_transactionDepth = 0;
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Reports SQLite's own state, so a transaction begun by SQL text counts too.
bool SqliteSession::inTransaction() const { return !sqlite3_get_autocommit(m_handle); }

// ---------- ProcedureRegistry / ProcContext

int ProcedureDef::indexOf(QStringView paramName) const
{
    // Accepts the name with or without its '@' or ':' prefix.
    if (paramName.startsWith(u'@') || paramName.startsWith(u':'))
        paramName = paramName.mid(1);
    // Statements usually spell a name as it was declared: an exact comparison is a length check and a
    // memcmp, the case-insensitive one folds every character. Names differ in more than case, so the
    // first pass finds the same parameter as the second.
    for (int i = 0; i < params.size(); ++i)
        if (QStringView(params.at(i).name) == paramName)
            return i;
    // The second pass runs only when no exact match was found.
    for (int i = 0; i < params.size(); ++i)
        if (QStringView(params.at(i).name).compare(paramName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void registerAllProcedureGroups(ProcedureRegistry &registry); // generated by CMake

ProcedureRegistry &ProcedureRegistry::instance()
{
    // Built and filled once, on first use; the local static makes that first initialization
    // thread-safe. The registry is never deleted.
    static ProcedureRegistry *registry = [] {
        auto *r = new ProcedureRegistry;
        registerAllProcedureGroups(*r);
        return r;
    }();
    return *registry;
}

void ProcedureRegistry::add(ProcedureDef def)
{
    // Names are kept in upper case, so look-ups ignore case.
    const QString key = def.name.toUpper();
    // A name added twice overwrites the existing definition in place, so pointers handed out by
    // find() stay valid and see the new definition.
    if (auto it = m_procs.find(key); it != m_procs.end())
        **it = std::move(def);
    else
        m_procs.insert(key, std::make_shared<ProcedureDef>(std::move(def)));
}

const ProcedureDef *ProcedureRegistry::find(QStringView name) const
{
    auto it = m_procs.constFind(name.toString().toUpper());
    return it == m_procs.constEnd() ? nullptr : it->get();
}

QList<const ProcedureDef *> ProcedureRegistry::all() const
{
    QList<const ProcedureDef *> list;
    for (const auto &d : m_procs)
        list << d.get();
    // The result is sorted by name without regard to case, independent of the hash order.
    std::sort(list.begin(), list.end(), [](const ProcedureDef *a, const ProcedureDef *b) {
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

const QVariant &ProcContext::value(QStringView name) const
{
    // An unknown name throws instead of returning null.
    const int i = m_def.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Procedure %1 has no parameter @%2.").arg(m_def.name, name.toString()));
    return m_values.at(i);
}

QString ProcContext::text(QStringView name) const { return value(name).toString(); }
int ProcContext::integer(QStringView name) const { return value(name).toInt(); }
double ProcContext::real(QStringView name) const { return value(name).toDouble(); }

bool ProcContext::flag(QStringView name) const
{
    const QVariant &v = value(name);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t == u"1" || t == u"E" || t == u"-1" || t.compare(u"true", Qt::CaseInsensitive) == 0;
    }
    return v.toLongLong() != 0;
}

void ProcContext::setOutput(QStringView name, const QVariant &value)
{
    // The new value replaces the parameter's, and runProcedure() hands the values back to the
    // caller.
    const int i = m_def.indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Procedure %1 has no parameter @%2.").arg(m_def.name, name.toString()));
    m_values[i] = value;
}

// Passing this lets the body's statements bind :names from the procedure's own values when the
// given params lack them.
RowSet ProcContext::query(const QString &sql, const QVariantHash &params) { return m_session.query(sql, params, this); }
int ProcContext::exec(const QString &sql, const QVariantHash &params) { return m_session.exec(sql, params, this); }

QVariant ProcContext::scalar(const QString &sql, const QVariantHash &params)
{
    // Returns the first column of the first row, or null when there is no row or no column.
    const RowSet r = m_session.query(sql, params, this);
    if (r.rowCount() == 0 || r.columnCount() == 0)
        return QVariant();
    return r.value(0, 0);
}

qint64 ProcContext::lastInsertId() const { return m_session.lastInsertId(); }
int ProcContext::spid() const { return m_session.info().spid; }
QString ProcContext::applicationName() const { return m_session.info().applicationName; }
QString ProcContext::loginName() const { return m_session.info().loginName; }
QString ProcContext::databaseName() const { return m_session.info().databaseName; }

} // namespace varendo::server
