#pragma once

#include <QString>

#include <functional>

namespace varendo {

class TDataListeModul;
class TfrmListeMain;
class TProgramUser;
class TProperties;

// What the start-up asks of the subsystems that fill the pages, and of the screens (tests replace
// the dialogs). Empty hooks are skipped.
struct StartupHooks {
    // The login dialog; true when the login flag is set afterwards. Default: TfrmGirisEkrani.
    std::function<bool(bool *forcedPasswordChange)> login;
    // Right after a successful login, before the rest of the start-up (the program shows its window).
    std::function<void()> loggedIn;
    // The obligatory password change. Default: TfrmUserPasswordChange in obligatory mode.
    std::function<void()> obligatoryPasswordChange;
    // The salesperson's customer choice (lookup of customers); empty when nothing was chosen.
    std::function<QString()> chooseCustomer;
    std::function<void()> loadPendingMessages;    // messages of the user
    std::function<void()> fillSalespersonCodes;   // staff selectors
    std::function<void()> loadSearchLists;        // suppliers, brands, main categories
    std::function<void()> dueWarnings;            // overdue balance, cheques due today, second POS
    std::function<void()> clearWebCache;          // the embedded browser's cache, in the background
    std::function<void()> loadNotificationSound;  // staff users
    std::function<int()> orderBalanceRows;        // rows of the order-balance list
    // Ends the program (default: closes the main window and quits the event loop).
    std::function<void()> terminate;
};

// Runs the start-up sequence when the main window is shown: login, obligatory password change,
// messages, server settings, customer choice, program-active check, defaults, lists, column flags,
// caption, company layout, warnings, permissions, version check, order balances, timers.
// Returns false when the program ends instead of starting.
bool RunStartup(TfrmListeMain &window, TDataListeModul &module, StartupHooks hooks);
// The same, with the main window made only when it is needed: the login dialog is on the screen
// first, and `window` (which makes the window on its first call) runs while it waits for the user.
bool RunStartup(std::function<TfrmListeMain &()> window, TProperties &props, TProgramUser &user,
                TDataListeModul &module, StartupHooks hooks);

} // namespace varendo
