/*
 * Gathers the identifiers a workstation reports about itself by reading Linux system files and the
 * network interfaces. Each Read* function works alone and falls back to an empty text, or for the
 * disk to the root device's path, when its source is missing. The two helpers in the anonymous
 * namespace do the file parsing. ReadWorkstationInfo calls the four local readers and, only when
 * asked, GetPublicIP.
 */
#include "workstation_info.h"

#include "network_utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStorageInfo>

namespace varendo {

namespace {

// An unreadable or missing file gives an empty text; only the first line is read, and trimming
// drops its line break.
QString readFirstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(f.readLine()).trimmed();
}

// The value of `key` in a "key<sep>value" text file (first match).
QString readKeyed(const QString &path, const QString &key, QChar separator)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    // Each line is split at the first separator only, so a value may itself contain the separator.
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine());
        const int sep = int(line.indexOf(separator));
        if (sep < 0)
            continue;
        // Both sides are trimmed, so "model name\t: X" in /proc/cpuinfo matches the key "model
        // name" and gives "X".
        if (line.left(sep).trimmed() == key) {
            QString v = line.mid(sep + 1).trimmed();
            // One pair of matching outer quotes is removed: "Example OS 1" in quotes gives Example
            // OS 1. A lone quote character, or mismatched quotes, is kept as it is.
            if (v.size() >= 2 && (v.startsWith(u'"') || v.startsWith(u'\'')) && v.endsWith(v.at(0)))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return QString();
}

} // namespace

QString ReadHddId()
{
    QString id = readFirstLine(QStringLiteral("/etc/machine-id"));
    if (!id.isEmpty())
        return id;
    // The root file system's device, looked up among the stable disk ids.
    const QString device = QString::fromUtf8(QStorageInfo::root().device());
    const QDir byId(QStringLiteral("/dev/disk/by-id"));
    // Entries come sorted by name, so when several ids resolve to the root device the
    // alphabetically first one is returned.
    const QStringList entries = byId.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : entries) {
        // Both sides are canonicalised, so a by-id link and the device path match once the link is
        // resolved.
        if (QFileInfo(byId.filePath(e)).canonicalFilePath() == QFileInfo(device).canonicalFilePath())
            return e;
    }
    // Without a matching id, or without the by-id directory, the raw device path is the
    // identifier.
    return device;
}

QString ReadCpuId()
{
    // Only the first "model name" line is returned, so on a machine with several processors it is
    // the first one's model.
    return readKeyed(QStringLiteral("/proc/cpuinfo"), QStringLiteral("model name"), u':');
}

QString ReadProductId()
{
    // /etc/os-release wins; /usr/lib/os-release is read only when the first gives no PRETTY_NAME.
    QString name = readKeyed(QStringLiteral("/etc/os-release"), QStringLiteral("PRETTY_NAME"), u'=');
    if (name.isEmpty())
        name = readKeyed(QStringLiteral("/usr/lib/os-release"), QStringLiteral("PRETTY_NAME"), u'=');
    return name;
}

QString ReadLanIp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    // The result depends on the order in which the interfaces are listed. IPv6 addresses, loopback
    // interfaces and interfaces that are down are skipped, and the first IPv4 address found wins.
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                return a.toString();
        }
    }
    return QString();
}

WorkstationInfo ReadWorkstationInfo(bool withPublicIp)
{
    WorkstationInfo info;
    info.hddId = ReadHddId();
    info.cpuId = ReadCpuId();
    info.productId = ReadProductId();
    info.lanIp = ReadLanIp();
    // Only this field may involve the network; the other four are read locally.
    if (withPublicIp)
        info.wanIp = GetPublicIP();
    return info;
}

} // namespace varendo
