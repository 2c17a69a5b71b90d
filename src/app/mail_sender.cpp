/*
 * Builds one HTML mail and sends it over SMTP through libcurl, called via the curlrt wrappers.
 * SendMesaj first checks the host, the recipients and the sender. It then gets the complete wire
 * text from buildMessage and hands it to libcurl through readMessage, which copies from an Upload
 * buffer piece by piece as libcurl asks. buildMessage keeps every header on one line and encodes
 * non-ASCII text as iso-8859-9 words. The body is base64 of the toLatin5 text, wrapped at 76
 * characters. Each send clears m_lastError first and fills it on failure.
 */
#include "mail_sender.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "curl_runtime.h"
#include <iconv.h>
#include <mutex>

namespace varendo {

namespace {

// Header values never carry line breaks (a value with CR LF would start a header of its own).
QString oneLine(const QString &text)
{
    QString out = text;
    out.replace(u'\r', u' ');
    out.replace(u'\n', u' ');
    return out.trimmed();
}

// Splits on both commas and semicolons and drops pieces that are empty or only spaces. Example:
// "a@x; ,b@y" gives [a@x, b@y].
QStringList splitAddresses(const QString &text)
{
    QStringList out;
    for (const QString &part : oneLine(text).split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        if (!a.isEmpty())
            out << a;
    }
    return out;
}

// 76 characters is the MIME line limit for base64. Every line, the last one included, ends in CR
// LF, and an empty input gives an empty result.
QByteArray wrapped(const QByteArray &base64)
{
    QByteArray out;
    for (qsizetype i = 0; i < base64.size(); i += 76)
        out += base64.mid(i, 76) + "\r\n";
    return out;
}

// The message together with how much of it libcurl has already taken; pos only ever grows.
struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// libcurl's read callback copies at most size*count bytes from the current position and returns
// how many it copied. Once everything is sent, it returns 0, which ends the upload for libcurl.
size_t readMessage(char *buffer, size_t size, size_t count, void *user)
{
    auto *up = static_cast<Upload *>(user);
    const size_t room = size * count;
    const size_t left = size_t(up->data.size() - up->pos);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, up->data.constData() + up->pos, n);
    up->pos += qsizetype(n);
    return n;
}

} // namespace

TMailSend::TMailSend(const QString &HostName, const QString &SendUserName, const QString &Password,
                     const QString &UserName)
    : m_host(HostName.trimmed()), m_displayName(SendUserName), m_password(Password), m_userName(UserName.trimmed())
{
}

TMailSend::~TMailSend() = default;

// If iconv cannot open the converter, the text falls back to plain ASCII, with '?' for every other
// character whatever html says.
QByteArray TMailSend::toLatin5(const QString &text, bool html)
{
    QByteArray out;
    iconv_t cd = iconv_open("ISO-8859-9", "UTF-8");
    if (cd == iconv_t(-1)) {
        for (QChar c : text)
            out += c.unicode() < 0x80 ? QByteArray(1, char(c.unicode())) : QByteArray("?");
        return out;
    }
    // One character at a time, so that a character the charset lacks can be replaced on its own.
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        // Each code point is turned back into UTF-8 and converted on its own, so a failure affects
        // only that character. The 8-byte buffer is more than the single byte ISO-8859-9 produces
        // per character.
        QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1).toUtf8();
        char buf[8];
        char *src = in.data();
        size_t srcLeft = size_t(in.size());
        char *dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
            // Resets the converter's state after the failed character so the next one starts
            // clean. Example with html true: a missing character with code 8364 becomes &#8364;.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += html ? QByteArray("&#") + QByteArray::number(code) + ';' : QByteArray("?");
        } else {
            out.append(buf, qsizetype(dst - buf));
        }
    }
    iconv_close(cd);
    return out;
}

// Control characters count as non-ASCII here, so a subject holding a tab is also encoded. CR and
// LF have already become spaces in oneLine.
QByteArray TMailSend::encodeHeaderText(const QString &text)
{
    const QString line = oneLine(text);
    bool ascii = true;
    for (QChar c : line)
        if (c.unicode() >= 0x80 || c.unicode() < 0x20)
            ascii = false;
    if (ascii)
        return line.toLatin1();
    return "=?iso-8859-9?B?" + toLatin5(line, false).toBase64() + "?=";
}

