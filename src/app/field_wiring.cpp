/*
 * Installs the field pages and the quick customer panel into a TfrmListeMain through its public
 * hooks, and records them on the window so they can be found again. InstallFieldPages creates the
 * link pages and the report pages, each given a host struct of lambdas that reach back into the
 * window. It registers two action handlers and inserts a hidden quick customer panel left of the
 * work area. Showing and hiding that panel follows customerShown, and choosing a customer in it
 * loads that customer. The three objects are kept as dynamic properties of the window, which
 * FieldPagesOf reads back with qobject_cast.
 */
#include "field_wiring.h"

#include "data_liste_modul.h"
#include "finance_dialogs.h"
#include "link_pages.h"
#include "main_window.h"
#include "messages.h"
#include "program_user.h"
#include "properties.h"
#include "report_pages.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QStackedWidget>

namespace varendo {

namespace {

// The row of the work area (left of the pages): the panel goes in front of the pages.
void putLeftOfWorkArea(TfrmListeMain &w, QWidget *panel)
{
    // The search covers only the direct items of the central layout. If the stack, the central
    // widget or its layout is missing, or no direct box layout holds the stack, nothing is
    // inserted.
    auto *work = w.findChild<QStackedWidget *>(QStringLiteral("pgcWorkArea"));
    QWidget *central = w.centralWidget();
    if (!work || !central || !central->layout())
        return;
    for (int i = 0; i < central->layout()->count(); ++i) {
        if (auto *row = qobject_cast<QBoxLayout *>(central->layout()->itemAt(i)->layout())) {
            if (row->indexOf(work) >= 0) {
                row->insertWidget(0, panel);
                return;
            }
        }
    }
}
} // namespace

FieldWiring InstallFieldPages(TfrmListeMain &w)
{
    FieldWiring f;
    // The engine is looked up on each call, so pages see whichever data module the window has at
    // that moment; it is null when there is none.
    auto engine = [&w]() -> StatementEngine * { return w.dataModule() ? w.dataModule()->dbSirket() : nullptr; };

    LinkPagesHost lh;
    lh.engine = engine;
    // Every host lambda captures the window by reference and relies on it outliving the pages,
    // which are created as its children.
    lh.setPageContent = [&w](const QString &name, QWidget *content) { w.setPageContent(name, content); };
    lh.setPageFactory = [&w](const QString &name, std::function<QWidget *()> factory) {
        w.setPageFactory(name, std::move(factory));
    };
    lh.window = [&w]() -> QWidget * { return &w; };
    lh.loggedIn = [&w] { return w.loginFlag(); };
    f.links = new TLinkPages(w.properties(), w.programUser(), lh, &w);
    f.links->install(w.findChild<QGroupBox *>(QStringLiteral("grpTemsilci")));
    // The handlers capture the pointer by value because f is a local that is returned by copy.
    w.setActionHandler(QStringLiteral("btnIstekSikayet"), [links = f.links] { links->btnIstekSikayetClick(); });
    w.setActionHandler(QStringLiteral("ackCalculator"), [links = f.links] { links->ackCalculatorExecute(); });

    ReportPagesHost rh;
    rh.engine = engine;
    // The report host reuses the link host's callbacks, so both page sets reach the window the
    // same way.
    rh.setPageContent = lh.setPageContent;
    rh.setPageFactory = lh.setPageFactory;
    rh.window = lh.window;
    rh.loggedIn = lh.loggedIn;
    rh.registerGrid = [&w](DataGrid *grid) { w.registerLayoutGrid(grid); };
    rh.openInvoice = [&w, engine](const QString &no, const QString &cari, const QDateTime &date, const QString &name) {
        // Opening an invoice does nothing while no engine exists.
        if (StatementEngine *e = engine())
            FaturaDetayGoster(*e, w.properties(), no, cari, date, name, &w);
    };
    f.reports = new TFieldReportPages(w.properties(), w.programUser(), rh, &w);
    f.reports->install();

    // The quick customer panel: salespeople, when the server setting is on; filled when first shown.
    f.quickCustomers = new TQuickCustomerPanel(w.properties(), w.programUser(), engine, &w);
    f.quickCustomers->hide();
    putLeftOfWorkArea(w, f.quickCustomers);
    TQuickCustomerPanel *panel = f.quickCustomers;
    // The check runs on every customerShown. The panel is shown and filled through btnTumCariClick
    // only when it changes from hidden to shown, so repeated signals do not refill it; when any
    // condition fails, the panel is hidden.
    QObject::connect(&w, &TfrmListeMain::customerShown, panel, [&w, panel] {
        const bool on = w.loginFlag() && w.programUser().isSalesperson() && w.properties().SepetRehber_HizliCari;
        if (on && panel->isHidden()) {
            panel->show();
            panel->btnTumCariClick();
        } else if (!on) {
            panel->hide();
        }
    });
    QObject::connect(panel, &TQuickCustomerPanel::customerChosen, &w, [&w](const QString &code) {
        // A choice is ignored without a company database or before login.
        if (!w.dataModule() || !w.dataModule()->dbSirket() || !w.loginFlag())
            return;
        TProgramUser &user = w.programUser();
        // After the customer is loaded, the window shows it. Status B or C adds a lock message,
        // and DueWarnings runs in every case.
        user.MusteriYukle(w.dataModule()->sirket(), code, user.TerninalNo);
        w.ShowCustomer();
        if (user.Durumu == QLatin1String("B"))
            ShowMessageForm(QStringLiteral("Müşteri Fatura işlemlerine kilitli"), MessageAttention);
        else if (user.Durumu == QLatin1String("C"))
            ShowMessageForm(QStringLiteral("Müşteri Tüm işlemlere Kilitli"), MessageAttention);
        w.DueWarnings();
    });

    // The pointers are stored as QObject properties so FieldPagesOf can find them from a const
    // window. There, qobject_cast gives null for a property that is missing or of another type.
    w.setProperty("fieldLinks", QVariant::fromValue<QObject *>(f.links));
    w.setProperty("fieldReports", QVariant::fromValue<QObject *>(f.reports));
    w.setProperty("fieldQuickCustomers", QVariant::fromValue<QObject *>(f.quickCustomers));
    return f;
}

FieldWiring FieldPagesOf(const TfrmListeMain &w)
{
    FieldWiring f;
    f.links = qobject_cast<TLinkPages *>(w.property("fieldLinks").value<QObject *>());
    f.reports = qobject_cast<TFieldReportPages *>(w.property("fieldReports").value<QObject *>());
    f.quickCustomers = qobject_cast<TQuickCustomerPanel *>(w.property("fieldQuickCustomers").value<QObject *>());
    return f;
}

} // namespace varendo
