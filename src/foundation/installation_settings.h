#pragma once

#include <QString>

namespace varendo {

// The installation's settings: installation.ini in the program folder (it takes the place the
// Windows registry had). Keys:
//   [Database] Engine      "embedded" (default) or "odbc"
//              UserName    database login name   } Triple DES form (EncryptSetting with the
//              Password    database password     } connection pass phrase of TProperties)
//              Database    database (catalog) name }
//              OdbcDriver  ODBC driver name, default "FreeTDS"
//   [Mail]     Server, Port (default 587), Sender, Recipient, UserName
//              Password    mail account password, text-encoded form (EncodeText)
//   [Update]   Url, UserName
//              Password    update server password, text-encoded form (EncodeText)
//   [Network]  PublicIpService  address of the public-IP echo service (empty: no lookup)
//   [Program]  Company     company code for the per-company layout and update folder (default empty)
//   [SOFTWARE\...]          values written through WriteRegistryValue (for example the SQL client alias)
class InstallationSettings {
public:
    static constexpr const char *FileName = "installation.ini";

    static QString value(const QString &section, const QString &key, const QString &defaultValue = QString());
    static bool setValue(const QString &section, const QString &key, const QString &value);
};

// Registry writes of the program land in installation.ini: section "SOFTWARE" + keyPath (keyPath begins
// with "\"), name = valueName. False when the file cannot be written.
bool WriteRegistryValue(const QString &keyPath, const QString &valueName, const QString &value);

} // namespace varendo
