#pragma once
// The main window's banner strips, messages, alerts, news line and salesperson notices, wired to
// the window's timers, widgets and pages.

namespace varendo {

class TfrmListeMain;
class TMessagingController;

// Builds the channels into the window (once, at its creation).
TMessagingController *InstallMessaging(TfrmListeMain &window);
// The window's channels; nullptr when they were not installed.
TMessagingController *MessagingOf(const TfrmListeMain &window);
// The message check after the login.
void StartupMessageCheck(TfrmListeMain &window);
// Stops every channel timer and banner worker (the window closes).
void ShutdownMessaging(TfrmListeMain &window);

} // namespace varendo
