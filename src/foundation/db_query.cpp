/*
 * Converts loosely typed result values into fixed C++ types, where null or invalid gives false, an
 * empty string, or 0. It also walks a RowSet with a cursor and runs SQL text or stored procedures
 * through a StatementEngine. DbQuery and StoredProcCommand both report each run to
 * ConnectionState, success or DbError, before rethrowing the error. SqlQuoted builds a quoted SQL
 * string literal.
 */
#include "db_query.h"

#include "connection_state.h"
#include "db_error.h"

#include "db_error.h"

namespace varendo {

namespace {

QString withoutPrefix(const QString &name, QChar prefix)
{
    return name.startsWith(prefix) ? name.mid(1) : name;
}

bool sameParamName(const QString &a, const QString &b)
{
    return withoutPrefix(a, u'@').compare(withoutPrefix(b, u'@'), Qt::CaseInsensitive) == 0;
}

} // namespace

bool asBool(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        // Only "1" or "true" in any case count, after trimming, so " TRUE " is true while "yes" or
        // "2" are false.
        const QString s = value.toString().trimmed();
        return s == QLatin1String("1") || s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    case QMetaType::QByteArray:
        return asBool(QString::fromLatin1(value.toByteArray()));
    default:
        break;
    }
    // Every other type counts as true when it converts to a nonzero integer, for example an int of
    // 2.
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n != 0;
}

QString asText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    if (value.typeId() == QMetaType::Bool) // bits read as text, the way the server's drivers write them
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}

int asInt(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok)
        return n;
    const double d = value.toDouble(&ok);
    return ok ? int(d) : 0;
}

double asReal(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

// --- RowCursor ---

bool RowCursor::next()
{
    // The position stops at rowCount, so calling next past the end never moves it further and
    // keeps returning false.
    if (m_pos < m_rows.rowCount())
        ++m_pos;
    return m_pos < m_rows.rowCount();
}

bool RowCursor::first()
{
    // The return value only says whether there are rows; the cursor is at 0 either way.
    m_pos = 0;
    return !m_rows.isEmpty();
}

const QVariant &RowCursor::value(QStringView column) const
{
    if (!onRow()) {
        // Name the column so the message is useful; the column check comes first so that a missing
        // column is reported as such even on an empty result.
        if (!m_rows.hasColumn(column))
            throw DbError(QStringLiteral("Column '%1' not found in the result").arg(column.toString()));
        throw DbError(QStringLiteral("No current row to read column '%1' from").arg(column.toString()));
    }
    return m_rows.value(m_pos, column);
}

// --- DbQuery ---

DbQuery::DbQuery(StatementEngine &engine, const QString &sql) : m_engine(&engine), m_sql(sql) {}

void DbQuery::prepare(const QString &sql)
{
    m_sql = sql;
    // Parameters, affected count and rows from an earlier run are all dropped, so nothing leaks
    // into the new statement.
    m_params.clear();
    m_rowsAffected = 0;
    setRows(RowSet());
}

DbQuery &DbQuery::bind(const QString &name, const QVariant &value)
{
    // One leading ':' is removed, so ":ID" and "ID" give the same key.
    m_params.insert(withoutPrefix(name, u':'), value);
    return *this;
}

const RowSet &DbQuery::exec()
{
    try {
        setRows(m_engine->execute(m_sql, m_params));
    } catch (const DbError &e) {
        ConnectionState::instance().noteFailure(e.message());
        throw;
    }
    ConnectionState::instance().noteSuccess();
    // The affected count is read only after a successful run; after a throw it keeps its earlier
    // value.
    m_rowsAffected = m_engine->rowsAffected();
    return rows();
}

// --- StoredProcCommand ---

StoredProcCommand::StoredProcCommand(StatementEngine &engine, const QString &procedure)
    : m_engine(&engine), m_procedure(procedure)
{
}

void StoredProcCommand::addParameter(const QString &name, QMetaType::Type type, ParamDirection direction,
                                     const QVariant &value, int size)
{
    ProcParam p;
    // "ID" is stored as "@ID", so names always carry the '@' prefix. A duplicate name is not
    // checked, and indexOf then finds the first one.
    p.name = name.startsWith(u'@') ? name : QStringLiteral("@") + name;
    p.type = type;
    p.direction = direction;
    p.value = value;
    p.size = size;
    m_params.push_back(p);
}

void StoredProcCommand::refreshParameters()
{
    if (m_procedure.isEmpty())
        throw DbError(QStringLiteral("No procedure name given for the parameter list"));
    // The whole list is replaced by the engine's, so parameters added earlier are lost.
    m_params = m_engine->procedureParameters(m_procedure);
}

int StoredProcCommand::indexOf(const QString &name) const
{
    for (int i = 0; i < m_params.size(); ++i) {
        // Case is ignored and one leading '@' on either side, so "id" matches "@ID".
        if (sameParamName(m_params.at(i).name, name))
            return i;
    }
    return -1;
}

void StoredProcCommand::setParameter(const QString &name, const QVariant &value)
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Procedure %1 has no parameter %2").arg(m_procedure, name));
    m_params[i].value = value;
}

const RowSet &StoredProcCommand::exec()
{
    // The name is checked before the engine runs. Unlike DbQuery, no affected row count is kept.
    if (m_procedure.isEmpty())
        throw DbError(QStringLiteral("No procedure name given"));
    try {
        setRows(m_engine->callProcedure(m_procedure, m_params));
    } catch (const DbError &e) {
        ConnectionState::instance().noteFailure(e.message());
        throw;
    }
    ConnectionState::instance().noteSuccess();
    return rows();
}

QVariant StoredProcCommand::output(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw DbError(QStringLiteral("Procedure %1 has no parameter %2").arg(m_procedure, name));
    // This is whatever value the list holds for that name after exec, or the value given before if
    // the engine did not change it.
    return m_params.at(i).value;
}

} // namespace varendo

namespace varendo {
// Each single quote is doubled and the whole is wrapped in quotes, so O'Neil becomes 'O''Neil' and
// an empty text becomes ''.
QString SqlQuoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (QChar c : text) {
        if (c == u'\'')
            out += u'\'';
        out += c;
    }
    out += u'\'';
    return out;
}
} // namespace varendo
