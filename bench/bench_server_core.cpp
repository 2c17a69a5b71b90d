// Cost of the embedded server's own layers, each beside the bare SQLite work underneath:
//   - the dialect adapter per statement: the first translation (with the link's real look-up of text
//     columns, as a session translates) and the cached look-up every later run pays, each beside what
//     SQLite itself spends preparing the translated statement (sqlite3_prepare_v2, the bare first run's
//     compile),
//   - a procedure call through EXEC against the same statement prepared and stepped with the bare C API,
//   - a login round trip (open the link with the database login, ap_LoginKontrolNew, ap_Logout, close).
// Usage: bench_server_core [DIR [CODE PASSWORD]]  (DIR: a database made by "varendo-db create", logged
// into as customer CODE, default DEMO01 / demo; without DIR a database of 200,000 products is generated in
// a temporary folder).
#include "bare_replay.h"
#include "db_error.h"
#include "embedded_server.h"
#include "procedure_registry.h"
#include "sqlite_session.h"
#include "tsql_translator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <ctime>

using namespace varendo;
using namespace varendo::server;

namespace {

// The four statements the adapter part times, each translated once by the bench's own translator
// and once by the session; the last is an EXEC, which yields no SQL of its own, so its line
// reports no bare preparation.
const char *const Statements[] = {
    "select * from VW_CARI where cari_kod=:cari_kod",
    "SELECT MAX(STHAR_TARIH),SUM(STHAR_GCMIK-FIRMA_DOVTUT) FROM TBLSIPATRA WHERE (TBLSIPATRA.SUBE_KODU = 0)\n"
    "AND (STHAR_HTUR = 'H') AND (STHAR_GCKOD='G') AND ((((STHAR_GCMIK > FIRMA_DOVTUT) OR (STHAR_MALFISK <> FIRMA_DOVMAL))\n"
    "AND(TBLSIPATRA.L_YEDEK9<>-1)) OR (((STHAR_GCMIK2 <> FIRMA_DOVTUT) OR (KKMALF <> FIRMA_DOVMAL))AND(TBLSIPATRA.L_YEDEK9=-1)))\n"
    "AND ( ISNULL(TBLSIPATRA.C_YEDEK6,  '' ) <> 'P') AND STOK_KODU=:STOKKODU\nGROUP BY STOK_KODU",
    "SELECT CARI_KOD,CARI_ISIM,KOSUL_KODU,BAKIYE,dbo.af_YaslandirmaToplami(CARI_KOD,BAKIYE,:VADE,720) as GECIKME from VW_CARIBAKIYE WHERE 1=1\n"
    "AND CARI_KOD + CARI_ISIM LIKE '%ÞAH%'\nORDER BY CARI_KOD",
    "EXEC ap_Liste :METIN,:MARKA,:CARIKOD,:ANAGRUP,:ALTGRUP1,:ALTGRUP2,:ARACMARKA,:ARACMODEL,:MUADIL,:TAMAMLAYICI,:STOKDURUM,:KMP,:YENI,:ISPLASIYER",
};

// Hashes the text's Latin-1 bytes and returns the digest as upper-case hex. The stored sifre1 and
// the PASS sent to ap_LoginKontrolNew both go through it, so the login only matches when both
// sides hash the same way.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

// Body of bp_StokSayfa as registered in main: the query names :STOKKODU, the one parameter the
// registration declares, and returns up to 50 rows from that key on in key order, the same
// statement compare() steps bare.
RowSet benchStockPage(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT STOK_KODU, STOK_ADI, LISTE_FIAT FROM BENCH_STOK WHERE STOK_KODU >= :STOKKODU "
                                    "ORDER BY STOK_KODU LIMIT 50"));
}

// Body of bp_Stok: a look-up on the primary key, so it returns zero or one row.
RowSet benchStock(ProcContext &ctx)
{
    return ctx.query(QStringLiteral("SELECT STOK_KODU, STOK_ADI, LISTE_FIAT FROM BENCH_STOK WHERE STOK_KODU = :STOKKODU"));
}

