/*
 * Registers T-SQL-style scalar functions on a SQLite connection so that statements written for SQL
 * Server can run on it: date arithmetic and parsing, LIKE-pattern search, CONVERT and other
 * coercions, Turkish-aware folding, and two business functions that query the database themselves.
 * installServerFunctions builds one shared ServerFunctionState and gives each registration its own
 * heap-held shared_ptr as user data, which SQLite deletes when it drops that function; stateOf
 * reads the state back during a call. Dates pass between SQL and C++ as server-format text,
 * written by toServerDateTime and read by fromServerDateTime, or as numbers of days since
 * 1900-01-01. The business functions keep prepared statements in the state's Cache between calls,
 * and finalizeStatements releases them.
 */
#include "server_functions.h"

#include "db_error.h"

#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstring>
#include <sys/types.h>
#include <unistd.h>

namespace varendo::server {

// Holds the connection and the two statements the business functions keep between calls; a null
// slot means the statement is not prepared yet, or was dropped after a failure and will be
// prepared again.
struct ServerFunctionState::Cache {
    sqlite3 *db = nullptr;
    sqlite3_stmt *aging = nullptr;
    sqlite3_stmt *eDocument = nullptr;
};

// Runs when the last shared_ptr to the state goes, whether that is the returned one or a
// registration's holder, and finalizes any statement still kept.
ServerFunctionState::~ServerFunctionState() { finalizeStatements(); }

namespace {
// The user data of every registered function is a heap-allocated shared_ptr made by
// installServerFunctions, so the cast is to that pointer type and not to the state itself.
ServerFunctionState *stateOf(sqlite3_context *ctx)
{
    return static_cast<std::shared_ptr<ServerFunctionState> *>(sqlite3_user_data(ctx))->get();
}
} // namespace

void ServerFunctionState::finalizeStatements()
{
    // A state that was never given a cache has nothing to finalize; sqlite3_finalize accepts null,
    // so a slot that was never prepared is harmless.
    if (!cache)
        return;
    sqlite3_finalize(cache->aging);
    sqlite3_finalize(cache->eDocument);
    // Nulling both slots makes a second call a no-op and lets prepareCached prepare the statements
    // again on their next use.
    cache->aging = cache->eDocument = nullptr;
}

namespace {

// ---------- dates

const QDate &baseDate()
{
    // Day zero for numeric date values, which argDateTime counts days from.
    static const QDate d(1900, 1, 1);
    return d;
}

// Reads exactly n ASCII digits at p into out, so "2024" with n = 4 gives 2024; any non-digit
// returns false and leaves out untouched.
bool digits(const QChar *p, int n, int &out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    out = v;
    return true;
}

// The UTC spec keeps Qt from applying any time-zone or daylight shift when days or seconds are
// added, so the value behaves as a plain wall-clock time.
QDateTime naive(const QDate &d, const QTime &t) { return QDateTime(d, t, Qt::UTC); }

// Text or number (days since 1900-01-01) to a naive date-time; invalid when neither.
QDateTime argDateTime(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // The whole part counts days from the base date and the fraction is the time of day: 1.5
        // gives 1900-01-02 12:00, since 0.5 × 86400000 = 43200000 ms. Using floor keeps negative
        // values right: -0.25 has whole part -1 and fraction 0.75, giving 1899-12-31 18:00.
        const double days = sqlite3_value_double(v);
        const double whole = std::floor(days);
        const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
        return naive(baseDate().addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
    }
    case SQLITE_TEXT: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                            sqlite3_value_bytes(v));
        // The parsed value is rewrapped as naive so that later arithmetic runs without a zone,
        // whatever time spec the parser gave it.
        QDateTime dt = fromServerDateTime(s);
        if (dt.isValid())
            return naive(dt.date(), dt.time());
        return QDateTime();
    }
    // NULL and blobs give an invalid value; each caller decides whether that becomes NULL or an
    // error.
    default:
        return QDateTime();
    }
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `u` is destroyed on
    // return.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Midnight is written as the date alone, so that computed dates compare with stored dates.
void resultDateTime(sqlite3_context *ctx, const QDateTime &dt)
{
    // An invalid date-time becomes SQL NULL, not empty text.
    if (!dt.isValid())
        sqlite3_result_null(ctx);
    else
        resultText(ctx, toServerDateTime(dt));
}

QString argText(sqlite3_value *v)
{
    // A NULL value reads as empty text, because sqlite3_value_text gives null with a length of
    // zero.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond, Bad };

Part datePart(sqlite3_value *v)
{
    // Date-part names and abbreviations are matched ignoring case and surrounding spaces. Anything
    // else is Bad, which each caller turns into an error or NULL. "y" means DayOfYear and "w"
    // means Weekday, not year or week.
    const QString p = argText(v).trimmed().toLower();
    if (p == u"yy" || p == u"yyyy" || p == u"year")
        return Part::Year;
    if (p == u"qq" || p == u"q" || p == u"quarter")
        return Part::Quarter;
    if (p == u"mm" || p == u"m" || p == u"month")
        return Part::Month;
    if (p == u"dy" || p == u"y" || p == u"dayofyear")
        return Part::DayOfYear;
    if (p == u"dd" || p == u"d" || p == u"day")
        return Part::Day;
    if (p == u"wk" || p == u"ww" || p == u"week")
        return Part::Week;
    if (p == u"dw" || p == u"w" || p == u"weekday")
        return Part::Weekday;
    if (p == u"hh" || p == u"hour")
        return Part::Hour;
    if (p == u"mi" || p == u"n" || p == u"minute")
        return Part::Minute;
    if (p == u"ss" || p == u"s" || p == u"second")
        return Part::Second;
    if (p == u"ms" || p == u"millisecond")
        return Part::Millisecond;
    return Part::Bad;
}

void fnGetDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Gives local time in server format. Being registered as deterministic, it gives one value per
    // statement.
    resultText(ctx, toServerDateTime(QDateTime::currentDateTime()));
}

void fnGetUtcDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    // The UTC wall-clock reading is rewrapped as naive, so toServerDateTime prints the UTC fields
    // unchanged.
    resultText(ctx, toServerDateTime(naive(utc.date(), utc.time())));
}

void fnDateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // Checks run in this order: a bad part is an error even when the values are NULL, then a NULL
    // count or date gives NULL, then an unreadable date is an error.
    const Part part = datePart(argv[0]);
    if (part == Part::Bad) {
        sqlite3_result_error(ctx, "Invalid date part in DATEADD", -1);
        return;
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Year, quarter and month counts are narrowed to int for Qt's addYears and addMonths.
    const qint64 n = sqlite3_value_int64(argv[1]);
    QDateTime dt = argDateTime(argv[2]);
    if (!dt.isValid()) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    switch (part) {
    case Part::Year: dt = dt.addYears(int(n)); break;
    // A quarter is three months. addMonths clamps to the month's last day, so 2024-01-31 plus one
    // month gives 2024-02-29.
    case Part::Quarter: dt = dt.addMonths(int(n * 3)); break;
    case Part::Month: dt = dt.addMonths(int(n)); break;
    case Part::DayOfYear:
    case Part::Day:
    // Day of year and weekday add whole days, the same as day.
    case Part::Weekday: dt = dt.addDays(n); break;
    case Part::Week: dt = dt.addDays(n * 7); break;
    case Part::Hour: dt = dt.addSecs(n * 3600); break;
    case Part::Minute: dt = dt.addSecs(n * 60); break;
    case Part::Second: dt = dt.addSecs(n); break;
    case Part::Millisecond: dt = dt.addMSecs(n); break;
    case Part::Bad: break;
    }
    // A result that falls at exactly midnight is written as the date alone, through
    // resultDateTime.
    resultDateTime(ctx, dt);
}

void fnDateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(argv[0]);
    if (part == Part::Bad) {
        sqlite3_result_error(ctx, "Invalid date part in DATEDIFF", -1);
        return;
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime a = argDateTime(argv[1]);
    const QDateTime b = argDateTime(argv[2]);
    if (!a.isValid() || !b.isValid()) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    // T-SQL counts the boundaries of the part crossed between the two values.
    const qint64 days = a.date().daysTo(b.date());
    qint64 r = 0;
    switch (part) {
    // Only the year numbers count, so 2023-12-31 to 2024-01-01 gives 1 even though a single day
    // passed.
    case Part::Year: r = b.date().year() - a.date().year(); break;
    case Part::Quarter:
        // Quarters are 0 to 3 within a year: 2024-03-31 (0) to 2024-04-01 (1) gives 0 × 4 + 1 - 0
        // = 1.
        r = (b.date().year() - a.date().year()) * 4 + (b.date().month() - 1) / 3 - (a.date().month() - 1) / 3;
        break;
    // 2024-01-31 to 2024-02-01 gives 0 × 12 + 2 - 1 = 1 month.
    case Part::Month: r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month(); break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: r = days; break;
    case Part::Week: {
        // Weeks start on Sunday (SQL Server's default DATEFIRST 7).
        auto sunday = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        r = sunday(a.date()).daysTo(sunday(b.date())) / 7;
        break;
    }
    // Hours count calendar days plus the hour fields and ignore minutes, so 10:59 to 11:00 on the
    // same day gives 1.
    case Part::Hour: r = days * 24 + b.time().hour() - a.time().hour(); break;
    case Part::Minute: r = (days * 24 + b.time().hour() - a.time().hour()) * 60 + b.time().minute() - a.time().minute(); break;
    // Seconds and milliseconds take the elapsed time directly from Qt instead of counting
    // boundaries.
    case Part::Second: r = a.secsTo(b); break;
    case Part::Millisecond: r = a.msecsTo(b); break;
    case Part::Bad: break;
    }
    sqlite3_result_int64(ctx, r);
}

int partValue(Part part, const QDateTime &dt)
{
    // Week is Qt's ISO 8601 week number. Weekday maps Monday (1) to 2 and Sunday (7) to 1.
    switch (part) {
    case Part::Year: return dt.date().year();
    case Part::Quarter: return (dt.date().month() - 1) / 3 + 1;
    case Part::Month: return dt.date().month();
    case Part::DayOfYear: return dt.date().dayOfYear();
    case Part::Day: return dt.date().day();
    case Part::Week: return dt.date().weekNumber();
    case Part::Weekday: return dt.date().dayOfWeek() % 7 + 1; // Sunday = 1
    case Part::Hour: return dt.time().hour();
    case Part::Minute: return dt.time().minute();
    case Part::Second: return dt.time().second();
    case Part::Millisecond: return dt.time().msec();
    case Part::Bad: return 0;
    }
    return 0;
}

void fnDatePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const Part part = datePart(argv[0]);
    if (part == Part::Bad) {
        sqlite3_result_error(ctx, "Invalid date part in DATEPART", -1);
        return;
    }
    // A NULL or unreadable date gives NULL here rather than an error, unlike DATEADD.
    const QDateTime dt = argDateTime(argv[1]);
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, partValue(part, dt));
}

