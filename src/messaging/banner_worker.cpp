#include "banner_worker.h"

#include "data_liste_modul.h"
#include "db_error.h"

#include <exception>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace varendo {

namespace {
constexpr int kWorkerNice = 10;
} // namespace

TBannerThread::TBannerThread(const ConnectionSpec &fConstr, BannerPlace place, QObject *parent)
    : QThread(parent), m_constr(fConstr), m_place(place)
{
    setObjectName(QStringLiteral("TBannerThread_") + BannerPlaceCode(place));
}

TBannerThread::~TBannerThread()
{
    // An owner that goes away first asks the fetch to stop; the fetch ends at its next page.
    requestInterruption();
    wait();
}

QString TBannerThread::connectionName() const { return QStringLiteral("banner_") + BannerPlaceCode(m_place); }

BannerFetchResult TBannerThread::takeResult()
{
    wait();
    return std::exchange(m_result, BannerFetchResult());
}

BannerFetchResult TBannerThread::takeFetched()
{
    // The result was written before fetched() was emitted, and the queued signal's delivery orders
    // that write before this read.
    if (!m_fetched.load(std::memory_order_acquire))
        return takeResult();
    return std::exchange(m_result, BannerFetchResult());
}

void TBannerThread::run()
{
#ifdef Q_OS_LINUX
    // A background fetch yields the processor to the window's own thread: at the same priority, three
    // workers decoding pictures on a machine with few cores hold the window's event loop back.
    setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), kWorkerNice);
#endif
    BannerFetchResult result;
    try {
        std::unique_ptr<StatementEngine> db =
            m_opener ? m_opener(m_constr, connectionName()) : OpenWorkerEngine(m_constr, connectionName());
        if (!db)
            throw DbError(QStringLiteral("The banner connection could not be opened"));
        if (!isInterruptionRequested())
            result = FetchBanners(*db, m_place, [this] { return isInterruptionRequested(); }, m_box);
        db->close();
    } catch (const std::exception &e) {
        result.error = QString::fromUtf8(e.what());
    } catch (...) {
        result.error = QStringLiteral("Unknown error in the banner worker");
    }
    m_result = std::move(result);
    m_fetched.store(true, std::memory_order_release);
    Q_EMIT fetched();
}

} // namespace varendo
