#include "search_worker.h"

#include "catalogue_queries.h"
#include "data_liste_modul.h"
#include "db_error.h"
#include "statement_interrupt.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

namespace varendo {

namespace {

bool sameLink(const ConnectionSpec &a, const ConnectionSpec &b)
{
    return a.kind == b.kind && a.host == b.host && a.port == b.port && a.database == b.database
           && a.userName == b.userName && a.password == b.password;
}

} // namespace

// Lives on the worker thread and owns the worker's link. Only ara(), is() and kapat() run there; kes() runs
// on the page's thread and touches the link under the mutex only.
class TAramaIscisi : public QObject {
public:
    TAramaIscisi(std::atomic<quint64> &no, std::atomic<int> &calisan, std::atomic<int> &atlanan,
                 std::atomic<int> &kesilen)
        : m_no(no), m_calisan(calisan), m_atlanan(atlanan), m_kesilen(kesilen)
    {
    }

    void ara(quint64 no, const ConnectionSpec &spec, const YazarkenAramaIstegi &istek,
             const TYazarkenArama::Calistirici &calistir, std::function<void(quint64, RowSet, QString)> bitti)
    {
        if (no != m_no.load()) {
            ++m_atlanan; // a newer key came while this one waited
            return;
        }
        RowSet rows;
        QString hata;
        for (int deneme = 0; deneme < 2; ++deneme) {
            hata.clear();
            try {
                open(spec);
                {
                    QMutexLocker lock(&m_mutex);
                    m_running = no;
                    ++m_calisan;
                }
                auto done = qScopeGuard([this] {
                    QMutexLocker lock(&m_mutex);
                    m_running = 0;
                    --m_calisan;
                });
                rows = calistir(*m_engine, istek.prosedur, istek.parametreler);
            } catch (const DbError &e) {
                hata = e.message();
            } catch (const std::exception &e) {
                hata = QString::fromLocal8Bit(e.what());
            }
            if (hata.isEmpty())
                break;
            if (no != m_no.load()) {
                ++m_kesilen; // interrupted (or failed) after it went stale: nobody waits for it
                return;
            }
            // An interrupt meant for the search before may have reached this one: run it once more.
            // Any other failure closes the link; the next search opens a new one.
            if (!hata.contains(QLatin1String("interrupt"), Qt::CaseInsensitive)) {
                close();
                break;
            }
        }
        bitti(no, std::move(rows), hata);
    }

    // A note read or a log write: never interrupted (kes() stops searches only); a failure closes
    // the link, the next piece of work opens a new one.
    QString is(const ConnectionSpec &spec, const std::function<void(StatementEngine &)> &f)
    {
        try {
            open(spec);
            f(*m_engine);
            return QString();
        } catch (const DbError &e) {
            close();
            return e.message();
        } catch (const std::exception &e) {
            close();
            return QString::fromLocal8Bit(e.what());
        }
    }

    void kes(quint64 newest)
    {
        QMutexLocker lock(&m_mutex);
        if (m_engine && m_running != 0 && m_running < newest)
            InterruptStatement(*m_engine);
    }

    void kapat() { close(); }

private:
    // Only this thread sets m_engine, and only under the mutex (kes() reads it there). Opening and
    // closing run without it: opening registers the link (a write that may wait for another
    // workstation's lock) and kes(), called on the page's thread at every key, must never wait for that.
    void open(const ConnectionSpec &spec)
    {
        if (m_engine && (!m_engine->isOpen() || !sameLink(m_spec, spec)))
            close();
        if (m_engine)
            return;
        std::unique_ptr<StatementEngine> fresh = OpenWorkerEngine(spec, QStringLiteral("yazarkenArama"));
        QMutexLocker lock(&m_mutex);
        m_engine = std::move(fresh);
        m_spec = spec;
    }

    void close()
    {
        std::unique_ptr<StatementEngine> old;
        {
            QMutexLocker lock(&m_mutex);
            old = std::move(m_engine);
        }
        if (old) {
            try {
                old->close();
            } catch (const DbError &) {
                // a link that is gone already
            }
        }
    }

