/*
 * Drives a many-workstation run end to end: it builds a demo database in a temporary folder,
 * points an installation at it, prepares one account per workstation and starts that many
 * simulator processes together. Each process writes a result-N.json with timings, user-visible
 * errors, the tags of basket lines it added and the notes of the orders it sent. RunWorkstations
 * merges these into per-action percentiles and then reopens the database file to check that every
 * reported line and order is really there. The check connection is opened and removed once before
 * the processes start and again after they end. FormatOutcome renders the merged figures as a
 * fixed-width table.
 */
#pragma once
// Many workstations on one embedded database: a demo database with one dealer account per
// workstation, N workstation processes (varendo-workstation-sim load) for a bounded time, then the
// check of what they did against the file. Shared by test_many_workstations and bench_workstations.

#include "db_error.h"
#include "embedded_server.h"
#include "password_hash.h"
#include "properties.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace varendo::hardening {

// Figures for one action merged over every workstation.
struct ActionFigures {
    QString name;
    int count = 0;
    double p50 = 0, p95 = 0, max = 0; // ms
    double perSecond = 0;             // over all workstations
};

// lines counts distinct line tags and orders counts distinct order notes reported by the
// workstations.
struct LoadOutcome {
    int clients = 0;
    double seconds = 0;
    QList<ActionFigures> actions;
    QStringList errors; // what a user would have seen
    QStringList faults; // what the database check found
    int lines = 0, orders = 0;
};

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Collects the first column of every row as text; a failing statement throws DbError carrying both
// the SQL and the driver's message.
inline QStringList sqlColumn(QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sql + QStringLiteral(": ") + q.lastError().text());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Runs `clients` workstations for `seconds` on a fresh demo database and checks the result.
inline LoadOutcome RunWorkstations(const QString &simulator, int clients, int seconds)
{
    // Any DbError thrown below leaves the temporary folder to be removed with `home`.
    LoadOutcome out;
    out.clients = clients;
    QTemporaryDir home;
    if (!home.isValid())
        throw DbError(QStringLiteral("no temporary folder"));
    const QString file = QDir(home.path()).filePath(QStringLiteral("merkez.sqlite"));
    server::EmbeddedServer::CreateOptions options;
    options.products = 400;
    // Five more customers than workstations, so the LIMIT below can always find one account per
    // workstation.
    options.customers = clients + 5;
    server::EmbeddedServer::createDatabase(file, QStringLiteral("b2b"), QStringLiteral("b2b-pass"), options);
    InstallationValues v;
    v.engine = QStringLiteral("embedded");
    v.host = home.path();
    v.userName = QStringLiteral("b2b");
    v.password = QStringLiteral("b2b-pass");
    // Host is the folder and the database name is the file's base name, matching the file created
    // above.
    v.database = QStringLiteral("merkez");
    if (!WriteInstallation(home.path(), v))
        throw DbError(QStringLiteral("cannot write the installation"));

    // One active dealer account per workstation, its basket empty, ordering without paying first.
    const QString password = QStringLiteral("yuk-test");
    QStringList customers;
    const QString connection = QStringLiteral("load-check");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            throw DbError(db.lastError().text());
        // Taken in code order, so workstation i is always given the i-th customer.
        customers = sqlColumn(db, QStringLiteral("SELECT cari_kod FROM tb_carisabit ORDER BY cari_kod LIMIT %1").arg(clients));
        if (customers.size() < clients)
            throw DbError(QStringLiteral("the demo database has too few customers"));
        QSqlQuery q(db);
        for (const QString &c : customers) {
            q.prepare(QStringLiteral("UPDATE tb_carisabit SET sifre1 = ?, AKTIF = 1, TERMINAL_SAYISI = 12, ODEME_ONCE = 0, "
                                     "cari_durumu = '' WHERE cari_kod = ?"));
            // The stored password is hashed, while the plain one is what each simulator logs in
            // with.
            q.addBindValue(HashPassword(password));
            q.addBindValue(c);
            if (!q.exec())
                throw DbError(q.lastError().text());
            q.prepare(QStringLiteral("DELETE FROM tb_sepet WHERE cari_kodu = ?"));
            q.addBindValue(c);
            // Failures of these clean-up deletes are not checked.
            q.exec();
            q.prepare(QStringLiteral("DELETE FROM TB_CARIYETKI WHERE CARI_KOD = ?"));
            q.addBindValue(c);
            q.exec();
        }
        db.close();
    }
    // Only valid once the block has ended and its QSqlDatabase has gone out of scope; Qt warns if
    // a connection is removed while still in use.
    QSqlDatabase::removeDatabase(connection);

    // All workstations at once.
    std::vector<std::unique_ptr<QProcess>> procs;
    // Arguments are the mode, the home folder, the customer, the password, the run length, this
    // workstation's result file and a number distinct per workstation.
    for (int i = 0; i < clients; ++i) {
        auto p = std::make_unique<QProcess>();
        // Simulator output goes straight to this process's console.
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(simulator, {QStringLiteral("load"), home.path(), customers.at(i), password, QString::number(seconds),
                             QDir(home.path()).filePath(QStringLiteral("result-%1.json").arg(i)),
                             QString::number(1000 + i)});
        procs.push_back(std::move(p));
    }
    for (int i = 0; i < clients; ++i) {
        QProcess &p = *procs[size_t(i)];
        // Each wait allows the run length plus 120 s, counted from when waiting on that process
        // begins; a process still running is killed and reported.
        if (!p.waitForFinished((seconds + 120) * 1000)) {
            p.kill();
            p.waitForFinished();
            out.errors << QStringLiteral("workstation %1 did not finish").arg(i);
        } else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            out.errors << QStringLiteral("workstation %1 ended with %2").arg(i).arg(p.exitCode());
        }
    }

    // What they did.
    QHash<QString, std::vector<double>> timings;
    QHash<QString, QString> lineOwner;          // tag -> customer
    QHash<QString, int> orderLines;             // note -> lines sent
    double longest = 0;
    // A workstation that crashed or timed out may leave no result file; that becomes an error and
    // its figures are skipped.
    for (int i = 0; i < clients; ++i) {
        QFile f(QDir(home.path()).filePath(QStringLiteral("result-%1.json").arg(i)));
        if (!f.open(QIODevice::ReadOnly)) {
            out.errors << QStringLiteral("workstation %1 wrote no result").arg(i);
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        // The longest reported run time stands for the real duration, so per-second rates use it
        // instead of the requested length.
        longest = std::max(longest, o.value(u"seconds").toDouble());
        const QJsonObject t = o.value(u"timings").toObject();
        for (auto it = t.constBegin(); it != t.constEnd(); ++it)
            for (const QJsonValue &ms : it.value().toArray())
                timings[it.key()].push_back(ms.toDouble());
        for (const QJsonValue &e : o.value(u"errors").toArray())
            out.errors << o.value(u"customer").toString() + QStringLiteral(" ") + e.toString();
        for (const QJsonValue &l : o.value(u"lines").toArray())
            lineOwner.insert(l.toString(), o.value(u"customer").toString());
        const QJsonObject orders = o.value(u"orders").toObject();
        for (auto it = orders.constBegin(); it != orders.constEnd(); ++it)
            orderLines.insert(it.key(), it.value().toInt());
    }
    // Falls back to the requested length when no result gave a duration.
    out.seconds = longest > 0 ? longest : seconds;
    out.lines = int(lineOwner.size());
    out.orders = int(orderLines.size());
    // Always these five actions in this order; an action with no samples gets count 0 and all
    // figures 0.
    for (const QString name : {QStringLiteral("login"), QStringLiteral("search"), QStringLiteral("basket"),
                               QStringLiteral("order"), QStringLiteral("approval")}) {
        const std::vector<double> &v = timings[name];
        ActionFigures a;
        a.name = name;
        a.count = int(v.size());
        a.p50 = percentile(v, 0.5);
        a.p95 = percentile(v, 0.95);
        a.max = v.empty() ? 0 : *std::max_element(v.begin(), v.end());
        // For example, 600 searches over 60.0 s gives 10.0 per second.
        a.perSecond = out.seconds > 0 ? a.count / out.seconds : 0;
        out.actions << a;
    }

    // The database afterwards.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            throw DbError(db.lastError().text());
        // A healthy SQLite file answers with the single row "ok".
        if (sqlColumn(db, QStringLiteral("PRAGMA integrity_check")) != QStringList{QStringLiteral("ok")})
            out.faults << QStringLiteral("integrity_check is not ok");
        // A line moved from the basket into an order is counted once across both tables, so every
        // reported tag must be seen exactly once: 0 means lost, 2 means duplicated.
        QHash<QString, int> seen;
        for (const QString &tag : sqlColumn(db, QStringLiteral("SELECT sp_not FROM tb_sepet")))
            ++seen[tag];
        for (const QString &tag : sqlColumn(db, QStringLiteral("SELECT sp_not FROM tb_siparisdetay")))
            ++seen[tag];
        for (auto it = lineOwner.constBegin(); it != lineOwner.constEnd(); ++it) {
            const int n = seen.value(it.key());
            if (n != 1)
                out.faults << QStringLiteral("line %1 is there %2 times").arg(it.key()).arg(n);
        }
        QHash<QString, int> present;
        // Each row has the form "note count"; it is split back into the order note and the number
        // of detail rows the order actually holds.
        for (const QString &o : sqlColumn(db, QStringLiteral(
                 "SELECT o.siparis_not || ' ' || (SELECT COUNT(*) FROM tb_siparisdetay d WHERE d.siparis_no = o.siparis_no) "
                 "FROM tb_siparis o WHERE o.siparis_not <> ''")))
            present.insert(o.section(u' ', 0, 0), o.section(u' ', 1, 1).toInt());
        // Each order a workstation sent must exist and hold exactly as many lines as it sent.
        for (auto it = orderLines.constBegin(); it != orderLines.constEnd(); ++it) {
            if (!present.contains(it.key()))
                out.faults << QStringLiteral("order %1 is lost").arg(it.key());
            else if (present.value(it.key()) != it.value())
                out.faults << QStringLiteral("order %1 has %2 of %3 lines").arg(it.key()).arg(present.value(it.key())).arg(it.value());
        }
        // Detail rows whose order header is missing are a fault even when every reported tag was
        // found.
        if (sqlColumn(db, QStringLiteral("SELECT COUNT(*) FROM tb_siparisdetay d WHERE NOT EXISTS "
                                         "(SELECT 1 FROM tb_siparis o WHERE o.siparis_no = d.siparis_no)"))
            != QStringList{QStringLiteral("0")})
            out.faults << QStringLiteral("order lines without their order");
        db.close();
    }
    // Removed only after the block's QSqlDatabase is gone, as after the set-up block.
    QSqlDatabase::removeDatabase(connection);
    return out;
}

