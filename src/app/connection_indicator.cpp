/*
 * Mirrors ConnectionState in a coloured label and drives background reconnects with the
 * single-shot timer m_timer. On every `changed` signal the label is redrawn; in the Lost state an
 * attempt is scheduled with the delay ConnectionState::reconnectDelayMs(m_attempt), and any other
 * state stops the timer and resets the count. tryReconnect relies on the reconnectAllowed and
 * reconnect hooks, either of which may be unset. A separate one-second timer keeps the tooltip up
 * to date between changes of state.
 */
#include "connection_indicator.h"

#include "connection_state.h"

#include <QTimer>

namespace varendo {

ConnectionIndicator::ConnectionIndicator(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblBaglantiDurumu"));
    setContentsMargins(6, 0, 6, 0);
    setTextFormat(Qt::RichText);
    // The width is reserved for the longest text, so the status bar does not shift when the state
    // changes.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("● Bağlantı yok")) + 24);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("tmrYenidenBaglan"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ConnectionIndicator::tryReconnect);
    ConnectionState &state = ConnectionState::instance();
    connect(&state, &ConnectionState::changed, this, [this] {
        refresh();
        if (ConnectionState::instance().state() == ConnectionState::State::Lost) {
            // A running countdown is left alone, so repeated Lost reports do not keep pushing back
            // the next attempt.
            if (!m_timer->isActive())
                schedule();
        } else {
            m_timer->stop();
            m_attempt = 0;
        }
    });
    // The hint's time follows every statement, not only the changes of state.
    auto *tick = new QTimer(this);
    tick->setInterval(1000);
    connect(tick, &QTimer::timeout, this, [this] { setToolTip(ConnectionState::instance().hint()); });
    tick->start();
    refresh();
}

bool ConnectionIndicator::reconnectPending() const { return m_timer->isActive(); }

void ConnectionIndicator::refresh()
{
    const ConnectionState::State s = ConnectionState::instance().state();
    QString colour = QStringLiteral("#9e9e9e");
    QString text = QStringLiteral("Bağlantı");
    if (s == ConnectionState::State::Connected) {
        colour = QStringLiteral("#2e7d32");
        text = QStringLiteral("Bağlı");
    } else if (s == ConnectionState::State::Lost) {
        colour = QStringLiteral("#c62828");
        text = QStringLiteral("Bağlantı yok");
    }
    setText(QStringLiteral("<span style=\"color:%1;font-size:14px\">&#9679;</span> %2").arg(colour, text));
    setProperty("state", int(s));
    setToolTip(ConnectionState::instance().hint());
}

void ConnectionIndicator::schedule()
{
    // After a loss the first delay uses attempt 0; each failed attempt adds one, so the pauses
    // grow by whatever reconnectDelayMs returns for the higher count.
    m_timer->start(ConnectionState::reconnectDelayMs(m_attempt));
}

void ConnectionIndicator::tryReconnect()
{
    // The state may have changed between the timer's start and its firing.
    if (ConnectionState::instance().state() != ConnectionState::State::Lost)
        return;
    if (reconnectAllowed && !reconnectAllowed()) {
        m_timer->start(1000); // tried again when the dialog is gone, without counting an attempt
        return;
    }
    ++m_attempt;
    // An unset reconnect hook counts as a failed attempt, and the next one is scheduled.
    if (reconnect && reconnect())
        return; // the successful open turned the state (and stopped the timer)
    schedule();
}

} // namespace varendo
