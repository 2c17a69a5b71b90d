#pragma once
// Classification, logging and reporting of exceptions that no code caught. The main window's
// handler closes the wait window, calls HandleApplicationError and does what the outcome says.

#include <QDateTime>
#include <QString>

#include <exception>

namespace varendo {

class TDataListeModul;

// True when the message holds one of the lost-connection texts (case-sensitive substrings): the
// Windows drivers' texts, the embedded server's closed link, the ODBC link's SQLSTATEs of a lost link
// (08S01, 08001, 08003, 08007, HYT00, HYT01) and FreeTDS's own texts.
bool HataKontrol(const QString &message);

// The error log: the program file's path with its extension replaced by ".log"; a program file
// without an extension (Linux) gets ".log" appended. The folder is ProgramFolder(), i.e. VARENDO_HOME
// when that is set, else the folder of the program file.
QString ErrorLogPath();

// Removes what must never reach a log or a screen: password attributes of connection strings.
QString ScrubErrorMessage(const QString &message);

// "dd.MM.yyyy HH:mm:ss : <form> :  : <class> : <message>" (the message scrubbed, line breaks as spaces).
QString ErrorLogLine(const QDateTime &when, const QString &formName, const QString &className, const QString &message);

// Appends one line (UTF-8) to the log at `path` (ErrorLogPath() when empty); creates the file when
// missing. False when it cannot be written: the handler then goes on to the report.
bool AppendErrorLog(const QString &line, const QString &path = QString());

// What the error report dialog shows.
struct ErrorReportInfo {
    QString raiserClass;    // class of the object that raised the exception
    QString exceptionClass; // the exception's class
    QString caption;        // the main window caption
    QString version;        // the program version
    QString text;           // "DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n" + message
};

// One caught exception, described for the handler.
struct ApplicationError {
    QString exceptionClass;
    QString message;
    QString raiserClass;
};

// Describes the exception in flight (DbError, SettingError, other std::exception, anything else).
ApplicationError DescribeException(std::exception_ptr error, const QString &raiserClass = QString());
ApplicationError DescribeException(const std::exception &error, const QString &raiserClass = QString());

struct ErrorOutcome {
    enum class Action {
        Reconnected,    // lost connection, reopened silently: nothing to show
        ConnectionLost, // lost connection and the reopen failed: the message was shown; close the main window
        ShowReport      // beep and show the error report with `report`
    };
    Action action = Action::ShowReport;
    bool logWritten = false;
    QString logLine;
    ErrorReportInfo report;
};

// Lost-connection check and reconnect (through `module`; without one the outcome is ConnectionLost and
// nothing is shown), otherwise the log line and the report's content. `activeFormName` is the active form's objectName, `mainCaption` the main window's
// caption. `logPath` empty means ErrorLogPath().
ErrorOutcome HandleApplicationError(const ApplicationError &error, TDataListeModul *module, const QString &activeFormName,
                                    const QString &mainCaption, const QDateTime &when = QDateTime::currentDateTime(),
                                    const QString &logPath = QString());

} // namespace varendo
