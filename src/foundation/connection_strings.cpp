/*
 * Builds the pieces of the three database links from the settings and turns them into
 * connection-string texts. The main spec is built first from TProperties; the banner and ERP specs
 * start as copies of it and change only what differs, so callers pass the main spec in. Every text
 * starts with one provider part that holds the login, catalog, data source and password, and each
 * link adds its own Application Name.
 */
#include "connection_strings.h"

#include "properties.h"

#include <QRegularExpression>

namespace varendo {

namespace {

// The data source is a parameter because the ERP text uses the bare host, while the other two use
// "host,port".
QString providerPart(const ConnectionSpec &spec, const QString &dataSource)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=True;Auto Translate=False;User ID=") + spec.userName
           + QStringLiteral(";Initial Catalog=") + spec.database + QStringLiteral(";Data Source=") + dataSource
           + QStringLiteral(";Password=") + spec.password;
}

// With host "srv" and port 1433 this gives "srv,1433".
QString withPort(const ConnectionSpec &spec)
{
    return spec.host + QStringLiteral(",") + QString::number(spec.port);
}

} // namespace

QString ApplicationNameTag(const QString &userCode, int terminalNo, const QString &version)
{
    return userCode + QStringLiteral(".t") + QString::number(terminalNo) + QStringLiteral(".v") + version;
}

QString MainConnectionString(const ConnectionSpec &spec)
{
    return providerPart(spec, withPort(spec)) + QStringLiteral(";Application Name=") + spec.applicationName;
}

QString BannerConnectionString(const ConnectionSpec &spec)
{
    return providerPart(spec, withPort(spec)) + QStringLiteral(";Application Name=") + QLatin1String(BannerApplicationName);
}

QString NetsisConnectionString(const ConnectionSpec &spec)
{
    return providerPart(spec, spec.host) + QStringLiteral(";Application Name=") + QLatin1String(NetsisApplicationName);
}

// Example: "User ID=a; pwd = x;Data Source=s" becomes "User ID=a; pwd = ***;Data Source=s". Group
// 2 keeps the spaces around "=". A braced value such as "{a;b}}c}" is replaced as a whole, and a
// brace that is never closed runs to the end of the text.
QString RedactSecrets(const QString &text)
{
    // A value is either {braced, with }} inside} or runs to the next ";" (or the end of the text).
    static const QRegularExpression re(
        QStringLiteral("\\b(Password|PWD)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}?|[^;\\r\\n]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(re, QStringLiteral("\\1\\2***"));
    return out;
}

ConnectionSpec::Kind EngineKindFromSettings(const TProperties &props)
{
    // The value is trimmed and compared case-insensitively, so " ODBC " selects ODBC, while an
    // empty value selects the embedded server.
    return props.DatabaseEngine().trimmed().compare(QLatin1String("odbc"), Qt::CaseInsensitive) == 0
               ? ConnectionSpec::Kind::Odbc
               : ConnectionSpec::Kind::Embedded;
}

ConnectionSpec MainConnectionSpec(const TProperties &props, const QString &applicationName)
{
    ConnectionSpec spec;
    spec.kind = EngineKindFromSettings(props);
    spec.userName = props.DatabaseUserName();
    spec.database = props.DatabaseName();
    spec.password = props.DatabasePassword();
    spec.host = props.HostName();
    spec.port = props.Port();
    spec.applicationName = applicationName;
    // The five-second timeout is fixed here and does not come from the settings.
    spec.timeoutSeconds = 5;
    return spec;
}

ConnectionSpec BannerConnectionSpec(const ConnectionSpec &mainSpec)
{
    ConnectionSpec spec = mainSpec;
    spec.applicationName = QLatin1String(BannerApplicationName);
    return spec;
}

ConnectionSpec NetsisConnectionSpec(const TProperties &props, const ConnectionSpec &mainSpec)
{
    ConnectionSpec spec = mainSpec;
    spec.applicationName = QLatin1String(NetsisApplicationName);
    // With the embedded server only the tag differs from the main link.
    if (mainSpec.kind == ConnectionSpec::Kind::Embedded)
        return spec;
    spec.host = props.vtHostName;
    // NetsisConnectionString writes the host without a port, so the copied port is zeroed.
    spec.port = 0;
    spec.database = props.AktarimSirketi;
    spec.userName = props.vtUserName;
    spec.password = props.vtPassword;
    return spec;
}

} // namespace varendo
