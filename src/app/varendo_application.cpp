#include "varendo_application.h"

#include <QDebug>

namespace varendo {

// No GL context is asked for at start-up: the embedded browser, the only user of GL, makes the shared
// one when its library is first loaded (web_page.cpp).
VarendoApplication::VarendoApplication(int &argc, char **argv) : QApplication(argc, argv) {}

VarendoApplication *VarendoApplication::instance() { return qobject_cast<VarendoApplication *>(QCoreApplication::instance()); }

bool VarendoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handle(std::current_exception(), receiver);
    }
    return false;
}

void VarendoApplication::handle(std::exception_ptr error, QObject *receiver)
{
    ++m_caught;
    // A failure inside the handler (its dialog, say) must not start the handler again.
    if (m_inHandler || !m_handler) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            qWarning("Unhandled error: %s", e.what());
        } catch (...) {
            qWarning("Unhandled error of unknown kind");
        }
        return;
    }
    m_inHandler = true;
    try {
        m_handler(error, receiver);
    } catch (...) {
        qWarning("The error handler failed");
    }
    m_inHandler = false;
}

} // namespace varendo
