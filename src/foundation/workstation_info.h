#pragma once
// The workstation identifiers the login sends to the server (plain texts; empty when unknown).

#include <QString>

namespace varendo {

struct WorkstationInfo {
    QString hddId;     // /etc/machine-id, else the root disk's serial or id
    QString cpuId;     // "model name" of /proc/cpuinfo
    QString productId; // PRETTY_NAME of /etc/os-release
    QString lanIp;     // first non-loopback IPv4 address of an interface that is up
    QString wanIp;     // GetPublicIP() (empty when no echo service is set or it fails)
};

// Reads the local identifiers; `withPublicIp` also asks the public-address echo service.
WorkstationInfo ReadWorkstationInfo(bool withPublicIp = true);

QString ReadHddId();
QString ReadCpuId();
QString ReadProductId();
QString ReadLanIp();

} // namespace varendo