// Builds the database when no DIR is given. It opens the file through Qt's SQLite driver under the
// connection name "make", switches to WAL, writes the system schema and the link's login, runs the
// foundation script if it can be read, and adds the customer C00001 whose password main uses by
// default. A failed open throws DbError.
void makeDatabase(const QString &path, int products)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make"));
    db.setDatabaseName(path);
    if (!db.open())
        throw DbError(QStringLiteral("cannot create %1").arg(path));
    {
        // The session lives inside the braces so that it is gone before db.close().
        SqliteSession s(db);
        s.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        EmbeddedServer::createSystemSchema(db);
        EmbeddedServer::setLogin(db, QStringLiteral("varendo"), QStringLiteral("VarendoDemo2026"));
        // If the script cannot be opened this step is skipped without an error, and later parts
        // that need its objects must cope with their absence.
        QFile f(QStringLiteral(VARENDO_SOURCE_DIR "/server/schema/10_foundation.sql"));
        if (f.open(QIODevice::ReadOnly))
            s.exec(QString::fromUtf8(f.readAll()));
        s.beginTransaction();
        s.exec(QStringLiteral("INSERT INTO tb_carisabit (cari_kod, cari_isim, sifre1) VALUES ('C00001', 'ŞAHİN OTO', :h)"),
               {{QStringLiteral("h"), md5(QStringLiteral("1234"))}});
        s.commit();
    }
    db.close();
    // Qt's removeDatabase needs every copy of the connection gone; reassigning db drops the last
    // one held here.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("make"));
}

// Creates and fills BENCH_STOK once. If the table already exists it returns at once and keeps
// whatever rows it has, even if their number differs from `products`. Keys are "S" plus six
// zero-padded digits (i = 42 gives S000042) and prices are 10 + i % 1000 (i = 1234 gives 244.0).
// All inserts share one transaction, so they commit together.
void ensureBenchTable(SqliteSession &s, int products)
{
    if (s.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'BENCH_STOK'")).value(0, 0).toInt() == 1)
        return;
    s.exec(QStringLiteral("CREATE TABLE BENCH_STOK (STOK_KODU TEXT PRIMARY KEY COLLATE NOCASE, STOK_ADI TEXT, LISTE_FIAT REAL)"));
    s.beginTransaction();
    for (int i = 0; i < products; ++i)
        s.exec(QStringLiteral("INSERT INTO BENCH_STOK VALUES (:k, :a, :f)"),
               {{QStringLiteral("k"), QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0'))},
                {QStringLiteral("a"), QStringLiteral("ÜRÜN %1 FREN BALATASI").arg(i)},
                {QStringLiteral("f"), 10.0 + i % 1000}});
    s.commit();
}

// Nanoseconds over n calls as microseconds per call: 3,000,000 ns over 2000 calls gives 1.5 us. n
// must not be zero.
double microseconds(qint64 ns, int n) { return ns / 1000.0 / n; }

// CPU time of this thread: other work on the machine does not count against the figures.
class CpuTimer {
public:
    void start() { m_start = now(); }
    void restart() { start(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    // The calling thread's CPU clock in nanoseconds; restart() is the same as start().
    static qint64 now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        // tv_sec is widened before the multiplication so the nanosecond count cannot overflow a
        // narrower time type.
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 m_start = 0;
};

// The three loops of a comparison, kept apart (and out of line) so that a profiler shows each one's cost.
// bare: prepared once, bind, step, read the three columns of each row into Qt values.
Q_NEVER_INLINE qint64 runBare(sqlite3_stmt *st, const QStringList &keys, int calls)
{
    // Cycles through the keys with i % keys.size(). It resets before each bind so a statement
    // stepped to its end on the previous call can be rebound. The key is bound as UTF-16 with
    // SQLITE_TRANSIENT, so SQLite copies it; the length is in bytes, two per code unit. Each row
    // is copied into QVariants so the cost includes building Qt values, as a row set would.
    qint64 rows = 0;
    for (int i = 0; i < calls; ++i) {
        const QString &k = keys.at(i % keys.size());
        sqlite3_reset(st);
        sqlite3_bind_text16(st, 1, k.utf16(), int(k.size() * 2), SQLITE_TRANSIENT);
        QVector<QVector<QVariant>> all;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVector<QVariant> row(3);
            // bytes16 counts bytes; halving it gives the number of UTF-16 code units fromUtf16
            // expects.
            row[0] = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(st, 0)), sqlite3_column_bytes16(st, 0) / 2);
            row[1] = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_text16(st, 1)), sqlite3_column_bytes16(st, 1) / 2);
            row[2] = sqlite3_column_double(st, 2);
            all.push_back(std::move(row));
        }
        rows += all.size();
    }
    return rows;
}