// One summary line, then a table; the negative width left-aligns the action name in 10 characters,
// and the numbers are right-aligned with one decimal.
inline QString FormatOutcome(const LoadOutcome &o)
{
    QString s = QStringLiteral("%1 workstations, %2 s: %3 lines, %4 orders, %5 errors, %6 faults\n")
                    .arg(o.clients)
                    .arg(o.seconds, 0, 'f', 1)
                    .arg(o.lines)
                    .arg(o.orders)
                    .arg(o.errors.size())
                    .arg(o.faults.size());
    s += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
             .arg(QStringLiteral("action"), -10)
             .arg(QStringLiteral("count"), 7)
             .arg(QStringLiteral("per s"), 8)
             .arg(QStringLiteral("p50 ms"), 9)
             .arg(QStringLiteral("p95 ms"), 9)
             .arg(QStringLiteral("max ms"), 9);
    for (const ActionFigures &a : o.actions)
        s += QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                 .arg(a.name, -10)
                 .arg(a.count, 7)
                 .arg(a.perSecond, 8, 'f', 1)
                 .arg(a.p50, 9, 'f', 1)
                 .arg(a.p95, 9, 'f', 1)
                 .arg(a.max, 9, 'f', 1);
    return s;
}

} // namespace varendo::hardening
