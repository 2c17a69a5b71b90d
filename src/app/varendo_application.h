#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace varendo {

// The application object: no exception crosses the event loop. Whatever an event handler throws is
// caught in notify() and handed to the error handler (log, reconnect, error report).
class VarendoApplication : public QApplication {
    Q_OBJECT
public:
    using ErrorHandler = std::function<void(std::exception_ptr error, QObject *receiver)>;

    VarendoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The handler for caught exceptions; without one they are written to the log output.
    void setErrorHandler(ErrorHandler handler) { m_handler = std::move(handler); }
    // How many exceptions notify() caught (diagnostics and tests).
    int caughtErrors() const { return m_caught; }

    static VarendoApplication *instance();

private:
    void handle(std::exception_ptr error, QObject *receiver);

    ErrorHandler m_handler;
    int m_caught = 0;
    bool m_inHandler = false;
};

} // namespace varendo