void fnDateName(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const Part part = datePart(argv[0]);
    const QDateTime dt = argDateTime(argv[1]);
    if (part == Part::Bad || !dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    // Gives the same number DATEPART would give, as text, so March comes out as "3". A bad part or
    // an unreadable date gives NULL.
    resultText(ctx, QString::number(partValue(part, dt)));
}

template <Part P>
void fnPartOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // One template instance per fixed part backs YEAR, MONTH and DAY.
    const QDateTime dt = argDateTime(argv[0]);
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, partValue(P, dt));
}

// ---------- text

// T-SQL LIKE pattern match at the start of `s` to its end (case-insensitive): % _ [abc] [^abc] [a-z].
bool likeAt(QStringView p, QStringView s)
{
    while (!p.isEmpty()) {
        const QChar c = p.front();
        // A '%' tries every suffix of s, including the empty one at k == s.size(), so it can match
        // zero characters. A '%' at the end of the pattern matches the rest at once.
        if (c == u'%') {
            p = p.mid(1);
            if (p.isEmpty())
                return true;
            for (qsizetype k = 0; k <= s.size(); ++k)
                if (likeAt(p, s.mid(k)))
                    return true;
            return false;
        }
        // Every pattern character other than '%' needs one character of s.
        if (s.isEmpty())
            return false;
        if (c == u'_') {
            p = p.mid(1);
            s = s.mid(1);
            continue;
        }
        if (c == u'[') {
            // close > 1 requires at least one character between the brackets. A '[' with no later
            // ']', or "[]", falls through to the literal comparison below.
            const qsizetype close = p.indexOf(u']', 1);
            if (close > 1) {
                QStringView set = p.mid(1, close - 1);
                bool negate = false;
                if (set.startsWith(u'^')) {
                    negate = true;
                    set = set.mid(1);
                }
                const QChar ch = s.front().toUpper();
                bool hit = false;
                for (qsizetype k = 0; k < set.size(); ++k) {
                    // A range needs a character on each side of '-', so in "[a-]" the '-' is an
                    // ordinary member. Bounds are compared in upper case, so "[a-c]" also matches
                    // "B".
                    if (k + 2 < set.size() && set[k + 1] == u'-') {
                        if (ch >= set[k].toUpper() && ch <= set[k + 2].toUpper())
                            hit = true;
                        k += 2;
                    } else if (set[k].toUpper() == ch) {
                        hit = true;
                    }
                }
                // This fails when a plain set has no hit, or when a negated set has one.
                if (hit == negate)
                    return false;
                p = p.mid(close + 1);
                s = s.mid(1);
                continue;
            }
        }
        // Literal characters compare in upper case, which makes the match case-insensitive.
        if (c.toUpper() != s.front().toUpper())
            return false;
        p = p.mid(1);
        s = s.mid(1);
    }
    // An empty pattern matches only an empty remainder, so the match is anchored at both ends of
    // s.
    return s.isEmpty();
}

void fnPatIndex(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = argText(argv[0]);
    const QString s = argText(argv[1]);
    // PATINDEX('%x%', s): first position where "x%" matches; without a leading % only position 1 counts.
    if (pattern.startsWith(u'%')) {
        const QStringView rest = QStringView(pattern).mid(1);
        for (qsizetype k = 0; k < s.size(); ++k) {
            // PATINDEX('%b%', 'abc') fails at k = 0 on "abc" and matches "bc" at k = 1, giving 2.
            // An empty s gives 0, because no start position is tried.
            if (likeAt(rest, QStringView(s).mid(k))) {
                sqlite3_result_int64(ctx, k + 1);
                return;
            }
        }
        sqlite3_result_int(ctx, 0);
        return;
    }
    // Without a leading '%' the whole string must match, so the answer is only 1 or 0.
    sqlite3_result_int(ctx, likeAt(pattern, s) ? 1 : 0);
}

void fnCharIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString sub = argText(argv[0]);
    const QString s = argText(argv[1]);
    qsizetype from = 0;
    // A start of 1 or less searches from the beginning, and a start of 3 skips two characters.
    if (argc > 2 && sqlite3_value_int64(argv[2]) > 1)
        from = sqlite3_value_int64(argv[2]) - 1;
    // The search ignores case and gives a 1-based position. A missing substring, or a start past
    // the end, gives indexOf's -1, which becomes 0: CHARINDEX('b', 'abc') is 2.
    sqlite3_result_int64(ctx, s.indexOf(sub, from, Qt::CaseInsensitive) + 1);
}

void fnLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = argText(argv[0]);
    qsizetype n = s.size();
    // Trailing spaces are not counted but leading ones are, so "ab  " gives 2 and "  ab" gives 4.
    // The count is in UTF-16 units.
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

void fnLeftRight(sqlite3_context *ctx, int, sqlite3_value **argv, bool right)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[1]);
    // A negative length is an error with SQL Server's message. A length past the end gives the
    // whole string, through QString::left and right.
    if (n < 0) {
        sqlite3_result_error(ctx, right ? "Invalid length parameter passed to the right function."
                                        : "Invalid length parameter passed to the left function.", -1);
        return;
    }
    const QString s = argText(argv[0]);
    resultText(ctx, right ? s.right(n) : s.left(n));
}

// These back the registrations named tsql_left and tsql_right.
void fnLeft(sqlite3_context *ctx, int argc, sqlite3_value **argv) { fnLeftRight(ctx, argc, argv, false); }
void fnRight(sqlite3_context *ctx, int argc, sqlite3_value **argv) { fnLeftRight(ctx, argc, argv, true); }

