#include "banner_worker.h"

#include "data_liste_modul.h"
#include "db_error.h"

#include <exception>
#include <utility>

namespace varendo {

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

void TBannerThread::run()
{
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
}

} // namespace varendo
