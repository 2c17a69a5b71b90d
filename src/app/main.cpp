#include "application_errors.h"
#include "base_form.h"
#include "data_liste_modul.h"
#include "embedded_server.h"
#include "error_handling.h"
#include "error_report_dialog.h"
#include "file_version.h"
#include "main_window.h"
#include "popup_message.h"
#include "messages.h"
#include "message_dialogs.h"
#include "program_user.h"
#include "properties.h"
#include "single_instance.h"
#include "startup.h"
#include "varendo_application.h"
#include "web_page.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <memory>

using namespace varendo;

int main(int argc, char *argv[])
{
    VarendoApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varendo"));
    QApplication::setApplicationVersion(ProgramVersionText());
    QApplication::setStyle(QStringLiteral("Fusion"));

    DialogPresenter presenter;
    SetMessagePresenter(&presenter);

    // One running copy per program file.
    SingleInstance instance(QCoreApplication::applicationFilePath());
    if (!instance.tryBecomePrimary()) {
        ShowMessageForm(QStringLiteral("Program zaten çalışıyor"), MessageAttention);
        return 0;
    }

    server::EmbeddedServer::registerEngine();

    TProperties properties;
    TProgramUser user;
    TDataListeModul module(properties, user);

    // The login dialog comes first, alone; the main window is made while the dialog waits for the user
    // (RunStartup) and shows once the login succeeded (it never opens without one). Until then closing
    // the dialog must not end the program by itself: the start-up decides.
    std::unique_ptr<TfrmListeMain> mainWindow;
    const auto window = [&]() -> TfrmListeMain & {
        if (mainWindow)
            return *mainWindow;
        mainWindow = std::make_unique<TfrmListeMain>(properties, user);
        TfrmListeMain &w = *mainWindow;
        w.setDataModule(&module);
        presenter.setMainWindow(&w);
        QObject::connect(&instance, &SingleInstance::raiseRequested, &w, [&w] {
            if (w.isMinimized())
                w.showNormal();
            w.raise();
            w.activateWindow();
        });
        InstallErrorHandler(app, w, module);
        w.resize(1400, 900);
        return w;
    };
    app.setQuitOnLastWindowClosed(false);
    QTimer::singleShot(0, &app, [&] {
        StartupHooks hooks;
        hooks.loggedIn = [&] {
            window().showMaximized();
            app.setQuitOnLastWindowClosed(true);
        };
        // The embedded browser's cache is emptied when the browser is first loaded.
        hooks.clearWebCache = [] { WebPageView::clearCache(); };
        hooks.loadNotificationSound = [] { PreloadAlertSound(); }; // staff: the order alert's sound
        RunStartup(window, properties, user, module, hooks);
    });
    const int code = app.exec();
    // The window goes before the data module it uses (and the error handler that knows it before both).
    app.setErrorHandler({});
    mainWindow.reset();
    presenter.setMainWindow(nullptr);
    return code;
}
