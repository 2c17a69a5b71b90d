/*
 * Runs a one-session SMTP server on a background thread so a test can send mail with a blocking
 * client call and then inspect what arrived. start() launches the thread and waits on a semaphore
 * until run() has bound a loopback port, then returns that port. run() accepts one connection,
 * answers commands line by line, and writes each command, the credentials and the message into the
 * public fields without locking. parseMail splits the stored DATA into headers and a
 * base64-decoded body, and ReceivedMail::header looks up single header values.
 */
#pragma once
// A minimal SMTP server for the mail tests: one session on 127.0.0.1, no STARTTLS, AUTH PLAIN.
// Runs on its own thread because the mail is sent with a blocking call.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace varendo::test {

class SmtpListener : public QThread {
public:
    // Credentials the server accepts; empty user accepts any.
    QByteArray user, password;
    // When false, the EHLO reply leaves out the AUTH PLAIN line, so the client sees no
    // authentication extension.
    bool advertiseAuth = true;

    // Filled by the session.
    QByteArray authUser, authPassword, mailFrom, data;
    // commands gets every line read by the command loop, but not the AUTH response read after a
    // 334 or the lines of the DATA body.
    QList<QByteArray> rcptTo, commands;

    // Blocks until run() has called listen and released m_ready, so the returned port is already
    // bound; if listen failed, serverPort() gives 0 and that is returned.
    quint16 start()
    {
        QThread::start();
        m_ready.acquire();
        return m_port;
    }

protected:
    void run() override
    {
        QTcpServer server;
        // Port 0 lets the system choose a free port, which start() hands back to the test.
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        m_ready.release();
        // Waits up to 15 s for a single client; without one the thread ends and every recorded
        // field stays empty.
        if (!server.waitForNewConnection(15000))
            return;
        QTcpSocket *s = server.nextPendingConnection();
        // Appends CRLF and waits for the write so replies reach the client in order before the
        // next line is read.
        auto send = [s](const QByteArray &line) {
            s->write(line + "\r\n");
            s->waitForBytesWritten(2000);
        };
        QByteArray buffer;
        // Reads until the buffer holds a CRLF, then cuts off one line without its terminator;
        // leftover bytes stay for the next call. Example: buffer "EHLO x\r\nMAIL" gives line "EHLO
        // x" and leaves "MAIL". Returns false after 10 s without data, which ends the session.
        auto readLine = [&](QByteArray &line) {
            while (!buffer.contains("\r\n")) {
                if (!s->waitForReadyRead(10000))
                    return false;
                buffer += s->readAll();
            }
            const qsizetype i = buffer.indexOf("\r\n");
            line = buffer.left(i);
            buffer.remove(0, i + 2);
            return true;
        };
        send("220 localhost test SMTP");
        QByteArray line;
        while (readLine(line)) {
            commands << line;
            // Commands are matched on an uppercased copy so case does not matter, while stored
            // values keep the client's case.
            const QByteArray upper = line.toUpper();
            if (upper.startsWith("EHLO")) {
                send("250-localhost");
                if (advertiseAuth)
                    send("250-AUTH PLAIN");
                send("250 SIZE 1000000");
            } else if (upper.startsWith("HELO")) {
                send("250 localhost");
            } else if (upper.startsWith("AUTH PLAIN")) {
                // mid(10) skips "AUTH PLAIN"; an initial response on the same line is used
                // directly, otherwise a 334 challenge is sent and the next line is read as the
                // response.
                QByteArray b64 = line.mid(10).trimmed();
                if (b64.isEmpty()) {
                    send("334 ");
                    if (!readLine(b64))
                        break;
                }
                // PLAIN decodes to authzid NUL user NUL password, so "\0u\0p" splits into "", "u",
                // "p"; value() yields empty for missing parts.
                const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
                authUser = parts.value(1);
                authPassword = parts.value(2);
                if (user.isEmpty() || (authUser == user && authPassword == password))
                    send("235 2.7.0 Authentication successful");
                else
                    send("535 5.7.8 Authentication credentials invalid");
            } else if (upper.startsWith("MAIL FROM:")) {
                // mid(10) drops "MAIL FROM:"; angle brackets sent by the client stay in the value.
                mailFrom = line.mid(10).trimmed();
                send("250 OK");
            } else if (upper.startsWith("RCPT TO:")) {
                // Each RCPT line appends, so several recipients are kept in the order sent.
                rcptTo << line.mid(8).trimmed();
                send("250 OK");
            } else if (upper == "DATA") {
                send("354 End data with <CR><LF>.<CR><LF>");
                QByteArray d;
                // Stops at a lone dot; a line starting ".." loses one dot and every line gets its
                // CRLF back. If reading fails midway, the partial body is still stored.
                while (readLine(line) && line != ".")
                    d += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                data = d;
                send("250 OK queued");
            } else if (upper == "QUIT") {
                send("221 Bye");
                break;
            } else {
                send("502 Command not implemented");
            }
        }
        s->disconnectFromHost();
        // Waits only when the socket has not disconnected at once.
        if (s->state() != QAbstractSocket::UnconnectedState)
            s->waitForDisconnected(2000);
    }

private:
    // Released once by run() after listening and acquired once by start().
    QSemaphore m_ready;
    quint16 m_port = 0;
};

// Headers and decoded body of a received message.
struct ReceivedMail {
    QByteArray headers;
    QByteArray body; // after base64
    // Matches "name:" at the start of a line regardless of case and trims the rest, which also
    // drops the '\r' left by splitting on '\n'. Example: "Subject: Hi\r" gives "Hi". The first
    // match wins; empty when none.
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &l : headers.split('\n')) {
            if (l.toLower().startsWith(QByteArray(name.toLower() + ":")))
                return l.mid(name.size() + 1).trimmed();
        }
        return {};
    }
};

inline ReceivedMail parseMail(const QByteArray &data)
{
    ReceivedMail m;
    // The first blank line separates headers from the body, which is taken as base64 and decoded.
    const qsizetype split = data.indexOf("\r\n\r\n");
    m.headers = data.left(split);
    m.body = QByteArray::fromBase64(data.mid(split + 4));
    return m;
}

} // namespace varendo::test
