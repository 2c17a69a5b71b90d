/*
 * Runs the program's start-up after login as a numbered sequence: login, forced password change,
 * pending messages, server settings, customer choice, program-active check, defaults, company
 * layout, permissions, version check and the final timers. Each StartupHooks member, when set,
 * replaces or adds one step; when it is unset the step falls back to the dialogs and window
 * methods. Both public RunStartup overloads share one implementation, which calls makeWindow
 * several times and treats its result as the one window. A failed step returns false, in most
 * cases after endProgram; true means the window is ready.
 */
#include "startup.h"

#include "data_liste_modul.h"
#include "db_query.h"
#include "file_version.h"
#include "login_dialog.h"
#include "login_rules.h"
#include "lookup_dialog.h"
#include "main_window.h"
#include "messages.h"
#include "messaging_wiring.h"
#include "program_user.h"
#include "properties.h"
#include "server_settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <utility>

namespace varendo {

namespace {

// The login flag is cleared first, so any later loginFlag check sees the program as ending. A
// terminate hook, when set, takes the place of closing the window and leaving the event loop with
// code 0.
void endProgram(TfrmListeMain &window, const StartupHooks &hooks)
{
    window.setLoginFlag(false);
    if (hooks.terminate) {
        hooks.terminate();
        return;
    }
    window.close();
    QCoreApplication::exit(0);
}


// Runs `then` once, right after the watched widget has painted for the first time.
class AfterFirstPaint : public QObject {
public:
    // Parented to the watched widget, so the filter object is deleted together with it.
    AfterFirstPaint(QWidget *watched, std::function<void()> then) : QObject(watched), m_then(std::move(then))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is removed and m_then is emptied by std::exchange, so a second paint cannot
        // run the callback twice. The zero-delay single shot runs it after this paint event has
        // finished, and returning false lets the paint itself go ahead.
        if (event->type() == QEvent::Paint && m_then) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_then, nullptr));
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

// Declared here so the public overloads below can call it.
bool runStartup(std::function<TfrmListeMain &()> makeWindow, TProperties &props, TProgramUser &user,
                TDataListeModul &module, StartupHooks hooks, TfrmListeMain *existing);

} // namespace

// makeWindow always returns the given window. Passing it as existing keeps the login dialog from
// making one and skips the first-paint callback.
bool RunStartup(TfrmListeMain &window, TDataListeModul &module, StartupHooks hooks)
{
    return runStartup([&window]() -> TfrmListeMain & { return window; }, window.properties(), window.programUser(),
                      module, std::move(hooks), &window);
}

bool RunStartup(std::function<TfrmListeMain &()> makeWindow, TProperties &props, TProgramUser &user,
                TDataListeModul &module, StartupHooks hooks)
{
    return runStartup(std::move(makeWindow), props, user, module, std::move(hooks), nullptr);
}

