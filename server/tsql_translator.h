#pragma once
// The T-SQL dialect adapter: turns the statements the client speaks (SQL Server's dialect, ":NAME"
// parameters) into SQLite statements, or recognises them as procedure calls. Works on tokens, so string
// literals, quoted identifiers and comments are never rewritten.
//
// Constructs handled (each has a row in tests/server/test_tsql_translator.cpp):
//   EXEC/EXECUTE name args, a known procedure name sent without EXEC  -> procedure call
//   ISNULL( -> IFNULL(         dbo. / <db>.dbo. prefixes -> removed      WITH (NOLOCK ...) -> removed
//   LEFT(/RIGHT( -> tsql_left(/tsql_right(                              TOP n / TOP (n) -> LIMIT n
//   ORDER BY .. OFFSET n ROWS [FETCH NEXT m ROWS ONLY] -> LIMIT m OFFSET n
//   DATEADD/DATEDIFF/DATEPART/DATENAME(dd, ...) -> the date part passed as text to our functions
//   CAST(x AS BIT) -> tsql_bit(x)   CAST(x AS DATE/DATETIME) -> tsql_date/tsql_datetime(x)
//   CAST(x AS NVARCHAR(MAX)) -> (MAX) dropped       CONVERT(type, x[, style]) -> tsql_convert('type', x[, style])
//   +  between texts -> ||   (when an operand of a + chain is a string literal, a text column of the
//                             schema, or a text function's result)
//   N'..' -> '..'   COLLATE <T-SQL collation> -> COLLATE NOCASE   BEGIN/COMMIT/ROLLBACK TRAN[SACTION]
//   master.sys.dm_exec_connections / sysprocesses / dm_exec_sessions -> sys_* views of live connections
//   @@IDENTITY, SCOPE_IDENTITY() -> last_insert_rowid()   @@ROWCOUNT -> changes()   @@SPID -> tsql_spid()
// GETDATE, PATINDEX, CHARINDEX, LEN, DB_NAME, af_* ... are server functions (server_functions.h).
// Anything else that SQLite cannot run and we cannot translate (MERGE, DECLARE, variables, temp tables,
// APPLY, PIVOT, FOR XML, OUTPUT, TOP .. PERCENT, ...) is a DbError "Unsupported T-SQL construct: X".

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace varendo::server {

struct ProcedureDef;

// One argument of a procedure call written in the text: positional or "@NAME = value".
struct CallArgument {
    enum class Kind { Parameter, Literal, Default };
    QString name;      // declared parameter name without "@" when written "@NAME = ...", else empty
    Kind kind = Kind::Literal;
    QString parameter; // Kind::Parameter: the statement parameter's name without ":"
    QVariant value;    // Kind::Literal: the value (NULL for NULL)
};

struct Translation {
    enum class Kind { Sql, Procedure };
    Kind kind = Kind::Sql;
    QString sql;                     // Kind::Sql: SQLite text (":NAME" parameters kept)
    QString procedure;               // Kind::Procedure: the procedure's name as written (no schema)
    QList<CallArgument> arguments;   // Kind::Procedure
    const ProcedureDef *resolved = nullptr; // filled by the session on first use
};

class TsqlTranslator {
public:
    // True for a name of a registered procedure (used for calls written without EXEC).
    using NameTest = std::function<bool(QStringView name)>;

    TsqlTranslator(NameTest isProcedure, NameTest isTextColumn)
        : m_isProcedure(std::move(isProcedure)), m_isTextColumn(std::move(isTextColumn)) {}

    // Throws DbError naming the construct when the text cannot be translated.
    Translation translate(const QString &tsql) const;

private:
    NameTest m_isProcedure;
    NameTest m_isTextColumn;
};

} // namespace varendo::server
