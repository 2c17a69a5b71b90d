#pragma once
// Whether the central database answers: every statement run through DbQuery / StoredProcCommand
// reports here. A statement on the main thread (the program's own link) that succeeds makes the state
// "connected" and is the time shown as the last successful statement; an error with a lost-connection
// text (HataKontrol), on any thread's link, makes it "lost" at once. The status bar shows it; the main
// window reconnects in the background with growing pauses.

#include <QDateTime>
#include <QMutex>
#include <QObject>

namespace varendo {

class ConnectionState : public QObject {
    Q_OBJECT
public:
    enum class State { Unknown, Connected, Lost };

    // The program's one instance (statements of every thread report to it).
    static ConnectionState &instance();

    State state() const;
    QDateTime lastSuccess() const;
    QString lastError() const;

    void noteSuccess();
    // Lost only for lost-connection texts; other errors leave the state as it was.
    void noteFailure(const QString &message);
    // Back to the unknown state (program start, tests).
    void reset();

    // The pause before reconnect attempt `attempt` (0-based): 1, 2, 4, 8, 16 s, then 30 s.
    static int reconnectDelayMs(int attempt);
    // The status bar's hint: the state and the time of the last successful statement.
    QString hint() const;

Q_SIGNALS:
    // Emitted when the state changes (queued to the receivers' threads).
    void changed(int state);

private:
    ConnectionState() = default;
    void set(State s);

    mutable QMutex m_mutex;
    State m_state = State::Unknown;
    QDateTime m_lastSuccess;
    qint64 m_lastSuccessMs = 0;
    QString m_lastError;
};

} // namespace varendo
