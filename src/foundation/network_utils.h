#pragma once

#include <QString>

namespace varendo {

// The workstation's public address: HTTP GET of the echo service named by installation.ini
// [Network] PublicIpService (plain-text answer), at most 3 seconds, the first 20 characters of the
// answer trimmed. Empty when no service is set or on any failure.
QString GetPublicIP();

// True when a TCP connection to host:port opens within `timeoutMs` (it is closed at once).
bool PortIsOpen(const QString &host, int port, int timeoutMs = 3000);

} // namespace varendo