    std::atomic<quint64> &m_no;
    std::atomic<int> &m_calisan;
    std::atomic<int> &m_atlanan;
    std::atomic<int> &m_kesilen;
    QMutex m_mutex;
    std::unique_ptr<StatementEngine> m_engine;
    ConnectionSpec m_spec;
    quint64 m_running = 0;
};

TYazarkenArama::TYazarkenArama(QObject *parent)
    : QObject(parent), m_bekleme(new QTimer(this)), m_yerlesme(new QTimer(this)), m_thread(new QThread)
{
    setObjectName(QStringLiteral("YazarkenArama"));
    m_bekleme->setObjectName(QStringLiteral("tmrYazarkenBekleme"));
    m_yerlesme->setObjectName(QStringLiteral("tmrYazarkenYerlesme"));
    m_bekleme->setSingleShot(true);
    m_bekleme->setTimerType(Qt::PreciseTimer); // a coarse timer may add up to 5 % to the pause
    m_bekleme->setInterval(VarsayilanBekleme);
    m_yerlesme->setSingleShot(true);
    m_yerlesme->setInterval(VarsayilanYerlesme);
    connect(m_bekleme, &QTimer::timeout, this, [this] { baslat(); });
    connect(m_yerlesme, &QTimer::timeout, this, [this] { yerlesmeDoldu(); });
    m_isci = new TAramaIscisi(m_no, m_calisan, m_atlanan, m_kesilen);
    m_thread->setObjectName(QStringLiteral("yazarkenArama"));
    m_isci->moveToThread(m_thread);
    m_thread->start();
    m_sonTus.start();
}

TYazarkenArama::~TYazarkenArama()
{
    m_bekleme->stop();
    m_yerlesme->stop();
    ++m_no;
    kes();
    TAramaIscisi *isci = m_isci;
    // Queued behind any search still waiting (those see they are stale and return at once).
    QMetaObject::invokeMethod(
        isci,
        [isci] {
            isci->kapat();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    m_thread->wait();
    delete m_isci;
    delete m_thread;
}

void TYazarkenArama::setBaglanti(std::function<std::optional<ConnectionSpec>()> spec) { m_spec = std::move(spec); }

void TYazarkenArama::setCalistirici(Calistirici f) { m_calistir = std::move(f); }
void TYazarkenArama::setBekleme(int ms) { m_bekleme->setInterval(ms); }
void TYazarkenArama::setYerlesme(int ms) { m_yerlesme->setInterval(ms); }

void TYazarkenArama::metinDegisti()
{
    m_sonTus.restart();
    ++m_no;
    kes();
    m_yerlesmeDoldu = false;
    m_bekleme->start();
    m_yerlesme->start();
}

void TYazarkenArama::durdur()
{
    m_bekleme->stop();
    m_yerlesme->stop();
    m_yerlesmeDoldu = false;
    ++m_no;
    kes();
}

void TYazarkenArama::kes() { m_isci->kes(m_no.load()); }

void TYazarkenArama::baslat()
{
    if (!m_istek || !m_spec)
        return;
    const std::optional<YazarkenAramaIstegi> istek = m_istek();
    if (!istek)
        return;
    const std::optional<ConnectionSpec> spec = m_spec();
    if (!spec) {
        Q_EMIT durumDegisti(QStringLiteral("Veritabanı bağlantısı yok."));
        return;
    }
    const quint64 no = m_no.load();
    const Calistirici calistir = m_calistir ? m_calistir
                                            : Calistirici([](StatementEngine &db, const QString &procedure,
                                                             const AramaParametreleri &p) {
                                                  return AramaCalistir(db, procedure, p);
                                              });
    TAramaIscisi *isci = m_isci;
    const AramaKriterleri k = istek->kriterler;
    // The result comes back to this thread; the controller outlives the worker thread (the destructor
    // waits for it), so the posted call never reaches a deleted object.
    auto bitti = [this, k](quint64 n, RowSet rows, QString hata) {
        QMetaObject::invokeMethod(
            this, [this, n, k, rows = std::move(rows), hata = std::move(hata)] { sonucGeldi(n, rows, k, hata); },
            Qt::QueuedConnection);
    };
    ++m_bekleyen;
    std::atomic<int> *bekleyen = &m_bekleyen;
    QMetaObject::invokeMethod(
        isci,
        [isci, no, s = *spec, r = *istek, calistir, bitti, bekleyen] {
            isci->ara(no, s, r, calistir, bitti);
            --*bekleyen;
        },
        Qt::QueuedConnection);
}

void TYazarkenArama::isGonder(std::function<void(StatementEngine &)> is, std::function<void(const QString &)> bitti)
{
    const std::optional<ConnectionSpec> spec = m_spec ? m_spec() : std::nullopt;
    if (!spec) {
        bitti(QStringLiteral("Veritabanı bağlantısı yok."));
        return;
    }
    TAramaIscisi *isci = m_isci;
    ++m_bekleyen;
    std::atomic<int> *bekleyen = &m_bekleyen;
    QMetaObject::invokeMethod(
        isci,
        [this, isci, s = *spec, is = std::move(is), bitti = std::move(bitti), bekleyen] {
            const QString hata = isci->is(s, is);
            // Back on the controller's thread (alive until the worker thread ends, see the destructor).
            QMetaObject::invokeMethod(this, [bitti, hata] { bitti(hata); }, Qt::QueuedConnection);
            --*bekleyen;
        },
        Qt::QueuedConnection);
}

void TYazarkenArama::notuOku(const QString &stokKodu)
{
    auto text = std::make_shared<QString>();
    isGonder([stokKodu, text](StatementEngine &db) { *text = StokNotu(db, stokKodu); },
             [this, stokKodu, text](const QString &hata) { Q_EMIT notHazir(stokKodu, *text, hata); });
}

void TYazarkenArama::kaydet(const AramaKaydi &kayit)
{
    isGonder([kayit](StatementEngine &db) { AramaKaydet(db, kayit); },
             [this](const QString &hata) {
                 if (!hata.isEmpty())
                     Q_EMIT kayitHatasi(hata);
             });
}

void TYazarkenArama::sonucGeldi(quint64 no, const RowSet &rows, const AramaKriterleri &k, const QString &hata)
{
    if (no != m_no.load()) {
        ++m_dusurulen; // finished after a newer key: never shown
        return;
    }
    if (!hata.isEmpty()) {
        Q_EMIT durumDegisti(hata);
        return;
    }
    Q_EMIT durumDegisti(QString());
    m_gosterilen = no;
    m_gosterilenSatir = rows.rowCount();
    m_gosterilenKriter = k;
    Q_EMIT sonucHazir(rows, k, m_sonTus.nsecsElapsed() / 1e6);
    if (m_yerlesmeDoldu)
        yerlesmeDoldu();
}

void TYazarkenArama::yerlesmeDoldu()
{
    m_yerlesmeDoldu = true;
    if (m_gosterilen != 0 && m_gosterilen == m_no.load() && m_kaydedilen != m_gosterilen) {
        m_kaydedilen = m_gosterilen;
        Q_EMIT yerlesti(m_gosterilenKriter, m_gosterilenSatir);
    }
}

} // namespace varendo
