/*
 * Turns a caught exception into either a reconnect attempt or a logged error report.
 * DescribeException reads the exception's demangled class name and its message, preferring the
 * DbError and SettingError messages over what(). HandleApplicationError then matches the message
 * against known link-failure texts; a match records the failure on ConnectionState and asks the
 * data module to reconnect, with no log entry. Any other error is scrubbed of connection strings
 * and passwords, written as one line to a log file in the program folder, and packed into a
 * report.
 */
#include "error_handling.h"

#include "connection_state.h"

#include "connection_strings.h"
#include "data_liste_modul.h"
#include "db_error.h"
#include "file_version.h"
#include "program_folder.h"
#include "protected_values.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace varendo {

namespace {

QString demangle(const char *name)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer that free releases; on failure the mangled name is
    // used as given, and the "varendo::" prefix (9 characters) is cut off.
    char *d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString out = status == 0 && d ? QString::fromLatin1(d) : QString::fromLatin1(name);
    std::free(d);
    if (out.startsWith(QLatin1String("varendo::")))
        out = out.mid(9);
    return out;
}

} // namespace

bool HataKontrol(const QString &message)
{
    static const char *const texts[] = {
        // The Windows drivers' texts.
        "Parametre nesnesi hatalı tanımlanmış.",
        "cannot perform this operation on a closed dataset",
        "[DBNETLIB][Connection",
        "Bağlantı başarısız oldu",
        "Socket Error # 10053",
        "Socket Error # 10054",
        // The embedded server's link, and the main connection that is not open (any engine).
        "The database connection is closed",
        "The main database connection is not open",
        // ODBC: the SQLSTATEs of a broken, refused or timed-out link, as the ODBC link reports them.
        "(SQLSTATE 08S01)",
        "(SQLSTATE 08001)",
        "(SQLSTATE 08003)",
        "(SQLSTATE 08007)",
        "(SQLSTATE HYT00)",
        "(SQLSTATE HYT01)",
        // FreeTDS's own texts for a link that broke or could not be made.
        "Communication link failure",
        "Unexpected EOF from the server",
        "Read from the server failed",
        "Write to the server failed",
        "Adaptive Server connection failed",
        "Adaptive Server connection timed out",
        "Adaptive Server is unavailable or does not exist",
        "Unable to connect to data source",
    };
    // Any case-sensitive substring hit counts as a lost connection, so a text must match the
    // driver's wording exactly, Turkish letters included, read as UTF-8.
    for (const char *t : texts) {
        if (message.contains(QString::fromUtf8(t), Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString ErrorLogPath()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (name.isEmpty())
        name = QStringLiteral("varendo");
    // The program's suffix is replaced by ".log", e.g. "app.exe" gives "app.log"; a name with no
    // suffix keeps its whole name.
    const QFileInfo fi(name);
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return QDir(ProgramFolder()).filePath(base + QStringLiteral(".log"));
}

QString ScrubErrorMessage(const QString &message)
{
    // Keys of ODBC / OLE DB connection strings. Two or more "key=value;" pairs in a row are taken for a
    // connection string and dropped whole: the host, catalog and login name are not for a log either.
    static const QString keys = QStringLiteral(
        "provider|data source|server|address|addr|network address|initial catalog|database|user id|uid|"
        "password|pwd|dsn|driver|persist security info|auto translate|application name|app|"
        "trusted_connection|integrated security|port|tds_version|encrypt");
    static const QRegularExpression connectionString(
        QStringLiteral("(?:\\b(?:%1)\\s*=\\s*(?:\\{[^}]*\\}|[^;\\r\\n]*)(?:;\\s*|$)){2,}").arg(keys),
        QRegularExpression::CaseInsensitiveOption);
    // Keeps the key and separator and masks the value: "Pwd: abc" becomes "Pwd: ***", and braced
    // or quoted values are masked whole.
    static const QRegularExpression password(
        QStringLiteral("\\b(password|pwd|passwd|pass|sifre|şifre)(\\s*[=:]\\s*)(\\{[^}]*\\}|'[^']*'|\"[^\"]*\"|[^;\\s,]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QString out = RedactSecrets(message);
    // Connection strings are removed before the password pass, so a password inside one disappears
    // with the whole string.
    out.replace(connectionString, QStringLiteral("[bağlantı bilgisi gizlendi] "));
    out.replace(password, QStringLiteral("\\1\\2***"));
    return out;
}

QString ErrorLogLine(const QDateTime &when, const QString &formName, const QString &className, const QString &message)
{
    QString text = ScrubErrorMessage(message);
    // CRLF is replaced first so a Windows line break becomes one space, not two, and each entry
    // stays on one log line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    const QString sep = QStringLiteral(" : ");
    // The doubled separator leaves an empty field between the form name and the class name.
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + sep + formName + sep + sep + className + sep + text;
}

bool AppendErrorLog(const QString &line, const QString &path)
{
    QFile f(path.isEmpty() ? ErrorLogPath() : path);
    // A log that cannot be opened, or a write shorter than the line, gives false.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    const QByteArray bytes = (line + QStringLiteral("\n")).toUtf8();
    return f.write(bytes) == bytes.size();
}

ApplicationError DescribeException(const std::exception &error, const QString &raiserClass)
{
    ApplicationError e;
    e.raiserClass = raiserClass;
    e.exceptionClass = demangle(typeid(error).name());
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        e.message = db->message();
    else if (const auto *setting = dynamic_cast<const SettingError *>(&error))
        e.message = setting->message();
    else
        e.message = QString::fromUtf8(error.what());
    return e;
}

ApplicationError DescribeException(std::exception_ptr error, const QString &raiserClass)
{
    try {
        // A null pointer and an exception not derived from std::exception both fall through to the
        // generic description.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return DescribeException(e, raiserClass);
    } catch (...) {
    }
    ApplicationError e;
    e.raiserClass = raiserClass;
    e.exceptionClass = QStringLiteral("Exception");
    e.message = QStringLiteral("Unknown error");
    return e;
}

ErrorOutcome HandleApplicationError(const ApplicationError &error, TDataListeModul *module, const QString &activeFormName,
                                    const QString &mainCaption, const QDateTime &when, const QString &logPath)
{
    ErrorOutcome out;
    // Link failures skip both the log and the report; without a module no reconnect is tried and
    // the outcome is ConnectionLost.
    if (HataKontrol(error.message)) {
        ConnectionState::instance().noteFailure(error.message);
        const bool back = module ? module->BaglantiKontrol() : false;
        out.action = back ? ErrorOutcome::Action::Reconnected : ErrorOutcome::Action::ConnectionLost;
        return out;
    }
    out.logLine = ErrorLogLine(when, activeFormName, error.exceptionClass, error.message);
    // logWritten only records whether the append worked; the report is built either way, with the
    // message scrubbed again for display.
    out.logWritten = AppendErrorLog(out.logLine, logPath);
    out.action = ErrorOutcome::Action::ShowReport;
    out.report.raiserClass = error.raiserClass;
    out.report.exceptionClass = error.exceptionClass;
    out.report.caption = mainCaption;
    out.report.version = ProgramVersionText();
    out.report.text = QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n") + ScrubErrorMessage(error.message);
    return out;
}

} // namespace varendo
