/*
 * Routes installation settings to the ini file named by FileName in the program folder, and stores
 * registry writes there as sections under SOFTWARE.
 */
#include "installation_settings.h"

#include "ini_file.h"

namespace varendo {

QString InstallationSettings::value(const QString &section, const QString &key, const QString &defaultValue)
{
    return ReadIniValue(QLatin1String(FileName), section, key, defaultValue);
}

bool InstallationSettings::setValue(const QString &section, const QString &key, const QString &value)
{
    return WriteIniValue(QLatin1String(FileName), section, key, value);
}

bool WriteRegistryValue(const QString &keyPath, const QString &valueName, const QString &value)
{
    // Example: keyPath "\Alias" and keyPath "Alias" both give the section "SOFTWARE\Alias".
    QString section = QStringLiteral("SOFTWARE");
    if (!keyPath.startsWith(QLatin1Char('\\')))
        section += QLatin1Char('\\');
    section += keyPath;
    return InstallationSettings::setValue(section, valueName, value);
}

} // namespace varendo
