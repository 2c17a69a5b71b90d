#include "varendo_application.h"

#include <QDebug>

namespace varendo {

namespace {
// The embedded browser is loaded later from a library of its own (web_page.h); it shares the GL
// contexts of the program, which can only be asked for before the application object exists.
int &beforeApplication(int &argc)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}
} // namespace

VarendoApplication::VarendoApplication(int &argc, char **argv) : QApplication(beforeApplication(argc), argv) {}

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
