// Banner fetches on their own links while the main thread searches: the worker's round (open the
// banner link, count, pages, pictures decoded, close) beside the bare SQLite statements of the same
// round (open, count, the page statements stepped with every column read, close), and the longest
// gap of the main thread's event loop while workers fetch and hand their tables over.
//
//   bench_banners DIR [RUNS]
// DIR holds VARENDO.sqlite (varendo-db create DIR --scale 10).

#include "banner_rules.h"
#include "banner_worker.h"
#include "bench_common.h"
#include "data_liste_modul.h"
#include "embedded_server.h"
#include "search_criteria.h"
#include "catalogue_queries.h"
#include "program_user.h"
#include "server_functions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

struct Round {
    double ms = 0;
    int rows = 0;
};

// The boxes of the main window at 1400 x 900: a side picture and the footer strip.
QSize boxOf(BannerPlace place) { return place == BannerPlace::Footer ? QSize(1100, 60) : QSize(230, 280); }

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One worker round on a thread of its own (pictures decoded and scaled for their box), timed inside the thread.
Round workerRound(const ConnectionSpec &spec, BannerPlace place)
{
    Round r;
    QThread *t = QThread::create([&] {
        QElapsedTimer clock;
        clock.start();
        auto db = OpenWorkerEngine(spec, QStringLiteral("banner_") + BannerPlaceCode(place));
        const BannerFetchResult f = FetchBanners(*db, place, {}, boxOf(place));
        db->close();
        r.ms = clock.nsecsElapsed() / 1e6;
        r.rows = int(f.rows.size()) + f.skipped;
        if (!f.error.isEmpty())
            std::fprintf(stderr, "fetch: %s\n", qPrintable(f.error));
    });
    t->start();
    t->wait();
    delete t;
    return r;
}