// The same with the text in the database's encoding: bound from UTF-8 (SQLite makes no copy), read as UTF-8.
Q_NEVER_INLINE qint64 runBareUtf8(sqlite3_stmt *st, const QStringList &keys, int calls)
{
    // With SQLITE_STATIC SQLite reads the key's own buffer, so the buffer lives outside the loop.
    // It is only replaced after the previous call has stepped to its end.
    qint64 rows = 0;
    QByteArray key;
    for (int i = 0; i < calls; ++i) {
        key = keys.at(i % keys.size()).toUtf8();
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_STATIC);
        QVector<QVector<QVariant>> all;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QVector<QVariant> row(3);
            row[0] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
            row[1] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)), sqlite3_column_bytes(st, 1));
            row[2] = sqlite3_column_double(st, 2);
            all.push_back(std::move(row));
        }
        rows += all.size();
    }
    // Leaves the statement reset once the last call's rows are read, before the shared statement
    // is used again.
    sqlite3_reset(st);
    return rows;
}

// Each call goes through the session with one of the prepared parameter sets; only the returned
// row counts are summed.
Q_NEVER_INLINE qint64 runSession(SqliteSession &s, const QString &sql, const QList<QVariantHash> &paramSets, int calls)
{
    qint64 rows = 0;
    for (int i = 0; i < calls; ++i)
        rows += s.query(sql, paramSets.at(i % paramSets.size())).rowCount();
    return rows;
}

