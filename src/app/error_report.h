#pragma once
// The error report: its fields, the HTML report lines, saving, and the mail settings. No widgets.

#include <QString>
#include <QStringList>

namespace varendo {

class TProperties;

// What the report names. The error handler fills the first five; the dialog adds the time.
struct ErrorReportFields {
    QString senderClassName; // class of the object that raised the exception
    QString className;       // class of the exception
    QString caption;         // the main window's caption
    QString version;         // program version
    QString hata;            // HataText(message)
    QString time;            // when the dialog was shown
    QString company;         // server setting Company
    QString customerCode;    // current customer (empty before one is loaded)
    QString customerName;
};

// "DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n" + message.
QString HataText(const QString &message);

// Removes what must never reach a report, a log or a screen: connection strings (the whole run of
// "key=value;" pairs) and password values ("Password=...", "PWD=...").
QString ScrubSecrets(const QString &text);

// The report as a list of lines, in the fixed order; every value is HTML-escaped and scrubbed, and a
// value with several lines gives several report lines.
QStringList BuildErrorReport(const ErrorReportFields &fields);

// The lines joined with CR LF.
QString ErrorReportText(const QStringList &lines);

// Writes the report as Windows-1254 text, replacing an existing file. False when it cannot be written.
bool SaveErrorReport(const QString &path, const QStringList &lines);

// Where the report is mailed: the installation's [Mail] settings.
struct MailSettings {
    QString server;
    int port = 587;
    QString account;       // SMTP user name; also the sender address unless senderAddress is set
    QString senderAddress;
    QString password;      // plain
    QString recipient;
    bool startTls = true;  // STARTTLS required; [Mail] StartTls=0 turns it off (local test servers only)
};

// Reads the mail settings of the installation through `properties` ([Mail] Server, Port, Sender,
// Recipient, UserName, Password, StartTls).
MailSettings MailSettingsFrom(const TProperties &properties);

// Sends the report as the error mail ("Hata Kaydı", sender name company + " - Varendo"). True on success.
bool SendErrorReport(const MailSettings &mail, const QString &company, const QStringList &lines,
                     QString *error = nullptr);

} // namespace varendo
