#include "demo/demo_data.h"

#include "demo/demo_builder.h"
#include "demo/demo_equivalents.h"
#include "demo/demo_messaging.h"
#include "demo/demo_delivery.h"
#include "demo/demo_names.h"
#include "demo/demo_pictures.h"
#include "text_codec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <stdexcept>

namespace varendo::server {

namespace {

// Extracts the raw sqlite3 pointer from an open Qt SQL connection. The driver returns its native
// handle in a QVariant whose type name must be "sqlite3*"; any other driver is rejected before the
// cast.
sqlite3 *sqliteHandle(QSqlDatabase &db)
{
    if (!db.isOpen())
        throw std::runtime_error("the database is not open");
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("the database is not an SQLite database");
    // v.data() points at the stored sqlite3* value, so it is read through a pointer to a pointer.
    // A null result means the connection has no live database.
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.data());
    if (!handle)
        throw std::runtime_error("the database has no SQLite handle");
    return handle;
}

// Runs every statement of one schema file; names the file and the statement on failure.
void runScript(sqlite3 *db, const QString &name, const QByteArray &script)
{
    // sqlite3_prepare_v2 compiles one statement and moves tail just past it, so the loop walks the
    // whole script one statement at a time. It ends when tail is null or reaches the terminating
    // NUL.
    const char *tail = script.constData();
    while (tail && *tail) {
        sqlite3_stmt *stmt = nullptr;
        const char *start = tail;
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK) {
            // On a parse error, the message quotes up to 200 characters from where the failing
            // statement begins, with whitespace collapsed.
            const QString text = QString::fromUtf8(start, int(qMin<qsizetype>(200, strlen(start)))).simplified();
            throw std::runtime_error(QStringLiteral("%1: %2 (near: %3)")
                                         .arg(name, QString::fromUtf8(sqlite3_errmsg(db)), text)
                                         .toStdString());
        }
        // A null statement with SQLITE_OK means only whitespace or comments were left. tail has
        // still advanced, so the loop moves on.
        if (!stmt)
            continue; // comment or blank tail
        // Each statement is stepped once. SQLITE_ROW is accepted so that a statement returning
        // rows does not fail, but its further rows are not read. It is finalized before rc is
        // checked, so a throw does not leave it open.
        const int rc = sqlite3_step(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            // Here the whole failing statement is known, from start to the new tail, and its first
            // 200 characters after collapsing whitespace go into the message.
            const QString text = QString::fromUtf8(start, int(tail - start)).simplified().left(200);
            throw std::runtime_error(QStringLiteral("%1: %2 (in: %3)")
                                         .arg(name, QString::fromUtf8(sqlite3_errmsg(db)), text)
                                         .toStdString());
        }
    }
}

// Schema objects set aside during the bulk load so that restoreIndexes can recreate them
// afterwards, in the same transaction.
struct DeferredObjects {
    QList<QByteArray> indexes;        // CREATE INDEX statements
    QList<QByteArray> triggers;       // CREATE TRIGGER statements
    QList<QByteArray> fullTextTables; // external-content FTS5 tables to rebuild
};

// Runs a query and returns its first two columns as byte arrays, one pair per row. A prepare error
// throws with SQLite's message; stepping stops at the first result that is not SQLITE_ROW.
QList<QPair<QByteArray, QByteArray>> selectPairs(sqlite3 *db, const char *sql)
{
    QList<QPair<QByteArray, QByteArray>> out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        out.append({QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                    QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)))});
    sqlite3_finalize(st);
    return out;
}

// Records and drops every index that has SQL text, which leaves out SQLite's automatic indexes, on
// tables whose names do not start with "sys_". For each external-content FTS5 table, it also
// records and drops each trigger whose SQL inserts into that table. The trigger list is queried
// again for every such table.
DeferredObjects deferIndexes(sqlite3 *db)
{
    DeferredObjects d;
    const auto indexes = selectPairs(db, "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL "
                                         "AND tbl_name NOT LIKE 'sys\\_%' ESCAPE '\\'");
    for (const auto &[name, sql] : indexes) {
        d.indexes << sql;
        demo::execSql(db, QByteArray("DROP INDEX \"" + name + "\"").constData());
    }
    // The LIKE pattern selects fts5 virtual tables whose definition mentions content, that is,
    // full-text tables filled from another table and rebuilt once the data is in.
    const auto fts = selectPairs(db, "SELECT name, sql FROM sqlite_master WHERE type='table' "
                                     "AND sql LIKE 'CREATE VIRTUAL TABLE%USING fts5%content%'");
    for (const auto &[name, sql] : fts) {
        d.fullTextTables << name;
        const auto triggers = selectPairs(db, "SELECT name, sql FROM sqlite_master WHERE type='trigger'");
        for (const auto &[tname, tsql] : triggers) {
            // Matching is done on upper-cased text, so a trigger written with insert into x in
            // lower case still matches table X.
            if (!tsql.toUpper().contains(QByteArray("INSERT INTO " + name.toUpper())))
                continue;
            d.triggers << tsql;
            demo::execSql(db, QByteArray("DROP TRIGGER \"" + tname + "\"").constData());
        }
    }
    return d;
}

// Recreates what deferIndexes removed. Indexes come first, then triggers, then the FTS5 rebuild.
// The rebuild fills each full-text index from its content table in one pass, because the triggers
// were absent while the rows went in.
void restoreIndexes(sqlite3 *db, const DeferredObjects &d, const DemoOptions &options)
{
    for (const QByteArray &sql : d.indexes)
        demo::execSql(db, sql.constData());
    for (const QByteArray &sql : d.triggers)
        demo::execSql(db, sql.constData());
    // Progress 99 is reported here only when there is a full-text table to rebuild.
    if (options.progress && !d.fullTextTables.isEmpty())
        options.progress(99, QStringLiteral("Arama indeksi"));
    for (const QByteArray &name : d.fullTextTables)
        demo::execSql(db, QByteArray("INSERT INTO \"" + name + "\"(\"" + name + "\") VALUES('rebuild')").constData());
}

} // namespace

