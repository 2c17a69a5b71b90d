/*
 * Runs statements and stored procedures on SQL Server through Qt's QODBC driver. OdbcEngine owns a
 * named QSqlDatabase connection: it opens it in the constructor, fetches it again for each call
 * through db() (which throws when it is closed), and removes it in the destructor. execute
 * rewrites ":name" markers into "?" with toPositional and binds values by case-insensitive name.
 * callProcedure turns a parameter list into one batch with buildProcedureBatch and reads output
 * values back from the batch's final SELECT. Driver failures become DbError texts passed through
 * RedactSecrets, with the SQLSTATE appended when it can be read.
 */
#include "odbc_engine.h"

#include "connection_strings.h"
#include "db_error.h"
#include "installation_settings.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QSqlQuery>
#include <QSqlRecord>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace varendo {

namespace {

// A marker name starts with a letter or underscore and continues with letters, digits or
// underscores, so ":1" or ": x" are copied as plain text.
bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The SQLSTATE of the first diagnostic record of an ODBC handle (statement or connection), empty
// when there is none. Qt's error text leaves it out, but it is what tells a lost link from a bad
// statement.
QString sqlState(const QVariant &handle, SQLSMALLINT handleType)
{
    // Only a QVariant tagged "SQLHANDLE" holds a raw ODBC handle; any other handle type gives an
    // empty state.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
        return QString();
    SQLHANDLE h = *static_cast<SQLHANDLE const *>(handle.constData());
    if (!h)
        return QString();
    // The driver manager is there whenever an ODBC handle is (Qt's ODBC driver brought it); the program
    // itself does not link it, so that it starts without it.
    using GetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLCHAR *, SQLINTEGER *, SQLCHAR *,
                                     SQLSMALLINT, SQLSMALLINT *);
    // Resolved once per process in a static initializer. When the library or the symbol is
    // missing, every later call returns empty without trying again.
    static const GetDiagRec getDiagRec = [] {
        void *manager = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_LOCAL);
        return manager ? reinterpret_cast<GetDiagRec>(dlsym(manager, "SQLGetDiagRec")) : nullptr;
    }();
    if (!getDiagRec)
        return QString();
    // A SQLSTATE is five characters; the extra byte keeps the buffer terminated. Only record 1 is
    // read, and no message buffer is passed.
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN r = getDiagRec(handleType, h, 1, state, &native, nullptr, 0, &length);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return QString();
    return QString::fromLatin1(reinterpret_cast<const char *>(state)).trimmed();
}

// The driver's own message, without anything secret it may quote back, followed by the SQLSTATE of
// the failing handle when the driver gives one ("... (SQLSTATE 08S01)").
DbError driverError(const QSqlError &error, const QString &fallback, const QString &state = QString())
{
    // Uses the caller's generic text when the driver gives none; for example, an empty error with
    // state 08S01 becomes "The statement failed (SQLSTATE 08S01)".
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = fallback;
    text = RedactSecrets(text);
    if (!state.isEmpty())
        text += QStringLiteral(" (SQLSTATE ") + state + QLatin1Char(')');
    return DbError(text);
}

DbError driverError(const QSqlQuery &q, const QString &fallback)
{
    // When the query has no result object, no state is looked up and only the message text is
    // used.
    return driverError(q.lastError(), fallback, q.result() ? sqlState(q.result()->handle(), SQL_HANDLE_STMT) : QString());
}

DbError driverError(const QSqlDatabase &d, const QString &fallback)
{
    return driverError(d.lastError(), fallback, d.driver() ? sqlState(d.driver()->handle(), SQL_HANDLE_DBC) : QString());
}

// The keys were lower-cased when the hash was built, so a ":Kod" marker finds a "kod" entry.
// `found` separates a missing key from a key stored with an invalid QVariant.
QVariant lookup(const QHash<QString, QVariant> &byLowerName, const QString &name, bool *found)
{
    auto it = byLowerName.constFind(name.toLower());
    *found = it != byLowerName.constEnd();
    return *found ? it.value() : QVariant();
}