// The same look-up as an EXEC through the engine, so the procedure dispatch and the procedure's
// own query are both in the figure.
Q_NEVER_INLINE qint64 runExec(EmbeddedEngine &engine, const QString &call, const QList<QVariantHash> &paramSets, int calls)
{
    qint64 rows = 0;
    for (int i = 0; i < calls; ++i)
        rows += engine.execute(call, paramSets.at(i % paramSets.size())).rowCount();
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Both benchmark procedures are registered before any link opens. Each takes one text
    // parameter, STOKKODU.
    ProcedureRegistry::instance().add({"bp_Stok", {{"STOKKODU", QMetaType::QString}}, benchStock});
    ProcedureRegistry::instance().add({"bp_StokSayfa", {{"STOKKODU", QMetaType::QString}}, benchStockPage});
    // The temporary folder is removed when main returns; it is only used when no DIR is given.
    QTemporaryDir tmp;
    QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    ConnectionSpec spec;
    spec.host = dir;
    spec.database = QStringLiteral("VARENDO");
    spec.userName = QStringLiteral("varendo");
    spec.password = QStringLiteral("VarendoDemo2026");
    spec.applicationName = QStringLiteral("C00001.t1.v1.0.0.0");
    try {
        if (argc <= 1) {
            std::printf("Generating a bench database (200,000 products) in %s ...\n", qPrintable(dir));
            makeDatabase(EmbeddedServer::databaseFile(spec), 200000);
        }
        // CODE and PASSWORD are read only when both are given (argc > 3). With DIR alone the demo
        // customer is used, and with no argument the customer makeDatabase wrote. A DIR and CODE
        // without a password fall back to DEMO01.
        const QString code = argc > 3 ? QString::fromLocal8Bit(argv[2]) : argc > 1 ? QStringLiteral("DEMO01") : QStringLiteral("C00001");
        const QString pass = argc > 3 ? QString::fromLocal8Bit(argv[3]) : argc > 1 ? QStringLiteral("demo") : QStringLiteral("1234");
        // The login procedure's parameters. PASS carries the md5 hex of the password, matching how
        // makeDatabase stored sifre1.
        const QVariantHash login{{QStringLiteral("GIRISKODU"), code},
                                 {QStringLiteral("PASS"), md5(pass)},
                                 {QStringLiteral("TERMINALNO"), 1},
                                 {QStringLiteral("ISPLASIYER"), false},
                                 {QStringLiteral("ISKONTROL"), false},
                                 {QStringLiteral("HDDID"), QString()},
                                 {QStringLiteral("CPUID"), QString()},
                                 {QStringLiteral("PRODUCTID"), QString()},
                                 {QStringLiteral("WANIP"), QString()},
                                 {QStringLiteral("LANIP"), QString()}};
        const QString loginCall = QStringLiteral(
            "EXEC ap_LoginKontrolNew :GIRISKODU,:PASS,:TERMINALNO,:ISPLASIYER,:ISKONTROL,:HDDID,:CPUID,:PRODUCTID,:WANIP,:LANIP");
        // The first login of the process: the link's password check (PBKDF2) runs only here.
        QElapsedTimer firstWall;
        // The wall clock covers opening the link, the login and the logout.
        firstWall.start();
        auto engine = EmbeddedServer::open(spec, QStringLiteral("bench"));
        {
            const RowSet r = engine->execute(loginCall, login);
            // Logout is given the BAGLANTIID column of the login's first row.
            engine->execute(QStringLiteral("exec ap_Logout :ID"), {{QStringLiteral("ID"), r.value(0, u"BAGLANTIID")}});
        }
        const double firstLoginMs = firstWall.nsecsElapsed() / 1e6;
        SqliteSession &s = engine->session();
        // A generated database gets BENCH_STOK here, since makeDatabase does not create it.
        ensureBenchTable(s, 200000);

        // 1. Adapter.
        std::printf("\n(times are CPU time of the benchmark thread)\n1. Dialect adapter, per statement, beside SQLite's own "
                    "preparation of the translated statement (bare)\n");
        // The session's schema knowledge: columns declared as text anywhere (the translator compares them
        // as text), read the same way the session reads them.
        QSet<QString> textColumns, numericColumns;
        {
            // Every column of every table and view with its declared type. A name with a text type
            // (CHAR, TEXT, CLOB) goes to textColumns, one with any other non-empty type to
            // numericColumns, and an untyped one to neither.
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(s.handle(), "SELECT p.name, p.type FROM sqlite_schema s, pragma_table_info(s.name) p "
                                           "WHERE s.type IN ('table','view')", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString col = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).toUpper();
                const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toUpper();
                if (type.contains(u"CHAR") || type.contains(u"TEXT") || type.contains(u"CLOB"))
                    textColumns.insert(col);
                else if (!type.isEmpty())
                    numericColumns.insert(col);
            }
            sqlite3_finalize(st);
            // A name declared text in one table but numeric in another is dropped, so only names
            // that are text wherever they are typed remain.
            for (const QString &c : std::as_const(numericColumns))
                textColumns.remove(c);
        }
        // The bench translator gets the same two look-ups as a session: whether a name is a
        // registered procedure, and whether a column, compared upper-cased, is a text column.
        TsqlTranslator translator([](QStringView n) { return ProcedureRegistry::instance().contains(n); },
                                  [&textColumns](QStringView n) { return textColumns.contains(n.toString().toUpper()); });
        for (const char *text : Statements) {
            const QString sql = QString::fromUtf8(text);
            const int n = qEnvironmentVariableIsSet("VARENDO_BENCH_ADAPTER_ONLY") ? 50000 : 2000;
            CpuTimer t;
            t.start();
            // The bench translator's mean cost per call over n calls is reported as the first
            // translation.
            for (int i = 0; i < n; ++i)
                translator.translate(sql);
            const double first = microseconds(t.nsecsElapsed(), n);
            const Translation &translated = s.translate(sql);
            // Checks that the bench translator and the session produce the same SQL, so both
            // timings measure the same translation; a difference ends the run with 3.
            if (translated.sql != translator.translate(sql).sql) {
                std::fprintf(stderr, "the bench translator and the session translate differently:\n  %s\n", text);
                return 3;
            }
            t.restart();
            const int m = 200000;
            // The session's translate, called 200,000 times on the same text, gives the cached
            // figure.
            for (int i = 0; i < m; ++i)
                s.translate(sql);
            const double cached = microseconds(t.nsecsElapsed(), m);
            // Bare: SQLite's preparation of the statement the adapter produced (an EXEC has none: its
            // procedure prepares its own statements).
            double prepare = 0;
            // Only plain SQL gets a bare preparation figure; prepare stays 0 for the EXEC, which
            // selects the second printf.
            if (translated.kind == Translation::Kind::Sql) {
                const QByteArray u = translated.sql.toUtf8();
                const int k = 2000;
                t.restart();
                for (int i = 0; i < k; ++i) {
                    sqlite3_stmt *st = nullptr;
                    // Each pass prepares and finalizes, so every pass pays a full compile.
                    sqlite3_prepare_v2(s.handle(), u.constData(), int(u.size()), &st, nullptr);
                    sqlite3_finalize(st);
                }
                prepare = microseconds(t.nsecsElapsed(), k);
            }
            if (prepare > 0)
                std::printf("   %-48.48s  first %7.2f us   cached %6.3f us   [bare sqlite3_prepare %7.2f us; first x%.2f, cached x%.3f]\n",
                            qPrintable(sql.simplified()), first, cached, prepare, first / prepare, cached / prepare);
            else
                std::printf("   %-48.48s  first %7.2f us   cached %6.3f us   [procedure call: no statement of its own to prepare]\n",
                            qPrintable(sql.simplified()), first, cached);
        }

        // With this variable set only part 1 runs.
        if (qEnvironmentVariableIsSet("VARENDO_BENCH_ADAPTER_ONLY"))
            return 0;

        // 2. EXEC dispatch against the bare statement.
        std::printf("\n2. Procedure call vs the bare SQLite statement it runs (BENCH_STOK, 200,000 rows)\n");
        // VARENDO_BENCH_CALLS: fewer calls, for a run under callgrind (whose counts of runBare, runBareUtf8,
        // runSession and runExec are the steady figures on a busy machine).
        const int n = qEnvironmentVariableIntValue("VARENDO_BENCH_CALLS") > 0 ? qEnvironmentVariableIntValue("VARENDO_BENCH_CALLS")
                                                                             : 70000;
        QStringList keys;
        QList<QVariantHash> paramSets; // made before the clock runs, as a caller has its values at hand
        for (int i = 0; i < 1000; ++i) {
            // 197 shares no factor with 200,000, so the 1000 keys are all distinct and spread over
            // the table: i = 1 gives S000197, i = 999 gives S196803.
            keys << QStringLiteral("S%1").arg((i * 197) % 200000, 6, 10, QLatin1Char('0'));
            paramSets << QVariantHash{{QStringLiteral("STOKKODU"), keys.last()}};
        }
        CpuTimer t;
        qint64 rows = 0;
        // Times one look-up four ways: bareSql with a positional ?1 through runBare and
        // runBareUtf8 on one shared statement, sessionSql with :STOKKODU through the session, and
        // call through EXEC. Each round runs n / 7 calls (10,000 for the default 70,000), and
        // `rows` collects the rows of all four so their reads count as used.
        auto compare = [&](const char *title, const char *bareSql, const QString &sessionSql, const QString &call) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(s.handle(), bareSql, -1, &st, nullptr);
            // Rounds of each kind in turn; the best round of each counts (other work on the machine adds noise).
            const int rounds = 7, per = n / rounds;
            // Each figure starts at 1e9 so the first round's value always replaces it.
            double bare = 1e9, bare8 = 1e9, session = 1e9, exec = 1e9;
            for (int round = 0; round < rounds; ++round) {
                t.start();
                rows += runBare(st, keys, per);
                bare = qMin(bare, microseconds(t.nsecsElapsed(), per));
                t.restart();
                rows += runBareUtf8(st, keys, per);
                bare8 = qMin(bare8, microseconds(t.nsecsElapsed(), per));
                t.restart();
                rows += runSession(s, sessionSql, paramSets, per);
                session = qMin(session, microseconds(t.nsecsElapsed(), per));
                t.restart();
                rows += runExec(*engine, call, paramSets, per);
                exec = qMin(exec, microseconds(t.nsecsElapsed(), per));
            }
            sqlite3_finalize(st);
            std::printf("   %s\n", title);
            std::printf("     bare SQLite (prepared, bind, step, read)  %7.2f us\n", bare);
            std::printf("     bare SQLite, text as UTF-8               %7.2f us\n", bare8);
            std::printf("     same statement through the session       %7.2f us   ratio %.2f (%.2f to the UTF-8 one)\n", session,
                        session / bare, session / bare8);
            std::printf("     %-40s %7.2f us   ratio %.2f (target <= 1.10; %.2f to the UTF-8 one)\n", qPrintable(call), exec,
                        exec / bare, exec / bare8);
        };
        compare("point look-up, one row", "SELECT STOK_KODU, STOK_ADI, LISTE_FIAT FROM BENCH_STOK WHERE STOK_KODU = ?1",
                QStringLiteral("SELECT STOK_KODU, STOK_ADI, LISTE_FIAT FROM BENCH_STOK WHERE STOK_KODU = :STOKKODU"),
                QStringLiteral("EXEC bp_Stok :STOKKODU"));
        // With this variable set only the point look-up is compared.
        if (qEnvironmentVariableIsSet("VARENDO_BENCH_POINT_ONLY"))
            return 0;
        compare("a page of 50 rows",
                "SELECT STOK_KODU, STOK_ADI, LISTE_FIAT FROM BENCH_STOK WHERE STOK_KODU >= ?1 ORDER BY STOK_KODU LIMIT 50",
                QStringLiteral("SELECT STOK_KODU, STOK_ADI, LISTE_FIAT FROM BENCH_STOK WHERE STOK_KODU >= :STOKKODU ORDER BY STOK_KODU LIMIT 50"),
                QStringLiteral("EXEC bp_StokSayfa :STOKKODU"));
        std::printf("   (%lld rows read)\n", rows);

        // 2b. A lookup search over the product view (the client's S13 with Turkish-insensitive matching)
        // beside the same translated statement stepped through sqlite3 directly (same rows checked).
        if (s.query(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'vw_liste'")).value(0, 0).toInt() == 1) {
            const QString lookup = QStringLiteral(
                "select stok_kodu,stok_adi,grup_kodu,kod_1,kod_2 from vw_liste where 1=1\n"
                " and dbo.af_EngChange(stok_adi,'') LIKE dbo.af_EngChange('%balata%','')\n ORDER BY stok_kodu");
            // The engine runs the untranslated text while the bare side steps the session's
            // translation of it, so the difference is the session's own work.
            const QByteArray translated = s.translate(lookup).sql.toUtf8();
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(s.handle(), translated.constData(), int(translated.size()), &st, nullptr);
            double ours = 1e9, theirs = 1e9;
            int found = 0, foundBare = 0;
            // Three rounds with the best of each kept. t is the CPU timer, so these milliseconds
            // are CPU time.
            for (int round = 0; round < 3; ++round) {
                t.restart();
                found = engine->execute(lookup, {}).rowCount();
                ours = qMin(ours, t.nsecsElapsed() / 1e6);
                t.restart();
                foundBare = 0;
                // Counts the rows and reads every column as text.
                while (sqlite3_step(st) == SQLITE_ROW) {
                    ++foundBare;
                    for (int c = 0; c < sqlite3_column_count(st); ++c)
                        sqlite3_column_text(st, c);
                }
                sqlite3_reset(st);
                theirs = qMin(theirs, t.nsecsElapsed() / 1e6);
            }
            sqlite3_finalize(st);
            // Both sides must find the same number of rows, otherwise the run ends with 3.
            if (found != foundBare) {
                std::fprintf(stderr, "the bare lookup found %d rows, the session %d\n", foundBare, found);
                return 3;
            }
            const int products = s.query(QStringLiteral("SELECT COUNT(*) FROM vw_liste")).value(0, 0).toInt();
            std::printf("\n2b. Lookup over vw_liste (%d products), af_EngChange LIKE: %.1f ms (%d rows)   [bare: the translated "
                        "statement through sqlite3, same rows, %.1f ms; ratio %.2f]\n",
                        products, ours, found, theirs, ours / theirs);
        }

        // 3. Login round trip. The benchmark's first link stays open, as other workstations' links would:
        // the last link to close checkpoints the file, which is not part of a login.
        std::printf("\n3. Login round trip (open + ap_LoginKontrolNew + ap_Logout + close)\n");
        // Each of the 20 logins opens a link of its own while `engine` stays open. openNs sums the
        // time spent opening them.
        const int logins = 20;
        qint64 first = 0, firstOpen = 0;
        QElapsedTimer wall;
        wall.start();
        t.restart();
        int result = -1;
        qint64 openNs = 0;
        for (int i = 0; i < logins; ++i) {
            QElapsedTimer one;
            one.start();
            auto e = EmbeddedServer::open(spec, QStringLiteral("login"));
            openNs += one.nsecsElapsed();
            const RowSet r = e->execute(loginCall, login);
            // Only the last login's SONUC is kept for the report.
            result = r.value(0, u"SONUC").toInt();
            e->execute(QStringLiteral("exec ap_Logout :ID"), {{QStringLiteral("ID"), r.value(0, u"BAGLANTIID")}});
            e->close();
            if (i == 0) {
                first = one.nsecsElapsed();
                firstOpen = openNs;
            }
        }
        Q_UNUSED(first);
        Q_UNUSED(firstOpen);
        // Mean wall time per login, including the loop's first one. cpuMs is the same span as CPU
        // time of this thread.
        const double laterMs = wall.nsecsElapsed() / 1e6 / logins;
        const double cpuMs = t.nsecsElapsed() / 1e6 / logins;
        // Bare: the file opened with sqlite3_open_v2, the statements ap_LoginKontrolNew and ap_Logout ran
        // (recorded on one login) prepared and stepped, the file closed; each login writes its TB_LOGIN row.
        QList<QByteArray> loginStatements;
        {
            // The recorder sits on this link's handle for one login and logout. It keeps only
            // statements that are not triggers and not run while another statement is stepping,
            // each with its bound values written into the text.
            auto e = EmbeddedServer::open(spec, QStringLiteral("login"));
            varendo::bench::StatementRecorder recorder(e->session().handle());
            recorder.start();
            const RowSet r = e->execute(loginCall, login);
            e->execute(QStringLiteral("exec ap_Logout :ID"), {{QStringLiteral("ID"), r.value(0, u"BAGLANTIID")}});
            recorder.stop();
            loginStatements = recorder.statements();
            e->close();
        }
        const QByteArray file = EmbeddedServer::databaseFile(spec).toUtf8();
        // Each replayed login must add exactly one TB_LOGIN row. The count before and after proves
        // the replay really wrote, and a mismatch ends the run with 3.
        const qint64 loginRowsBefore = s.query(QStringLiteral("SELECT COUNT(*) FROM TB_LOGIN")).value(0, 0).toLongLong();
        QElapsedTimer bareWall;
        bareWall.start();
        for (int i = 0; i < logins; ++i) {
            sqlite3 *bare = nullptr;
            // The file is opened read-write without create. The benchmark's own link stays open on
            // it, so a write may meet a lock; the busy timeout lets the bare link wait up to five
            // seconds instead of failing.
            sqlite3_open_v2(file.constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_busy_timeout(bare, 5000);
            {
                // The replay sits in its own scope so its statements are finalized before
                // sqlite3_close, which would otherwise report the link as busy.
                varendo::bench::BareReplay replay(bare, loginStatements);
                replay.run();
            }
            sqlite3_close(bare);
        }
        const double bareMs = bareWall.nsecsElapsed() / 1e6 / logins;
        const qint64 loginRowsAfter = s.query(QStringLiteral("SELECT COUNT(*) FROM TB_LOGIN")).value(0, 0).toLongLong();
        if (loginRowsAfter - loginRowsBefore != logins) {
            std::fprintf(stderr, "the bare logins wrote %lld login rows, not %d\n", loginRowsAfter - loginRowsBefore, logins);
            return 3;
        }
        std::printf("   first login of the process %.1f ms (target < 50 ms; includes the PBKDF2 check of the database login)\n"
                    "   later logins mean %.1f ms (opening the link %.1f ms), CPU per login %.1f ms; SONUC %d\n"
                    "   [bare: sqlite3_open_v2, the %d statements of the login and logout procedures, close: %.2f ms; "
                    "ratio %.1f]\n",
                    firstLoginMs, laterMs, openNs / 1e6 / logins, cpuMs, result, int(loginStatements.size()), bareMs,
                    laterMs / bareMs);
        // The benchmark's first link closes last.
        engine->close();
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
