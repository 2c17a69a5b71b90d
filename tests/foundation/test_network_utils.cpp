/*
 * Tests GetPublicIP and PortIsOpen against real loopback sockets. OneShotServer listens on a port
 * the kernel picks and answers a single connection from a worker thread, with an optional delay.
 * Each test writes the server's URL into the PublicIpService installation setting, under a
 * temporary VARENDO_HOME, and times the call. freePort supplies a port with no listener for the
 * closed-port case.
 */
#include "installation_settings.h"
#include "network_utils.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace varendo;

namespace {

// A one-shot local HTTP peer: accepts one connection, waits `delayMs`, answers `response`.
class OneShotServer {
public:
    // The zeroed address has port 0, so bind lets the kernel choose a free port, which getsockname
    // then reads back into m_port.
    OneShotServer(QByteArray response, int delayMs = 0)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_fd, 1);
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // The thread serves at most one connection: it reads the request once, ignores its
        // content, then sends the whole answer and closes.
        m_thread = std::thread([this, response, delayMs] {
            const int client = ::accept(m_fd, nullptr, nullptr);
            // accept fails when the destructor shuts the socket down before any client arrives,
            // and the thread then simply ends.
            if (client < 0)
                return;
            char buffer[4096];
            (void)::recv(client, buffer, sizeof buffer, 0);
            // After the optional delay the client may already have given up. MSG_NOSIGNAL keeps
            // that send from raising SIGPIPE and ending the test process.
            if (delayMs)
                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            (void)::send(client, response.constData(), size_t(response.size()), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    // Shutting down the listening socket wakes a thread still blocked in accept, so join does not
    // hang when no client ever came.
    ~OneShotServer()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::thread m_thread;
};

QByteArray httpAnswer(const QByteArray &status, const QByteArray &body)
{
    return "HTTP/1.0 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Binds to a kernel-chosen port and closes it again, so nothing is listening there when the port
// number is returned.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

class TestNetworkUtils : public QObject {
    Q_OBJECT
    QTemporaryDir home;

private Q_SLOTS:
    void init() { qputenv("VARENDO_HOME", home.path().toUtf8()); }
    void cleanup() { qunsetenv("VARENDO_HOME"); }

    void publicIpWithoutServiceIsEmpty()
    {
        QVERIFY(InstallationSettings::setValue("Network", "PublicIpService", ""));
        QElapsedTimer t;
        t.start();
        QCOMPARE(GetPublicIP(), QString());
        QVERIFY(t.elapsed() < 100);
    }

    void publicIp_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address") << httpAnswer("200 OK", "85.105.12.7\n") << 0 << "85.105.12.7";
        // A 25-character body comes back cut to its first 20 characters.
        QTest::newRow("first 20 characters") << httpAnswer("200 OK", "1234567890123456789012345") << 0
                                             << "12345678901234567890";
        QTest::newRow("server error") << httpAnswer("500 Internal Server Error", "oops") << 0 << "";
        // The answer arrives 3.5 s late. An empty result within 4 s shows the call stopped waiting
        // and did not use that answer.
        QTest::newRow("no answer in time") << httpAnswer("200 OK", "1.2.3.4") << 3500 << "";
    }
    void publicIp()
    {
        QFETCH(QByteArray, response);
        QFETCH(int, delayMs);
        QFETCH(QString, expected);
        OneShotServer server(response, delayMs);
        QVERIFY(InstallationSettings::setValue("Network", "PublicIpService",
                                               QStringLiteral("http://127.0.0.1:%1/ip").arg(server.port())));
        QElapsedTimer t;
        t.start();
        QCOMPARE(GetPublicIP(), expected);
        QVERIFY(t.elapsed() < 4000);
    }

    void portTest()
    {
        // An empty response makes the server just accept and close, which is enough for a
        // connection check.
        OneShotServer server{QByteArray()};
        QVERIFY(PortIsOpen("127.0.0.1", server.port()));
        QVERIFY(!PortIsOpen("127.0.0.1", freePort()));
        // An empty host, port 0 and a name under the reserved .invalid domain must all report
        // closed rather than throw.
        QVERIFY(!PortIsOpen("", 80));
        QVERIFY(!PortIsOpen("127.0.0.1", 0));
        QVERIFY(!PortIsOpen("no-such-host.invalid", 80));
    }
};

QTEST_GUILESS_MAIN(TestNetworkUtils)
#include "test_network_utils.moc"