// Column names are taken from the record before the first next(). Each row then holds its values
// in the same column order, read by index.
RowSet readRows(QSqlQuery &q)
{
    const QSqlRecord rec = q.record();
    QStringList columns;
    columns.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
        columns << rec.fieldName(i);
    RowSet rows(columns);
    while (q.next()) {
        QVector<QVariant> row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.push_back(q.value(i));
        rows.addRow(std::move(row));
    }
    return rows;
}

// Moves past row counts of the procedure's inner writes to the first result with columns.
RowSet firstResult(QSqlQuery &q)
{
    // Skips results that are not a SELECT. When none remains, it returns an empty RowSet that has
    // no columns.
    while (!q.isSelect()) {
        if (!q.nextResult())
            return RowSet();
    }
    return readRows(q);
}

// Procedure names come from the program, never from input; still refuse anything that is not a plain
// (optionally schema-qualified, optionally bracketed) name, since it is placed into the call text.
bool isPlainProcedureName(const QString &name)
{
    // Accepts, for example, "Proc", "dbo.Proc" or "[dbo].[Proc_1]". It rejects spaces, semicolons,
    // a second dot, and names starting with a digit.
    static const QRegularExpression re(QStringLiteral("^(\\[?[A-Za-z_][A-Za-z0-9_]*\\]?\\.)?\\[?[A-Za-z_][A-Za-z0-9_]*\\]?$"));
    return re.match(name).hasMatch();
}

// Maps INFORMATION_SCHEMA DATA_TYPE texts, in any case, to Qt types. decimal and money become
// Double, and anything not listed, such as nvarchar or uniqueidentifier, becomes QString.
QMetaType::Type typeOfSqlServerType(const QString &dataType)
{
    const QString t = dataType.toLower();
    if (t == u"int" || t == u"smallint" || t == u"tinyint")
        return QMetaType::Int;
    if (t == u"bigint")
        return QMetaType::LongLong;
    if (t == u"bit")
        return QMetaType::Bool;
    if (t == u"float" || t == u"real" || t == u"money" || t == u"smallmoney" || t == u"decimal" || t == u"numeric")
        return QMetaType::Double;
    if (t == u"date")
        return QMetaType::QDate;
    // datetime2 and datetimeoffset also match here, because they contain "datetime".
    if (t.contains(u"datetime") || t == u"smalldatetime")
        return QMetaType::QDateTime;
    if (t == u"varbinary" || t == u"binary" || t == u"image")
        return QMetaType::QByteArray;
    return QMetaType::QString;
}


// The declared type of the T-SQL variable that carries an output or in/out parameter in the
// procedure batch.
QString sqlServerType(const ProcParam &p)
{
    switch (p.type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        return QStringLiteral("int");
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QStringLiteral("bigint");
    case QMetaType::Bool:
        return QStringLiteral("bit");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::QDate:
        return QStringLiteral("date");
    case QMetaType::QDateTime:
        return QStringLiteral("datetime");
    case QMetaType::QByteArray:
        return QStringLiteral("varbinary(max)");
    default:
        // Text types use the reported size when it is 1 to 4000, the nvarchar(n) limit, and max
        // otherwise. For example, size 50 gives nvarchar(50), while 0, -1 or 8000 give
        // nvarchar(max).
        return p.size > 0 && p.size <= 4000 ? QStringLiteral("nvarchar(%1)").arg(p.size) : QStringLiteral("nvarchar(max)");
    }
}

} // namespace

