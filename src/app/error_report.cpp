/*
 * Builds the HTML error report as a list of lines, in which every caller-supplied value has its
 * secrets scrubbed and is HTML-escaped. The lines are joined with CRLF, either saved in one step
 * in the ANSI encoding or sent by TMailSend. The mail settings come from TProperties and from the
 * installation settings.
 */
#include "error_report.h"

#include "ansi_text.h"
#include "error_handling.h"
#include "installation_settings.h"
#include "mail_sender.h"
#include "properties.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace varendo {

QString HataText(const QString &message)
{
    // The message is appended as it is; this text is not scrubbed.
    return QStringLiteral("DİKKAT! Hata Algılandı!\r\nTespit Edilen hata türü : \r\n") + message;
}

QString ScrubSecrets(const QString &text)
{
    return ScrubErrorMessage(text);
}

namespace {

QString escaped(const QString &value)
{
    // Secrets are removed from the raw text first, then the result is escaped for HTML.
    return ScrubSecrets(value).toHtmlEscaped();
}

// A value written inside a line: its line breaks become spaces.
QString inlineValue(const QString &value)
{
    QString v = escaped(value);
    // CRLF is replaced before the single breaks, so "a\r\nb" becomes "a b" with one space, not
    // two.
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\n', u' ');
    v.replace(u'\r', u' ');
    return v;
}

// A value written as lines of its own.
QStringList valueLines(const QString &value)
{
    // The alternation tries \r\n before \n and \r, so "a\r\nb" splits into two lines rather than
    // three with an empty one; the static pattern is compiled once.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    return escaped(value).split(lineBreak);
}

} // namespace

QStringList BuildErrorReport(const ErrorReportFields &f)
{
    // Each entry of the list becomes one line of the report; the header values are written inside
    // their lines, and the longer fields below follow as lines of their own.
    const QString navy = QStringLiteral("<TD Style=\"Color: Navy;\"><b>");
    QStringList l;
    l << QStringLiteral("<html>")
      << QStringLiteral("<Title>Hata Bildirim Raporu</Title>")
      << QStringLiteral("<Body style=\"font-family: verdana;\">")
      << QStringLiteral("<Center>")
      << QStringLiteral("<H4>VRD Yazılım")
      << QStringLiteral("<br>Hata Bildirim Raporu<br><H4>")
      << QStringLiteral("<HR Style=\"Color: Red;\">")
      << QStringLiteral("<Table Width=\"100%\">")
      << QStringLiteral("<TR>")
      << QStringLiteral("<TD Width='17%'><b>Program Türü")
      << navy + inlineValue(f.company) + QStringLiteral(" Varendo<b>")
      << QStringLiteral("<TR>")
      << QStringLiteral("<TR>")
      << QStringLiteral("<TD Width='17%'><b>Hata Alan Müşteri<b>")
      << navy + inlineValue(f.customerCode) + QStringLiteral(" - ") + inlineValue(f.customerName)
             + QStringLiteral("<b>")
      << QStringLiteral("<TR>")
      << QStringLiteral("<TR>")
      << QStringLiteral("<TD Width='17%'><b>Program Versiyonu")
      << navy + inlineValue(f.version) + QStringLiteral("<b>")
      << QStringLiteral("<TR>")
      << QStringLiteral("<TD><b>Tarih")
      << QStringLiteral("<TD Style=\"Color: Navy;\"><B>") + inlineValue(f.time)
      << QStringLiteral("<TR>")
      << QStringLiteral("<TD><b>Başlık<TD>");
    // The caption, the class names and the error text may span several lines; each of their lines
    // becomes its own entry.
    l << valueLines(f.caption);
    l << QStringLiteral("<TR>") << QStringLiteral("<TD><b>Sınf Adı<TD>");
    l << valueLines(f.className);
    l << QStringLiteral("<TR>") << QStringLiteral("<TD><b>Hatayı oluşturan<TD>");
    l << valueLines(f.senderClassName);
    l << QStringLiteral("<TR>") << QStringLiteral("<TD><b>Hata açıklaması<TD>");
    l << valueLines(f.hata);
    l << QStringLiteral("</Table>")
      << QStringLiteral("<BR><HR Style=\"Color: navy;\"> ")
      << QStringLiteral("</Center>")
      << QStringLiteral("</Body>")
      << QStringLiteral("</html>");
    return l;
}

QString ErrorReportText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

bool SaveErrorReport(const QString &path, const QStringList &lines)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing report untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result of write() is not checked here; commit() reports the failure.
    file.write(ToAnsi(ErrorReportText(lines)));
    return file.commit();
}

MailSettings MailSettingsFrom(const TProperties &properties)
{
    MailSettings m;
    m.server = properties.MailServer();
    m.port = properties.MailPort();
    m.account = properties.MailUserName();
    m.senderAddress = properties.MailSender();
    m.password = properties.MailPassword();
    m.recipient = properties.MailRecipient();
    // With no account set, the sender address is used as the login.
    if (m.account.isEmpty()) // one account serves as login and sender
        m.account = m.senderAddress;
    // StartTls stays on unless the trimmed setting is exactly "0"; when the setting is missing it
    // defaults to "1".
    m.startTls = InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("StartTls"), QStringLiteral("1"))
                     .trimmed() != QLatin1String("0");
    return m;
}

bool SendErrorReport(const MailSettings &mail, const QString &company, const QStringList &lines, QString *error)
{
    // The display name is the company name followed by a fixed suffix.
    TMailSend sender(mail.server, company + QStringLiteral(" - Varendo"), mail.password, mail.account);
    sender.setPort(mail.port);
    sender.setStartTls(mail.startTls);
    // The sender address is set only when it is non-empty; otherwise TMailSend keeps its own.
    if (!mail.senderAddress.isEmpty())
        sender.setSenderAddress(mail.senderAddress);
    const bool ok = sender.SendMesaj(mail.recipient, QStringLiteral("Hata Kaydı"), lines);
    // The last error is copied whether or not the send succeeded, and only when the caller passed
    // a place for it.
    if (error)
        *error = sender.lastError();
    return ok;
}

} // namespace varendo
