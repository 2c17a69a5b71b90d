/*
 * Translates one T-SQL text into SQLite-style SQL, or into a description of a stored procedure
 * call, and rejects constructs it cannot map by throwing DbError. scan turns the text into Tok
 * records that point back into the source instead of copying it. Translator::run first checks for
 * a procedure call, written with EXEC or as a bare procedure name, and returns its parsed
 * arguments. Otherwise structure, markTop, markOffsetFetch and markConcatenation each record
 * decisions in per-token side tables (skip, concat, insertBefore, replaceWith), and render writes
 * the tokens out while applying those decisions and further rewrites. structure must run first
 * because it sizes those tables and fills the parenthesis data that the later passes read.
 */
#include "tsql_translator.h"

#include "db_error.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace varendo::server {

namespace {

// Token kinds: Ident also covers names starting with '#', QIdent is a [..], ".." or `..` name,
// NString is N'..', Param is ':name', Variable is '@x' or '@@x', and Op is every other single
// character or recognised two-character operator.
enum class T { Ident, QIdent, String, NString, Number, Param, Variable, Op, LParen, RParen, Comma, Dot, Semi };

// Holds an offset and length into the scanned text, not a copy, so the text must outlive the
// tokens; spaceBefore is set when whitespace or a comment came before the token, and render uses
// it to rejoin tokens.
struct Tok {
    T type;
    int pos;
    int len;
    bool spaceBefore;
};

// Marked noreturn so that callers can use it as the last statement of a branch with no return or
// break after it.
[[noreturn]] void unsupported(const QString &construct)
{
    throw DbError(QStringLiteral("Unsupported T-SQL construct: %1").arg(construct));
}

// '#' is accepted as a first character so that a temporary table name such as #t scans as one
// Ident, which render then rejects.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@'; }

std::vector<Tok> scan(const QString &s)
{
    std::vector<Tok> out;
    // Rough guess of one token per three characters, plus a little headroom for short inputs.
    out.reserve(s.size() / 3 + 4);
    const int n = int(s.size());
    const QChar *d = s.constData();
    bool space = false;
    int i = 0;
    // Each pushed token takes the pending whitespace flag and then clears it, so the flag only
    // describes the gap directly before that token.
    auto push = [&](T t, int start, int end) {
        out.push_back({t, start, end - start, space});
        space = false;
    };
    while (i < n) {
        const QChar c = d[i];
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        // A line comment stops before the newline; the newline is then read as whitespace on the
        // next pass.
        if (c == u'-' && i + 1 < n && d[i + 1] == u'-') {
            while (i < n && d[i] != u'\n')
                ++i;
            space = true;
            continue;
        }
        if (c == u'/' && i + 1 < n && d[i + 1] == u'*') {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (d[i] == u'/' && i + 1 < n && d[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (d[i] == u'*' && i + 1 < n && d[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            if (depth > 0)
                throw DbError(QStringLiteral("Missing end comment mark '*/'."));
            space = true;
            continue;
        }
        const int start = i;
        // An N prefix is only treated as a string prefix when a quote follows it directly; a
        // doubled quote '' inside is kept as part of the string and does not end it.
        if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && d[i + 1] == u'\'')) {
            const bool national = c != u'\'';
            i += national ? 2 : 1;
            for (;;) {
                if (i >= n)
                    throw DbError(QStringLiteral("Unclosed quotation mark after the character string '%1'.")
                                      .arg(s.mid(start + (national ? 2 : 1), 40)));
                if (d[i] == u'\'') {
                    if (i + 1 < n && d[i + 1] == u'\'') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(national ? T::NString : T::String, start, i);
            continue;
        }
        // '[' closes with ']', while '"' and '`' close with themselves; a doubled closing
        // character stays inside, so [a]]b] is one token.
        if (c == u'[' || c == u'"' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            ++i;
            for (;;) {
                if (i >= n)
                    throw DbError(QStringLiteral("Unclosed quoted identifier: %1").arg(s.mid(start, 40)));
                if (d[i] == close) {
                    if (i + 1 < n && d[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(T::QIdent, start, i);
            continue;
        }
        // Hex literals take hex digits after 0x. Other numbers take digits and dots greedily, so
        // "1.2.3" is one token. An exponent is only consumed when a digit follows it, so in "1e"
        // the e starts the next token.
        if (c.isDigit() || (c == u'.' && i + 1 < n && d[i + 1].isDigit())) {
            if (c == u'0' && i + 1 < n && (d[i + 1] == u'x' || d[i + 1] == u'X')) {
                i += 2;
                while (i < n && (d[i].isDigit() || (d[i].toLower() >= u'a' && d[i].toLower() <= u'f')))
                    ++i;
            } else {
                while (i < n && (d[i].isDigit() || d[i] == u'.'))
                    ++i;
                if (i < n && (d[i] == u'e' || d[i] == u'E')) {
                    int j = i + 1;
                    if (j < n && (d[j] == u'+' || d[j] == u'-'))
                        ++j;
                    if (j < n && d[j].isDigit()) {
                        i = j;
                        while (i < n && d[i].isDigit())
                            ++i;
                    }
                }
            }
            push(T::Number, start, i);
            continue;
        }
        if (isIdentStart(c)) {
            while (i < n && isIdentChar(d[i]))
                ++i;
            push(T::Ident, start, i);
            continue;
        }
        // A ':' is a Param only when a letter, digit or '_' follows it; otherwise it falls through
        // to a one-character Op.
        if (c == u':' && i + 1 < n && (d[i + 1].isLetterOrNumber() || d[i + 1] == u'_')) {
            ++i;
            while (i < n && (d[i].isLetterOrNumber() || d[i] == u'_'))
                ++i;
            push(T::Param, start, i);
            continue;
        }
        // Covers both '@name' and '@@name'; a lone '@' still becomes a one-character Variable.
        if (c == u'@') {
            ++i;
            if (i < n && d[i] == u'@')
                ++i;
            while (i < n && (d[i].isLetterOrNumber() || d[i] == u'_' || d[i] == u'#' || d[i] == u'$'))
                ++i;
            push(T::Variable, start, i);
            continue;
        }
        // Single-character punctuation gets its own token type; other characters go on to the
        // operator checks.
        switch (c.unicode()) {
        case '(':
            ++i;
            push(T::LParen, start, i);
            continue;
        case ')':
            ++i;
            push(T::RParen, start, i);
            continue;
        case ',':
            ++i;
            push(T::Comma, start, i);
            continue;
        case '.':
            ++i;
            push(T::Dot, start, i);
            continue;
        case ';':
            ++i;
            push(T::Semi, start, i);
            continue;
        default:
            break;
        }
        // Operators: the two-character ones first.
        if (i + 1 < n) {
            const QChar e = d[i + 1];
            // Only <>, <=, >=, !=, !<, !> and || are joined into one token; every other character,
            // including '+', '=' and '*', becomes a one-character Op.
            if ((c == u'<' && (e == u'>' || e == u'=')) || (c == u'>' && e == u'=') || (c == u'!' && (e == u'=' || e == u'<' || e == u'>'))
                || (c == u'|' && e == u'|')) {
                i += 2;
                push(T::Op, start, i);
                continue;
            }
        }
        ++i;
        push(T::Op, start, i);
    }
    return out;
}

// Keeps references to the text and the two name predicates, so it must not outlive them; translate
// keeps it local to one call.
class Translator {
public:
    Translator(const QString &text, const TsqlTranslator::NameTest &isProc, const TsqlTranslator::NameTest &isText)
        : s(text), toks(scan(text)), isProcedure(isProc), isTextColumn(isText)
    {
    }

    Translation run();

private:
    const QString &s;
    std::vector<Tok> toks;
    const TsqlTranslator::NameTest &isProcedure;
    const TsqlTranslator::NameTest &isTextColumn;
    std::vector<int> depth;     // open parentheses before each token
    std::vector<int> match;     // index of the matching parenthesis, -1 otherwise
    std::vector<char> skip;     // tokens left out of the output
    std::vector<char> concat;   // "+" tokens written as "||"
    // Text written before the token at the given index; an index equal to the token count means
    // after the last token, and repeated inserts for the same index are joined with +=.
    QHash<int, QString> insertBefore;
    // The token at the given index is written as this text instead of its own.
    QHash<int, QString> replaceWith;

    int size() const { return int(toks.size()); }
    // A view into the source text, with no copy made.
    QStringView text(int i) const { return QStringView(s).mid(toks[i].pos, toks[i].len); }
    // Bounds-checked, so callers can test tokens ahead (i + 1, i + 2 ...) or before index 0
    // without checking ranges first; out of range gives false.
    bool is(int i, T type) const { return i >= 0 && i < size() && toks[i].type == type; }
    // Exact, case-insensitive match on unquoted identifiers only, so a quoted name such as
    // [SELECT] is never seen as a keyword.
    bool kw(int i, QLatin1StringView word) const
    {
        return is(i, T::Ident) && toks[i].len == word.size() && text(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool op(int i, char c) const { return is(i, T::Op) && toks[i].len == 1 && s.at(toks[i].pos) == QLatin1Char(c); }
    // Identifier text without quoting brackets.
    QString name(int i) const
    {
        QStringView t = text(i);
        if (toks[i].type == T::QIdent)
            t = t.mid(1, t.size() - 2);
        return t.toString();
    }
    bool isName(int i) const { return is(i, T::Ident) || is(i, T::QIdent); }

    Translation procedureCall(int start);
    void structure();
    void checkStatementStart(int i);
    void markTop();
    void markOffsetFetch();
    void markConcatenation();
    bool operandIsText(int i, bool left) const;
    int operandEnd(int i) const;
    QString render();
};

// Upper-case function names whose result operandIsText treats as text; the set is built once, on
// first use.
const QSet<QString> &textFunctions()
{
    static const QSet<QString> set = {
        QStringLiteral("LTRIM"), QStringLiteral("RTRIM"), QStringLiteral("TRIM"), QStringLiteral("UPPER"),
        QStringLiteral("LOWER"), QStringLiteral("SUBSTRING"), QStringLiteral("SUBSTR"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("REPLACE"), QStringLiteral("STR"), QStringLiteral("CONCAT"),
        QStringLiteral("REPLICATE"), QStringLiteral("SPACE"), QStringLiteral("AF_ENGCHANGE"),
        QStringLiteral("TR_UPPER"), QStringLiteral("TR_FOLD"), QStringLiteral("DB_NAME"), QStringLiteral("CHAR"),
        QStringLiteral("NCHAR"), QStringLiteral("QUOTENAME"), QStringLiteral("FORMAT"),
    };
    return set;
}

// Checks only the base type name; a length such as (50) is made of separate tokens.
bool isCharType(const QString &t)
{
    const QString u = t.toUpper();
    return u == u"VARCHAR" || u == u"NVARCHAR" || u == u"CHAR" || u == u"NCHAR" || u == u"TEXT" || u == u"NTEXT";
}

Translation Translator::run()
{
    Translation result;
    // Happens for empty input and for input that holds only whitespace or comments; the result
    // keeps its default kind.
    if (toks.empty()) {
        result.sql = QString();
        return result;
    }
    if (kw(0, QLatin1StringView("EXEC")) || kw(0, QLatin1StringView("EXECUTE")))
        return procedureCall(1);
    // Walks a dotted name such as a.b.proc to its last part and asks isProcedure about that part
    // alone. The call form is chosen only if the next token could start an argument or ends the
    // statement, so "proc 5" or "proc;" is a call, while "proc = 1" goes on as ordinary SQL.
    if (isName(0)) {
        // A procedure sent without EXEC: its name, then arguments or nothing.
        int j = 0;
        while (isName(j) && is(j + 1, T::Dot))
            j += 2;
        if (isName(j) && isProcedure(name(j))) {
            const int k = j + 1;
            if (k >= size() || is(k, T::Param) || is(k, T::String) || is(k, T::NString) || is(k, T::Number)
                || is(k, T::Semi) || is(k, T::Variable) || op(k, '-') || kw(k, QLatin1StringView("NULL")))
                return procedureCall(0);
        }
    }
    // Fixed order: structure fills depth and match and sizes the side tables that the mark passes
    // and render index into.
    structure();
    markTop();
    markOffsetFetch();
    markConcatenation();
    result.sql = render();
    return result;
}

// i is the first token after EXEC, or 0 for a bare call. Of a dotted name only the last part is
// kept as the procedure name. Arguments may be positional or named as "@name = value", and each is
// parsed into one CallArgument.
Translation Translator::procedureCall(int i)
{
    Translation t;
    t.kind = Translation::Kind::Procedure;
    if (is(i, T::Variable))
        unsupported(QStringLiteral("EXEC with a return variable"));
    if (!isName(i))
        throw DbError(QStringLiteral("Incorrect syntax near 'EXEC': a procedure name is expected."));
    while (isName(i) && is(i + 1, T::Dot))
        i += 2;
    if (!isName(i))
        throw DbError(QStringLiteral("Incorrect syntax in the procedure name."));
    t.procedure = name(i);
    ++i;
    while (i < size() && !is(i, T::Semi)) {
        CallArgument arg;
        if (is(i, T::Variable) && op(i + 1, '=')) {
            // Removes the leading '@' from the argument name.
            arg.name = text(i).mid(1).toString();
            i += 2;
        }
        if (is(i, T::Param)) {
            arg.kind = CallArgument::Kind::Parameter;
            // Removes the leading ':' from the parameter name.
            arg.parameter = text(i).mid(1).toString();
            ++i;
        } else if (is(i, T::String) || is(i, T::NString)) {
            QStringView v = text(i);
            v = v.mid(is(i, T::NString) ? 2 : 1);
            v.chop(1);
            // Removes the N prefix and the surrounding quotes, then turns each doubled quote back
            // into one quote.
            arg.value = v.toString().replace(QStringLiteral("''"), QStringLiteral("'"));
            ++i;
        } else if (is(i, T::Number) || (op(i, '-') && is(i + 1, T::Number))) {
            const bool negative = op(i, '-');
            if (negative)
                ++i;
            const QString num = text(i).toString();
            // Tries a whole number first and falls back to a double: "-12" gives the integer -12,
            // while "1.5" fails toLongLong and gives 1.5.
            bool ok = false;
            const qlonglong whole = num.toLongLong(&ok);
            if (ok)
                arg.value = negative ? -whole : whole;
            else
                arg.value = (negative ? -1.0 : 1.0) * num.toDouble();
            ++i;
        } else if (kw(i, QLatin1StringView("NULL"))) {
            arg.value = QVariant();
            ++i;
        } else if (kw(i, QLatin1StringView("DEFAULT"))) {
            arg.kind = CallArgument::Kind::Default;
            ++i;
        } else if (is(i, T::Variable)) {
            unsupported(QStringLiteral("variable %1").arg(text(i)));
        } else if (is(i, T::Ident)) {
            arg.value = text(i).toString(); // T-SQL takes a bare word as a text argument
            ++i;
        } else {
            unsupported(QStringLiteral("%1 in a procedure call").arg(i < size() ? text(i) : QStringView(u"end")));
        }
        // An OUTPUT or OUT marker is accepted and dropped; the argument is recorded the same way
        // without it.
        if (kw(i, QLatin1StringView("OUTPUT")) || kw(i, QLatin1StringView("OUT")))
            ++i;
        t.arguments.push_back(arg);
        // A comma must be followed by another argument, so "p 1," is rejected.
        if (is(i, T::Comma)) {
            ++i;
            if (i >= size() || is(i, T::Semi))
                throw DbError(QStringLiteral("Incorrect syntax near ','."));
            continue;
        }
        // After an argument only a comma, a semicolon or the end may follow.
        if (i < size() && !is(i, T::Semi))
            unsupported(QStringLiteral("%1 in a procedure call").arg(text(i)));
    }
    // One trailing semicolon is allowed; any token after it is rejected.
    if (i < size() && is(i, T::Semi)) {
        ++i;
        if (i < size())
            unsupported(QStringLiteral("a statement after a procedure call"));
    }
    return t;
}

// Rejects a statement whose first token is one of the listed unquoted words. For CREATE, ALTER and
// DROP the next word is added to the message, for example "CREATE TABLE".
void Translator::checkStatementStart(int i)
{
    static const char *const words[] = {"MERGE", "DECLARE", "SET", "IF", "WHILE", "PRINT", "RAISERROR", "THROW",
                                        "GOTO", "GO", "USE", "CREATE", "ALTER", "DROP", "GRANT", "REVOKE",
                                        "DENY", "BULK", "WAITFOR", "RETURN", "TRY", "CATCH", "CURSOR", "FETCH",
                                        "OPEN", "CLOSE", "DEALLOCATE", "DBCC", "KILL", "SHUTDOWN"};
    if (!is(i, T::Ident))
        return;
    for (const char *w : words) {
        if (kw(i, QLatin1StringView(w))) {
            if ((kw(i, QLatin1StringView("CREATE")) || kw(i, QLatin1StringView("DROP")) || kw(i, QLatin1StringView("ALTER"))) && i + 1 < size())
                unsupported(QStringLiteral("%1 %2").arg(text(i).toString().toUpper(), text(i + 1).toString().toUpper()));
            unsupported(text(i).toString().toUpper());
        }
    }
}

// A '(' gets the depth outside it and its ')' gets the depth after closing, so in "f(a)" the
// tokens f, (, a and ) have depths 0, 0, 1 and 0, and both parentheses of a pair share the outer
// depth. match links each pair both ways.
void Translator::structure()
{
    const int n = size();
    depth.assign(n, 0);
    match.assign(n, -1);
    skip.assign(n, 0);
    concat.assign(n, 0);
    std::vector<int> stack;
    int dep = 0;
    for (int i = 0; i < n; ++i) {
        depth[i] = dep;
        if (toks[i].type == T::LParen) {
            stack.push_back(i);
            ++dep;
        } else if (toks[i].type == T::RParen) {
            if (stack.empty())
                throw DbError(QStringLiteral("Incorrect syntax near ')'."));
            match[i] = stack.back();
            match[stack.back()] = i;
            stack.pop_back();
            --dep;
            depth[i] = dep;
        }
    }
    if (!stack.empty())
        throw DbError(QStringLiteral("Incorrect syntax: '(' without a matching ')'."));

    // Statement starts: the first token and every token after a ";".
    for (int i = 0; i < n; ++i) {
        if (i == 0 || is(i - 1, T::Semi)) {
            checkStatementStart(i);
            // "TRUNCATE TABLE t" is written as "DELETE FROM t".
            if (kw(i, QLatin1StringView("TRUNCATE")) && kw(i + 1, QLatin1StringView("TABLE"))) {
                replaceWith.insert(i, QStringLiteral("DELETE"));
                replaceWith.insert(i + 1, QStringLiteral("FROM"));
            }
            // TRAN or TRANSACTION is dropped, BEGIN becomes BEGIN IMMEDIATE, and a following name
            // is dropped as a transaction name unless a dot shows it is part of a dotted name. A
            // plain BEGIN, or BEGIN DEFERRED, IMMEDIATE or EXCLUSIVE, passes through, and any
            // other word after BEGIN is taken as a block.
            if ((kw(i, QLatin1StringView("BEGIN")) || kw(i, QLatin1StringView("COMMIT")) || kw(i, QLatin1StringView("ROLLBACK")))) {
                if (kw(i + 1, QLatin1StringView("TRAN")) || kw(i + 1, QLatin1StringView("TRANSACTION"))) {
                    skip[i + 1] = 1;
                    if (kw(i, QLatin1StringView("BEGIN")))
                        replaceWith.insert(i, QStringLiteral("BEGIN IMMEDIATE"));
                    if (isName(i + 2) && !is(i + 3, T::Dot))
                        skip[i + 2] = 1; // a transaction name
                } else if (kw(i, QLatin1StringView("BEGIN")) && !kw(i + 1, QLatin1StringView("DEFERRED"))
                           && !kw(i + 1, QLatin1StringView("IMMEDIATE")) && !kw(i + 1, QLatin1StringView("EXCLUSIVE"))
                           && i + 1 < n && !is(i + 1, T::Semi)) {
                    unsupported(QStringLiteral("BEGIN ... END block"));
                }
            }
            if (kw(i, QLatin1StringView("EXEC")) || kw(i, QLatin1StringView("EXECUTE")))
                unsupported(QStringLiteral("EXEC after another statement"));
        }
    }
}

// Handles every SELECT, subqueries included. TOP and its count are skipped, and " LIMIT count" is
// inserted where that SELECT ends: before the first token at a lower depth, before a ';' at the
// same depth, or at the end of the text. For example "(SELECT TOP 1 x FROM t)" gets the insert
// before its ')'.
void Translator::markTop()
{
    const int n = size();
    for (int s0 = 0; s0 < n; ++s0) {
        if (!kw(s0, QLatin1StringView("SELECT")))
            continue;
        int j = s0 + 1;
        if (kw(j, QLatin1StringView("ALL")) || kw(j, QLatin1StringView("DISTINCT")))
            ++j;
        if (!kw(j, QLatin1StringView("TOP")))
            continue;
        QString count;
        int after;
        // The parenthesised form copies the inner token texts without spaces, so "TOP (:n)" gives
        // the count ":n".
        if (is(j + 1, T::LParen) && match[j + 1] > j + 1) {
            const int close = match[j + 1];
            for (int k = j + 2; k < close; ++k)
                count += text(k);
            after = close + 1;
        } else if (is(j + 1, T::Number) || is(j + 1, T::Param)) {
            count = text(j + 1).toString();
            after = j + 2;
        } else {
            unsupported(QStringLiteral("TOP without a row count"));
        }
        if (kw(after, QLatin1StringView("PERCENT")))
            unsupported(QStringLiteral("TOP ... PERCENT"));
        if (kw(after, QLatin1StringView("WITH")) && kw(after + 1, QLatin1StringView("TIES")))
            unsupported(QStringLiteral("TOP ... WITH TIES"));
        for (int k = j; k < after; ++k)
            skip[k] = 1;
        const int d = depth[s0];
        int e = after;
        for (; e < n; ++e) {
            if (depth[e] < d || (depth[e] == d && is(e, T::Semi)))
                break;
            // A compound SELECT is rejected because the LIMIT would be placed after the last
            // branch.
            if (depth[e] == d && (kw(e, QLatin1StringView("UNION")) || kw(e, QLatin1StringView("EXCEPT"))
                                  || kw(e, QLatin1StringView("INTERSECT"))))
                unsupported(QStringLiteral("TOP in a compound SELECT"));
        }
        insertBefore[e] += QStringLiteral(" LIMIT ") + count;
    }
}

// ORDER BY ... OFFSET n ROWS [FETCH NEXT|FIRST m ROWS ONLY] -> LIMIT m OFFSET n
void Translator::markOffsetFetch()
{
    // Rewrites "OFFSET n ROWS [FETCH NEXT|FIRST m ROWS ONLY]" where it appears, and keeps the
    // ORDER BY before it. "ORDER BY a OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY" becomes "ORDER BY a
    // LIMIT 5 OFFSET 10". Without FETCH the limit is -1, which SQLite reads as no upper bound.
    const int n = size();
    auto count = [&](int i) { return is(i, T::Number) || is(i, T::Param); };
    auto rows = [&](int i) { return kw(i, QLatin1StringView("ROWS")) || kw(i, QLatin1StringView("ROW")); };
    for (int i = 0; i < n; ++i) {
        if (!kw(i, QLatin1StringView("OFFSET")) || !count(i + 1) || !rows(i + 2))
            continue;
        QString limit = QStringLiteral("-1");
        int end = i + 3;
        // Once FETCH follows OFFSET, the whole FETCH NEXT m ROWS ONLY form must be present, or the
        // query is rejected.
        if (kw(end, QLatin1StringView("FETCH"))) {
            if (!(kw(end + 1, QLatin1StringView("NEXT")) || kw(end + 1, QLatin1StringView("FIRST"))) || !count(end + 2)
                || !rows(end + 3) || !kw(end + 4, QLatin1StringView("ONLY")))
                unsupported(QStringLiteral("FETCH clause"));
            limit = text(end + 2).toString();
            end += 5;
        }
        for (int k = i; k < end; ++k)
            skip[k] = 1;
        insertBefore[end] += QStringLiteral(" LIMIT ") + limit + QStringLiteral(" OFFSET ") + text(i + 1);
        // Resumes after the consumed clause so that none of its tokens is examined again.
        i = end - 1;
    }
}

// Returns the index just past the operand that starts at i: past the matching ')' for a
// parenthesised group, past the call for a dotted name followed by '(', past the last part of a
// dotted name, or else past a single token. "t.a + 1" gives the index of '+'.
int Translator::operandEnd(int i) const
{
    if (i >= size())
        return i;
    if (is(i, T::LParen))
        return match[i] + 1;
    if (isName(i)) {
        int j = i;
        while (isName(j) && is(j + 1, T::Dot) && isName(j + 2))
            j += 2;
        if (is(j + 1, T::LParen))
            return match[j + 1] + 1;
        return j + 1;
    }
    return i + 1;
}

// Whether the operand ending at i (left) or starting at i (right) of a "+" is known to be text.
bool Translator::operandIsText(int i, bool left) const
{
    if (i < 0 || i >= size())
        return false;
    if (is(i, T::String) || is(i, T::NString))
        return true;
    // A left operand ending in ')' is judged by the function name before its '('. CAST counts as
    // text when its target is a char type, with or without a length, as in CAST(x AS VARCHAR(10)).
    // CONVERT counts when its first argument is a char type. ISNULL, IFNULL and COALESCE count
    // when their first argument starts with a text operand.
    if (left && is(i, T::RParen)) {
        const int open = match[i];
        if (open > 0 && isName(open - 1)) {
            const QString fn = name(open - 1).toUpper();
            if (textFunctions().contains(fn))
                return true;
            if ((fn == u"CAST") && i >= 2 && kw(i - 2, QLatin1StringView("AS")) && isCharType(name(i - 1)))
                return true;
            if (fn == u"CAST" && i >= 5 && is(i - 1, T::RParen) && match[i - 1] > 1 && kw(match[i - 1] - 2, QLatin1StringView("AS"))
                && isCharType(name(match[i - 1] - 1)))
                return true;
            if ((fn == u"CONVERT") && isName(open + 1) && isCharType(name(open + 1)))
                return true;
            if (fn == u"ISNULL" || fn == u"IFNULL" || fn == u"COALESCE")
                return operandIsText(open + 1, false);
        }
        return false;
    }
    // On the left, i is already the last part of a dotted name. On the right, the name is walked
    // to its last part and a call is judged by its function name. Otherwise isTextColumn decides
    // from the last part alone.
    if (isName(i)) {
        int j = i;
        if (!left) {
            while (isName(j) && is(j + 1, T::Dot) && isName(j + 2))
                j += 2;
            if (is(j + 1, T::LParen)) {
                const QString fn = name(j).toUpper();
                if (textFunctions().contains(fn))
                    return true;
                if (fn == u"ISNULL" || fn == u"IFNULL" || fn == u"COALESCE")
                    return operandIsText(j + 2, false);
                if (fn == u"CONVERT")
                    return isName(j + 2) && isCharType(name(j + 2));
                return false;
            }
        }
        return isTextColumn(name(j));
    }
    return false;
}

// Finds '+' tokens used as binary operators and follows each chain of them at one depth. If any
// operand in a chain is known to be text, every '+' in that chain is marked to be written as ||.
// "'a' + b + 1" becomes "'a' || b || 1", while "a + 1" keeps '+' unless a is a text column.
void Translator::markConcatenation()
{
    const int n = size();
    std::vector<char> seen(n, 0);
    for (int i = 0; i < n; ++i) {
        if (!op(i, '+') || seen[i] || i == 0)
            continue;
        const T prev = toks[i - 1].type;
        // A '+' counts as binary only after a token that can end an operand; a keyword in that
        // place, such as SELECT or WHERE, marks it as a unary sign.
        const bool binary = prev == T::Ident || prev == T::QIdent || prev == T::String || prev == T::NString
                            || prev == T::Number || prev == T::Param || prev == T::RParen || prev == T::Variable;
        if (!binary || kw(i - 1, QLatin1StringView("SELECT")) || kw(i - 1, QLatin1StringView("AND"))
            || kw(i - 1, QLatin1StringView("OR")) || kw(i - 1, QLatin1StringView("WHERE")) || kw(i - 1, QLatin1StringView("THEN"))
            || kw(i - 1, QLatin1StringView("ELSE")) || kw(i - 1, QLatin1StringView("WHEN")) || kw(i - 1, QLatin1StringView("ON")))
            continue;
        // The chain a + b + c ... at this depth.
        std::vector<int> chain{i};
        bool text = operandIsText(i - 1, true);
        int k = i;
        for (;;) {
            text = text || operandIsText(k + 1, false);
            const int end = operandEnd(k + 1);
            // The next operand is followed only when the token after it is a '+' at the same depth
            // as the first one; a '+' inside a parenthesised operand belongs to its own chain.
            if (end < n && op(end, '+') && depth[end] == depth[i]) {
                chain.push_back(end);
                k = end;
                continue;
            }
            break;
        }
        // Marking each chain member as seen stops a later '+' of the chain from starting a second,
        // shorter chain.
        for (int p : chain)
            seen[p] = 1;
        if (text)
            for (int p : chain)
                concat[p] = 1;
    }
}

QString Translator::render()
{
    const int n = size();
    QString out;
    out.reserve(s.size() + 32);
    bool pendingSpace = false; // a left-out token's blank goes to the next one written
    // Writes one space before a token that had whitespace in front of it, or that follows skipped
    // tokens which had whitespace, but never at the very start of the output.
    auto put = [&](int i, QStringView t) {
        if ((toks[i].spaceBefore || pendingSpace) && !out.isEmpty())
            out += u' ';
        pendingSpace = false;
        out += t;
    };
    for (int i = 0; i < n; ++i) {
        // Inserts are written before the skip check, so a LIMIT attached to a skipped token still
        // appears.
        if (auto it = insertBefore.constFind(i); it != insertBefore.constEnd())
            out += *it;
        if (skip[i]) {
            pendingSpace = pendingSpace || toks[i].spaceBefore;
            continue;
        }
        if (auto it = replaceWith.constFind(i); it != replaceWith.constEnd()) {
            put(i, *it);
            continue;
        }
        const Tok &t = toks[i];
        switch (t.type) {
        case T::NString:
            // Drops the N prefix; the quoted part is written as it stands.
            put(i, text(i).mid(1));
            continue;
        case T::Variable: {
            const QString v = text(i).toString().toUpper();
            if (v == u"@@IDENTITY")
                put(i, u"last_insert_rowid()");
            else if (v == u"@@ROWCOUNT")
                put(i, u"changes()");
            else if (v == u"@@SPID")
                put(i, u"tsql_spid()");
            else if (v == u"@@VERSION")
                put(i, u"sqlite_version()");
            else
                unsupported(QStringLiteral("variable %1").arg(text(i)));
            continue;
        }
        case T::Op:
            if (concat[i]) {
                put(i, u"||");
                continue;
            }
            break;
        case T::LParen:
            // Table hint without WITH: "FROM t (NOLOCK)".
            if (kw(i + 1, QLatin1StringView("NOLOCK")) && is(i + 2, T::RParen) && isName(i - 1)) {
                pendingSpace = pendingSpace || t.spaceBefore;
                i += 2;
                continue;
            }
            break;
        case T::Ident:
        case T::QIdent: {
            // Compared in place: most identifiers are plain names, and making upper-case copies of
            // every one of them was the adapter's main cost.
            QStringView wv = text(i);
            if (t.type == T::QIdent)
                wv = wv.mid(1, wv.size() - 2);
            // Compares against the literal without its terminating NUL, so W("DBO") matches
            // exactly three characters in any case.
            auto W = [&]<std::size_t N>(const char (&w)[N]) {
                return wv.size() == qsizetype(N - 1) && wv.compare(QLatin1StringView(w, N - 1), Qt::CaseInsensitive) == 0;
            };
            // Makes an upper-case copy only on the paths that need the text.
            const auto upper = [&] { return wv.toString().toUpper(); };
            if (t.type == T::Ident && wv.startsWith(u'#'))
                unsupported(QStringLiteral("temporary table %1").arg(text(i)));
            // Schema and database prefixes.
            if (W("DBO") && is(i + 1, T::Dot)) {
                pendingSpace = pendingSpace || t.spaceBefore;
                ++i;
                continue;
            }
            // Drops "master" and its dot, so the loop goes on at "sys".
            if (W("MASTER") && is(i + 1, T::Dot) && kw(i + 2, QLatin1StringView("sys")) && is(i + 3, T::Dot)) {
                pendingSpace = pendingSpace || t.spaceBefore;
                ++i;
                continue; // "sys." handled below
            }
            // Only three system views are allowed, each written as one name, for example
            // sys.sysprocesses becomes sys_sysprocesses; the dot and the view name are stepped
            // over.
            if (W("SYS") && is(i + 1, T::Dot) && isName(i + 2)) {
                const QString view = name(i + 2).toLower();
                if (view != u"dm_exec_connections" && view != u"sysprocesses" && view != u"dm_exec_sessions")
                    unsupported(QStringLiteral("system view sys.%1").arg(view));
                put(i, QString(QStringLiteral("sys_") + view));
                i += 2;
                continue;
            }
            // "shop.dbo.items" is written as "items"; the database name, "dbo" and both dots are
            // dropped.
            if (is(i + 1, T::Dot) && isName(i + 2) && name(i + 2).compare(u"dbo", Qt::CaseInsensitive) == 0
                && is(i + 3, T::Dot)) {
                pendingSpace = pendingSpace || t.spaceBefore; // <database>.dbo.<object>
                i += 3;
                continue;
            }
            if (t.type == T::Ident && is(i + 1, T::LParen)) {
                if (W("ISNULL")) {
                    put(i, u"IFNULL");
                    continue;
                }
                if (W("LEFT") || W("RIGHT")) {
                    put(i, W("LEFT") ? QStringView(u"tsql_left") : QStringView(u"tsql_right"));
                    continue;
                }
                // Writes the whole call at once and steps over its empty parentheses.
                if (W("SCOPE_IDENTITY") && is(i + 2, T::RParen)) {
                    put(i, u"last_insert_rowid()");
                    i += 2;
                    continue;
                }
                // Quotes the date part: "DATEADD(Day, 1, d)" becomes "DATEADD('day', 1, d)". The
                // function name, '(' and the quoted unit are written here, and the loop goes on at
                // the comma.
                if ((W("DATEADD") || W("DATEDIFF") || W("DATEPART") || W("DATENAME"))
                    && is(i + 2, T::Ident) && is(i + 3, T::Comma)) {
                    put(i, upper());
                    out += u'(';
                    out += u'\'' + text(i + 2).toString().toLower() + u'\'';
                    i += 2;
                    continue;
                }
                // Looks for the target type just before the closing parenthesis, stepping back
                // over a length part. A (MAX) length is dropped, so NVARCHAR(MAX) is written as
                // NVARCHAR. Only when AS sits directly inside this CAST and the type is BIT, DATE
                // or a DATETIME form, "CAST(d AS DATE)" becomes tsql_date applied to d, with AS
                // and the type skipped. Any other CAST is written as it stands.
                if (W("CAST")) {
                    const int close = match[i + 1];
                    int typeAt = close - 1;
                    if (is(typeAt, T::RParen) && match[typeAt] > 0) {
                        // CAST(x AS NVARCHAR(MAX)) / DECIMAL(18,2): the length part.
                        const int open = match[typeAt];
                        if (kw(open + 1, QLatin1StringView("MAX")) && open + 2 == typeAt) {
                            skip[open] = skip[open + 1] = skip[typeAt] = 1;
                        }
                        typeAt = open - 1;
                    }
                    if (kw(typeAt - 1, QLatin1StringView("AS")) && depth[typeAt - 1] == depth[i] + 1) {
                        const QString type = name(typeAt).toUpper();
                        QString fn;
                        if (type == u"BIT")
                            fn = QStringLiteral("tsql_bit");
                        else if (type == u"DATE")
                            fn = QStringLiteral("tsql_date");
                        else if (type == u"DATETIME" || type == u"SMALLDATETIME" || type == u"DATETIME2")
                            fn = QStringLiteral("tsql_datetime");
                        if (!fn.isEmpty()) {
                            put(i, fn);
                            for (int k = typeAt - 1; k < close; ++k)
                                skip[k] = 1;
                            continue;
                        }
                    }
                    break;
                }
                // Moves the type into a quoted first argument: "CONVERT(VARCHAR(10), x)" becomes
                // "tsql_convert('VARCHAR(10)', x)". The type tokens are joined without spaces and
                // upper-cased, and the loop goes on at the comma. Only a comma directly inside
                // this CONVERT counts.
                if (W("CONVERT")) {
                    const int close = match[i + 1];
                    int comma = -1;
                    for (int k = i + 2; k < close; ++k) {
                        if (is(k, T::Comma) && depth[k] == depth[i] + 1) {
                            comma = k;
                            break;
                        }
                    }
                    if (comma < 0)
                        throw DbError(QStringLiteral("Incorrect syntax near 'CONVERT'."));
                    QString type;
                    for (int k = i + 2; k < comma; ++k)
                        type += text(k);
                    put(i, u"tsql_convert");
                    out += u"('" + type.toUpper() + u"',";
                    i = comma;
                    continue;
                }
                if (W("OPENQUERY") || W("OPENROWSET") || W("OPENXML") || W("OPENJSON"))
                    unsupported(upper());
            }
            if (t.type == T::Ident) {
                // Only the first word inside WITH (...) is checked against the hint list; if it
                // matches, everything up to the closing parenthesis is dropped. "WITH x AS (" is
                // not affected because a name comes before the parenthesis.
                if (W("WITH") && is(i + 1, T::LParen)) {
                    const int close = match[i + 1];
                    static const QSet<QString> hints = {
                        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("ROWLOCK"),
                        QStringLiteral("UPDLOCK"), QStringLiteral("HOLDLOCK"), QStringLiteral("READPAST"),
                        QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"), QStringLiteral("PAGLOCK"),
                        QStringLiteral("NOWAIT"), QStringLiteral("XLOCK"), QStringLiteral("READCOMMITTED"),
                        QStringLiteral("SERIALIZABLE"), QStringLiteral("REPEATABLEREAD")};
                    if (is(i + 2, T::Ident) && hints.contains(name(i + 2).toUpper())) {
                        pendingSpace = pendingSpace || t.spaceBefore;
                        i = close;
                        continue;
                    }
                }
                // BINARY, RTRIM and NOCASE are kept; any other collation name is written as
                // NOCASE.
                if (W("COLLATE") && isName(i + 1)) {
                    const QString coll = name(i + 1).toUpper();
                    put(i, u"COLLATE");
                    put(i + 1, (coll == u"BINARY" || coll == u"RTRIM" || coll == u"NOCASE") ? coll : QString(QStringLiteral("NOCASE")));
                    ++i;
                    continue;
                }
                if (W("MERGE") || W("PIVOT") || W("UNPIVOT") || W("APPLY"))
                    unsupported(upper());
                if (W("FOR") && (kw(i + 1, QLatin1StringView("XML")) || kw(i + 1, QLatin1StringView("JSON"))))
                    unsupported(QStringLiteral("FOR ") + name(i + 1).toUpper());
                if (W("OPTION") && is(i + 1, T::LParen))
                    unsupported(QStringLiteral("OPTION (query hints)"));
                if (W("OUTPUT") && (kw(i + 1, QLatin1StringView("INSERTED")) || kw(i + 1, QLatin1StringView("DELETED"))))
                    unsupported(QStringLiteral("OUTPUT clause"));
                if (W("INTO") && is(i + 1, T::Ident) && text(i + 1).startsWith(u'#'))
                    unsupported(QStringLiteral("temporary table %1").arg(text(i + 1)));
            }
            break;
        }
        default:
            break;
        }
        // Every token not handled above is written as its own source text.
        put(i, text(i));
    }
    // Writes an insert meant for the end of the text, such as a LIMIT for a SELECT that runs to
    // the last token.
    if (auto it = insertBefore.constFind(n); it != insertBefore.constEnd())
        out += *it;
    return out;
}

} // namespace

// Builds a fresh Translator for each call, so nothing carries over from one translation to the
// next.
Translation TsqlTranslator::translate(const QString &tsql) const
{
    Translator t(tsql, m_isProcedure, m_isTextColumn);
    return t.run();
}

} // namespace varendo::server
