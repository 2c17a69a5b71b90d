#pragma once
// What the program does with an exception that no code caught, and how it ends from anywhere.

namespace varendo {

class TDataListeModul;
class TfrmListeMain;
class VarendoApplication;

// Ends the program from wherever it is: clears the login flag (no close question), closes the main
// window and leaves every event loop, also the one of a modal dialog the user cannot close (the
// obligatory password change), so that no process is left without a window.
void EndProgram(TfrmListeMain &window);

// The application's error handler: reconnects silently on a lost connection,
// otherwise logs the error and shows the error report. The program ends when the reconnect fails or
// the user chooses "Çıkış" in the report.
void InstallErrorHandler(VarendoApplication &app, TfrmListeMain &window, TDataListeModul &module);

} // namespace varendo
