#pragma once
// Sends one HTML mail over SMTP (libcurl): the error report's mail.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace varendo {

class TMailSend {
public:
    // SMTP client for `HostName` on port 587 with user name / password authentication. `SendUserName` is
    // the sender's display name; `UserName` is the login and the sender address.
    TMailSend(const QString &HostName, const QString &SendUserName, const QString &Password, const QString &UserName);
    ~TMailSend();
    TMailSend(const TMailSend &) = delete;
    TMailSend &operator=(const TMailSend &) = delete;

    void setPort(int port) { m_port = port; }
    // STARTTLS is required by default; off only for a local test server.
    void setStartTls(bool required) { m_startTls = required; }
    // A sender address other than the login name.
    void setSenderAddress(const QString &address) { m_senderAddress = address; }
    void setTimeoutSeconds(int seconds) { m_timeoutSeconds = seconds; }

    // Sends one HTML mail (charset iso-8859-9) with the lines of `sMessage` as its body. True on success;
    // any failure (connection, authentication, refusal) gives false and lastError() says why.
    bool SendMesaj(const QString &EMailAdres, const QString &Subject, const QStringList &sMessage);
    QString lastError() const { return m_lastError; }

    // The message as it goes over the wire (headers, blank line, base64 body), for the given date.
    QByteArray buildMessage(const QString &to, const QString &subject, const QStringList &lines,
                            const QDateTime &date) const;

    // Text in iso-8859-9. Characters the charset lacks become `html` ? "&#N;" references : '?'.
    static QByteArray toLatin5(const QString &text, bool html);
    // A header text as an RFC 2047 word in iso-8859-9 when it is not plain ASCII.
    static QByteArray encodeHeaderText(const QString &text);

private:
    QString senderAddress() const { return m_senderAddress.isEmpty() ? m_userName : m_senderAddress; }

    QString m_host;
    QString m_displayName;
    QString m_password;
    QString m_userName;
    QString m_senderAddress;
    int m_port = 587;
    bool m_startTls = true;
    int m_timeoutSeconds = 30;
    QString m_lastError;
};

} // namespace varendo
