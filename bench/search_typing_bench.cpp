// Search as you type on a large database: keystroke-to-grid latency of the search page with
// "Yazarken Ara" on (keys typed into the real box, rows counted when they are in the grid), beside the
// bare search statements (the statements ap_Liste runs for the same text, recorded, prepared once and
// stepped through sqlite3). Also the longest stall of the page's thread while searches run.
//
//   bench_search_typing DIR [CUSTOMER] [RUNS]
// DIR holds VARENDO.sqlite (varendo-db create DIR --scale 10).
//
// Two ways of typing: "steady" (keys 80 ms apart, faster than the pause: one search per word, after
// the last key) and "slow" (keys 400 ms apart: a search after every key from the second letter on).
//
// The page's thread is watched only while keys are typed: the bench's own bare statements run on
// that thread between the words and are no part of typing. The product panel (F12) is shown, as it is
// in the program when prices are shown, and the statements the page runs on its own link while
// typing are counted (there should be none: typing uses the worker's link only).

#include "bare_replay.h"
#include "bench_common.h"
#include "catalogue_queries.h"
#include "embedded_server.h"
#include "program_user.h"
#include "product_panel.h"
#include "properties.h"
#include "search_page.h"
#include "search_worker.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <ctime>
#include <cstdio>

using namespace varendo;
using namespace varendo::bench;
using namespace varendo::server;

namespace {

double percentile(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    const int i = qBound(0, int(std::ceil(p * v.size())) - 1, int(v.size()) - 1);
    return v.at(i);
}

QString ms(double v) { return QString::number(v, 'f', 1); }

// Times every event the page's thread hands out from its event loop while `watching`: the slowest one
// names what held the thread (receiver class and name, event type).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool watching = false;
    double slowest = 0, slowestCpu = 0;
    QString slowestWhat;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!watching || m_depth > 0 || QThread::currentThread() != thread()) {
            ++m_depth;
            auto down = qScopeGuard([this] { --m_depth; });
            return QApplication::notify(receiver, event);
        }
        ++m_depth;
        auto down = qScopeGuard([this] { --m_depth; });
        const QString what = QStringLiteral("%1 \"%2\", event %3")
                                 .arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName())
                                 .arg(int(event->type()));
        QElapsedTimer t;
        t.start();
        const double cpu = threadCpuMs();
        const bool r = QApplication::notify(receiver, event);
        const double took = t.nsecsElapsed() / 1e6;
        if (took > slowest) {
            slowest = took;
            slowestCpu = threadCpuMs() - cpu;
            slowestWhat = what;
        }
        return r;
    }

    // The calling thread's own CPU time: work on the thread, as opposed to waiting for a core.
    static double threadCpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }

