#pragma once
// The worker of one banner place: opens a link of its own (the banner connection, tagged "banner"),
// fetches the place's current banners, closes the link and ends. The table it built is taken by the
// owner on its own thread once the worker has finished; nothing is shared while it runs.

#include "banner_rules.h"
#include "statement_engine.h"

#include <QThread>

#include <atomic>

#include <functional>
#include <memory>

namespace varendo {

class TBannerThread : public QThread {
    Q_OBJECT
public:
    // Opens the worker's link on the worker's thread; the default is OpenWorkerEngine.
    using Opener = std::function<std::unique_ptr<StatementEngine>(const ConnectionSpec &spec, const QString &name)>;

    TBannerThread(const ConnectionSpec &fConstr, BannerPlace place, QObject *parent = nullptr);
    ~TBannerThread() override;

    BannerPlace place() const { return m_place; }
    // The connection's name prefix: "banner_L", "banner_R", "banner_F".
    QString connectionName() const;
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    // The box the pictures are shown in: the worker scales them for it (see FetchBanners).
    void setBox(const QSize &box) { m_box = box; }

    // The finished fetch. Only after finished() (it waits for the end of run() first).
    BannerFetchResult takeResult();
    // The finished fetch, without waiting: only in a slot of fetched(). The thread may still be
    // ending (its per-thread clean-up runs after run()), which the owner need not wait for.
    BannerFetchResult takeFetched();

Q_SIGNALS:
    // The fetch is over and its table complete; emitted from the worker's thread as its last act.
    void fetched();

protected:
    void run() override;

private:
    ConnectionSpec m_constr;
    BannerPlace m_place;
    Opener m_opener;
    QSize m_box;
    BannerFetchResult m_result;
    std::atomic<bool> m_fetched{false};
};

} // namespace varendo
