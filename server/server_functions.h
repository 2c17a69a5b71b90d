#pragma once
// Scalar functions of the embedded server, registered on every connection:
//   GETDATE(), SYSDATETIME(), GETUTCDATE()         now, in the server's date-time text form (local / UTC)
//   DATEADD(part, n, d), DATEDIFF(part, a, b), DATEPART(part, d), DATENAME(part, d), YEAR/MONTH/DAY(d)
//       T-SQL date arithmetic; a number as a date counts days from 1900-01-01 (so the idiom
//       DATEADD(dd, 0, DATEDIFF(dd, 0, GETDATE())) is today at midnight)
//   PATINDEX(pattern, s), CHARINDEX(sub, s[, start]), LEN(s)   T-SQL text functions (case-insensitive)
//   DB_NAME([id])                                   the catalog name of the connection
//   NEWID()                                         a new GUID as text
//   REPLICATE, SPACE, STR, CONCAT, CEILING, FLOOR, POWER, ASCII, ISNUMERIC   as in T-SQL
//   tsql_left, tsql_right, tsql_bit, tsql_date, tsql_datetime, tsql_convert, tsql_spid,
//   tsql_process_alive                              helpers the dialect adapter writes
//   af_EngChange(s, x)   Turkish-insensitive match key: upper case, Turkish letters (also the
//                        Windows-1254-as-Latin-1 forms Þ Ý Ð þ ý ð) folded to I G S C O U; % and _ kept
//   TR_UPPER(s)          Turkish upper case (i -> İ, ı -> I);  TR_FOLD(s) = af_EngChange(s, '')
//   af_EBelge(belgeNo, cariKod) -> int      1 when the document is an e-document (see .cpp)
//   af_YaslandirmaToplami(cariKod, bakiye, gun, enFazlaGun) -> real   overdue part of the balance

#include <QDateTime>
#include <QString>

#include <memory>

struct sqlite3;

namespace varendo::server {

// Values the functions of one connection read. Owned by the connection's session.
struct ServerFunctionState {
    int spid = 0;
    QString databaseName;
    bool keepStatements = false; // set by the session, which finalizes them before the link closes
    ~ServerFunctionState();
    // Statements the business functions keep prepared; finalized before the connection closes.
    void finalizeStatements();
    struct Cache;
    std::unique_ptr<Cache> cache;
};

// Registers every function on `db`. Throws DbError when SQLite refuses one.
std::shared_ptr<ServerFunctionState> installServerFunctions(sqlite3 *db);

// The server's date and time text forms: 'yyyy-MM-dd HH:mm:ss.zzz' for a moment, 'yyyy-MM-dd' for a
// date (a moment at midnight is written as its date, so that both compare alike).
QString toServerDateTime(const QDateTime &value);
QString toServerDateTime(const QDate &value);
// Parses the forms SQL Server accepts for dates in text: 'yyyy-MM-dd[ HH:mm[:ss[.zzz]]]', with 'T',
// 'yyyyMMdd', 'dd.MM.yyyy[ HH:mm[:ss]]'. Invalid QDateTime when it is none of them.
QDateTime fromServerDateTime(QStringView text);

// af_EngChange's fold of one text.
QString turkishFold(QStringView text);

} // namespace varendo::server
