/*
 * Two reachability probes that never throw. GetPublicIP fetches a short plain-text answer from the
 * configured echo service through the curlrt wrappers. PortIsOpen tries a blocking TCP connect.
 * Either one reports failure as an empty string or false.
 */
#include "network_utils.h"

#include "installation_settings.h"

#include <QTcpSocket>

#include "curl_runtime.h"

namespace varendo {

namespace {

// The curl write callback keeps at most 4096 bytes in total in the QByteArray given as WRITEDATA.
// It still returns the full byte count, because returning less makes curl abort the transfer with
// a write error.
size_t collect(char *data, size_t size, size_t count, void *user)
{
    auto *out = static_cast<QByteArray *>(user);
    const size_t n = size * count;
    if (out->size() < 4096) // the answer is one short line; ignore anything beyond
        out->append(data, qsizetype(qMin<size_t>(n, size_t(4096 - out->size()))));
    return n;
}

} // namespace

QString GetPublicIP()
{
    const QString url = InstallationSettings::value(QStringLiteral("Network"), QStringLiteral("PublicIpService"));
    if (url.trimmed().isEmpty())
        return QString();
    CURL *curl = curlrt::easy_init();
    if (!curl)
        return QString();
    QByteArray answer;
    const QByteArray address = url.trimmed().toUtf8();
    curlrt::easy_setopt(curl, CURLOPT_URL, address.constData());
    // Only http and https are accepted for the configured address.
    curlrt::easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curlrt::easy_setopt(curl, CURLOPT_TIMEOUT_MS, 3000L);
    curlrt::easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curlrt::easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curlrt::easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curlrt::easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curlrt::easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curlrt::easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curlrt::easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode rc = curlrt::easy_perform(curl);
    // The handle is released before the result code is checked, so every path after a successful
    // easy_init frees it.
    curlrt::easy_cleanup(curl);
    if (rc != CURLE_OK)
        return QString();
    // Keeps the first 20 characters before trimming, so a trailing newline or spaces in that span
    // are dropped and any longer answer is cut.
    return QString::fromUtf8(answer).left(20).trimmed();
}

bool PortIsOpen(const QString &host, int port, int timeoutMs)
{
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host, quint16(port));
    const bool open = socket.waitForConnected(timeoutMs);
    // abort drops the connection at once without a graceful close, so the probe leaves no socket
    // open.
    socket.abort();
    return open;
}

} // namespace varendo