// Every header ends in CR LF. The To header lists the split addresses, each in angle brackets,
// joined with ", ".
QByteArray TMailSend::buildMessage(const QString &to, const QString &subject, const QStringList &lines,
                                   const QDateTime &date) const
{
    const QByteArray from = senderAddress().toUtf8();
    QByteArray fromHeader = "<" + oneLine(QString::fromUtf8(from)).toUtf8() + ">";
    if (!oneLine(m_displayName).isEmpty()) {
        // The display name is always an encoded word: it may hold quotes, commas or Turkish letters.
        fromHeader = "=?iso-8859-9?B?" + toLatin5(oneLine(m_displayName), false).toBase64() + "?= " + fromHeader;
    }
    QByteArray toHeader;
    for (const QString &a : splitAddresses(to))
        toHeader += (toHeader.isEmpty() ? "" : ", ") + ("<" + a.toUtf8() + ">");

    // The domain is taken after the first '@' of the sender. Without any '@', indexOf gives -1 and
    // mid(0) would return the whole address, which is why the contains check follows.
    QByteArray domain = from.mid(from.indexOf('@') + 1);
    if (domain.isEmpty() || !from.contains('@'))
        domain = "localhost";
    const QByteArray messageId =
        "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain + ">";

    QByteArray m;
    // The C locale keeps day and month names in English, whatever the system language.
    m += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1();
    // The offset is in minutes. Example: UTC+3 gives 180 and prints +0300; UTC-3:30 gives -210 and
    // prints -0330.
    const int offset = date.offsetFromUtc() / 60;
    m += QString::asprintf("%c%02d%02d", offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60)
             .toLatin1()
         + "\r\n";
    m += "From: " + fromHeader + "\r\n";
    m += "To: " + toHeader + "\r\n";
    m += "Subject: " + encodeHeaderText(subject) + "\r\n";
    m += "Message-ID: " + messageId + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/html; charset=\"iso-8859-9\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "\r\n";
    // Lines are joined with CR LF before conversion. Characters missing from the charset become
    // numeric HTML references, because the body is HTML.
    m += wrapped(toLatin5(lines.join(QStringLiteral("\r\n")), true).toBase64());
    return m;
}

// Fails early, before any network activity, on a missing host, recipient or sender, in that order;
// each case leaves its own reason in m_lastError.
bool TMailSend::SendMesaj(const QString &EMailAdres, const QString &Subject, const QStringList &sMessage)
{
    m_lastError.clear();
    const QStringList recipients = splitAddresses(EMailAdres);
    if (m_host.isEmpty()) {
        m_lastError = QStringLiteral("no mail server is set");
        return false;
    }
    if (recipients.isEmpty()) {
        m_lastError = QStringLiteral("no recipient address is set");
        return false;
    }
    if (senderAddress().isEmpty()) {
        m_lastError = QStringLiteral("no sender address is set");
        return false;
    }

    // A null handle reports the curlrt unavailability reason when the library is not available,
    // otherwise a generic start failure.
    CURL *curl = curlrt::easy_init();
    if (!curl) {
        m_lastError = curlrt::available() ? QStringLiteral("the mail library could not start") : curlrt::unavailableReason();
        return false;
    }
    // The message and the recipient list must stay alive until easy_perform returns, because
    // libcurl reads them through &upload and rcpt. The same holds for the byte arrays below, whose
    // pointers are handed over.
    Upload upload{buildMessage(EMailAdres, Subject, sMessage, QDateTime::currentDateTime()), 0};
    curl_slist *rcpt = nullptr;
    for (const QString &r : recipients)
        rcpt = curlrt::slist_append(rcpt, QByteArray("<" + r.toUtf8() + ">").constData());

    const QByteArray url = "smtp://" + m_host.toUtf8() + ":" + QByteArray::number(m_port);
    const QByteArray user = m_userName.toUtf8();
    const QByteArray password = m_password.toUtf8();
    const QByteArray mailFrom = "<" + oneLine(senderAddress()).toUtf8() + ">";
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    curlrt::easy_setopt(curl, CURLOPT_URL, url.constData());
    curlrt::easy_setopt(curl, CURLOPT_USE_SSL, long(m_startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    if (!user.isEmpty()) {
        curlrt::easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curlrt::easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curlrt::easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curlrt::easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curlrt::easy_setopt(curl, CURLOPT_READFUNCTION, &readMessage);
    curlrt::easy_setopt(curl, CURLOPT_READDATA, &upload);
    curlrt::easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The connect timeout is the overall timeout capped at 15 s, with 1 s as the minimum for both.
    // Example: 30 gives 15 s for connecting and 30 s overall; 0 or a negative value gives 1 s for
    // both.
    curlrt::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(std::max(1, std::min(m_timeoutSeconds, 15))));
    curlrt::easy_setopt(curl, CURLOPT_TIMEOUT, long(std::max(1, m_timeoutSeconds)));
    // NOSIGNAL stops libcurl from using signals for its timeouts.
    curlrt::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curlrt::easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode rc = curlrt::easy_perform(curl);
    if (rc != CURLE_OK) {
        // Prefers the detailed text libcurl wrote into errorBuffer and falls back to the generic
        // text for the code.
        m_lastError = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curlrt::easy_strerror(rc));
    }
    // The recipient list and the handle are released on success and failure alike.
    curlrt::slist_free_all(rcpt);
    curlrt::easy_cleanup(curl);
    return rc == CURLE_OK;
}

} // namespace varendo