namespace {

bool runStartup(std::function<TfrmListeMain &()> makeWindow, TProperties &props, TProgramUser &user,
                TDataListeModul &module, StartupHooks hooks, TfrmListeMain *existing)
{
    // 1. Login.
    if (!hooks.login) {
        // The lambda captures locals by reference; that holds because it is called only inside
        // this function. A dialog with an invalid identity shows the workstation message and
        // reports failure.
        hooks.login = [&](bool *forced) {
            TfrmGirisEkrani dialog(props, user, makeWindow, module, existing);
            if (!dialog.identityValid()) {
                ShowMessageForm(QString::fromUtf8(kNoWorkstationMessage), MessageAttention);
                return false;
            }
            // Without a window yet, the dialog is painted first and the window made while the user types.
            if (!existing)
                new AfterFirstPaint(&dialog, [&makeWindow] { makeWindow(); });
            dialog.exec();
            *forced = dialog.forcedPasswordChange();
            return makeWindow().loginFlag();
        };
    }
    bool forcedChange = false;
    // The hook's result and the window's login flag must both be true; a failed hook does not read
    // the flag.
    if (!hooks.login(&forcedChange) || !makeWindow().loginFlag()) {
        endProgram(makeWindow(), hooks);
        return false;
    }
    TfrmListeMain &window = makeWindow();
    if (hooks.loggedIn)
        hooks.loggedIn();

    // 2. Obligatory password change.
    if (forcedChange) {
        if (hooks.obligatoryPasswordChange) {
            hooks.obligatoryPasswordChange();
        } else {
            TfrmUserPasswordChange dialog(module, user, &window);
            dialog.Zorunlu = true;
            dialog.exec();
        }
        // A fault there may have ended the program ("Çıkış" in the error report, a lost connection).
        if (!window.loginFlag())
            return false;
    }

    // 3. Pending messages.
    if (hooks.loadPendingMessages)
        hooks.loadPendingMessages();
    else
        StartupMessageCheck(window);

    // 4. Server settings.
    StatementEngine &db = module.sirket();
    const ServerSettingsEffects effects = LoadServerSettings(db, props);
    window.ApplyServerSettings(effects);

    // 5. Customer choice.
    QAction *choose = window.windowAction(QStringLiteral("ackCariSecim"));
    // A salesperson must pick a customer; an empty code, as when the guide is cancelled, ends the
    // program.
    if (user.isSalesperson()) {
        choose->setEnabled(true);
        choose->setVisible(true);
        const QString code = hooks.chooseCustomer ? hooks.chooseCustomer()
                                                  : TRehber::RehberCreate(rbCari, false, user.PlasiyerCariKisit, &window);
        if (code.isEmpty()) {
            endProgram(window, hooks);
            return false;
        }
        user.MusteriYukle(db, code, user.TerninalNo);
        window.ShowCustomer();
    } else if (props.CokluCari && !user.AyniCari.isEmpty()) {
        DbQuery q(db, QStringLiteral("select count(*) as ADET from VW_CARI where AYNICARI=:AYNICARI"));
        q.bind(QStringLiteral(":AYNICARI"), user.AyniCari);
        q.exec();
        // Customer choice opens only when more than one customer shares AyniCari: a count of 2
        // enables it, a count of 1 leaves it as it was.
        if (q.next() && q.integer(u"ADET") > 1) {
            choose->setEnabled(true);
            choose->setVisible(true);
        }
    }
    // The customer guide button is enabled exactly when the customer-choice action is.
    window.toolButton(QStringLiteral("btnCariRehber"))->setEnabled(choose->isEnabled());

    // 6. Program-active check.
    if (const auto message = ProgramAktifMi(db, user.KullaniciTipi)) {
        ShowMessageForm(*message, MessageAttention);
        endProgram(window, hooks);
        return false;
    }

    // 7-11.
    window.ApplyDefaults();
    if (hooks.fillSalespersonCodes)
        hooks.fillSalespersonCodes();
    if (hooks.loadSearchLists)
        hooks.loadSearchLists();
    window.EnableWatchListTimer();
    window.GetGridValues();

    // 12-15.
    if (!props.Company.isEmpty())
        window.setWindowTitle(props.Company);
    window.ApplyCompanyLayoutOnce();
    if (hooks.dueWarnings)
        hooks.dueWarnings();
    else
        window.DueWarnings();
    window.ApplySecondPaymentSystem();
    if (hooks.clearWebCache)
        hooks.clearWebCache();

    // 16. Permissions and locks.
    if (!user.isSalesperson()) {
        if (const auto yetki = module.YetkiYukle(user.CariKodu, user.TerninalNo))
            window.ApplyPermissions(*yetki);
        // For salespeople the B and C states below only warn, and start-up goes on.
        if (props.FaturaKilit && user.Durumu == QLatin1String("B"))
            ShowMessageForm(props.FaturaMesaj, MessageAttention);
    } else {
        if (user.Durumu == QLatin1String("B"))
            ShowMessageForm(QStringLiteral("Müşteri Fatura işlemlerine kilitli"), MessageAttention);
        else if (user.Durumu == QLatin1String("C"))
            ShowMessageForm(QStringLiteral("Müşteri Tüm işlemlere Kilitli"), MessageAttention);
        window.setWidgetVisibleByName(QStringLiteral("mmUrunSepetMusteriListesi"), true);
    }

    // 17.
    if (user.KullaniciTipi == 2 && hooks.loadNotificationSound)
        hooks.loadNotificationSound();

    // 18. Version check: any difference in the text starts the update.
    if (ProgramVersionText() != props.Versiyon) {
        window.RunUpdateWizard();
        if (!window.lastUpdateSucceeded())
            ShowMessageForm(QStringLiteral("Güncelleme başarısız.."), MessageAttention);
        endProgram(window, hooks);
        return false;
    }

    // 19. Order balances waiting.
    if (props.SiparisBakiyeGorunsun && hooks.orderBalanceRows && hooks.orderBalanceRows() > 0)
        window.showPage(QStringLiteral("tab_SiparisBakiye"));

    // 20. The stock-movement item works exactly when it is shown.
    if (QAction *item = window.namedAction(QStringLiteral("mmStokHareket")))
        item->setEnabled(item->isVisible());

    // 21. Modal dialogs dim the window from now on; 22.
    window.HookDimming();
    window.EnableEndOfStartupTimers();
    return true;
}

} // namespace

} // namespace varendo