int bitOf(sqlite3_value *v, bool &isNull)
{
    isNull = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: isNull = true; return 0;
    case SQLITE_INTEGER: return sqlite3_value_int64(v) != 0;
    case SQLITE_FLOAT: return sqlite3_value_double(v) != 0.0;
    default: {
        // Text may spell true or false in any case. Other text counts by its numeric value, and
        // text that is not a number converts to 0 and so gives 0. Blobs take this path too.
        const QString t = argText(v).trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return 1;
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return 0;
        return t.toDouble() != 0.0;
    }
    }
}

void fnBit(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    bool isNull = false;
    const int b = bitOf(argv[0], isNull);
    if (isNull)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, b);
}

void fnDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = argDateTime(argv[0]);
    if (!dt.isValid()) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    // The time is dropped, so the result prints as the date alone.
    resultDateTime(ctx, naive(dt.date(), QTime(0, 0)));
}

void fnDateTime(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = argDateTime(argv[0]);
    if (!dt.isValid()) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    // The value is rewritten in server format, with a midnight value as the date alone.
    resultDateTime(ctx, dt);
}

// CONVERT(type, value[, style]) for the types and date styles a client statement uses.
void fnConvert(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A type such as "NVARCHAR(5)" splits into the name NVARCHAR and the length 5. A length that
    // is not a number, as in "VARCHAR(MAX)", becomes -1, which means no truncation.
    QString type = argText(argv[0]).toUpper();
    int length = -1;
    if (const qsizetype open = type.indexOf(u'('); open > 0) {
        bool ok = false;
        length = type.mid(open + 1, type.size() - open - 2).toInt(&ok);
        if (!ok)
            length = -1;
        type = type.left(open);
    }
    sqlite3_value *v = argv[1];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A missing style is 0, which never selects date formatting.
    const int style = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    if (type == u"VARCHAR" || type == u"NVARCHAR" || type == u"CHAR" || type == u"NCHAR" || type == u"TEXT") {
        QString out;
        // Date formatting applies only with a nonzero style and a text value. Numbers are never
        // read as dates here, so a float with style 103 still prints as a number.
        const QDateTime dt = (style && sqlite3_value_type(v) == SQLITE_TEXT) ? argDateTime(v) : QDateTime();
        if (dt.isValid()) {
            switch (style) {
            case 103: out = dt.toString(QStringLiteral("dd/MM/yyyy")); break;
            case 104: out = dt.toString(QStringLiteral("dd.MM.yyyy")); break;
            case 108: out = dt.toString(QStringLiteral("HH:mm:ss")); break;
            case 112: out = dt.toString(QStringLiteral("yyyyMMdd")); break;
            case 120: out = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); break;
            case 23: out = dt.toString(QStringLiteral("yyyy-MM-dd")); break;
            // Styles not listed here write the server format.
            default: out = toServerDateTime(dt); break;
            }
        } else if (sqlite3_value_type(v) == SQLITE_FLOAT) {
            // A float prints with up to 15 significant digits, so 0.1 prints as "0.1" and not with
            // binary noise.
            out = QString::number(sqlite3_value_double(v), 'g', 15);
        } else {
            out = argText(v);
        }
        // Truncation applies after formatting: CONVERT('VARCHAR(4)', '2024-03-05', 112) gives
        // "2024".
        if (length >= 0)
            out.truncate(length);
        resultText(ctx, out);
        return;
    }
    if (type == u"INT" || type == u"BIGINT" || type == u"SMALLINT" || type == u"TINYINT") {
        // Text must hold a whole integer once trimmed, so "12.5" as text is an error that quotes
        // the value. Numbers are truncated toward zero: 12.9 gives 12 and -12.9 gives -12.
        if (sqlite3_value_type(v) == SQLITE_TEXT) {
            bool ok = false;
            const QString t = argText(v).trimmed();
            const qlonglong n = t.toLongLong(&ok);
            if (!ok) {
                const QByteArray msg = QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.")
                                           .arg(t).toUtf8();
                sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
                return;
            }
            sqlite3_result_int64(ctx, n);
        } else {
            sqlite3_result_int64(ctx, qint64(std::trunc(sqlite3_value_double(v))));
        }
        return;
    }
    if (type == u"FLOAT" || type == u"REAL" || type == u"MONEY" || type == u"DECIMAL" || type == u"NUMERIC") {
        // Decimal and money types pass through as double, with no scale applied.
        sqlite3_result_double(ctx, sqlite3_value_double(v));
        return;
    }
    if (type == u"DATE") {
        // DATE, DATETIME and BIT reuse the one-argument functions by passing the address of the
        // value argument as their argument array.
        fnDate(ctx, 1, &argv[1]);
        return;
    }
    if (type == u"DATETIME" || type == u"SMALLDATETIME" || type == u"DATETIME2") {
        fnDateTime(ctx, 1, &argv[1]);
        return;
    }
    if (type == u"BIT") {
        fnBit(ctx, 1, &argv[1]);
        return;
    }
    // Any other type name is an error that names the type.
    const QByteArray msg = QStringLiteral("Unsupported T-SQL construct: CONVERT to %1").arg(type).toUtf8();
    sqlite3_result_error(ctx, msg.constData(), int(msg.size()));
}

