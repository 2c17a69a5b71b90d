#pragma once
// The status bar's connection mark: green when the central database answered the last statement,
// red the moment a statement reports a lost link, grey before the first statement. The hint gives
// the time of the last successful statement. While the link is lost it reconnects in the background
// with growing pauses (1, 2, 4, 8, 16, then every 30 seconds).

#include <QLabel>

#include <functional>

class QTimer;

namespace varendo {

class ConnectionIndicator : public QLabel {
    Q_OBJECT
public:
    explicit ConnectionIndicator(QWidget *parent = nullptr);

    // Reopens the link; true when it is open again.
    std::function<bool()> reconnect;
    // False while the reconnect must wait (a modal dialog works on the present connection).
    std::function<bool()> reconnectAllowed;

    int attempts() const { return m_attempt; }
    bool reconnectPending() const;
    // One reconnect attempt now (the timer calls it).
    void tryReconnect();

private:
    void refresh();
    void schedule();

    QTimer *m_timer = nullptr;
    int m_attempt = 0;
};

} // namespace varendo