private:
    int m_depth = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the remembered option goes here, not into the program folder
    qputenv("VARENDO_HOME", home.path().toUtf8());
    TimedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_search_typing DIR [CUSTOMER] [RUNS]\n");
        return 1;
    }
    EmbeddedServer::registerEngine();
    const ConnectionSpec spec = EmbeddedSpec(args.at(1), QStringLiteral("bench"));
    std::unique_ptr<StatementEngine> engine = openEngine(spec, QStringLiteral("bench"));
    std::unique_ptr<StatementEngine> bareLink = openEngine(spec, QStringLiteral("bench-bare"));
    sqlite3 *bare = static_cast<EmbeddedEngine *>(bareLink.get())->session().handle();
    const QString customer = args.size() > 2 ? args.at(2) : QStringLiteral("DEMO01");
    const int runs = args.size() > 3 ? args.at(3).toInt() : 5;

    TProperties props;
    TProgramUser user;
    user.KullaniciTipi = 0;
    user.KullaniciKodu = customer;
    user.CariKodu = customer;
    user.Plasiyermi = QStringLiteral("H");
    user.Aramayapsin = true;

    TAramaSayfasi page(props, user, [&]() -> StatementEngine & { return *engine; });
    page.setYazarkenAramaBaglantisi([&]() -> std::optional<ConnectionSpec> { return spec; });
    page.resize(1400, 800);
    page.show();
    if (!page.urunPaneli()->isVisible())
        page.UrunPaneliniDegistir();
    auto *option = page.findChild<QCheckBox *>(QStringLiteral("chkYazarkenAra"));
    auto *box = page.findChild<QLineEdit *>(QStringLiteral("edtHizliArama"));
    option->setChecked(true);
    TYazarkenArama *typing = page.yazarkenArama();

    // The time of the last key and the text whose rows reached the grid (this connection is made after
    // the page's own, so the rows are in the grid when it runs).
    QElapsedTimer sinceKey;
    QString shownText;
    double shownAfter = -1;
    QObject::connect(typing, &TYazarkenArama::sonucHazir, &app, [&](const RowSet &, const AramaKriterleri &k, double) {
        shownText = k.HizliArama;
        shownAfter = sinceKey.nsecsElapsed() / 1e6;
    });
    // The page's thread while keys are typed: the longest gap between two ticks of a 5 ms timer, and
    // the text being typed when it happened.
    // The thread's own CPU time within the gap tells work on the thread from waiting for a core.
    auto threadCpuMs = &TimedApplication::threadCpuMs;
    QElapsedTimer tick;
    double tickCpu = 0;
    double longestGap = 0, longestGapCpu = 0;
    QString longestGapText;
    bool typingNow = false;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, &app, [&] {
        const double gap = tick.nsecsElapsed() / 1e6;
        const double cpu = threadCpuMs();
        tick.restart();
        if (typingNow && gap > longestGap) {
            longestGap = gap;
            longestGapCpu = cpu - tickCpu;
            longestGapText = box->text();
        }
        tickCpu = cpu;
    });
    // Statements run on the page's own link while keys are typed.
    sqlite3 *pageHandle = static_cast<EmbeddedEngine *>(engine.get())->session().handle();
    int pageStatements = 0;
    auto countStatement = [](unsigned, void *count, void *, void *x) -> int {
        const char *text = static_cast<const char *>(x);
        if (!(text && text[0] == '-' && text[1] == '-'))
            ++*static_cast<int *>(count);
        return 0;
    };

    const QStringList texts = {QStringLiteral("FİLTRE"),     QStringLiteral("BALATA ÖN"), QStringLiteral("YAĞ FİLTRESİ"),
                               QStringLiteral("AMORTİSÖR"),  QStringLiteral("DR 56"),     QStringLiteral("ISK-1000"),
                               QStringLiteral("KOMPRESÖRÜ"), QStringLiteral("50%_X"),     QStringLiteral("O'NEIL"),
                               QStringLiteral("ZZZ YOK")};

    // Types `text` key by key, `gap` ms apart; returns the latency of every result of a prefix (slow
    // typing) or of the whole text (steady typing), measured from the key that made that text.
    auto typeText = [&](const QString &text, int gap, QList<double> &latencies) {
        box->setFocus();
        box->clear();
        typing->durdur();
        QTest::qWait(50);
        typingNow = true;
        app.watching = true;
        tick.restart();
        tickCpu = threadCpuMs();
        sqlite3_trace_v2(pageHandle, SQLITE_TRACE_STMT, countStatement, &pageStatements);
        auto stopWatching = qScopeGuard([&] {
            typingNow = false;
            app.watching = false;
            sqlite3_trace_v2(pageHandle, 0, nullptr, nullptr);
        });
        for (int i = 0; i < text.size(); ++i) {
            shownText.clear();
            shownAfter = -1;
            sinceKey.restart();
            // A key as the keyboard sends it (Turkish letters included).
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, 1));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text.mid(i, 1));
            QApplication::sendEvent(box, &release);
            const bool last = i == text.size() - 1;
            const bool searched = box->text().trimmed().size() >= TYazarkenArama::EnAzHarf;
            if (last || (gap > TYazarkenArama::VarsayilanBekleme && searched)) {
                QElapsedTimer wait;
                wait.start();
                while (shownText != box->text() && wait.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (shownText != box->text()) {
                    std::fprintf(stderr, "no rows for %s\n", qPrintable(box->text()));
                    std::exit(3);
                }
                latencies << shownAfter;
                if (!last)
                    QTest::qWait(qMax(0, gap - int(sinceKey.elapsed())));
            } else {
                QTest::qWait(gap);
            }
        }
    };

    QTextStream out(stdout);
    out << "text\trows\tsteady: key->grid ms (median)\tbare statements ms (median)\tstatement layer ms (median)\n";
    QList<double> steadyAll, slowAll, bareAll, layerAll;
    tick.start();
    ticker.start();
    for (const QString &text : texts) {
        // The bare counterpart: the statements ap_Liste runs for this text, recorded on the bench's
        // own link, then replayed through sqlite3.
        AramaKriterleri k;
        k.HizliArama = text;
        const AramaParametreleri p = AramaParametreleriniHazirla(k, QString(), user);
        auto *embedded = static_cast<EmbeddedEngine *>(bareLink.get());
        StatementRecorder recorder(embedded->session().handle());
        recorder.start();
        const int rows = AramaCalistir(*bareLink, QStringLiteral("ap_Liste"), p).rowCount();
        recorder.stop();
        BareReplay replay(bare, recorder.statements());
        QList<double> bareRuns, layerRuns;
        for (int i = 0; i < runs + 1; ++i) {
            QElapsedTimer t;
            t.start();
            replay.run();
            const double b = t.nsecsElapsed() / 1e6;
            t.restart();
            AramaCalistir(*bareLink, QStringLiteral("ap_Liste"), p);
            const double l = t.nsecsElapsed() / 1e6;
            if (i == 0)
                continue; // warm-up
            bareRuns << b;
            layerRuns << l;
        }
        QList<double> steady;
        for (int i = 0; i < runs; ++i)
            typeText(text, 80, steady);
        if (page.sonuc().rowCount() != rows) {
            std::fprintf(stderr, "row counts differ for %s: %d on the page, %d bare\n", qPrintable(text),
                         page.sonuc().rowCount(), rows);
            return 4;
        }
        steadyAll << steady;
        bareAll << bareRuns;
        layerAll << layerRuns;
        out << text << '\t' << rows << '\t' << ms(median(steady)) << '\t' << ms(median(bareRuns)) << '\t'
            << ms(median(layerRuns)) << '\n';
        out.flush();
    }
    // Slow typing: every prefix from the second letter on is searched and shown.
    for (const QString &text : texts)
        typeText(text, 400, slowAll);
    ticker.stop();

    out << "\npause before a search starts: " << TYazarkenArama::VarsayilanBekleme << " ms\n";
    out << "steady typing (keys 80 ms apart), " << steadyAll.size() << " words: key->grid median " << ms(median(steadyAll))
        << " ms, p95 " << ms(percentile(steadyAll, 0.95)) << " ms; without the pause median "
        << ms(median(steadyAll) - TYazarkenArama::VarsayilanBekleme) << " ms, p95 "
        << ms(percentile(steadyAll, 0.95) - TYazarkenArama::VarsayilanBekleme) << " ms\n";
    out << "slow typing (keys 400 ms apart), " << slowAll.size() << " keys: key->grid median " << ms(median(slowAll))
        << " ms, p95 " << ms(percentile(slowAll, 0.95)) << " ms\n";
    out << "bare search statements: median " << ms(median(bareAll)) << " ms, p95 " << ms(percentile(bareAll, 0.95))
        << " ms; through the statement layer: median " << ms(median(layerAll)) << " ms, p95 "
        << ms(percentile(layerAll, 0.95)) << " ms\n";
    out << "stale searches skipped " << typing->atlananSayisi() << ", interrupted " << typing->kesilenSayisi()
        << ", dropped " << typing->dusurulenSayisi() << "\n";
    out << "longest stall of the page's thread while typing: " << ms(longestGap) << " ms, of it "
        << ms(longestGapCpu) << " ms on the thread's own CPU (typing \""
        << longestGapText << "\"); statements on the page's own link while typing: " << pageStatements << "\n";
    out << "slowest event on the page's thread while typing: " << ms(app.slowest) << " ms, of it " << ms(app.slowestCpu)
        << " ms on the thread's own CPU (" << app.slowestWhat << ")\n";
    return 0;
}