void fnNewId(sqlite3_context *ctx, int, sqlite3_value **)
{
    // Gives an upper-case UUID without braces. It is registered as non-deterministic, so each row
    // gets a fresh value.
    resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void fnDbName(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *state = stateOf(ctx);
    // Both the zero- and one-argument registrations land here, and the argument is ignored.
    resultText(ctx, state->databaseName);
}

void fnSpid(sqlite3_context *ctx, int, sqlite3_value **)
{
    auto *state = stateOf(ctx);
    sqlite3_result_int(ctx, state->spid);
}

void fnProcessAlive(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const qint64 pid = sqlite3_value_int64(argv[0]);
    bool alive = false;
    // Non-positive ids are never alive, since kill with 0 or a negative pid would address a
    // process group.
    if (pid > 0) {
        // The server's own process is alive without a system call.
        if (pid == qint64(getpid()))
            alive = true;
        else
            alive = ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    }
    sqlite3_result_int(ctx, alive ? 1 : 0);
}

void fnReplicate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    // The repetition count is capped at 1 << 20 (1,048,576), and a negative count gives NULL.
    resultText(ctx, argText(argv[0]).repeated(qMin<qint64>(n, 1 << 20)));
}

void fnSpace(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const qint64 n = sqlite3_value_int64(argv[0]);
    // A NULL argument reads as 0, so the type is checked as well. The result is capped at 1 << 20
    // spaces.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || n < 0) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, QString(int(qMin<qint64>(n, 1 << 20)), u' '));
}

// STR(x[, length[, decimals]]): right-aligned in `length` characters (10), '*' when it does not fit.
void fnStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    // Decimals are clamped to 0..16. STR(3.14159, 6, 2) gives "3.14" padded to "  3.14", and
    // STR(123456, 3) gives "***".
    const int decimals = argc > 2 ? qBound(0, sqlite3_value_int(argv[2]), 16) : 0;
    QString t = QString::number(sqlite3_value_double(argv[0]), 'f', decimals);
    if (t.size() > length)
        t = QString(length, u'*');
    resultText(ctx, t.rightJustified(length, u' '));
}

// CONCAT(a, b, ...): NULL counts as empty text.
void fnConcat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

template <double (*F)(double)>
void fnRound(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Integers come back unchanged and as integers; every other value goes through F and comes
    // back as a double.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    else
        sqlite3_result_double(ctx, F(sqlite3_value_double(argv[0])));
}

double ceilingOf(double x) { return std::ceil(x); }
double floorOf(double x) { return std::floor(x); }

void fnPower(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, std::pow(sqlite3_value_double(argv[0]), sqlite3_value_double(argv[1])));
}

void fnAscii(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const unsigned char *t = sqlite3_value_text(argv[0]);
    // This reads the first byte of the UTF-8 text, so a non-ASCII letter gives its lead byte ("ç"
    // gives 195). NULL or empty text gives NULL.
    if (!t || !*t)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, t[0]);
}

void fnIsNumeric(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_int(ctx, 1);
        return;
    case SQLITE_TEXT: {
        bool ok = false;
        argText(argv[0]).trimmed().toDouble(&ok);
        sqlite3_result_int(ctx, ok ? 1 : 0);
        return;
    }
    default:
        sqlite3_result_int(ctx, 0);
    }
}

// ---------- Turkish-aware text

char32_t foldChar(char32_t c)
{
    // Maps a code point to an unaccented capital. Both ı and İ become I, so "ısı" and "ISI" fold
    // the same. ASCII letters are upper-cased directly; other BMP characters go through Qt's
    // upper-casing, and code points above the BMP stay as they are.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    switch (c) {
    case 0x0131: case 0x0130: case 0x00FD: case 0x00DD: // ı İ ý Ý
    case 0x00EE: case 0x00CE: case 0x00EF: case 0x00CF: case 0x00ED: case 0x00CD: case 0x00EC: case 0x00CC:
        return 'I';
    case 0x015F: case 0x015E: case 0x00FE: case 0x00DE: // ş Ş þ Þ
        return 'S';
    case 0x011F: case 0x011E: case 0x00F0: case 0x00D0: // ğ Ğ ð Ð
        return 'G';
    case 0x00E7: case 0x00C7:
        return 'C';
    case 0x00F6: case 0x00D6: case 0x00F4: case 0x00D4: case 0x00F3: case 0x00D3: case 0x00F2: case 0x00D2:
        return 'O';
    case 0x00FC: case 0x00DC: case 0x00FB: case 0x00DB: case 0x00FA: case 0x00DA: case 0x00F9: case 0x00D9:
        return 'U';
    case 0x00E2: case 0x00C2: case 0x00E1: case 0x00C1: case 0x00E0: case 0x00C0: case 0x00E4: case 0x00C4:
        return 'A';
    case 0x00E9: case 0x00C9: case 0x00E8: case 0x00C8: case 0x00EA: case 0x00CA: case 0x00EB: case 0x00CB:
        return 'E';
    default:
        break;
    }
    if (c <= 0xFFFF)
        return QChar(char16_t(c)).toUpper().unicode();
    return c;
}