// The same round in bare SQLite: open, count, every page's statement stepped with every column read.
Round bareRound(const QString &file, BannerPlace place)
{
    Round r;
    QElapsedTimer clock;
    clock.start();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const bool footer = place == BannerPlace::Footer;
    const QByteArray now = toServerDateTime(QDateTime::currentDateTime()).toUtf8();
    const QByteArray today = toServerDateTime(QDate::currentDate()).toUtf8();
    const QByteArray konum = BannerPlaceCode(place).toUtf8();
    auto prepare = [&](const char *sql) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        sqlite3_bind_text(s, 1, now.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, today.constData(), -1, SQLITE_STATIC);
        if (!footer)
            sqlite3_bind_text(s, 3, konum.constData(), -1, SQLITE_STATIC);
        return s;
    };
    sqlite3_stmt *count = prepare(footer ? "SELECT count(*) FROM TB_FOOTER WHERE BASLAMA_ZAMANI <= ?1 AND BITIS_ZAMANI >= ?2"
                                         : "SELECT count(*) FROM TB_BANNER WHERE BASLAMA_ZAMANI <= ?1 AND BITIS_ZAMANI >= ?2 AND KONUM = ?3");
    sqlite3_step(count);
    const int n = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_stmt *page = prepare(footer ? "SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK FROM TB_FOOTER WHERE "
                                          "BASLAMA_ZAMANI <= ?1 AND BITIS_ZAMANI >= ?2 ORDER BY INCKEYNO DESC LIMIT 10 OFFSET ?4"
                                        : "SELECT INCKEYNO, RESIM, ARAMATEXT, MARKA, LINK, ISLINK FROM TB_BANNER WHERE "
                                          "BASLAMA_ZAMANI <= ?1 AND BITIS_ZAMANI >= ?2 AND KONUM = ?3 ORDER BY INCKEYNO LIMIT 10 OFFSET ?4");
    volatile qint64 sink = 0;
    for (int p = 0; p < BannerPageCount(n); ++p) {
        sqlite3_bind_int(page, 4, p * 10);
        while (sqlite3_step(page) == SQLITE_ROW) {
            ++r.rows;
            for (int c = 0; c < 6; ++c) {
                sink += sqlite3_column_bytes(page, c);
                sqlite3_column_blob(page, c);
            }
        }
        sqlite3_reset(page);
    }
    sqlite3_finalize(page);
    sqlite3_close(db);
    r.ms = clock.nsecsElapsed() / 1e6;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_banners DIR [RUNS]\n");
        return 1;
    }
    EmbeddedServer::registerEngine();
    const int runs = args.size() > 2 ? args.at(2).toInt() : 21;
    const ConnectionSpec spec = EmbeddedSpec(args.at(1), QStringLiteral("bench"));
    ConnectionSpec bannerSpec = spec;
    bannerSpec.applicationName = QStringLiteral("banner");
    const QString file = EmbeddedServer::databaseFile(spec);
    std::unique_ptr<StatementEngine> main = openEngine(spec, QStringLiteral("bench_main"));

    TProgramUser user;
    user.CariKodu = QStringLiteral("DEMO01");
    user.Plasiyermi = QStringLiteral("H");
    AramaKriterleri k;
    k.HizliArama = QStringLiteral("FİLTRE");
    const AramaParametreleri search = AramaParametreleriniHazirla(k, QString(), user);

    QTextStream out(stdout);
    out << "place\trows\tworker ms (search running)\tbare ms\tratio\tsearches meanwhile\n";
    for (BannerPlace place : {BannerPlace::Left, BannerPlace::Right, BannerPlace::Footer}) {
        QList<double> worker, bare;
        int rows = 0, searches = 0;
        for (int i = 0; i < runs + 2; ++i) {
            // The worker fetches while the main thread keeps searching.
            Round w;
            std::atomic<bool> done{false};
            QThread *t = QThread::create([&] {
                w = workerRound(bannerSpec, place);
                done = true;
            });
            t->start();
            while (!done) {
                AramaCalistir(*main, QStringLiteral("ap_Liste"), search);
                ++searches;
            }
            t->wait();
            delete t;
            const Round b = bareRound(file, place);
            if (b.rows != w.rows) {
                std::fprintf(stderr, "row counts differ: %d vs %d\n", w.rows, b.rows);
                return 3;
            }
            rows = w.rows;
            if (i < 2)
                continue;
            worker << w.ms;
            bare << b.ms;
        }
        const double mw = median(worker), mb = median(bare);
        out << BannerPlaceCode(place) << '\t' << rows << '\t' << QString::number(mw, 'f', 2) << '\t'
            << QString::number(mb, 'f', 2) << '\t' << QString::number(mb > 0 ? mw / mb : 0, 'f', 1) << '\t' << searches << '\n';
    }

    // The main thread's longest gap while the three workers fetch and hand their tables over, and the
    // main thread's own work per hand-over (take the table, show the first picture in its box). Two
    // ways, taking turns so that both see the same load: the worker scales the pictures for the box
    // (the program's way) or the main thread scales the decoded picture at the hand-over.
    struct HandOver {
        double worstGap = 0;
        int handed = 0;
        QList<double> work; // wall clock
        QList<double> cpu;  // the main thread's CPU time (without the time it was not running)
        QList<double> gaps; // every gap between two beats
        double p99() const
        {
            QList<double> g = gaps;
            std::sort(g.begin(), g.end());
            return g.isEmpty() ? 0 : g.at(int(g.size() * 99 / 100));
        }
    };
    // The bare counterpart: the same loop as long as a round, with no worker at all (what the
    // machine's load alone does to the loop).
    HandOver inWorker, onMain, idle;
    qint64 roundNs = 0;
    for (int i = 0; i < 3 * runs; ++i) {
        if (i % 3 == 2) {
            QElapsedTimer gap, round;
            gap.start();
            round.start();
            QTimer beat;
            beat.setInterval(1);
            beat.setTimerType(Qt::PreciseTimer);
            QObject::connect(&beat, &QTimer::timeout, [&] {
                idle.worstGap = std::max(idle.worstGap, gap.nsecsElapsed() / 1e6);
                idle.gaps << gap.nsecsElapsed() / 1e6;
                gap.restart();
            });
            beat.start();
            while (round.nsecsElapsed() < roundNs)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            beat.stop();
            continue;
        }
        const bool workerScales = i % 3 == 0;
        HandOver &h = workerScales ? inWorker : onMain;
        QElapsedTimer round;
        round.start();
        QElapsedTimer gap;
        gap.start();
        QTimer beat;
        beat.setInterval(1);
        beat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&beat, &QTimer::timeout, [&] {
            h.worstGap = std::max(h.worstGap, gap.nsecsElapsed() / 1e6);
            h.gaps << gap.nsecsElapsed() / 1e6;
            gap.restart();
        });
        QList<TBannerThread *> workers;
        int finished = 0;
        for (BannerPlace place : {BannerPlace::Left, BannerPlace::Right, BannerPlace::Footer}) {
            auto *w = new TBannerThread(bannerSpec, place);
            if (workerScales)
                w->setBox(boxOf(place));
            // The hand-over runs on the main thread when the fetch is over, as in the program (without
            // waiting for the worker's thread to end).
            QObject::connect(w, &TBannerThread::fetched, &app, [&, w, place, workerScales] {
                QElapsedTimer work;
                work.start();
                const double cpuStart = threadCpuMs();
                BannerRotation r;
                r.setTable(w->takeFetched().rows, 100);
                if (const BannerRow *row = r.current())
                    QPixmap::fromImage(workerScales ? row->shown : ScaleBannerPicture(row->picture, boxOf(place)));
                h.work << work.nsecsElapsed() / 1e6;
                h.cpu << threadCpuMs() - cpuStart;
                ++finished;
                ++h.handed;
            });
            workers << w;
        }
        gap.restart();
        beat.start();
        for (TBannerThread *w : workers)
            w->start();
        while (finished < workers.size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        beat.stop();
        roundNs = std::max(roundNs, round.nsecsElapsed());
        qDeleteAll(workers);
    }
    for (HandOver *h : {&inWorker, &onMain}) {
        std::sort(h->work.begin(), h->work.end());
        std::sort(h->cpu.begin(), h->cpu.end());
        out << (h == &inWorker ? "pictures scaled by the worker" : "pictures scaled at the hand-over (main thread)")
            << ": " << h->handed << " hand-overs, longest event-loop gap " << QString::number(h->worstGap, 'f', 2)
            << " ms (99th percentile " << QString::number(h->p99(), 'f', 2) << " ms); main thread's work per hand-over median " << QString::number(median(h->work), 'f', 3)
            << " ms, longest " << QString::number(h->work.isEmpty() ? 0 : h->work.last(), 'f', 3) << " ms (CPU: median "
            << QString::number(median(h->cpu), 'f', 3) << " ms, longest " << QString::number(h->cpu.isEmpty() ? 0 : h->cpu.last(), 'f', 3)
            << " ms)\n";
    }
    out << "no worker (bare), the same loop as long as the longest round: longest event-loop gap "
        << QString::number(idle.worstGap, 'f', 2) << " ms (99th percentile " << QString::number(idle.p99(), 'f', 2) << " ms)\n";
    return 0;
}