// Runs every *.sql file in the :/varendo/schema resource directory, sorted by name, inside one
// transaction, so file names decide the order of the schema scripts. Any failure rolls back the
// whole schema and rethrows the original exception.
void createSchema(QSqlDatabase &db)
{
    sqlite3 *handle = sqliteHandle(db);
    const QDir dir(QStringLiteral(":/varendo/schema"));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    // An empty list means the resources hold no schema files, which is reported instead of
    // committing an empty schema.
    if (files.isEmpty())
        throw std::runtime_error("the schema files are missing from the program");
    demo::execSql(handle, "BEGIN");
    try {
        for (const QString &name : files) {
            // Files are read whole from Qt's resource system and passed to runScript with their
            // name for error messages.
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(QString(QStringLiteral("cannot read schema file ") + name).toStdString());
            runScript(handle, name, f.readAll());
        }
        demo::execSql(handle, "COMMIT");
    } catch (...) {
        // ROLLBACK goes through sqlite3_exec directly, with its result ignored, so a failing
        // rollback cannot replace the exception being rethrown.
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int demoProductCount(const DemoOptions &o)
{
    // A positive explicit count wins. Otherwise the count is 20000 per scale step, with a scale
    // below 1 treated as 1; scale 3 gives 60000.
    return o.products > 0 ? o.products : 20000 * qMax(1, o.scale);
}

int demoCustomerCount(const DemoOptions &o)
{
    // Same rule as demoProductCount, with 200 customers per scale step.
    return o.customers > 0 ? o.customers : 200 * qMax(1, o.scale);
}

// Fills a freshly created schema. It needs an open SQLite connection and an empty tb_ayarlar.
// Either every generated row commits or the whole build rolls back, and on both paths the
// connection ends with WAL, synchronous NORMAL and a 2000 KiB page cache.
void generateDemoData(QSqlDatabase &db, const DemoOptions &options)
{
    sqlite3 *handle = sqliteHandle(db);
    {
        sqlite3_stmt *st = nullptr;
        // If tb_ayarlar does not exist, prepare fails, which is taken to mean createSchema has not
        // run.
        if (sqlite3_prepare_v2(handle, "SELECT COUNT(*) FROM tb_ayarlar", -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error("the schema is missing: create it first");
        // The step result is not checked here; COUNT(*) yields one row.
        sqlite3_step(st);
        const int rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        // Any settings row means the database already holds data, and the build writes only into
        // an empty one.
        if (rows > 0)
            throw std::runtime_error("the database already holds data");
    }
    // The build writes a fresh file: a rollback journal kept in memory is enough to undo a failed
    // build and, unlike WAL, does not write every page twice. The file ends in WAL mode so that
    // several workstations share it. (The journal mode cannot change inside a transaction.)
    sqlite3_exec(handle, "PRAGMA journal_mode=MEMORY", nullptr, nullptr, nullptr);
    // synchronous=OFF skips the disk syncs during the build.
    demo::execSql(handle, "PRAGMA synchronous=OFF");
    // A negative cache_size is in KiB, so -262144 asks for a 256 MiB page cache during the build.
    demo::execSql(handle, "PRAGMA cache_size=-262144");
    // Everything from deferring indexes to restoring them runs inside this one transaction.
    demo::execSql(handle, "BEGIN");
    try {
        // Secondary indexes and the triggers that feed full-text indexes are set aside while the
        // rows go in and built once at the end: sorting all keys beats inserting them one by one.
        const DeferredObjects deferred = deferIndexes(handle);
        demo::Builder builder(handle, options);
        // All generated rows go in here, while the secondary indexes and full-text triggers are
        // absent.
        builder.run();
        if (options.progress)
            options.progress(98, QStringLiteral("İndeksler"));
        restoreIndexes(handle, deferred, options);
        if (options.progress)
            options.progress(99, QStringLiteral("Kayıt ve istatistik"));
        // The commit comes after restoreIndexes, so the recreated indexes, triggers and full-text
        // contents are part of the same atomic change as the data.
        demo::execSql(handle, "COMMIT");
    } catch (...) {
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(handle, "PRAGMA cache_size=-2000", nullptr, nullptr, nullptr);
        throw;
    }
    // With analysis_limit 1000, ANALYZE samples about 1000 rows per index instead of scanning each
    // fully, which still gives the planner statistics for the new data.
    demo::execSql(handle, "PRAGMA analysis_limit=1000");
    demo::execSql(handle, "ANALYZE");
    // WAL is set only after the commit, outside any transaction, and its result is not checked.
    sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    demo::execSql(handle, "PRAGMA synchronous=NORMAL");
    demo::execSql(handle, "PRAGMA cache_size=-2000");
    if (options.progress)
        options.progress(100, QStringLiteral("Hazır"));
}

} // namespace varendo::server

namespace varendo::server::demo {

// ---------------------------------------------------------------- statements

void execSql(sqlite3 *db, const char *sql)
{
    // Runs SQL that returns no rows. On failure, SQLite's error text is copied into the message
    // and freed, and the full SQL is thrown with it as std::runtime_error.
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string msg = std::string(sql) + ": " + (err ? err : "error");
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

// Prepares the statement once, at construction; a failed prepare throws with SQLite's message and
// the SQL. m_sql keeps the text for the error message that step builds.
Stmt::Stmt(sqlite3 *db, const char *sql) : m_db(db), m_sql(sql)
{
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("prepare failed: ") + sqlite3_errmsg(db) + " in: " + sql);
}

// Finalizes the statement when the Stmt goes out of scope, so each prepared statement lives as
// long as the local Stmt in its build step.
Stmt::~Stmt() { sqlite3_finalize(m_stmt); }

// An int is widened and bound as a 64-bit integer, like qint64.
void Stmt::bindOne(int i, int v) { sqlite3_bind_int64(m_stmt, i, v); }
void Stmt::bindOne(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
void Stmt::bindOne(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
void Stmt::bindOne(int i, const QString &v)
{
    // a null QString is an empty text here; NULL is bound with nullptr or NullableText
    const QByteArray u = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because u is destroyed when
    // this function returns.
    sqlite3_bind_text(m_stmt, i, u.isNull() ? "" : u.constData(), int(u.size()), SQLITE_TRANSIENT);
}
// A const char* is bound as NUL-terminated UTF-8 text and copied. A literal nullptr argument picks
// the std::nullptr_t overload instead.
void Stmt::bindOne(int i, const char *v) { sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_TRANSIENT); }
void Stmt::bindOne(int i, const QByteArray &v)
{
    // A null QByteArray binds NULL, which is how messages without an image leave RESIM empty. A
    // non-null one, even of length 0, binds a blob.
    if (v.isNull())
        sqlite3_bind_null(m_stmt, i);
    else
        sqlite3_bind_blob(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}
void Stmt::bindOne(int i, std::nullptr_t) { sqlite3_bind_null(m_stmt, i); }
void Stmt::bindOne(int i, const NullableText &v)
{
    // An empty text binds NULL. Customers' unused second and third password slots therefore become
    // NULL rather than ''.
    if (v.text.isEmpty())
        sqlite3_bind_null(m_stmt, i);
    else
        bindOne(i, v.text);
}

// Binds a list of QVariants by position, starting at 1, and runs the statement; buildSettings uses
// it because its columns are assembled at run time. A null QVariant binds NULL. Int, LongLong and
// Bool bind as integers, so true becomes 1. Double binds as a real, QByteArray as a blob, and
// every other type as its string form.
qint64 Stmt::runList(const QVariantList &values)
{
    int i = 0;
    for (const QVariant &v : values) {
        ++i;
        if (v.isNull()) {
            sqlite3_bind_null(m_stmt, i);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            bindOne(i, v.toLongLong());
            break;
        case QMetaType::Double:
            bindOne(i, v.toDouble());
            break;
        case QMetaType::QByteArray:
            bindOne(i, v.toByteArray());
            break;
        default:
            bindOne(i, v.toString());
            break;
        }
    }
    return step();
}

qint64 Stmt::step()
{
    // Steps once, then resets and clears the bindings before checking the result, so the statement
    // is ready for the next run even after a throw. It returns the connection's last insert rowid,
    // which buildPictures and buildCatalogueExtras use as the new row's id. After an insert that
    // wrote no row, that is still the id of an earlier insert.
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("insert failed: ") + sqlite3_errmsg(m_db) + " in: " + m_sql.constData());
    return sqlite3_last_insert_rowid(m_db);
}

// ---------------------------------------------------------------- text helpers

namespace {

// Windows-1254 byte of a character (Turkish letters differ from Latin-1), '?' when none.
char ansiByte(QChar c)
{
    switch (c.unicode()) {
    case 0x011E: return char(0xD0); // Ğ
    case 0x011F: return char(0xF0); // ğ
    case 0x0130: return char(0xDD); // İ
    case 0x0131: return char(0xFD); // ı
    case 0x015E: return char(0xDE); // Ş
    case 0x015F: return char(0xFE); // ş
    default: break;
    }
    // Other characters below 256 keep their Latin-1 value as the byte, which puts Ç, Ö, Ü and
    // their lower-case forms at the same byte in Windows-1254. Everything else becomes '?'.
    return c.unicode() < 256 ? char(c.unicode()) : '?';
}

} // namespace

// Upper-cases text and flattens Turkish letters. İ, ı and i all become I; Ş, Ğ, Ç, Ö and Ü in
// either case become S, G, C, O and U. For example, "şişirme İğne" becomes "SISIRME IGNE". Any
// other character goes through QChar::toUpper.
QString foldTurkish(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x0130: case 0x0131: case 'i': out += QLatin1Char('I'); break;
        case 0x015E: case 0x015F: out += QLatin1Char('S'); break;
        case 0x011E: case 0x011F: out += QLatin1Char('G'); break;
        case 0x00C7: case 0x00E7: out += QLatin1Char('C'); break;
        case 0x00D6: case 0x00F6: out += QLatin1Char('O'); break;
        case 0x00DC: case 0x00FC: out += QLatin1Char('U'); break;
        default: out += c.toUpper(); break;
        }
    }
    return out;
}

// Converts the text to Windows-1254 bytes through ansiByte, hashes them with MD5 and returns 32
// upper-case hex characters. Equal inputs give equal hashes, so buildPeople can compute one hash
// and give it to many accounts.
QString passwordHash(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(ansiByte(c));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

// Packs the Windows-1254 bytes of the text into 6-bit groups, most significant bits first, and
// maps each group through kTextCodecAlphabet. Leftover bits are padded with zeros on the right
// into one last character, and no separate padding characters are added. For example, "demo" is 4
// bytes, or 32 bits: five full groups plus 2 bits give 6 characters.
QString encodeText(const QString &text)
{
    QString out;
    quint32 acc = 0;
    int bits = 0;
    for (QChar c : text) {
        acc = (acc << 8) | quint8(ansiByte(c));
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += QLatin1Char(kTextCodecAlphabet[(acc >> bits) & 0x3F]);
        }
        // Only the bits not yet emitted are kept. acc then holds at most 5 bits before the next
        // byte and at most 13 after it, so the 32-bit accumulator cannot overflow.
        acc &= (1u << bits) - 1;
    }
    if (bits > 0)
        out += QLatin1Char(kTextCodecAlphabet[(acc << (6 - bits)) & 0x3F]);
    return out;
}

// ---------------------------------------------------------------- builder

Builder::Builder(sqlite3 *db, const DemoOptions &options)
    : m_db(db), m_opt(options), m_rng(options.seed),
      m_today(options.referenceDate.isValid() ? options.referenceDate : QDate::currentDate()),
      m_productCount(demoProductCount(options)), m_customerCount(demoCustomerCount(options))
{
}

// Forwards to the optional progress callback; without one, the build runs silently.
void Builder::progress(int percent, const QString &step)
{
    if (m_opt.progress)
        m_opt.progress(percent, step);
}

// Runs the build steps in the order their shared state needs. Settings come first, then categories
// (fills m_brands), pictures (ids the products link to) and people (m_customers, m_salespeople,
// m_chains). Products follow, and after them every step that picks random products or customers.
// The percentages passed here rise from 0 to 97, with buildProducts reporting its own between 20
// and 55.
void Builder::run()
{
    progress(0, QStringLiteral("Ayarlar"));
    buildSettings();
    progress(3, QStringLiteral("Kategoriler ve markalar"));
    buildCategories();
    progress(5, QStringLiteral("Resimler"));
    buildPictures();
    progress(8, QStringLiteral("Müşteriler ve plasiyerler"));
    buildPeople();
    progress(12, QStringLiteral("Ürünler ve stok"));
    buildProducts();
    progress(55, QStringLiteral("Muadil, tamamlayıcı ve kampanyalar"));
    buildCatalogueExtras();
    buildEquivalentsDemo(m_db);
    progress(62, QStringLiteral("Sepetler"));
    buildBaskets();
    progress(65, QStringLiteral("Siparişler"));
    buildOrders();
    buildPurchaseOrders();
    progress(75, QStringLiteral("Cari hareketler ve faturalar"));
    buildAccounts();
    progress(92, QStringLiteral("Çek senet, ziyaret, tahsilat"));
    buildFinanceExtras();
    BuildDeliveryDemo(m_db);                                     // "P" lines, type 1/3 and "Y" orders
    BuildOverdueDemo(m_db, QStringLiteral("DEMO04"), m_today, 2250.40); // over the warning limit
    BuildOverdueDemo(m_db, QStringLiteral("DEMO02"), m_today, 0.0);     // exactly at it
    BuildEDocumentSetting(m_db);
    progress(95, QStringLiteral("Mesajlar ve bannerlar"));
    buildMessaging();
    addMessagingSchedule(m_db, m_today);
    progress(97, QStringLiteral("Oturum ve arama kayıtları"));
    buildActivity();
    buildListsDemo(m_db, m_today);
    buildField();
}

// Writes the single tb_ayarlar row, which generateDemoData checks for before building. It then
// adds branches, per-branch document series, exchange rates, yearly company tables, catalogue
// links, bank accounts, other payment systems and shipment types.
void Builder::buildSettings()
{
    const QImage posImage = drawBanner(QStringLiteral("GÜVENLİ ÖDEME 3D"), 1, 300, 80);
    // Column names paired with their values. The INSERT below is assembled from this list, so a
    // new setting needs only a new pair here. Each value keeps its QVariant type, which runList
    // maps to the SQLite type.
    const QList<QPair<const char *, QVariant>> cols = {
        {"teccat_adres", QStringLiteral("https://katalog.torval.example/")},
        {"ISKATALOG", 1},
        {"KATALOG_NAME", QStringLiteral("E-Katalog")},
        {"VTSUNUCU_ADRES", QStringLiteral("127.0.0.1")},
        {"VTSUNUCU_USER", QStringLiteral("torval")},
        {"VTSUNUCU_PASSWORD", encodeText(QStringLiteral("demo"))},
        {"vtsunucu_dbase", QStringLiteral("TORVAL%1").arg(m_today.year())},
        {"WEBADRESI", QStringLiteral("https://www.torval.example/")},
        {"SERINO", QStringLiteral("S")},
        {"VERSIYON", QStringLiteral("1.0.0.0")},
        {"YAZIHIZI", 20},
        {"ISK1NAME", QStringLiteral("Genel İsk.1")},
        {"ISK2NAME", QStringLiteral("Genel İsk.2")},
        {"ISK3NAME", QStringLiteral("Genel İsk.3")},
        {"ISK4NAME", QStringLiteral("Satır İsk.1")},
        {"ISK5NAME", QStringLiteral("Satır İsk.2")},
        {"ISK6NAME", QStringLiteral("Satır İsk.3")},
        {"ISK7NAME", QStringLiteral("Ek İskonto")},
        {"KMPISKONTOSU", QStringLiteral("Kampanya İsk.")},
        {"CEPISKNAME", QStringLiteral("Cep İsk.")},
        {"DOVIZ_ISVISIBLE", 1},
        {"HDOKUM_ISPASSWORD", 0},
        {"ISIRSALIYE", 1},
        {"FATURA_KILIT", 1},
        {"ISSEPETSORGU", 1},
        {"ISPRINTCHECK", 0},
        {"FATURA_MESAJ", QStringLiteral("Hesabınız fatura işlemlerine kilitlenmiştir. Lütfen muhasebe birimimizle görüşünüz.")},
        {"TUM_KILIT", 1},
        {"TUM_MESAJ", QStringLiteral("Hesabınız tüm işlemlere kilitlenmiştir. Lütfen bölge temsilcinizi arayınız.")},
        {"PRG_BASLIK", QStringLiteral("TORVAL OTOMOTİV B2B")},
        {"ISMINSIPARIS", 1},
        {"ISPLSCHANGE", 1},
        {"IS_SIPARISLIMIT", 1},
        {"IS_KARGOLIMIT", 1},
        {"SIPARIS_LIMITMESAJ", QStringLiteral("Minimum sipariş tutarı 500,00 TL'dir.")},
        {"KARGO_LIMITMESAJ", QStringLiteral("1.500,00 TL altındaki siparişlerde kargo ücreti alıcıya aittir.")},
        {"SIPARIS_LIMITTUTAR", 500.0},
        {"KARGO_LIMITTUTAR", 1500.0},
        {"YASLANDIRMA", 1},
        {"IRSALIYE_OZELDIZAYN", 0},
        {"KDVDAHIL", 0},
        {"ISSIPARISBAKIYE", 1},
        {"WEBOEM", 0},
        {"BANNER_SURE", 18},
        {"BANNER_TEKRAR", 100},
        {"YAZI_TEKRAR", 3},
        {"VADE_UYARI", 1},
        {"VADE_ALTLIMIT", 1000.0},
        {"VADE_GECMISGUN", 30},
        {"VADE_MESAJ", QStringLiteral("Vadesi geçmiş borcunuzu en kısa sürede ödemenizi rica ederiz.")},
        {"ISBAKIYETAKIBI", 1},
        {"ISKALEMNOT", 1},
        {"COKLUCARI", 1},
        {"PROJE_KODU", QString()},
        {"IS_PROJE", 0},
        {"AKTARIM_TIPI", QStringLiteral("SIPARIS")},
        {"DEK_SERINO", QStringLiteral("I")},
        {"IS_AKTARIM", 1},
        {"MUADILVARYOK", 1},
        {"EKRAN_KARARTMA", 1},
        {"MUADIL_AYRIEKRAN", 1},
        {"PRG_BILGI", QStringLiteral("Destek hattı: 0 (850) 000 00 00")},
        {"IS_COKLUSUBE", 1},
        {"PUAN_AKTIF", 1},
        {"PUAN_URUN", 1},
        {"MUADILCOKLUEKLEME", 1},
        {"SIPARIS_DEGISIM", 1},
        {"SIPARIS_ISKONTODEGISTIREMESIN", 0},
        {"SANALPOS_EXTERNAL", 0},
        {"IADE_AKTIF", 1},
        {"CEKSENET_BUGUN_UYARI", 1},
        {"IADEURL", QStringLiteral("https://iade.torval.example/IadeGiris")},
        {"SEPET_HIZLICARI", 1},
        {"AYLIKBORC_GOSTER", 1},
        {"STOKBAKIYECOLON", 3},
        {"STOKBAKIYECAPTION1", QStringLiteral("İSTANBUL")},
        {"STOKBAKIYECAPTION2", QStringLiteral("ANKARA")},
        {"STOKBAKIYECAPTION3", QStringLiteral("İZMİR")},
        {"STOKBAKIYECAPTION4", QStringLiteral("FABRİKA")},
        {"ISKAMPANYA", 1},
        {"KAMPANYA_ADRES", QStringLiteral("https://www.torval.example/kampanyalar")},
        {"DUYURU_ADRES", QStringLiteral("https://www.torval.example/duyurular")},
        {"SEPET_KARSILANABILIR", 1},
        {"IS_YOLDASIPMIKTARI", 0},
        {"KATALOG_GORUNUM", 0},
        {"RENK1", 0xC8F0C8},  // pale green (0x00BBGGRR)
        {"RENK2", 0xC8E6FF},  // pale orange
        {"RENK3", 0xFFE0C8},  // pale blue
        {"SANALPOS_ISACTIVE", 1},
        {"SANALPOS_WEB_ADRESYENI", QStringLiteral("https://odeme.torval.example/")},
        {"SERIOTOGELSIN", QStringLiteral("E")},
        {"MUHASEBEONAY", QStringLiteral("E")},
        {"YASLANDIRMACIKSIN", QStringLiteral("E")},
        {"MUSTERIISIM", QStringLiteral("E")},
        {"YURUYENYAZI", QStringLiteral("E")},
        {"POS_IMAGE", encodeImage(posImage, "PNG")},
        {"ALTBANNER", QStringLiteral("E")},
        {"FIYATSEKMESI", QStringLiteral("E")},
        {"MUADILGELSIN", QStringLiteral("E")},
        {"SIPARIS_UYARISI", QStringLiteral("E")},
        {"USTBANNER", QStringLiteral("E")},
        {"PROGRAMMUSTERI_ISPASSIVE", 0},
        {"PROGRAMPLASIYER_ISPASSIVE", 0},
        {"PROGRAMPASSIVE_MESSAGE", QStringLiteral("Program bakım çalışması nedeniyle geçici olarak kullanıma kapalıdır.")},
        {"SUBE_KODU", 0},
        {"DEPO_KODU", 1},
        {"SUBE_ADI", QStringLiteral("MERKEZ - İSTANBUL")},
    };
    // Builds the column list and one placeholder per pair, so names and values stay aligned by
    // position.
    QByteArray sql = "INSERT INTO tb_ayarlar(";
    QByteArray marks;
    QVariantList values;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        sql += (i ? "," : "") + QByteArray(cols[i].first);
        marks += i ? ",?" : "?";
        values << cols[i].second;
    }
    sql += ") VALUES(" + marks + ")";
    // The temporary Stmt is prepared, run once and finalized at the end of this statement.
    Stmt(m_db, sql.constData()).runList(values);

    Stmt sube(m_db, "INSERT INTO TB_SUBELER(SUBE_KODU,DEPO_KODU,SUBE_ADI,ADRES,TELEFON) VALUES(?,?,?,?,?)");
    // Branch codes 0 to 2 map to depots 1 to 3, the same depot numbers buildProducts uses for
    // stock rows.
    sube.run(0, 1, "MERKEZ - İSTANBUL", "İkitelli OSB Otomotivciler Sitesi 4. Blok No:12 Başakşehir/İSTANBUL", "0 (212) 555 10 10");
    sube.run(1, 2, "ANKARA ŞUBE", "Ostim OSB 1234. Cadde No:8 Yenimahalle/ANKARA", "0 (312) 555 20 20");
    sube.run(2, 3, "İZMİR ŞUBE", "Işıkkent Sanayi Sitesi 6. Sokak No:3 Bornova/İZMİR", "0 (232) 555 30 30");

    Stmt prm(m_db, "INSERT INTO TBLSFATUPRM(SUBE_KODU,C_YEDEK16,SIP_SERI,IRS_SERI,FAT_SERI) VALUES(?,?,?,?,?)");
    prm.run(0, "E", "S", "I", "F");
    prm.run(1, "H", "A", "B", "C");
    // Branch 2 gets NULL in C_YEDEK16 through the nullptr overload; the other two get text.
    prm.run(2, nullptr, "Z", "Y", "X");

    Stmt doviz(m_db, "INSERT INTO TB_DOVIZ(DOVIZ_ID,DOVIZ_ADI,DOVIZ_KODU,DOVIZ_DEGER,TARIH) VALUES(?,?,?,?,?)");
    const QString rateTime = dts(QDateTime(m_today, QTime(9, 30)));
    // Each rate is a base plus a random 0 to 2, rounded to two decimals and stamped 09:30 on
    // m_today.
    doviz.run(1, "ABD DOLARI", "USD", round2(41.2 + m_rng.real(0, 2)) , rateTime);
    doviz.run(2, "EURO", "EUR", round2(47.6 + m_rng.real(0, 2)), rateTime);
    doviz.run(3, "İNGİLİZ STERLİNİ", "GBP", round2(55.1 + m_rng.real(0, 2)), rateTime);

    Stmt tablo(m_db, "INSERT INTO TB_STOKTABLO(SIRKET,YIL) VALUES(?,?)");
    // One company table row for each of the current year and the two before it, named with the
    // year.
    for (int y = m_today.year() - 2; y <= m_today.year(); ++y)
        tablo.run(QStringLiteral("TORVAL%1").arg(y), y);

    Stmt katalog(m_db, "INSERT INTO TB_KATALOG(katalogisim,katalogadres) VALUES(?,?)");
    katalog.run("TORVAL Elektronik Katalog", "https://katalog.torval.example/");
    katalog.run("Fren Sistemleri Kataloğu " + QString::number(m_today.year()), "https://katalog.torval.example/fren.pdf");
    katalog.run("Filtre Uygulama Listesi", "https://katalog.torval.example/filtre.pdf");

    Stmt banka(m_db, "INSERT INTO TB_BANKA(banka_adi,subesi,hesap_no,iban_no,aciklama) VALUES(?,?,?,?,?)");
    banka.run("MARMARA TİCARET BANKASI", "İKİTELLİ ŞUBESİ", "1024-5566778", "TR12 0001 2009 4410 0010 2455 66", "TL hesabı");
    banka.run("EGE YATIRIM BANKASI", "BAŞAKŞEHİR ŞUBESİ", "330-9988112", "TR45 0006 4000 0011 2233 4455 66", "TL hesabı");
    banka.run("KUZEY BANKASI", "OSTİM ŞUBESİ", "77-1200345", "TR88 0004 6007 7788 8000 1203 45", "EUR hesabı");
    banka.run("TOROS KATILIM BANKASI", "MERKEZ ŞUBE", "5001-22", "TR31 0020 5000 0950 0122 0000 01", "Katılım hesabı");

    Stmt diger(m_db, "INSERT INTO tb_snlps_DigerOdemeSistemleri(ISAKTIF,SISTEM_ADI,URL) VALUES(?,?,?)");
    diger.run(1, "Melsop", "https://melsop.torval.example/");
    diger.run(0, "Havale Bildirimi", "https://odeme.torval.example/havale");

    Stmt sevk(m_db, "INSERT INTO TB_SEVKTIPI(CARI_KOD,SEVK_TIPI,SEVK_ACIKLAMA,SEVK_DETAY,SIRA,PLASIYER,MUSTERI) VALUES(?,?,?,?,?,?,?)");
    // SECINIZ has order 0; ACIL is the only shipment type with MUSTERI 0.
    sevk.run("", "SECINIZ", "Sevk tipi seçiniz", "", 0, 1, 1);
    sevk.run("", "KARGO", "Anlaşmalı Kargo", "Kargo ücreti 1.500 TL üzeri siparişlerde firmamıza aittir.", 1, 1, 1);
    sevk.run("", "SERVIS", "Firma Aracı", "Şehir içi dağıtım aracı ile teslim.", 2, 1, 1);
    sevk.run("", "AMBAR", "Ambar / Nakliye", "Şehirlerarası ambar ile gönderim; navlun alıcıya aittir.", 3, 1, 1);
    sevk.run("", "ELDEN", "Müşteri Teslim Alacak", "Depodan elden teslim.", 4, 1, 1);
    sevk.run("", "ACIL", "Acil Kurye", "Aynı gün kurye ile teslim (ücretli).", 5, 1, 0);
}

// Writes regions, payment terms with their discount chains, salespeople and staff, and customers
// with their terminals and permissions. It fills m_kosullar, m_chains, m_salespeople and
// m_customers for later steps and needs m_brands from buildCategories.
void Builder::buildPeople()
{
    using namespace names;
    Stmt bolge(m_db, "INSERT INTO TB_BOLGE(BOLGE_KODU,KOD_ACIKLAMA) VALUES(?,?)");
    for (const auto &r : kRegions)
        bolge.run(r[0], QString::fromUtf8(r[1]));

    Stmt kosul(m_db, "INSERT INTO TB_KOSUL(KOSUL_KODU,ACIKLAMA,GENEL_ISK1,GENEL_ISK2,GENEL_ISK3,VADE_GUN) VALUES(?,?,?,?,?,?)");
    for (const Kosul &k : kKosullar) {
        kosul.run(k.code, QString::fromUtf8(k.description), k.genel[0], k.genel[1], k.genel[2], k.vade);
        m_kosullar << QString::fromLatin1(k.code);
    }

    // discount chains: term default + some brand-specific chains
    Stmt chain(m_db, "INSERT INTO TB_KOSULISKONTO(KOSUL_KODU,MARKA,ORAN1,ORAN2,ORAN3,ORAN4,ORAN5,ORAN6,ORAN7) VALUES(?,?,?,?,?,?,?,?,?)");
    for (const Kosul &k : kKosullar) {
        const QString code = QString::fromLatin1(k.code);
        // A term's default chain has its three general rates and zeros in the other four. It is
        // kept in m_chains under the key of the code followed by "|".
        const std::array<double, 7> d{k.chain[0], k.chain[1], k.chain[2], 0, 0, 0, 0};
        m_chains.insert(code + QLatin1Char('|'), d);
        chain.run(code, "", d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
        // For each brand, with 45% chance, a chain is derived from the default and kept under
        // "code|brand". Rate 1 moves by 5 times range(-1, 2), but not below 0, and rates 4 to 7
        // sometimes get extra values. For example, default 30 with a draw of -1 gives 25.
        for (const QString &brand : std::as_const(m_brands)) {
            if (!m_rng.chance(0.45))
                continue;
            std::array<double, 7> b = d;
            b[0] = qMax(0.0, b[0] + 5.0 * m_rng.range(-1, 2));
            b[3] = m_rng.chance(0.5) ? 5.0 * m_rng.range(1, 3) : 0;
            b[4] = m_rng.chance(0.3) ? 2.5 * m_rng.range(1, 2) : 0;
            b[5] = m_rng.chance(0.1) ? 3.0 : 0;
            b[6] = m_rng.chance(0.05) ? 2.0 : 0;
            m_chains.insert(code + QLatin1Char('|') + brand, b);
            chain.run(code, brand, b[0], b[1], b[2], b[3], b[4], b[5], b[6]);
        }
    }

    // salespeople and staff
    const QString demoHash = passwordHash(QStringLiteral("demo"));
    Stmt pls(m_db,
             "INSERT INTO tb_plasiyer(plasiyer_giris_kodu,plasiyer_kodu,plasiyer_adi,sifre,SIFRE_DEGISMELI,"
             "KULLANICI_TIPI,AKTIF,PLSKISIT,NETSISADI,NETSISFIFRE,ISK_ISACTIVE,ISKKISIT_ISACTIVE,SIPARIS_MESSAGE,"
             "POS_MESSAGE,ISOZELFIYAT,IADEYETKI,PRIM_ORANI,CEPTEL,EMAIL) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt plskayit(m_db, "INSERT INTO TB_PLSKAYIT(KOD,ACIKLAMA,CEPTEL,EMAIL) VALUES(?,?,?,?)");
    // Landline number for an area code: the code in parentheses followed by three random groups.
    auto phone = [&](const char *area) {
        return QStringLiteral("0 (%1) %2 %3 %4").arg(QString::fromLatin1(area)).arg(m_rng.range(200, 999))
            .arg(m_rng.range(10, 99)).arg(m_rng.range(10, 99));
    };
    // Mobile number whose operator part starts with 5, followed by three random groups.
    auto mobile = [&]() {
        return QStringLiteral("0 (5%1) %2 %3 %4").arg(m_rng.range(30, 59)).arg(m_rng.range(200, 999))
            .arg(m_rng.range(10, 99)).arg(m_rng.range(10, 99));
    };
    // Login, display name, user type 1 or 2, customer restriction and the flag written to
    // ISK_ISACTIVE and ISKKISIT_ISACTIVE.
    struct P { const char *login; const char *name; int type; const char *restriction; int pocket; };
    const P people[] = {
        {"P01", "DEMO PLASİYER", 1, "AND cari_kod IN ('DEMO01','DEMO02')", 1},
        {"P02", "KEMAL ARSLAN", 1, nullptr, 1},
        {"P03", "SEDA YURT", 1, nullptr, 1},
        {"P04", "ONUR KAPLAN", 1, nullptr, 0},
        {"P05", "HAKAN TURAN", 1, nullptr, 1},
        {"P06", "GÜLŞEN AKAR", 1, nullptr, 0},
        {"P07", "TOLGA ÇİFTÇİ", 1, nullptr, 1},
        {"P08", "İLKER SÖNMEZ", 1, nullptr, 1},
        {"YONETICI", "SATIŞ MÜDÜRÜ", 1, "", 1},
        {"DESTEK", "SATIŞ DESTEK", 2, "", 1},
        {"MUHASEBE", "MUHASEBE ONAY", 2, "", 0},
    };
    for (const P &p : people) {
        const QString login = QString::fromLatin1(p.login);
        // A nullptr restriction is replaced by a filter on the user's own code, e.g. AND
        // PLASIYER_KODU='P02'. An explicit string, even an empty one, is stored as given.
        const QString restriction = p.restriction ? QString::fromLatin1(p.restriction)
                                                  : QStringLiteral("AND PLASIYER_KODU='%1'").arg(login);
        // The address is the login in lower case before a fixed example domain.
        const QString mail = login.toLower() + QStringLiteral("@torval.example");
        const QString cep = mobile();
        // P08 has left the company: his account stays for the records but may not log in any more.
        const int aktif = login == QLatin1String("P08") ? 0 : 1;
        // Staff and the sales manager (no customer restriction) carry no salesperson code of their
        // own: an empty code is what lets a user see every salesperson's customers in the reports.
        const QString code = p.restriction && !*p.restriction ? QString() : login;
        // Every user gets the demo hash with no forced change. Type 2 users get the message flags
        // and the return permission YONETICI. Special prices go to type 2 and the YONETICI login.
        // The premium rate is 2.5 only for type 1. The ERP password is encodeText of "erp" plus
        // the login in lower case.
        pls.run(login, code, QString::fromUtf8(p.name), demoHash, 0, p.type, aktif, restriction,
                QStringLiteral("b2b.") + login.toLower(), encodeText(QStringLiteral("erp") + login.toLower()),
                p.pocket, p.pocket, p.type == 2 ? 1 : 0, p.type == 2 ? 1 : 0, p.type == 2 || p.login == QByteArray("YONETICI") ? 1 : 0,
                p.type == 2 ? "YONETICI" : "PLASIYER", p.type == 1 ? 2.5 : 0.0, cep, mail);
        // Only type-1 logins that start with P become salespeople, which leaves out YONETICI.
        // m_salespeople[0] is therefore P01, the salesperson of the demo customers.
        if (p.type == 1 && login.startsWith(QLatin1Char('P'))) {
            m_salespeople.push_back({login, login, QString::fromUtf8(p.name), p.type});
            plskayit.run(login, QString::fromUtf8(p.name), cep, mail);
        }
    }

    // customers
    Stmt cari(m_db,
              "INSERT INTO tb_carisabit(cari_kod,cari_isim,adres1,adres2,il,ilce,tel1,tel2,email,vergi_dairesi,"
              "vergi_no,plasiyer_kodu,kosul_kodu,grubu,bolge_kodu,cari_durumu,AYNICARI,IS_KARGOLIMIT,CARICARPAN,"
              "VADE_GUN,RISK_LIMITI,AKTIF,TERMINAL_SAYISI,SIFRE_DEGISMELI,KAYIT_TARIHI,sifre1,sifre2,sifre3,"
              "kl_bakiye,kl_sizin_fiyatiniz,ODEME_ONCE) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt yetki(m_db,
               "INSERT INTO TB_CARIYETKI(CARI_KOD,TERMINAL_NO,SIPARIS_GECME,ARAMA_YAPSIN,HAREKET_GORME,"
               "YASLANDIRMA_GORME,POS_KULLANIM,BEKLEMEVRAK_GORME,ENCOKSATAN_GORME,REPXPERT_GORME,RESIM_GOSTER,"
               "MUADIL_GOSTER,MIKTAR_GOSTERME) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt terminal(m_db, "INSERT INTO TB_TERMINAL(KULLID,TERMINALNO,ISPLASIYER,HDDID,CPUID,PRODUCTID,ILK_GIRIS,SON_GIRIS) VALUES(?,?,?,?,?,?,?,?)");
    // Hash given to about 10% of generated customers together with a forced password change, the
    // same password DEMO02 has.
    const QString initialHash = passwordHash(QStringLiteral("vuj"));
    const QString streets[] = {QStringLiteral("Sanayi Sitesi"), QStringLiteral("Oto Sanayi"), QStringLiteral("Atatürk Caddesi"),
                               QStringLiteral("Cumhuriyet Mahallesi"), QStringLiteral("Yedek Parçacılar Çarşısı"),
                               QStringLiteral("Organize Sanayi Bölgesi")};

    struct DemoCustomer { const char *code; const char *name; const char *durum; int terminals; const char *pass1; int mustChange; const char *kosul; };
    // The first four customers are fixed demo accounts, all assigned to P01 with group BAYİ.
    // DEMO03 and DEMO04 carry durum C and B.
    const DemoCustomer demos[] = {
        {"DEMO01", "DEMO OTO YEDEK PARÇA LTD. ŞTİ.", "", 2, "demo", 0, "K2"},
        {"DEMO02", "DEMO İKİ OTOMOTİV SAN. VE TİC. A.Ş.", "", 1, "vuj", 1, "K1"},
        {"DEMO03", "KİLİTLİ OTO SERVİS", "C", 1, "demo", 0, "K3"},
        {"DEMO04", "FATURA KİLİTLİ OTOMOTİV", "B", 1, "demo", 0, "K3"},
    };
    QString pendingGroup;
    for (int i = 0; i < m_customerCount; ++i) {
        Customer c;
        // The demo accounts take the first city and its first district; other customers get random
        // ones.
        const City &city = kCities[i < 4 ? 0 : m_rng.below(int(std::size(kCities)))];
        c.il = QString::fromUtf8(city.il);
        c.ilce = QString::fromUtf8(city.ilce[i < 4 ? 0 : m_rng.below(5)]);
        QString aynicari;
        // Password slot 1 defaults to the demo hash; slots 2 and 3 stay empty unless the customer
        // has that many terminals.
        QString pass1 = demoHash, pass2, pass3;
        int mustChange = 0;
        if (i < int(std::size(demos))) {
            const DemoCustomer &d = demos[i];
            c.code = QString::fromLatin1(d.code);
            c.name = QString::fromUtf8(d.name);
            c.durum = QString::fromLatin1(d.durum);
            c.terminals = d.terminals;
            c.kosul = QString::fromLatin1(d.kosul);
            c.salesperson = QStringLiteral("P01");
            c.grubu = QStringLiteral("BAYİ");
            pass1 = passwordHash(QString::fromLatin1(d.pass1));
            mustChange = d.mustChange;
            if (i < 2)
                aynicari = QStringLiteral("DEMOGRUP"); // DEMO01 and DEMO02 are accounts of one firm
        } else {
            // Generated codes continue after the demo accounts: i = 4 gives 120.00001.
            c.code = QStringLiteral("120.%1").arg(i - 3, 5, 10, QLatin1Char('0'));
            const QString owner = QString::fromUtf8(kSurnames[m_rng.below(int(std::size(kSurnames)))]);
            c.name = owner + QLatin1Char(' ') + QString::fromUtf8(kFirmKinds[m_rng.below(int(std::size(kFirmKinds)))]);
            const double r = m_rng.unit();
            // About 4% of generated customers get durum B and 2% get C; the rest stay empty.
            c.durum = r < 0.04 ? QStringLiteral("B") : r < 0.06 ? QStringLiteral("C") : QString();
            c.terminals = m_rng.range(1, 3);
            // The term comes from the first five entries of m_kosullar. The salesperson is drawn
            // from m_salespeople without index 0, so only demo accounts belong to P01.
            c.kosul = m_kosullar[m_rng.below(5)];
            c.salesperson = m_salespeople[1 + m_rng.below(int(m_salespeople.size()) - 1)].code;
            c.grubu = QString::fromUtf8(kGroups[m_rng.below(int(std::size(kGroups)))]);
            if (m_rng.chance(0.1)) {
                pass1 = initialHash;
                mustChange = 1;
            }
            // a few firms run two accounts: the next customer joins the group
            if (!pendingGroup.isEmpty()) {
                aynicari = pendingGroup;
                pendingGroup.clear();
            } else if (i >= 10 && m_rng.chance(0.05)) {
                aynicari = QStringLiteral("GRP%1").arg(i, 5, 10, QLatin1Char('0'));
                pendingGroup = aynicari;
            }
        }
        // Extra terminals get password slots 2 and 3 set to the demo hash. Unused slots reach the
        // table as NULL through NullableText.
        if (c.terminals >= 2)
            pass2 = demoHash;
        if (c.terminals >= 3)
            pass3 = demoHash;
        // Term K4 gets 0 days; other terms get 30, 45, 60 or 75.
        c.vadeGun = c.kosul == QLatin1String("K4") ? 0 : 30 + 15 * m_rng.below(4);
        const QDate since = m_today.addDays(-m_rng.range(400, 3000));
        // The e-mail is the code in lower case without dots (120.00001 gives 12000001) before a
        // fixed domain. CARICARPAN is 1.0 90% of the time, otherwise 1.02 or 0.98. The risk limit
        // is 50000 times 1 to 20. ODEME_ONCE is set only for half of the generated K4 customers.
        cari.run(c.code, c.name,
                 streets[m_rng.below(6)] + QStringLiteral(" No:%1/%2").arg(m_rng.range(1, 250)).arg(m_rng.range(1, 20)),
                 QString(), c.il, c.ilce, phone(city.alan), m_rng.chance(0.5) ? mobile() : QString(),
                 c.code.toLower().remove(QLatin1Char('.')) + QStringLiteral("@musteri.example"),
                 c.ilce + QStringLiteral(" V.D."), QString::number(1000000000LL + qint64(m_rng.below(999999999))),
                 c.salesperson, c.kosul, c.grubu, QString::fromLatin1(city.bolge), c.durum, aynicari,
                 m_rng.chance(0.85) ? 1 : 0, m_rng.chance(0.9) ? 1.0 : (m_rng.chance(0.5) ? 1.02 : 0.98), c.vadeGun,
                 double(50000 * m_rng.range(1, 20)), 1, c.terminals, mustChange, dts(QDateTime(since, QTime(10, 0))),
                 pass1, NullableText{pass2}, NullableText{pass3},
                 m_rng.chance(0.1) ? 2 : 0, 0, c.kosul == QLatin1String("K4") && i >= 4 && m_rng.chance(0.5) ? 1 : 0);
        // One terminal row per terminal, numbered from 1, with ISPLASIYER 0. Hardware ids are
        // random numbers below 100000000, shown as eight zero-padded upper-case hex digits.
        for (int t = 1; t <= c.terminals; ++t)
            terminal.run(c.code, t, 0, QStringLiteral("HDD-%1").arg(m_rng.next() % 100000000, 8, 16, QLatin1Char('0')).toUpper(),
                         QStringLiteral("CPU-%1").arg(m_rng.next() % 100000000, 8, 16, QLatin1Char('0')).toUpper(),
                         QStringLiteral("00330-8000-%1").arg(m_rng.range(10000, 99999)), dts(QDateTime(since, QTime(10, 5))),
                         dts(QDateTime(m_today.addDays(-m_rng.below(30)), QTime(m_rng.range(8, 18), m_rng.below(60)))));
        m_customers.push_back(c);
    }
    // per-terminal and per-customer permissions
    yetki.run("DEMO01", 2, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0); // second terminal of DEMO01 may not order
    yetki.run("DEMO04", 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1); // no card payments, no stock quantities
    // Generated customers get a permission row 5% of the time, with terminal number 0 as in the
    // DEMO04 row.
    for (size_t i = 4; i < m_customers.size(); ++i) {
        if (!m_rng.chance(0.05))
            continue;
        yetki.run(m_customers[i].code, 0, m_rng.chance(0.3) ? 0 : 1, m_rng.chance(0.2) ? 0 : 1, 1, m_rng.chance(0.5) ? 1 : 0,
                  m_rng.chance(0.5) ? 1 : 0, 1, m_rng.chance(0.7) ? 1 : 0, m_rng.chance(0.5) ? 1 : 0, 1, 1,
                  m_rng.chance(0.4) ? 1 : 0);
    }
    // Each salesperson gets terminal 1 with ISPLASIYER 1, fixed hardware ids built from the login,
    // and a last login at 08:45 on m_today.
    for (const Salesperson &s : m_salespeople)
        terminal.run(s.login, 1, 1, QStringLiteral("HDD-P%1").arg(s.login), QStringLiteral("CPU-P%1").arg(s.login),
                     QStringLiteral("00330-8000-11111"), dts(QDateTime(m_today.addDays(-400), QTime(9, 0))),
                     dts(QDateTime(m_today, QTime(8, 45))));
}

// Writes banners, footers, messages, ad view records, scrolling texts, salesperson notices and
// customer requests. All times are relative to midnight of m_today. It needs m_customers to hold
// at least one customer for the requests.
void Builder::buildMessaging()
{
    const QDateTime now(m_today, QTime(0, 0));
    // banners: current ones on both sides, two expired, one starting next week
    const char *sideTexts[] = {"FREN BALATASINDA %15 İNDİRİM", "YENİ FİLTRE SERİSİ", "AMORTİSÖR KAMPANYASI",
                               "TRİGER SETİ %10", "KIŞ BAKIM PAKETİ", "AKÜ VE AMPUL FIRSATI"};
    const char *sideSearch[][2] = {{"BALATA", "FRENOKS"}, {"FİLTRE", "FILTROS"}, {"AMORTİSÖR", "AMORTEX"},
                                   {"TRİGER", "MOTORVA"}, {"ANTİFRİZ", ""}, {"AMPUL", "LUMAVEX"}};
    Stmt banner(m_db,
                "INSERT INTO TB_BANNER(KONUM,BASLAMA_ZAMANI,BITIS_ZAMANI,RESIM,ARAMATEXT,MARKA,LINK,ISLINK,SIRA,ACIKLAMA) "
                "VALUES(?,?,?,?,?,?,?,?,?,?)");
    int sira = 0;
    // The left side shows texts 0 to 5 and the right side the same texts in reverse. Positions 4
    // and 5 on each side are the expired and the future banner, so different texts expire on each
    // side. SIRA runs from 1 to 12 across both sides.
    for (const char *side : {"L", "R"}) {
        for (int i = 0; i < 6; ++i) {
            const int idx = (side[0] == 'L' ? i : 5 - i);
            const QByteArray jpg = encodeImage(drawBanner(QString::fromUtf8(sideTexts[idx]), idx, 180, 360), "JPG", 85);
            QDateTime start = now.addDays(-m_rng.range(1, 20));
            // Current banners end at 23:59 on their last day.
            QDateTime end = now.addDays(m_rng.range(5, 40)).addSecs(23 * 3600 + 59 * 60);
            if (i == 4) { // expired yesterday
                start = now.addDays(-40);
                end = now.addDays(-1).addSecs(18 * 3600);
            } else if (i == 5) { // not started yet
                start = now.addDays(7);
                end = now.addDays(30);
            }
            // Texts 2 and 5 become link banners of type W with a web address and no search. The
            // others are type A and carry a search text and a brand.
            const bool web = idx % 3 == 2;
            banner.run(side, dts(start), dts(end), jpg, web ? "" : sideSearch[idx][0], web ? "" : sideSearch[idx][1],
                       web ? "https://www.torval.example/kampanyalar" : "", web ? "W" : "A", ++sira,
                       QString::fromUtf8(sideTexts[idx]));
        }
    }
    Stmt footer(m_db,
                "INSERT INTO TB_FOOTER(BASLAMA_ZAMANI,BITIS_ZAMANI,RESIM,ARAMATEXT,MARKA,LINK,ISLINK,SIRA,ACIKLAMA) "
                "VALUES(?,?,?,?,?,?,?,?,?)");
    const char *footTexts[] = {"1500 TL ÜZERİ KARGO BEDAVA", "YENİ MARKA STELMAR ÜRÜNLERİ STOKTA",
                               "HAFTA SONU SİPARİŞLERİ PAZARTESİ SEVK", "ESKİ KAMPANYA"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray jpg = encodeImage(drawBanner(QString::fromUtf8(footTexts[i]), i + 2, 900, 90), "JPG", 85);
        const bool expired = i == 3;
        // Footer 0 links to a web page, footer 1 carries a brand filter, and footer 3 expired 30
        // days ago.
        footer.run(dts(now.addDays(expired ? -60 : -5)), dts(now.addDays(expired ? -30 : 60)), jpg,
                   i == 1 ? "" : "", i == 1 ? "STELMAR" : "", i == 0 ? "https://www.torval.example/kargo" : "",
                   i == 0 ? "W" : "A", i + 1, QString::fromUtf8(footTexts[i]));
    }

    Stmt mesaj(m_db,
               "INSERT INTO TB_MESAJ(TIP,BASLIK,ACIKLAMA,RESIM,YERI,HEDEF,CARI_KOD,PLASIYER_KODU,BASLAMA_ZAMANI,BITIS_ZAMANI,AKTIF) "
               "VALUES(?,?,?,?,?,?,?,?,?,?,?)");
    const QString from = dts(now.addDays(-3)), to = dts(now.addDays(30));
    // Messages differ in type (M plain, R with a picture), YERI, HEDEF and an optional customer or
    // salesperson target. Those without a picture pass a null QByteArray, so RESIM is NULL.
    mesaj.run("M", "Hoş geldiniz", "TORVAL OTOMOTİV B2B sistemine hoş geldiniz. Yeni dönem fiyat listemiz yayında.",
              QByteArray(), "A", "H", "", "", from, to, 1);
    mesaj.run("R", "Kampanya", "Fren balatalarında %15 indirim.",
              encodeImage(drawBanner(QStringLiteral("FREN KAMPANYASI %15"), 0, 480, 240), "PNG"), "A", "M", "", "", from, to, 1);
    mesaj.run("M", "Sevkiyat duyurusu", "Cumartesi günleri sevkiyat saat 13:00'e kadar yapılmaktadır.", QByteArray(), "P",
              "H", "", "", from, to, 1);
    mesaj.run("M", "Hesap hatırlatma", "Vadesi gelen çekleriniz için muhasebe birimimizle görüşünüz.", QByteArray(), "A",
              "M", "DEMO01", "", from, to, 1);
    mesaj.run("M", "Plasiyer toplantısı", "Aylık satış toplantısı cuma günü saat 09:00'da merkezdedir.", QByteArray(), "A",
              "P", "", "", from, to, 1);
    mesaj.run("M", "Prim tablosu", "Bu ayın prim tablosu sisteme yüklendi.", QByteArray(), "P", "P", "", "P01", from, to, 1);
    // This one has a window that ended 60 days ago, so it stays in the table but out of date.
    mesaj.run("M", "Eski duyuru", "Bayram tatili nedeniyle sevkiyat yapılmayacaktır.", QByteArray(), "A", "H", "", "",
              dts(now.addDays(-90)), dts(now.addDays(-60)), 1);
    mesaj.run("R", "Yeni ürün", "Yeni klima kompresörü serisi.",
              encodeImage(drawBanner(QStringLiteral("YENİ KLİMA SERİSİ"), 4, 480, 240), "PNG"), "P", "H", "", "", from, to, 1);

    Stmt ack(m_db, "INSERT INTO tb_reklamdetay(reklam_id,terminal_no,musteri_id,GOSTERIM_ZAMANI) VALUES(?,?,?,?)");
    // View records go to customers 4 to 59 at most, each pointing at message id 1 to 3 and at
    // terminal 1.
    for (size_t i = 4; i < m_customers.size() && i < 60; ++i)
        ack.run(1 + m_rng.below(3), 1, m_customers[i].code, dts(now.addDays(-m_rng.below(3)).addSecs(m_rng.range(8, 18) * 3600)));

    Stmt yazi(m_db, "INSERT INTO TB_YURUYENYAZI(yazi,sure,HEDEF,CARI_KOD,PLASIYER_KODU,BASLAMA_ZAMANI,BITIS_ZAMANI,SIRA) VALUES(?,?,?,?,?,?,?,?)");
    yazi.run("1.500 TL ve üzeri siparişlerinizde kargo ücretsizdir.", 30, "H", "", "", from, to, 1);
    yazi.run("Saat 16:00'ya kadar verilen siparişler aynı gün sevk edilir.", 25, "H", "", "", from, to, 2);
    yazi.run("Yeni marka: STELMAR fren ve süspansiyon ürünleri stoklarımızda.", 30, "M", "", "", from, to, 3);
    yazi.run("Plasiyerlerimizin dikkatine: ay sonu tahsilat raporlarını cuma gününe kadar giriniz.", 35, "P", "", "", from, to, 4);
    // Its window ended ten days ago, so this text is past its display period.
    yazi.run("Eski duyuru: sistem bakımı tamamlandı.", 20, "H", "", "", dts(now.addDays(-20)), dts(now.addDays(-10)), 5);

    Stmt bildirim(m_db, "INSERT INTO TB_PLASIYERBILDIRIM(PLASIYER_KODU,BASLIK,ACIKLAMA,TARIH,BITIS_ZAMANI) VALUES(?,?,?,?,?)");
    // An empty PLASIYER_KODU is used for notices without a single target salesperson; the others
    // name P01 and P02.
    bildirim.run("", "Yeni fiyat listesi", "Yeni fiyat listesi pazartesi günü geçerli olacaktır.", dts(now.addDays(-1)), to);
    bildirim.run("P01", "Müşteri ziyareti", "DEMO01 müşterisi ziyaret talep etti.", dts(now), to);
    bildirim.run("", "Stok sayımı", "Ay sonu stok sayımı nedeniyle cumartesi sevkiyat yapılmayacaktır.", dts(now.addDays(-2)), to);
    bildirim.run("P02", "Tahsilat", "Vadesi geçen tahsilatları takip ediniz.", dts(now.addDays(-4)), to);

    Stmt istek(m_db, "INSERT INTO TB_ISTEKSIKAYET(CARI_KOD,KAYITID,MESSAGE,DURUM,CEVAP,KAYIT_ZAMANI) VALUES(?,?,?,?,?,?)");
    const char *requests[] = {"Siparişim eksik geldi, iki adet balata gönderilmemiş.", "Fiyat listesinin güncel halini rica ediyorum.",
                              "Kargo geç teslim edildi.", "Yeni marka ürünlerin kataloğunu gönderebilir misiniz?",
                              "Faturada iskonto hatası var."};
    // Ten requests from random customers, with KAYITID set to the customer code. Half are answered
    // with status K and a reply; the rest have status A and no reply.
    for (int i = 0; i < 10; ++i) {
        const Customer &c = m_customers[m_rng.below(int(m_customers.size()))];
        const bool answered = m_rng.chance(0.5);
        istek.run(c.code, c.code, requests[m_rng.below(5)], answered ? "K" : "A", answered ? "İlgili birime iletildi." : "",
                  dts(now.addDays(-m_rng.below(20)).addSecs(m_rng.range(8, 18) * 3600)));
    }
}

} // namespace varendo::server::demo