// UTF-8 in, UTF-8 out: the hot path of lookups runs this over every row. `out` holds at least
// n * 3 / 2 + 8 bytes (a 2-byte letter may fold to a 3-byte one); returns the length written.
int foldUtf8(const unsigned char *s, int n, char *w)
{
    int o = 0;
    int i = 0;
    // Encodes one code point as 1 to 4 UTF-8 bytes at the write position o.
    auto put = [&](char32_t c) {
        if (c < 0x80) {
            w[o++] = char(c);
        } else if (c < 0x800) {
            w[o++] = char(0xC0 | (c >> 6));
            w[o++] = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            w[o++] = char(0xE0 | (c >> 12));
            w[o++] = char(0x80 | ((c >> 6) & 0x3F));
            w[o++] = char(0x80 | (c & 0x3F));
        } else {
            w[o++] = char(0xF0 | (c >> 18));
            w[o++] = char(0x80 | ((c >> 12) & 0x3F));
            w[o++] = char(0x80 | ((c >> 6) & 0x3F));
            w[o++] = char(0x80 | (c & 0x3F));
        }
    };
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            // The ASCII fast path does what foldChar's ASCII branch does, without decoding.
            w[o++] = char((b >= 'a' && b <= 'z') ? b - 32 : b);
            ++i;
            continue;
        }
        char32_t c;
        int len;
        // Each branch also checks that the sequence's bytes lie within n. A sequence that would
        // run past the end, or a byte that is no lead byte, becomes U+FFFD and advances one byte.
        if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            c = ((b & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            c = ((b & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
            c = ((b & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        } else {
            c = 0xFFFD;
            len = 1;
        }
        // Combining marks go: folded letters carry no accents, and a letter written as base letter and
        // mark (text pasted from some programs: "O" + U+0308 for "Ö", the dot of a lower-cased "İ")
        // must fold like the single letter.
        if (c < 0x0300 || c > 0x036F)
            put(foldChar(c));
        i += len;
    }
    return o;
}

// A 10-byte input gets 10 × 3 / 2 + 8 = 23 bytes.
int foldCapacity(int n) { return n * 3 / 2 + 8; }

// Backs af_EngChange (the one- and two-argument forms; any second argument is ignored) and
// TR_FOLD.
void fnEngChange(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The text is fetched before its length so that the length is that of the converted text.
    const unsigned char *s = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    char *out = static_cast<char *>(sqlite3_malloc(foldCapacity(n)));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const int len = foldUtf8(s, n, out);
    // The buffer from sqlite3_malloc passes to SQLite with sqlite3_free as its destructor, which
    // avoids a copy.
    sqlite3_result_text(ctx, out, len, sqlite3_free);
}

void fnTrUpper(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = argText(argv[0]);
    // Turkish upper-casing works on each UTF-16 unit: i becomes İ and ı becomes I, so "istanbul"
    // gives "İSTANBUL".
    for (QChar &c : s) {
        if (c == u'i')
            c = QChar(0x0130);
        else if (c == QChar(0x0131))
            c = u'I';
        else
            c = c.toUpper();
    }
    resultText(ctx, s);
}

// ---------- business functions

using CacheSlot = sqlite3_stmt *ServerFunctionState::Cache::*;

// A table that is not in this database (an ERP table of a site without that module) is not an error
// of the statement: the function reads it as empty.
bool isMissingTable(const char *message) { return std::strncmp(message, "no such table:", 14) == 0; }

// What a business function's statement answered.
enum class Read { Ok, NoTable, Failed };

// The function's kept statement, prepared on first use and reset for the next call. A missing table
// gives NoTable and keeps nothing, so the table is read once it exists; any other failure is set as the
// function's error (the calling statement fails with it) and gives Failed.
Read prepareCached(sqlite3_context *ctx, CacheSlot slot, const char *sql, sqlite3_stmt **out)
{
    auto &c = *stateOf(ctx)->cache;
    *out = nullptr;
    // A statement is prepared only when its slot is empty.
    if (!(c.*slot)) {
        sqlite3 *db = sqlite3_context_db_handle(ctx);
        if (sqlite3_prepare_v2(db, sql, -1, &(c.*slot), nullptr) != SQLITE_OK) {
            sqlite3_finalize(c.*slot);
            c.*slot = nullptr;
            // The message is read before anything else uses the connection.
            const char *message = sqlite3_errmsg(db);
            if (isMissingTable(message))
                return Read::NoTable;
            sqlite3_result_error(ctx, message, -1);
            return Read::Failed;
        }
    }
    // Reset and clear_bindings leave no step state or bound values from the previous call;
    // clearing sets every parameter to NULL.
    sqlite3_reset(c.*slot);
    sqlite3_clear_bindings(c.*slot);
    *out = c.*slot;
    return Read::Ok;
}

// A step that neither gave a row nor finished: the statement is dropped (it is prepared again next
// time) and its error, or a missing table, is answered as by prepareCached.
Read stepFailed(sqlite3_context *ctx, CacheSlot slot)
{
    auto &c = *stateOf(ctx)->cache;
    // The message is copied before finalize, because finalizing can replace the connection's error
    // text.
    const QByteArray message = sqlite3_errmsg(sqlite3_context_db_handle(ctx));
    sqlite3_finalize(c.*slot);
    c.*slot = nullptr;
    if (isMissingTable(message.constData()))
        return Read::NoTable;
    sqlite3_result_error(ctx, message.constData(), -1);
    return Read::Failed;
}

// Without a session nothing would finalize a kept statement before the link closes.
void release(sqlite3_context *ctx, CacheSlot slot)
{
    auto *state = stateOf(ctx);
    // With keepStatements set, the statement stays prepared for the next call; finalizeStatements
    // releases it later.
    if (!state->keepStatements) {
        sqlite3_finalize((*state->cache).*slot);
        (*state->cache).*slot = nullptr;
    }
}

// An invoice is an e-document when the e-document register holds its number for that customer.
void fnEBelge(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    constexpr CacheSlot slot = &ServerFunctionState::Cache::eDocument;
    sqlite3_stmt *st = nullptr;
    // ?2 IS NULL makes the customer optional: a NULL customer counts the number under any
    // customer. A missing register table answers 0, meaning not an e-document.
    switch (prepareCached(ctx, slot, "SELECT COUNT(*) FROM TB_EBELGE WHERE BELGE_NO = ?1 AND (?2 IS NULL OR CARI_KOD = ?2)", &st)) {
    case Read::NoTable:
        sqlite3_result_int(ctx, 0);
        return;
    case Read::Failed:
        return;
    case Read::Ok:
        break;
    }
    sqlite3_bind_value(st, 1, argv[0]);
    sqlite3_bind_value(st, 2, argv[1]);
    // A working COUNT(*) always yields one row, so any other result code is a failure.
    if (sqlite3_step(st) != SQLITE_ROW) {
        if (stepFailed(ctx, slot) == Read::NoTable)
            sqlite3_result_int(ctx, 0);
        return;
    }
    const int n = sqlite3_column_int(st, 0);
    // The statement is reset before release, so a kept statement holds no open read between calls.
    sqlite3_reset(st);
    release(ctx, slot);
    sqlite3_result_int(ctx, n > 0 ? 1 : 0);
}

// Overdue part of a customer's balance. Payments settle the oldest debts first, so the open balance is
// made of the newest debit movements; the parts of it whose due date lies more than `gun` days (and at
// most `enFazlaGun` days) in the past are overdue.
void fnYaslandirmaToplami(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const double balance = sqlite3_value_double(argv[1]);
    // A NULL customer, or a balance of half a cent or less, gives 0 without any query.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || balance <= 0.005) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    const int days = sqlite3_value_int(argv[2]);
    // A maximum of zero or less becomes 36500 days, about a hundred years.
    const int maxDays = sqlite3_value_int(argv[3]) > 0 ? sqlite3_value_int(argv[3]) : 36500;
    constexpr CacheSlot slot = &ServerFunctionState::Cache::aging;
    sqlite3_stmt *st = nullptr;
    // Newest due dates come first. A movement with no due date uses its movement date.
    // Server-format text is zero-padded, so it sorts in date order.
    switch (prepareCached(ctx, slot,
                          "SELECT BORC, IFNULL(VADE_TARIHI, TARIH) AS VADE FROM tblcahar "
                          "WHERE CARI_KOD = ?1 AND BORC > 0 ORDER BY VADE DESC",
                          &st)) {
    case Read::NoTable:
        sqlite3_result_double(ctx, 0.0);
        return;
    case Read::Failed:
        return;
    case Read::Ok:
        break;
    }
    sqlite3_bind_value(st, 1, argv[0]);
    const QDate today = QDate::currentDate();
    double remaining = balance;
    double overdue = 0.0;
    // Each debit covers min(debit, remaining) of the balance. With a balance of 150, debits of 100
    // due 10 days ago and 80 due 40 days ago, and gun = 30, the first takes 100 and is not late
    // enough, the second takes 50, and 50.00 is overdue.
    while (remaining > 0.005) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        // A failed step ends the call with the step's error, or with 0 for a missing table.
        if (rc != SQLITE_ROW) {
            if (stepFailed(ctx, slot) == Read::NoTable)
                sqlite3_result_double(ctx, 0.0);
            return;
        }
        const double debit = sqlite3_column_double(st, 0);
        const double part = std::min(debit, remaining);
        remaining -= part;
        const QDateTime due = fromServerDateTime(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1)));
        // A due date that cannot be read still uses up its share of the balance but never counts
        // as overdue.
        if (!due.isValid())
            continue;
        // late is positive once the due date has passed, and it counts only when it is above days
        // and at most maxDays.
        const qint64 late = due.date().daysTo(today);
        if (late > days && late <= maxDays)
            overdue += part;
    }
    sqlite3_reset(st);
    release(ctx, slot);
    // The total is rounded to two decimals.
    sqlite3_result_double(ctx, std::round(overdue * 100.0) / 100.0);
}

