#include "embedded_server.h"

#include "engine_interrupt.h"
#include "statement_interrupt.h"

#include "db_error.h"
#include "server_functions.h"
#include "system_schema.h"

#if __has_include("demo/demo_data.h")
#include "demo/demo_data.h"
// Set only when the demo header is present. createDatabase compiles its schema and demo steps only
// under this macro.
#define VARENDO_HAVE_DEMO_DATA 1
#endif

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QAtomicInt>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <stdexcept>
#include <unistd.h>

namespace varendo::server {

namespace {

// The count is stored with every login that setLogin writes, and checkLogin uses the stored count.
// Changing it affects only logins set afterwards.
constexpr int LoginIterations = 20000;

sqlite3 *rawHandle(const QSqlDatabase &db)
{
    // The Qt SQLite driver exposes its handle as a QVariant whose type name is checked before it
    // is dereferenced. A missing driver or a different one is refused with a DbError.
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The embedded server needs an open SQLite connection"));
    return *static_cast<sqlite3 *const *>(v.data());
}

struct LinkMemory {
    int cacheMb = 16;
    int mmapMb = 0;
};

// One whole number of megabytes from the environment, within [0, max]; `fallback` when unset. A
// value that is not a number is refused with a clear message rather than silently ignored.
int megabytesFromEnvironment(const char *name, int fallback, int max)
{
    // Surrounding spaces are ignored, so " 32 " gives 32. "abc", "-1", or a value above max
    // throws.
    const QByteArray raw = qgetenv(name).trimmed();
    if (raw.isEmpty())
        return fallback;
    bool ok = false;
    const int mb = raw.toInt(&ok);
    if (!ok || mb < 0 || mb > max)
        throw DbError(QStringLiteral("The setting %1=%2 is not a number of megabytes from 0 to %3.")
                          .arg(QString::fromLatin1(name), QString::fromLocal8Bit(raw))
                          .arg(max));
    return mb;
}

// VARENDO_DB_CACHE_MB: the page cache of each link (default 16 MB, at least 1 MB is kept).
// VARENDO_DB_MMAP_MB: how much of the database file each link reads through a memory map (default 0:
// read through the page cache only).
LinkMemory linkMemorySettings()
{
    LinkMemory m;
    m.cacheMb = qMax(1, megabytesFromEnvironment("VARENDO_DB_CACHE_MB", m.cacheMb, 4096));
    m.mmapMb = megabytesFromEnvironment("VARENDO_DB_MMAP_MB", m.mmapMb, 65536);
    return m;
}

void execRaw(sqlite3 *h, const char *sql)
{
    char *err = nullptr;
    // sqlite3_exec runs every statement in the string. Its allocated message is preferred,
    // released with sqlite3_free, and replaced by sqlite3_errmsg when absent.
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
        sqlite3_free(err);
        throw DbError(msg);
    }
}

QByteArray pbkdf2(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    // The 32-byte PBKDF2-HMAC-SHA256 output is the length checkLogin requires of a stored hash.
    QByteArray out(32, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        throw DbError(QStringLiteral("Cannot compute the login hash"));
    return out;
}

// Removes the Qt connection and everything it holds.
void dropConnection(const QString &name)
{
    {
        // The scope ends this QSqlDatabase copy before removeDatabase, which Qt reports as still
        // in use while any copy remains.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString uriFor(const QString &path, bool mustExist)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // mode=rw makes the open fail on a missing file; mode=rwc creates it. Both take effect only
    // with the QSQLITE_OPEN_URI option set by the callers.
    url.setQuery(mustExist ? QStringLiteral("mode=rw") : QStringLiteral("mode=rwc"));
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

// ---------- EmbeddedEngine

EmbeddedEngine::EmbeddedEngine(std::unique_ptr<SqliteSession> session, QString connectionName, bool ownsConnection)
    : m_session(std::move(session)), m_connectionName(std::move(connectionName)), m_ownsConnection(ownsConnection)
{
}

EmbeddedEngine::~EmbeddedEngine()
{
    // close can throw from the connection removal, so the destructor swallows everything and never
    // throws.
    try {
        close();
    } catch (...) {
    }
}

SqliteSession &EmbeddedEngine::session()
{
    // Every forwarding call below goes through here, so after close they throw instead of
    // dereferencing a null session.
    if (!m_session)
        throw DbError(QStringLiteral("The database connection is closed."));
    return *m_session;
}

RowSet EmbeddedEngine::execute(const QString &statement, const QVariantHash &params)
{
    return session().execute(statement, params);
}

// Unlike the other calls, this returns 0 after close rather than throwing.
int EmbeddedEngine::rowsAffected() const { return m_session ? m_session->rowsAffected() : 0; }

RowSet EmbeddedEngine::callProcedure(const QString &procedure, QList<ProcParam> &params)
{
    return session().callProcedure(procedure, params);
}

QList<ProcParam> EmbeddedEngine::procedureParameters(const QString &procedure)
{
    return session().procedureParameters(procedure);
}

void EmbeddedEngine::beginTransaction() { session().beginTransaction(); }
void EmbeddedEngine::commit() { session().commit(); }
void EmbeddedEngine::rollback() { session().rollback(); }

void EmbeddedEngine::close()
{
    // A second close returns here, so close and the destructor can both run.
    if (!m_session)
        return;
    const int spid = m_session->info().spid;
    // spid is positive only once open has recorded the link in sys_connections.
    if (spid > 0) {
        try {
            // Rolling back first means the DELETE runs on its own instead of inside the caller's
            // unfinished transaction.
            if (m_session->inTransaction())
                m_session->rollback();
            m_session->exec(QStringLiteral("DELETE FROM sys_connections WHERE spid = :spid"), {{QStringLiteral("spid"), spid}});
        } catch (const DbError &) {
            // A dead row is ignored by readers and removed by the next link that opens.
        }
    }
    // The session is released before the connection it was built on is removed.
    m_session.reset();
    if (m_ownsConnection)
        dropConnection(m_connectionName);
}

// ---------- EmbeddedServer

std::shared_ptr<ServerFunctionState> EmbeddedServer::install(QSqlDatabase &db)
{
    return installServerFunctions(rawHandle(db));
}

void EmbeddedServer::registerEngine()
{
    // The factory serves every ConnectionSpec of the Embedded kind. The name it receives becomes
    // the prefix of the link's own connection name.
    registerEngineFactory(ConnectionSpec::Kind::Embedded, [](const ConnectionSpec &spec, const QString &name) {
        return std::unique_ptr<StatementEngine>(open(spec, name));
    });
    setStatementInterrupter([](StatementEngine &engine) { InterruptEmbeddedStatement(engine); });
}

QString EmbeddedServer::databaseFile(const ConnectionSpec &spec)
{
    // The host field is used as a folder. For example, host "/data" and database "shop" give
    // "/data/shop.sqlite".
    return QDir(spec.host).filePath(spec.database + QStringLiteral(".sqlite"));
}

std::unique_ptr<EmbeddedEngine> EmbeddedServer::open(const ConnectionSpec &spec, const QString &requestedName)
{
    // Each link gets a Qt connection of its own: a caller that reopens under the same name while the old
    // link still exists must not take (or later remove) the other's connection.
    static QAtomicInt serial;
    // For example, two opens requested as "main" get "main#1" and "main#2". The counter is
    // process-wide, and relaxed ordering suffices because only uniqueness matters.
    const QString connectionName = requestedName + QStringLiteral("#") + QString::number(serial.fetchAndAddRelaxed(1) + 1);
    // Refuses names that could leave the database folder or name a hidden file, such as "../x",
    // "a/b" or ".db".
    if (spec.database.isEmpty() || spec.database.contains(u'/') || spec.database.contains(u'\\')
        || spec.database.startsWith(u'.'))
        throw DbError(QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(spec.database));
    if (spec.host.isEmpty())
        throw DbError(QStringLiteral("Cannot open database \"%1\": no database folder is set.").arg(spec.database));
    const QString path = databaseFile(spec);
    if (!QFileInfo(path).isFile())
        throw DbError(QStringLiteral("Cannot open database \"%1\" requested by the login: the file %2 does not exist.")
                          .arg(spec.database, QDir::toNativeSeparators(path)));

    // A timeout of zero or less becomes one second; 30 seconds gives 30000 ms.
    const int timeoutMs = qMax(1, spec.timeoutSeconds) * 1000;
    std::unique_ptr<SqliteSession> session;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(uriFor(path, true));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(timeoutMs));
        if (!db.open()) {
            const QString msg = db.lastError().text();
            // This handle is emptied before dropConnection so it no longer holds the connection
            // being removed.
            db = QSqlDatabase();
            dropConnection(connectionName);
            throw DbError(QStringLiteral("Cannot open database \"%1\": %2").arg(spec.database, msg));
        }
        try {
            SessionInfo info;
            info.applicationName = spec.applicationName;
            info.loginName = spec.userName;
            info.databaseName = spec.database;
            info.busyTimeoutMs = timeoutMs;
            session = std::make_unique<SqliteSession>(db, info);
        } catch (...) {
            db = QSqlDatabase();
            dropConnection(connectionName);
            throw;
        }
    }
    try {
        sqlite3 *h = session->handle();
        // WAL lets readers and one writer work at once; NORMAL sync is safe in WAL mode.
        RowSet mode = session->query(QStringLiteral("PRAGMA journal_mode"));
        // journal_mode is written only when the file is not already in WAL mode.
        if (mode.rowCount() == 0 || mode.value(0, 0).toString().compare(u"wal", Qt::CaseInsensitive) != 0)
            session->query(QStringLiteral("PRAGMA journal_mode=WAL"));
        execRaw(h, "PRAGMA synchronous=NORMAL");
        // Memory of the link: a modest page cache of its own, and no memory map by default. The
        // system's file cache holds the database file once for every copy of the program on the
        // machine (a terminal server runs many); each link's cache and mapped pages count in the
        // process's resident memory. Both can be changed per machine (see linkMemorySettings()).
        const LinkMemory memory = linkMemorySettings();
        // A negative cache_size is read by SQLite as kibibytes: 16 MB gives -16384. mmap_size is
        // in bytes, so 256 MB gives 268435456.
        execRaw(h, QByteArray("PRAGMA cache_size=-" + QByteArray::number(qint64(memory.cacheMb) * 1024)).constData());
        execRaw(h, QByteArray("PRAGMA mmap_size=" + QByteArray::number(qint64(memory.mmapMb) * 1024 * 1024)).constData());
        RowSet hasLogins = session->query(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE type='table' AND name IN ('sys_logins','sys_connections')"));
        // Both system tables must exist, so the count has to be exactly 2. The check runs before
        // the login, so a foreign file reports that it is not a Varendo database instead of a
        // failed login.
        if (hasLogins.value(0, 0).toInt() != 2)
            throw DbError(QStringLiteral("The file %1 is not a Varendo database.").arg(QDir::toNativeSeparators(path)));
        QSqlDatabase db = session->database();
        if (!checkLogin(db, spec.userName, spec.password))
            throw DbError(QStringLiteral("Login failed for user '%1'.").arg(spec.userName));

        // Register the link; rows of processes that are gone are cleared on the way.
        session->exec(QStringLiteral("DELETE FROM sys_connections WHERE NOT tsql_process_alive(host_process)"));
        // login_time is local time with fractional seconds. host and pid let later opens tell
        // whether the recording process is still alive.
        session->exec(QStringLiteral("INSERT INTO sys_connections (program_name, login_name, host_name, host_process, "
                                     "database_name, login_time) VALUES (:program, :login, :host, :pid, :db, "
                                     "strftime('%Y-%m-%d %H:%M:%f','now','localtime'))"),
                      {{QStringLiteral("program"), spec.applicationName},
                       {QStringLiteral("login"), spec.userName},
                       {QStringLiteral("host"), QHostInfo::localHostName()},
                       {QStringLiteral("pid"), qlonglong(::getpid())},
                       {QStringLiteral("db"), spec.database}});
        SessionInfo info = session->info();
        // The new row's id becomes the session's spid. close later uses it to delete exactly this
        // row.
        info.spid = int(session->lastInsertId());
        session->setInfo(info);
    } catch (const DbError &e) {
        // A failed open releases the session and its Qt connection before rethrowing, so no
        // half-open link remains.
        session.reset();
        dropConnection(connectionName);
        throw;
    }
    // The engine owns its connection name, so close removes it.
    return std::make_unique<EmbeddedEngine>(std::move(session), connectionName, true);
}

void EmbeddedServer::createSystemSchema(QSqlDatabase &db)
{
    execRaw(rawHandle(db), SystemSchemaSql);
}

// Each call draws a new 16-byte random salt, so setting the same password twice stores different
// hashes. Hash and salt are stored as hex text, together with the iteration count.
void EmbeddedServer::setLogin(QSqlDatabase &db, const QString &login, const QString &password)
{
    if (login.trimmed().isEmpty())
        throw DbError(QStringLiteral("A database login needs a name."));
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        throw DbError(QStringLiteral("Cannot make a random salt for the login"));
    const QByteArray hash = pbkdf2(password, salt, LoginIterations);
    sqlite3 *h = rawHandle(db);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO sys_logins (login_name, password_hash, salt, iterations) VALUES (?1, ?2, ?3, ?4)",
                           -1, &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    const QByteArray name = login.toUtf8(), hashHex = hash.toHex(), saltHex = salt.toHex();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local arrays may go out of scope after
    // binding.
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, hashHex.constData(), int(hashHex.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, saltHex.constData(), int(saltHex.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, LoginIterations);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
}

// Returns false for an unknown login, a row with a bad count or hash, or a wrong password.
// Database failures throw with a message suited to the cause.
bool EmbeddedServer::checkLogin(QSqlDatabase &db, const QString &login, const QString &password)
{
    sqlite3 *h = rawHandle(db);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(h, "SELECT password_hash, salt, iterations FROM sys_logins WHERE login_name = ?1", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        // The low byte of an extended result code is its primary code. For example,
        // SQLITE_BUSY_SNAPSHOT reduces to SQLITE_BUSY.
        const int primary = rc & 0xFF;
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            throw DbError(QStringLiteral("The database file is damaged or is not a database (%1).").arg(msg));
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw DbError(QStringLiteral("The database is busy: another program kept it locked too long (%1).").arg(msg));
        throw DbError(msg);
    }
    const QByteArray name = login.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    QByteArray stored, salt;
    int iterations = 0;
    if (rc == SQLITE_ROW) {
        stored = QByteArray::fromHex(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        salt = QByteArray::fromHex(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        iterations = sqlite3_column_int(st, 2);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const int primary = rc & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            throw DbError(QStringLiteral("The database is busy: another program kept it locked too long (database is locked)."));
        throw DbError(QString::fromUtf8(sqlite3_errmsg(h)));
    }
    // A stored hash must be exactly the 32 bytes that pbkdf2 produces.
    if (rc != SQLITE_ROW || iterations <= 0 || stored.size() != 32)
        return false;
    // The slow hash runs once per process for a login: later links (banner threads, reconnects) are
    // matched against a fast digest of what was verified, kept in memory only.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(salt);
    digest.addData(stored);
    digest.addData(login.toUtf8());
    // The zero byte separates the login from the password, so "ab"+"c" and "a"+"bc" give different
    // digests.
    digest.addData(QByteArray(1, '\0'));
    digest.addData(password.toUtf8());
    const QByteArray seen = digest.result();
    // The set is shared by all threads under the mutex and keeps each verified combination for the
    // life of the process. Salt and stored hash are part of the digest, so a login rewritten by
    // setLogin no longer matches its old entry.
    static QMutex verifiedLock;
    static QSet<QByteArray> verified;
    {
        QMutexLocker lock(&verifiedLock);
        if (verified.contains(seen))
            return true;
    }
    // The slow hash runs outside the lock, so other logins are not held up. Two threads may both
    // compute it; the set keeps one entry.
    const QByteArray hash = pbkdf2(password, salt, iterations);
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    const bool ok = CRYPTO_memcmp(hash.constData(), stored.constData(), 32) == 0;
    if (ok) {
        QMutexLocker lock(&verifiedLock);
        verified.insert(seen);
    }
    return ok;
}

void EmbeddedServer::createDatabase(const QString &path, const QString &login, const QString &password,
                                    const CreateOptions &options)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("The database file %1 exists already.").arg(QDir::toNativeSeparators(path)));
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(info.absolutePath())));
    // The UUID gives the creating connection a name no open link can share.
    const QString name = QStringLiteral("varendo-create-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto report = [&](int percent, const QString &step) {
        if (options.progress)
            options.progress(percent, step);
    };
    try {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(uriFor(path, false));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open())
                throw DbError(QStringLiteral("Cannot create the database file %1: %2")
                                  .arg(QDir::toNativeSeparators(path), db.lastError().text()));
            sqlite3 *h = rawHandle(db);
            // The returned state is kept until finalizeStatements, just before the connection
            // closes.
            auto functions = installServerFunctions(h);
            execRaw(h, "PRAGMA journal_mode=WAL");
            execRaw(h, "PRAGMA synchronous=NORMAL");
            report(0, QStringLiteral("System tables"));
            // System tables, the first login and sys_info are committed together.
            execRaw(h, "BEGIN");
            createSystemSchema(db);
            setLogin(db, login, password);
            execRaw(h, "INSERT OR REPLACE INTO sys_info (name, value) VALUES ('schema_version', '1'), "
                       "('created', strftime('%Y-%m-%d %H:%M:%f','now','localtime'))");
            execRaw(h, "COMMIT");
#ifdef VARENDO_HAVE_DEMO_DATA
            report(1, QStringLiteral("Schema"));
            try {
                createSchema(db);
                if (options.demoData) {
                    DemoOptions demo;
                    demo.scale = options.scale;
                    demo.products = options.products;
                    demo.customers = options.customers;
                    // Demo progress is scaled into 2..99: 0 gives 2, 50 gives 50, and 100 gives
                    // 99.
                    demo.progress = [&](int percent, const QString &step) { report(2 + percent * 97 / 100, step); };
                    generateDemoData(db, demo);
                }
            } catch (const std::runtime_error &e) {
                throw DbError(QString::fromUtf8(e.what()));
            }
#endif
            execRaw(h, "PRAGMA optimize");
            functions->finalizeStatements();
            report(100, QStringLiteral("Ready"));
        }
        // The inner scope has ended, so no QSqlDatabase copy remains when the connection is
        // removed.
        dropConnection(name);
    } catch (...) {
        // Any failure removes the connection, the file, and its -wal and -shm side files before
        // rethrowing, so no partial database is left at the path.
        dropConnection(name);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw;
    }
}

} // namespace varendo::server
