// Many workstations on one embedded database: N workstation processes (default 10) for S seconds
// (default 60), each logging in, searching, adding to its basket, sending orders and reading the
// approval list. Prints throughput and the median / 95th percentile / longest time of each action,
// every error a user would have seen and every fault the database check found.
//   bench_workstations [clients] [seconds]
#include "load_run.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace varendo::hardening;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int clients = a.size() > 1 ? a.at(1).toInt() : 10;
    const int seconds = a.size() > 2 ? a.at(2).toInt() : 60;
    const QString simulator = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("varendo-workstation-sim"));
    try {
        const LoadOutcome o = RunWorkstations(simulator, clients, seconds);
        std::printf("%s", qPrintable(FormatOutcome(o)));
        for (const QString &e : o.errors.mid(0, 30))
            std::printf("error: %s\n", qPrintable(e));
        for (const QString &f : o.faults.mid(0, 30))
            std::printf("fault: %s\n", qPrintable(f));
        return o.errors.isEmpty() && o.faults.isEmpty() ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
