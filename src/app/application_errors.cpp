/*
 * Decides what happens after an exception that no code caught. The installed handler names the
 * raiser by the receiving object's class name and passes the active window's object name and the
 * main window's title to HandleApplicationError. It then acts on the outcome. Both that outcome
 * and the module's connectionLost signal can end the program through EndProgram.
 */
#include "application_errors.h"

#include "data_liste_modul.h"
#include "error_handling.h"
#include "error_report_dialog.h"
#include "main_window.h"
#include "varendo_application.h"

#include <QApplication>
#include <QCoreApplication>

namespace varendo {

void EndProgram(TfrmListeMain &window)
{
    window.setLoginFlag(false);
    window.close();
    QCoreApplication::exit(0);
}

void InstallErrorHandler(VarendoApplication &app, TfrmListeMain &window, TDataListeModul &module)
{
    // A reconnect that fails anywhere (also outside the handler) ends the program after its message.
    QObject::connect(&module, &TDataListeModul::connectionLost, &window, [&window] { EndProgram(window); });

    // The lambda captures window and module by reference, so both must outlive the application's
    // error handler.
    app.setErrorHandler([&window, &module](std::exception_ptr error, QObject *receiver) {
        // The raiser is empty when the exception came without a receiving object.
        const QString raiser = receiver ? QString::fromLatin1(receiver->metaObject()->className()) : QString();
        const ApplicationError described = DescribeException(error, raiser);
        QWidget *active = QApplication::activeWindow();
        const ErrorOutcome outcome = HandleApplicationError(described, &module, active ? active->objectName() : QString(),
                                                            window.windowTitle());
        switch (outcome.action) {
        // The reconnect worked, so nothing is shown and the program goes on.
        case ErrorOutcome::Action::Reconnected:
            break;
        case ErrorOutcome::Action::ConnectionLost:
            EndProgram(window);
            break;
        case ErrorOutcome::Action::ShowReport:
            if (ShowErrorReport(outcome.report, &window.properties(), &window.programUser(), &window)
                == ErrorReportChoice::ExitProgram)
                EndProgram(window);
            break;
        }
    });
}

} // namespace varendo
