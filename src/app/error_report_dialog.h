#pragma once
// The error report dialog shown by the application error handler.

#include "base_form.h"
#include "error_report.h"

#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace varendo {

class TProgramUser;
struct ErrorReportInfo;

class TfrmHata : public TBaseDialog {
    Q_OBJECT
public:
    // Result of exec() when the user chose "Çıkış".
    static constexpr int ExitProgram = 2;

    explicit TfrmHata(QWidget *parent = nullptr);

    // Set by the error handler before showing.
    QString fSenderClassName;
    QString fClassName;
    QString fCaption;
    QString fVersion;
    QString fHata;
    // For the report: the server setting Company and the current customer.
    QString fCompany;
    QString fCariKodu;
    QString fCariIsim;
    MailSettings fMail;

    // The report as it is mailed and saved.
    QStringList Rapor() const;

    QLineEdit *edtZAMAN;
    QLineEdit *edtBASLIK;
    QLineEdit *edtSINIF;
    QLineEdit *edtGONDEREN;
    QLineEdit *edtVersiyon;
    QPlainTextEdit *memHATA;
    QLabel *imgHata;
    QPushButton *btnHataGonder;
    QPushButton *btnKaydet;
    QPushButton *btnDevam;
    QPushButton *btnCikis;

    void HataGonder();
    void Kaydet();

    // Replaces the save dialog (tests): returns the chosen path, empty for cancel.
    using SaveFileChooser = std::function<QString(QWidget *parent)>;
    static void setSaveFileChooser(SaveFileChooser chooser);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_filled = false;
};

enum class ErrorReportChoice { Continue, ExitProgram };

// The error handler's entry: fills the dialog from the handler's description, the settings (Company,
// mail) and the current customer, shows it modally after a beep, and says whether the user chose to end
// the program ("Çıkış": the caller clears the login flag and closes the main window). `properties` and
// `user` may be null before they exist.
ErrorReportChoice ShowErrorReport(const ErrorReportInfo &info, const TProperties *properties,
                                  const TProgramUser *user, QWidget *parent = nullptr);

// Called with the dialog just before it is shown (tests drive it from here).
void SetErrorReportShowHook(std::function<void(TfrmHata *dialog)> hook);

} // namespace varendo