// args is the argument count the registration accepts, with -1 meaning any count (used for
// CONCAT). deterministic adds SQLITE_DETERMINISTIC.
struct FunctionDef {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    bool deterministic;
};

// One name with several argument counts becomes a separate registration for each count. Functions
// that read the clock per row, the system, or database tables are marked non-deterministic.
const FunctionDef functions[] = {
    {"GETDATE", 0, fnGetDate, true}, // one value per statement, as SQL Server evaluates it
    {"SYSDATETIME", 0, fnGetDate, true},
    {"GETUTCDATE", 0, fnGetUtcDate, true},
    {"DATEADD", 3, fnDateAdd, true},
    {"DATEDIFF", 3, fnDateDiff, true},
    {"DATEPART", 2, fnDatePart, true},
    {"DATENAME", 2, fnDateName, true},
    {"YEAR", 1, fnPartOf<Part::Year>, true},
    {"MONTH", 1, fnPartOf<Part::Month>, true},
    {"DAY", 1, fnPartOf<Part::Day>, true},
    {"PATINDEX", 2, fnPatIndex, true},
    {"CHARINDEX", 2, fnCharIndex, true},
    {"CHARINDEX", 3, fnCharIndex, true},
    {"LEN", 1, fnLen, true},
    {"tsql_left", 2, fnLeft, true},
    {"tsql_right", 2, fnRight, true},
    {"tsql_bit", 1, fnBit, true},
    {"tsql_date", 1, fnDate, true},
    {"tsql_datetime", 1, fnDateTime, true},
    {"tsql_convert", 2, fnConvert, true},
    {"tsql_convert", 3, fnConvert, true},
    {"REPLICATE", 2, fnReplicate, true},
    {"SPACE", 1, fnSpace, true},
    {"STR", 1, fnStr, true},
    {"STR", 2, fnStr, true},
    {"STR", 3, fnStr, true},
    {"CONCAT", -1, fnConcat, true},
    {"CEILING", 1, fnRound<ceilingOf>, true},
    {"FLOOR", 1, fnRound<floorOf>, true},
    {"POWER", 2, fnPower, true},
    {"ASCII", 1, fnAscii, true},
    {"ISNUMERIC", 1, fnIsNumeric, true},
    {"NEWID", 0, fnNewId, false},
    {"DB_NAME", 0, fnDbName, true},
    {"DB_NAME", 1, fnDbName, true},
    {"tsql_spid", 0, fnSpid, true},
    {"tsql_process_alive", 1, fnProcessAlive, false},
    {"af_EngChange", 2, fnEngChange, true},
    {"af_EngChange", 1, fnEngChange, true},
    {"TR_FOLD", 1, fnEngChange, true},
    {"TR_UPPER", 1, fnTrUpper, true},
    {"af_EBelge", 2, fnEBelge, false},
    {"af_YaslandirmaToplami", 4, fnYaslandirmaToplami, false},
};

} // namespace

