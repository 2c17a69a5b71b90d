/*
 * Builds a TMessagingController for the main window and lets later calls find it again.
 * InstallMessaging fills a MessagingHost with lambdas that reach back into the window: the data
 * module's engine and banner connection, named timers, action and timer handlers, widgets by
 * objectName, pages, page factories and the search page. The controller is parented to the window,
 * which keeps the captured window pointer valid for as long as the controller lives. MessagingOf
 * finds the controller as a direct child named "MessagingController", and the startup check and
 * shutdown go through it.
 */
#include "messaging_wiring.h"

#include "data_liste_modul.h"
#include "db_error.h"
#include "main_window.h"
#include "messaging_controller.h"
#include "name_lookup.h"
#include "search_page.h"

#include <QTimer>

namespace varendo {

TMessagingController *InstallMessaging(TfrmListeMain &window)
{
    // A second call returns the controller that is already there, so the channels and their timer
    // and action handlers are installed only once.
    if (TMessagingController *existing = MessagingOf(window))
        return existing;
    MessagingHost host;
    TfrmListeMain *w = &window;
    // The engine is looked up on each call rather than captured now, so a data module set after
    // installation is still used; nullptr while none is set.
    host.engine = [w]() -> StatementEngine * { return w->dataModule() ? w->dataModule()->dbSirket() : nullptr; };
    // Without a data module this throws a DbError rather than returning an empty connection, so
    // callers get the same error path as a failed connection.
    host.bannerConnection = [w] {
        if (!w->dataModule())
            throw DbError(QStringLiteral("Veritabanı bağlantısı yok."));
        return w->dataModule()->BannerConnection();
    };
    host.timer = [w](const QString &name) { return w->windowTimer(name); };
    host.setTimerHandler = [w](const QString &name, std::function<void()> handler) {
        w->setTimerHandler(name, std::move(handler));
    };
    host.setActionHandler = [w](const QString &name, std::function<void()> handler) {
        w->setActionHandler(name, std::move(handler));
    };
    // The window itself matches its own objectName; anything else is searched among all
    // descendants (findChild is recursive by default), and a miss is reported before nullptr is
    // returned.
    host.widget = [w](const QString &name) -> QWidget * {
        if (name == w->objectName())
            return w;
        QWidget *found = w->findChild<QWidget *>(name);
        if (!found)
            ReportNameMiss(QStringLiteral("widget"), name, w->objectName());
        return found;
    };
    host.showPage = [w](const QString &page, const QString &sub) { w->showPage(page, sub); };
    host.setPageContent = [w](const QString &name, QWidget *content) { w->setPageContent(name, content); };
    host.setPageFactory = [w](const QString &name, std::function<QWidget *()> factory) {
        w->setPageFactory(name, std::move(factory));
    };
    host.searchPage = [w]() -> QWidget * { return w->searchPage(); };
    // The window becomes the Qt parent, so the controller and the lambdas holding `w` are deleted
    // with the window and never outlive it.
    auto *controller = new TMessagingController(window.properties(), window.programUser(), std::move(host), &window);
    controller->install();
    return controller;
}

TMessagingController *MessagingOf(const TfrmListeMain &window)
{
    // Only direct children named "MessagingController" count, so a controller with any other
    // parent or object name is not found.
    return window.findChild<TMessagingController *>(QStringLiteral("MessagingController"), Qt::FindDirectChildrenOnly);
}

void StartupMessageCheck(TfrmListeMain &window)
{
    // Does nothing when messaging was never installed.
    if (TMessagingController *m = MessagingOf(window))
        m->StartupMessageCheck();
}

void ShutdownMessaging(TfrmListeMain &window)
{
    if (TMessagingController *m = MessagingOf(window))
        m->shutdown();
}

} // namespace varendo
