// Ten workstation processes on one embedded database for a short time, each logging in, searching,
// adding to its basket, sending orders and reading the approval list: no error a user would see,
// no line lost or doubled, every order whole. bench_workstations runs the same for longer.
#include "load_run.h"

#include <QTest>

using namespace varendo::hardening;

class TestManyWorkstations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tenWorkstationsOnOneDatabase()
    {
        const int seconds = qEnvironmentVariableIntValue("VARENDO_LOAD_SECONDS") > 0
                                ? qEnvironmentVariableIntValue("VARENDO_LOAD_SECONDS")
                                : 15;
        const LoadOutcome o = RunWorkstations(QStringLiteral(VARENDO_WORKSTATION_SIM), 10, seconds);
        qInfo().noquote() << FormatOutcome(o);
        QVERIFY2(o.errors.isEmpty(), qPrintable(o.errors.mid(0, 20).join(u'\n')));
        QVERIFY2(o.faults.isEmpty(), qPrintable(o.faults.mid(0, 20).join(u'\n')));
        // Every workstation got through whole rounds.
        QVERIFY(o.orders >= 10);
        for (const ActionFigures &a : o.actions)
            QVERIFY2(a.count >= 10, qPrintable(a.name));
    }
};

QTEST_GUILESS_MAIN(TestManyWorkstations)
#include "test_many_workstations.moc"
