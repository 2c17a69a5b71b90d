#include "connection_state.h"

#include "error_handling.h"

#include <QCoreApplication>
#include <QThread>

namespace varendo {

ConnectionState &ConnectionState::instance()
{
    static ConnectionState *s = new ConnectionState;
    return *s;
}

ConnectionState::State ConnectionState::state() const
{
    QMutexLocker lock(&m_mutex);
    return m_state;
}

QDateTime ConnectionState::lastSuccess() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastSuccess;
}

QString ConnectionState::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

void ConnectionState::set(State s)
{
    bool changedNow = false;
    {
        QMutexLocker lock(&m_mutex);
        changedNow = m_state != s;
        m_state = s;
    }
    if (changedNow)
        Q_EMIT changed(int(s));
}

void ConnectionState::noteSuccess()
{
    // The mark follows the program's own link, which the main thread uses. A worker's link (search as
    // you type, banners) that answers says nothing about it: taken as "connected" it would turn a lost
    // link green and stop its reconnect. A lost link seen anywhere still counts (noteFailure).
    if (const QCoreApplication *app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
        return;
    {
        QMutexLocker lock(&m_mutex);
        // The clock is read at most ten times a second: a grid of statements costs nothing extra.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now - m_lastSuccessMs >= 100 || m_state != State::Connected) {
            m_lastSuccessMs = now;
            m_lastSuccess = QDateTime::fromMSecsSinceEpoch(now);
        }
    }
    set(State::Connected);
}

void ConnectionState::noteFailure(const QString &message)
{
    if (!HataKontrol(message))
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_lastError = ScrubErrorMessage(message);
    }
    set(State::Lost);
}

void ConnectionState::reset()
{
    {
        QMutexLocker lock(&m_mutex);
        m_lastSuccess = QDateTime();
        m_lastSuccessMs = 0;
        m_lastError.clear();
    }
    set(State::Unknown);
}

int ConnectionState::reconnectDelayMs(int attempt)
{
    if (attempt < 0)
        attempt = 0;
    return attempt >= 5 ? 30000 : 1000 << attempt;
}

QString ConnectionState::hint() const
{
    QMutexLocker lock(&m_mutex);
    const QString last = m_lastSuccess.isValid()
        ? QStringLiteral("Son başarılı işlem: ") + m_lastSuccess.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
        : QStringLiteral("Henüz başarılı işlem yok");
    switch (m_state) {
    case State::Connected:
        return QStringLiteral("Merkez veritabanına bağlı.\n") + last;
    case State::Lost:
        return QStringLiteral("Merkez veritabanı ile bağlantı koptu; arka planda yeniden bağlanılıyor.\n") + last;
    case State::Unknown:
        break;
    }
    return QStringLiteral("Bağlantı durumu henüz bilinmiyor.\n") + last;
}

} // namespace varendo
