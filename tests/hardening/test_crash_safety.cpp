// A workstation process killed (SIGKILL) at random moments while it writes basket lines and sends
// orders on the embedded database, many times over; afterwards the file is sound, every order is
// whole or absent, and every basket line is where it belongs exactly once.
#include "orders_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <signal.h>

using namespace orders_fixture;

namespace {

// What the writer's journal says happened.
struct Journal {
    QSet<QString> started, written; // line tags: "W" before the write, "D" after
    QHash<QString, int> sending;    // order note -> basket lines when it was sent ("S")
    QSet<QString> sent;             // "O": the program said the order was saved
    QStringList failures;           // "F": the program said it was not

    static Journal read(const QString &path)
    {
        Journal j;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return j;
        for (const QByteArray &raw : f.readAll().split('\n')) {
            const QStringList p = QString::fromUtf8(raw).split(u' ');
            if (p.size() < 2)
                continue; // a line cut by the kill has no tag yet
            if (p[0] == u"W")
                j.started.insert(p[1]);
            else if (p[0] == u"D")
                j.written.insert(p[1]);
            else if (p[0] == u"S" && p.size() == 3)
                j.sending.insert(p[1], p[2].toInt());
            else if (p[0] == u"O")
                j.sent.insert(p[1]);
            else if (p[0] == u"F")
                j.failures << QString::fromUtf8(raw);
        }
        return j;
    }
};

QStringList column(QSqlDatabase &db, const QString &sql)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(sql + QStringLiteral(": ") + q.lastError().text());
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesWholeOrdersAndEveryLineOnce()
    {
        Database db;
        QVERIFY(db.dir.isValid());
        // Sixty more products, so a basket can grow while earlier lines wait for their order.
        db.create({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 59) "
                                  "INSERT INTO TB_STOKSABIT (STOK_KODU, STOK_ADI, MARKA, LISTE_FIAT, KDV_ORANI) "
                                  "SELECT printf('Q%03d', i), 'Parça ' || i, 'B', 10 + i, 20 FROM n")});
        const QString journal = db.dir.filePath(QStringLiteral("journal.txt"));
        const qint64 budgetMs = qEnvironmentVariableIntValue("VARENDO_CRASH_SECONDS") > 0
                                    ? qEnvironmentVariableIntValue("VARENDO_CRASH_SECONDS") * 1000LL
                                    : 30000;
        QElapsedTimer clock;
        clock.start();
        int kills = 0;
        for (int run = 1; clock.elapsed() < budgetMs && run <= 400; ++run) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QStringLiteral(VARENDO_WORKSTATION_SIM),
                    {QStringLiteral("crash"), db.dir.path(), journal, QString::number(run)});
            QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
            if (!p.waitForReadyRead(30000)) {
                p.kill();
                p.waitForFinished();
                QFAIL(qPrintable(QStringLiteral("run %1: the writer did not start (exit %2)").arg(run).arg(p.exitCode())));
            }
            // Somewhere inside the first rounds: between two statements, inside a transaction,
            // or inside the commit itself.
            QThread::usleep(QRandomGenerator::global()->bounded(1000, 250000));
            if (p.state() != QProcess::Running) {
                p.waitForFinished();
                const Journal j = Journal::read(journal);
                QFAIL(qPrintable(QStringLiteral("run %1: the writer stopped by itself (exit %2) %3")
                                     .arg(run)
                                     .arg(p.exitCode())
                                     .arg(j.failures.join(u'\n'))));
            }
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            ++kills;
        }

        const Journal j = Journal::read(journal);
        qInfo("%d kills in %.1f s: %lld lines written, %lld orders sent", kills, clock.elapsed() / 1000.0,
              qlonglong(j.written.size()), qlonglong(j.sent.size()));
        QVERIFY(kills >= 10);
        QVERIFY2(j.failures.isEmpty(), qPrintable(j.failures.join(u'\n')));
        QVERIFY(j.written.size() >= 20);
        QVERIFY(j.sent.size() >= 3);

        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crash-check"));
        raw.setDatabaseName(server::EmbeddedServer::databaseFile(db.spec()));
        QVERIFY(raw.open());
        {
            QCOMPARE(column(raw, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
            QCOMPARE(column(raw, QStringLiteral("PRAGMA foreign_key_check")), QStringList());

            // Every line exactly once, in the basket or in one order; nothing doubled, nothing foreign.
            QHash<QString, int> seen;
            for (const QString &tag : column(raw, QStringLiteral("SELECT sp_not FROM tb_sepet WHERE cari_kodu = 'C1'")))
                ++seen[tag];
            for (const QString &tag : column(raw, QStringLiteral("SELECT sp_not FROM tb_siparisdetay")))
                ++seen[tag];
            for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
                QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("line %1 is there %2 times").arg(it.key()).arg(it.value())));
                QVERIFY2(j.started.contains(it.key()), qPrintable(QStringLiteral("unknown line %1").arg(it.key())));
            }
            for (const QString &tag : j.written)
                QVERIFY2(seen.contains(tag), qPrintable(QStringLiteral("line %1 was written and is lost").arg(tag)));

            // Every order whole: its header with as many lines as the basket held when it was sent;
            // no line without its header; every order the program reported as saved is there.
            const QStringList orders = column(raw, QStringLiteral(
                "SELECT o.siparis_not || ' ' || (SELECT COUNT(*) FROM tb_siparisdetay d WHERE d.siparis_no = o.siparis_no) "
                "FROM tb_siparis o"));
            QSet<QString> present;
            for (const QString &o : orders) {
                const QString note = o.section(u' ', 0, 0);
                const int lines = o.section(u' ', 1, 1).toInt();
                QVERIFY2(j.sending.contains(note), qPrintable(QStringLiteral("unknown order %1").arg(note)));
                QVERIFY2(!present.contains(note), qPrintable(QStringLiteral("order %1 twice").arg(note)));
                present.insert(note);
                QVERIFY2(lines == j.sending.value(note),
                         qPrintable(QStringLiteral("order %1 has %2 of %3 lines").arg(note).arg(lines).arg(j.sending.value(note))));
            }
            for (const QString &note : j.sent)
                QVERIFY2(present.contains(note), qPrintable(QStringLiteral("order %1 was reported saved and is lost").arg(note)));
            QCOMPARE(column(raw, QStringLiteral("SELECT COUNT(*) FROM tb_siparisdetay d WHERE NOT EXISTS "
                                                "(SELECT 1 FROM tb_siparis o WHERE o.siparis_no = d.siparis_no)")),
                     QStringList{QStringLiteral("0")});
            raw.close();
        }
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("crash-check"));
    }
};

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