// A single pass that copies characters into sql. Quoted sections and comments are copied whole, so
// a colon inside them never becomes a marker.
PositionalStatement toPositional(const QString &statement)
{
    PositionalStatement out;
    out.sql.reserve(statement.size());
    const int n = int(statement.size());
    int i = 0;
    // An unterminated quoted section copies everything up to the end of the statement.
    auto copyUntil = [&](QChar close) {
        // copies a quoted section including its closing character; a doubled closer stays inside
        out.sql += statement.at(i++);
        while (i < n) {
            const QChar c = statement.at(i++);
            out.sql += c;
            if (c == close) {
                if (i < n && statement.at(i) == close) {
                    out.sql += statement.at(i++);
                    continue;
                }
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = statement.at(i);
        if (c == u'\'') {
            copyUntil(u'\'');
        } else if (c == u'"') {
            copyUntil(u'"');
        } else if (c == u'[') {
            copyUntil(u']');
        } else if (c == u'-' && i + 1 < n && statement.at(i + 1) == u'-') {
            // A line comment is copied up to the newline but not including it; the main loop then
            // copies the newline.
            while (i < n && statement.at(i) != u'\n')
                out.sql += statement.at(i++);
        } else if (c == u'/' && i + 1 < n && statement.at(i + 1) == u'*') {
            const int end = int(statement.indexOf(QStringLiteral("*/"), i + 2));
            // An unclosed block comment is copied through to the end of the statement.
            const int stop = end < 0 ? n : end + 2;
            out.sql += QStringView(statement).mid(i, stop - i);
            i = stop;
        } else if (c == u':' && i + 1 < n && statement.at(i + 1) == u':') {
            // A "::" pair is copied as is, so "::name" is never read as a marker.
            out.sql += QStringLiteral("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && isNameStart(statement.at(i + 1))) {
            int j = i + 1;
            while (j < n && isNameChar(statement.at(j)))
                ++j;
            // For example, "where a=:A and b=:b or c=:A" gives "where a=? and b=? or c=?" with
            // names [A, b, A].
            out.names << statement.mid(i + 1, j - i - 1);
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

// For example, "p;w" becomes "{p;w}", "a}b" becomes "{a}}b}", and "abc" is returned unchanged.
QString odbcValue(const QString &value)
{
    static const QString special = QStringLiteral(";{}=[](),?*!@ \t");
    bool needs = value.startsWith(u' ') || value.endsWith(u' ');
    for (QChar c : value) {
        if (special.contains(c)) {
            needs = true;
            break;
        }
    }
    if (!needs)
        return value;
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return QStringLiteral("{") + v + QStringLiteral("}");
}

QString odbcConnectionString(const ConnectionSpec &spec, const QString &driver)
{
    // The driver name is placed inside braces as given, while every spec value goes through
    // odbcValue. Port is written only when it is positive.
    QString s = QStringLiteral("DRIVER={") + driver + QStringLiteral("};Server=") + odbcValue(spec.host);
    if (spec.port > 0)
        s += QStringLiteral(";Port=") + QString::number(spec.port);
    s += QStringLiteral(";Database=") + odbcValue(spec.database) + QStringLiteral(";UID=") + odbcValue(spec.userName)
         + QStringLiteral(";PWD=") + odbcValue(spec.password) + QStringLiteral(";APP=") + odbcValue(spec.applicationName)
         + QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8");
    return s;
}

QString odbcDriverName()
{
    const QString name = InstallationSettings::value(QStringLiteral("Database"), QStringLiteral("OdbcDriver")).trimmed();
    return name.isEmpty() ? QStringLiteral("FreeTDS") : name;
}

OdbcEngine::OdbcEngine(const ConnectionSpec &spec, const QString &connectionName, const QString &driver)
    : m_connectionName(connectionName)
{
    // Any connection already registered under this name is removed first, so the new engine
    // replaces it.
    if (QSqlDatabase::contains(connectionName))
        QSqlDatabase::removeDatabase(connectionName);
    QString error;
    {
        // The QSqlDatabase copy lives in its own scope so that it is destroyed before
        // removeDatabase is called. Qt warns about a connection that is still in use when a copy
        // remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
        if (!db.isValid()) {
            error = QStringLiteral("The ODBC database driver (QODBC) is not installed");
        } else {
            // A timeout of zero or less means 5 seconds. The same value is used for both the login
            // timeout and the connection timeout.
            const int timeout = spec.timeoutSeconds > 0 ? spec.timeoutSeconds : 5;
            db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
            db.setDatabaseName(odbcConnectionString(spec, driver));
            if (!db.open()) {
                error = RedactSecrets(db.lastError().text().trimmed());
                if (error.isEmpty())
                    error = QStringLiteral("The database connection could not be opened");
            }
        }
    }
    // On failure the named connection is removed before throwing, because a constructor that
    // throws never runs the destructor.
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(error);
    }
}

OdbcEngine::~OdbcEngine()
{
    {
        // Looked up without reopening and closed in an inner scope, so no copy is alive when
        // removeDatabase runs.
        QSqlDatabase d = QSqlDatabase::database(m_connectionName, false);
        if (d.isValid())
            d.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase OdbcEngine::db() const
{
    // Passing open=false keeps a closed link closed, so every caller gets a DbError instead of a
    // silent reconnect.
    QSqlDatabase d = QSqlDatabase::database(m_connectionName, false);
    if (!d.isValid() || !d.isOpen())
        throw DbError(QStringLiteral("The database connection is closed"));
    return d;
}

RowSet OdbcEngine::execute(const QString &statement, const QVariantHash &params)
{
    const PositionalStatement ps = toPositional(statement);
    QHash<QString, QVariant> byLower;
    // Keys may carry a leading colon and may be in any case, so ":KOD" and "kod" both match a
    // ":Kod" marker.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        QString key = it.key();
        if (key.startsWith(u':'))
            key.remove(0, 1);
        byLower.insert(key.toLower(), it.value());
    }
    QSqlQuery q(db());
    // Forward-only lets the driver stream rows, which readRows reads once from start to end.
    q.setForwardOnly(true);
    if (!q.prepare(ps.sql))
        throw driverError(q, QStringLiteral("The statement could not be prepared"));
    // Values are bound in marker order, so a name used twice is bound twice. Keys that no marker
    // uses are ignored.
    for (const QString &name : ps.names) {
        bool found = false;
        const QVariant v = lookup(byLower, name, &found);
        if (!found)
            throw DbError(QStringLiteral("Parameter :%1 has no value").arg(name));
        q.addBindValue(v);
    }
    if (!q.exec())
        throw driverError(q, QStringLiteral("The statement failed"));
    // The count is taken from the first result, before firstResult moves past non-SELECT results.
    m_rowsAffected = q.numRowsAffected();
    return firstResult(q);
}

// For example, [return value, @a input, @b output text of size 20] gives "DECLARE @__p1 int, @__p2
// nvarchar(20)", then "EXEC @__p1 = proc ?, @__p2 OUTPUT", then "SELECT @__p1 AS [o0], @__p2 AS
// [o1]". The binds are [a's value] and outputs is [0, 2].
ProcedureBatch buildProcedureBatch(const QString &procedure, const QList<ProcParam> &params)
{
    if (!isPlainProcedureName(procedure))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(procedure));
    ProcedureBatch b;
    QStringList declarations;
    QVariantList declarationBinds;
    QStringList args;
    QVariantList argBinds;
    QStringList selected;
    QString returnVariable;
    int n = 0;
    for (int i = 0; i < params.size(); ++i) {
        const ProcParam &p = params.at(i);
        QVariant value = p.value;
        // An unset value becomes a null QVariant of the parameter's type, so the driver receives a
        // typed NULL.
        if (!value.isValid())
            value = QVariant(QMetaType(p.type));
        if (p.direction == ParamDirection::Input) {
            args << QStringLiteral("?");
            argBinds << value;
            continue;
        }
        // Variables are numbered from 1, counting only parameters that are not Input.
        const QString var = QStringLiteral("@__p%1").arg(++n);
        if (p.direction == ParamDirection::ReturnValue) {
            declarations << var + QStringLiteral(" int");
            returnVariable = var;
        } else if (p.direction == ParamDirection::InputOutput) {
            declarations << var + QStringLiteral(" ") + sqlServerType(p) + QStringLiteral(" = ?");
            declarationBinds << value;
            args << var + QStringLiteral(" OUTPUT");
        } else {
            declarations << var + QStringLiteral(" ") + sqlServerType(p);
            args << var + QStringLiteral(" OUTPUT");
        }
        // The column name o<k> is the parameter's position in outputs, matching out.value(0, k) in
        // callProcedure.
        selected << var + QStringLiteral(" AS [o%1]").arg(b.outputs.size());
        b.outputs << i;
    }
    QString call = QStringLiteral("EXEC ");
    if (!returnVariable.isEmpty())
        call += returnVariable + QStringLiteral(" = ");
    call += procedure;
    if (!args.isEmpty())
        call += QStringLiteral(" ") + args.join(QStringLiteral(", "));
    // With no outputs the batch is a bare EXEC, so the procedure's own results and row counts come
    // through unchanged.
    if (b.outputs.isEmpty()) {
        b.sql = call;
    } else {
        // SET NOCOUNT ON suppresses row-count messages while the batch runs, and SET NOCOUNT OFF
        // restores the setting at the end.
        b.sql = QStringLiteral("SET NOCOUNT ON;\nDECLARE ") + declarations.join(QStringLiteral(", ")) + QStringLiteral(";\n")
                + call + QStringLiteral(";\nSELECT ") + selected.join(QStringLiteral(", "))
                + QStringLiteral(";\nSET NOCOUNT OFF;");
    }
    // The declarations come before the EXEC in the batch text, so their binds must come before the
    // argument binds to keep the "?" order.
    b.binds = declarationBinds + argBinds;
    return b;
}

// Output values are read from a last SELECT of the batch, not through bound output buffers: SQL Server
// sends output parameters only after the procedure's rows, and the driver fills bound buffers before
// those rows are read.
RowSet OdbcEngine::callProcedure(const QString &procedure, QList<ProcParam> &params)
{
    const ProcedureBatch batch = buildProcedureBatch(procedure, params);
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(batch.sql))
        throw driverError(q, QStringLiteral("The procedure call could not be prepared"));
    for (const QVariant &v : batch.binds)
        q.addBindValue(v);
    if (!q.exec())
        throw driverError(q, QStringLiteral("The procedure call failed"));
    m_rowsAffected = q.numRowsAffected();

    // Every SELECT result is collected in order. The procedure's own rows come first and the
    // batch's output row comes last.
    QList<RowSet> results;
    do {
        if (q.isSelect())
            results << readRows(q);
    } while (q.nextResult());
    // nextResult returns false both at the normal end and on an error. lastError separates a
    // failure raised after the first result from a normal end.
    if (q.lastError().isValid())
        throw driverError(q, QStringLiteral("The procedure call failed"));

    if (!batch.outputs.isEmpty()) {
        // The output SELECT yields exactly one row. If the last result is missing or has a
        // different row count, the batch did not finish.
        if (results.isEmpty() || results.last().rowCount() != 1)
            throw DbError(QStringLiteral("Procedure %1 returned no output values").arg(procedure));
        // takeLast removes the output row, so the value returned below is the procedure's first
        // result set.
        const RowSet out = results.takeLast();
        for (int k = 0; k < batch.outputs.size(); ++k)
            params[batch.outputs.at(k)].value = out.value(0, k);
    }
    // Only the procedure's first result set is returned; any further sets are read and dropped.
    return results.isEmpty() ? RowSet() : results.first();
}

// Reads parameter metadata from INFORMATION_SCHEMA.PARAMETERS. A synthetic @RETURN_VALUE of type
// int is always placed first, as ReturnValue, so the list can be passed straight to callProcedure.
QList<ProcParam> OdbcEngine::procedureParameters(const QString &procedure)
{
    if (!isPlainProcedureName(procedure))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(procedure));
    QString name = procedure;
    QString schema;
    // Splits at the first dot; for example, "[dbo].[P]" gives schema "dbo" and name "P".
    const int dot = int(name.indexOf(u'.'));
    if (dot >= 0) {
        schema = name.left(dot);
        name = name.mid(dot + 1);
    }
    auto unbracket = [](QString s) {
        if (s.startsWith(u'['))
            s = s.mid(1, s.size() - 2);
        return s;
    };
    name = unbracket(name);
    schema = unbracket(schema);

    QSqlQuery q(db());
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT PARAMETER_NAME, DATA_TYPE, PARAMETER_MODE, CHARACTER_MAXIMUM_LENGTH "
                                 "FROM INFORMATION_SCHEMA.PARAMETERS WHERE SPECIFIC_NAME = ?");
    if (!schema.isEmpty())
        sql += QStringLiteral(" AND SPECIFIC_SCHEMA = ?");
    // Ordinal position 0 is a function's result row. Only real parameters are read, in their
    // declared order.
    sql += QStringLiteral(" AND ORDINAL_POSITION > 0 ORDER BY ORDINAL_POSITION");
    if (!q.prepare(sql))
        throw driverError(q, QStringLiteral("The parameter list could not be read"));
    q.addBindValue(name);
    if (!schema.isEmpty())
        q.addBindValue(schema);
    if (!q.exec())
        throw driverError(q, QStringLiteral("The parameter list could not be read"));

    QList<ProcParam> out;
    ProcParam ret;
    ret.name = QStringLiteral("@RETURN_VALUE");
    ret.type = QMetaType::Int;
    ret.direction = ParamDirection::ReturnValue;
    out << ret;
    while (q.next()) {
        ProcParam p;
        p.name = q.value(0).toString();
        p.type = typeOfSqlServerType(q.value(1).toString());
        const QString mode = q.value(2).toString().trimmed().toUpper();
        // "IN", or any other mode text, maps to Input.
        p.direction = mode == u"OUT" ? ParamDirection::Output
                      : mode == u"INOUT" ? ParamDirection::InputOutput
                                         : ParamDirection::Input;
        // A NULL length, as for non-text types, gives size 0. A length of -1 is kept as is, and
        // sqlServerType then picks nvarchar(max) for it.
        p.size = q.value(3).isNull() ? 0 : q.value(3).toInt();
        out << p;
    }
    // A procedure without parameters is also a procedure; ask once whether it exists at all.
    if (out.size() == 1) {
        // Throws only when the count succeeds and is 0. If the query fails, the list of just the
        // return value is returned. The check matches the name without the schema.
        QSqlQuery e(db());
        e.prepare(QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_NAME = ?"));
        e.addBindValue(name);
        if (e.exec() && e.next() && e.value(0).toInt() == 0)
            throw DbError(QStringLiteral("Procedure %1 not found").arg(procedure));
    }
    return out;
}

void OdbcEngine::beginTransaction()
{
    // Like every transaction call, this fetches the link through db(), so a closed link throws
    // before the driver is asked. Driver failures carry the connection handle's SQLSTATE.
    QSqlDatabase d = db();
    if (!d.transaction())
        throw driverError(d, QStringLiteral("The transaction could not be started"));
}

void OdbcEngine::commit()
{
    QSqlDatabase d = db();
    if (!d.commit())
        throw driverError(d, QStringLiteral("The transaction could not be committed"));
}

void OdbcEngine::rollback()
{
    QSqlDatabase d = db();
    if (!d.rollback())
        throw driverError(d, QStringLiteral("The transaction could not be rolled back"));
}

// isOpen and close never throw, unlike db(). close keeps the registration, so any later call that
// goes through db() throws "The database connection is closed".
bool OdbcEngine::isOpen() const
{
    const QSqlDatabase d = QSqlDatabase::database(m_connectionName, false);
    return d.isValid() && d.isOpen();
}

void OdbcEngine::close()
{
    QSqlDatabase d = QSqlDatabase::database(m_connectionName, false);
    if (d.isValid())
        d.close();
}

void registerOdbcEngine()
{
    // odbcDriverName is called each time the factory runs, so the driver name is read for every
    // new engine.
    registerEngineFactory(ConnectionSpec::Kind::Odbc, [](const ConnectionSpec &spec, const QString &name) {
        return std::unique_ptr<StatementEngine>(std::make_unique<OdbcEngine>(spec, name, odbcDriverName()));
    });
}

} // namespace varendo
