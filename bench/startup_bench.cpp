// Start-up of the program beside a bare Qt dialog, as whole processes on a virtual display (Xvfb):
// the time from starting the process to its first window on the screen (mapped), and the resident
// memory once it is there. The program's first window is its login dialog ("Giriş"); the bare side is
// a QDialog with a label and a line edit (bench_bare_dialog). Several runs, alternating, median.
//
//   bench_startup --home DIR [--runs N] [--settle MS] [--program PATH] [--bare PATH]
// DIR is an installation (varendo-db create DIR). Needs Xvfb; it starts its own on a free display.

#include "bench_common.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <xcb/xcb.h>

#include <cerrno>
#include <fcntl.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varendo::bench;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

pid_t spawn(const QString &program, const QStringList &env)
{
    const QByteArray path = QFile::encodeName(program);
    QList<QByteArray> envBytes;
    for (const QString &e : env)
        envBytes << e.toUtf8();
    const pid_t pid = fork();
    if (pid == 0) {
        for (const QByteArray &e : envBytes)
            putenv(const_cast<char *>(e.constData()));
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execl(path.constData(), path.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

long residentKb(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct Display {
    int number = -1;
    pid_t server = 0;
    xcb_connection_t *conn = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmName = 0;
    xcb_atom_t utf8 = 0;
};

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    std::free(r);
    return a;
}

bool startDisplay(Display &d)
{
    for (int n = 90; n < 140; ++n) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            continue;
        const QByteArray disp = ":" + QByteArray::number(n);
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execlp("Xvfb", "Xvfb", disp.constData(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            usleep(50000);
            xcb_connection_t *c = xcb_connect(disp.constData(), nullptr);
            if (c && !xcb_connection_has_error(c)) {
                d.number = n;
                d.server = pid;
                d.conn = c;
                d.root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
                const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, d.root, XCB_CW_EVENT_MASK, &mask);
                d.netWmName = atom(c, "_NET_WM_NAME");
                d.utf8 = atom(c, "UTF8_STRING");
                xcb_flush(c);
                return true;
            }
            if (c)
                xcb_disconnect(c);
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                break; // the server gave up (display taken): try the next number
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return false;
}

QString windowName(const Display &d, xcb_window_t w)
{
    xcb_get_property_reply_t *r = xcb_get_property_reply(
        d.conn, xcb_get_property(d.conn, 0, w, d.netWmName, d.utf8, 0, 256), nullptr);
    QString name;
    if (r) {
        name = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        std::free(r);
    }
    return name;
}

// Starts the program and waits for a window called `title` to be mapped; -1 on a time-out.
struct Sample {
    double ms = -1;
    long rssKb = -1;
    double cpuMs = -1; // processor time the process had used when its window was mapped
};

// Processor time of all threads of a process so far (run time from the scheduler, in ms): unlike the
// wall-clock time, it hardly depends on what else the machine is running.
double cpuMs(pid_t pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    bool any = false;
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(tid) + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly)) {
            ns += f.readAll().split(' ').value(0).toDouble();
            any = true;
        }
    }
    return any ? ns / 1e6 : -1;
}

Sample measure(Display &d, const QString &program, const QStringList &env, const QString &title, int settleMs)
{
    // Anything left from the previous run is dropped.
    while (xcb_generic_event_t *e = xcb_poll_for_event(d.conn))
        std::free(e);
    Sample s;
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = spawn(program, env);
    const int fd = xcb_get_file_descriptor(d.conn);
    while (s.ms < 0 && msSince(t0) < 30000) {
        xcb_generic_event_t *e = xcb_poll_for_event(d.conn);
        if (!e) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        if ((e->response_type & ~0x80) == XCB_MAP_NOTIFY) {
            auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
            if (!m->override_redirect && windowName(d, m->window) == title) {
                s.ms = msSince(t0);
                s.cpuMs = cpuMs(pid);
            }
        }
        std::free(e);
    }
    if (s.ms >= 0) {
        usleep(useconds_t(settleMs) * 1000);
        s.rssKb = residentKb(pid);
    }
    stop(pid);
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString binDir = QCoreApplication::applicationDirPath();
    QString home, program = binDir + QStringLiteral("/varendo"), bare = binDir + QStringLiteral("/bench_bare_dialog");
    int runs = 7, settle = 1000;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == QLatin1String("--home")) { home = next; ++i; }
        else if (a == QLatin1String("--runs")) { runs = next.toInt(); ++i; }
        else if (a == QLatin1String("--settle")) { settle = next.toInt(); ++i; }
        else if (a == QLatin1String("--program")) { program = next; ++i; }
        else if (a == QLatin1String("--bare")) { bare = next; ++i; }
        else {
            std::fprintf(stderr, "usage: bench_startup --home DIR [--runs N] [--settle MS] [--program PATH] [--bare PATH]\n");
            return 2;
        }
    }
    if (home.isEmpty() || !QFileInfo::exists(home + QStringLiteral("/installation.ini"))) {
        std::fprintf(stderr, "bench_startup: --home needs an installation (varendo-db create DIR)\n");
        return 2;
    }
    Display d;
    if (!startDisplay(d)) {
        std::fprintf(stderr, "bench_startup: could not start Xvfb\n");
        return 2;
    }
    const QString disp = QStringLiteral("DISPLAY=:%1").arg(d.number);
    const QStringList env = {disp, QStringLiteral("QT_QPA_PLATFORM=xcb"),
                             QStringLiteral("VARENDO_HOME=") + QDir(home).absolutePath()};
    QList<double> tBare, tProg, mBare, mProg, cBare, cProg;
    // One unmeasured start of each warms the page cache, as on a PC that has run the program before.
    measure(d, bare, env, QStringLiteral("Bare"), 0);
    measure(d, program, env, QStringLiteral("Giriş"), 0);
    for (int r = 0; r < runs; ++r) {
        const Sample b = measure(d, bare, env, QStringLiteral("Bare"), settle);
        const Sample p = measure(d, program, env, QStringLiteral("Giriş"), settle);
        if (b.ms < 0 || p.ms < 0) {
            std::fprintf(stderr, "bench_startup: a window did not come up (bare %.0f ms, program %.0f ms)\n", b.ms, p.ms);
            stop(d.server);
            return 1;
        }
        tBare << b.ms;
        cBare << b.cpuMs;
        cProg << p.cpuMs;
        tProg << p.ms;
        mBare << b.rssKb / 1024.0;
        mProg << p.rssKb / 1024.0;
        std::printf("run %d: start %.0f ms (bare %.0f ms), processor %.1f ms (bare %.1f ms), resident %.1f MB (bare %.1f MB)\n",
                    r + 1, p.ms, b.ms, p.cpuMs, b.cpuMs, p.rssKb / 1024.0, b.rssKb / 1024.0);
    }
    xcb_disconnect(d.conn);
    stop(d.server);
    const double tb = median(tBare), tp = median(tProg), mb = median(mBare), mp = median(mProg);
    std::printf("\n%-44s %10s %10s %7s\n", "median of runs", "Varendo", "bare", "ratio");
    std::printf("%-44s %7.0f ms %7.0f ms %6.2fx\n", "process start to login dialog mapped", tp, tb, tp / tb);
    std::printf("%-44s %7.1f MB %7.1f MB %6.2fx\n", "resident memory at the login dialog", mp, mb, mp / mb);
    const double cb = median(cBare), cp = median(cProg);
    std::printf("%-44s %7.1f ms %7.1f ms %6.2fx\n", "processor time used until then", cp, cb, cp / cb);
    return 0;
}