std::shared_ptr<ServerFunctionState> installServerFunctions(sqlite3 *db)
{
    auto state = std::make_shared<ServerFunctionState>();
    state->cache = std::make_unique<ServerFunctionState::Cache>();
    state->cache->db = db;
    for (const FunctionDef &f : functions) {
        // Every function is registered for UTF-8 text.
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        // Each registration holds the state until SQLite drops the function (close or re-registration).
        auto *holder = new std::shared_ptr<ServerFunctionState>(state);
        // Only a scalar callback is given, with no step or final callback. The lambda deletes the
        // holder when SQLite drops the function.
        if (sqlite3_create_function_v2(db, f.name, f.args, flags, holder, f.fn, nullptr, nullptr,
                                       [](void *p) { delete static_cast<std::shared_ptr<ServerFunctionState> *>(p); })
            != SQLITE_OK)
            throw DbError(QStringLiteral("Cannot register the server function %1: %2")
                              .arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
    // The returned pointer shares ownership with every holder. databaseName, spid and
    // keepStatements are not set here.
    return state;
}

QString toServerDateTime(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    // At exactly midnight only the date is written: 2024-03-05 00:00:00.000 gives "2024-03-05",
    // and 08:30 gives "2024-03-05 08:30:00.000".
    if (t.msecsSinceStartOfDay() == 0)
        return toServerDateTime(d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second(), t.msec());
    return QString::fromLatin1(buf);
}

QString toServerDateTime(const QDate &value)
{
    if (!value.isValid())
        return QString();
    char buf[32];
    // An invalid date gives a null QString; valid dates are zero-padded to yyyy-MM-dd.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", value.year(), value.month(), value.day());
    return QString::fromLatin1(buf);
}

QDateTime fromServerDateTime(QStringView s)
{
    // Accepts "yyyy-MM-dd", "dd.MM.yyyy" or the 8-digit "yyyyMMdd". The first two may be followed
    // by " HH:mm" or "THH:mm", then ":ss", then a fraction of up to 9 digits. Any other shape, and
    // any trailing text, gives an invalid value.
    s = s.trimmed();
    const QChar *p = s.data();
    const int n = int(s.size());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    int i;
    // n >= 10 is checked before positions 4 and 7 are read.
    if (n >= 10 && p[4] == u'-' && p[7] == u'-') {
        if (!digits(p, 4, y) || !digits(p + 5, 2, mo) || !digits(p + 8, 2, d))
            return QDateTime();
        i = 10;
    } else if (n >= 10 && p[2] == u'.' && p[5] == u'.') {
        if (!digits(p, 2, d) || !digits(p + 3, 2, mo) || !digits(p + 6, 4, y))
            return QDateTime();
        i = 10;
    } else if (n == 8) {
        if (!digits(p, 4, y) || !digits(p + 4, 2, mo) || !digits(p + 6, 2, d))
            return QDateTime();
        i = 8;
    } else {
        return QDateTime();
    }
    if (i < n) {
        // A time needs at least 6 characters: the separator, two hour digits, ':' and two minute
        // digits.
        if ((p[i] != u' ' && p[i] != u'T') || n < i + 6 || p[i + 3] != u':')
            return QDateTime();
        if (!digits(p + i + 1, 2, h) || !digits(p + i + 4, 2, mi))
            return QDateTime();
        i += 6;
        if (i < n) {
            if (p[i] != u':' || n < i + 3 || !digits(p + i + 1, 2, sec))
                return QDateTime();
            i += 3;
            if (i < n) {
                if (p[i] != u'.')
                    return QDateTime();
                ++i;
                int frac = 0, k = 0;
                // Up to 9 fraction digits are read, but only the first 3 are kept; a 10th digit
                // makes the value invalid.
                for (; i < n && k < 9; ++i, ++k) {
                    if (!p[i].isDigit())
                        return QDateTime();
                    if (k < 3)
                        frac = frac * 10 + p[i].digitValue();
                }
                if (i < n)
                    return QDateTime();
                // Short fractions are scaled up to milliseconds: ".5" gives 500 and ".05" gives
                // 50.
                for (int z = std::min(k, 3); z < 3; ++z)
                    frac *= 10;
                ms = frac;
            }
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    // QDate and QTime reject impossible fields such as 2024-02-30 or 25:00.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // The result carries Qt's default time spec; argDateTime rewraps it as naive.
    return QDateTime(date, time);
}

QString turkishFold(QStringView text)
{
    // Gives the same folding as TR_FOLD for Qt strings: an encoding round trip through foldUtf8
    // into a buffer sized by foldCapacity.
    const QByteArray in = text.toUtf8();
    QByteArray out(foldCapacity(int(in.size())), Qt::Uninitialized);
    const int len = foldUtf8(reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()), out.data());
    return QString::fromUtf8(out.constData(), len);
}

} // namespace varendo::server
