#pragma once
// Connection pieces of the central database and of the ERP database, the application-name tag, and
// the connection-string texts. The texts hold the password: they are for diagnostics in code only and
// must never be logged or shown; RedactSecrets() gives the form any message may carry.

#include "statement_engine.h"

#include <QString>

namespace varendo {

class TProperties;

// The tag the server tells workstations and versions apart by: "12345.t2.v1.0.0.0".
QString ApplicationNameTag(const QString &userCode, int terminalNo, const QString &version);
inline constexpr const char *BannerApplicationName = "banner";
inline constexpr const char *NetsisApplicationName = "B2B";

// The connection-string texts of the three links, built from their pieces (host, port, database, login, password, tag).
// main:   Provider=SQLOLEDB.1;...;User ID=<u>;Initial Catalog=<db>;Data Source=<host>,<port>;Password=<p>;Application Name=<tag>
// banner: the same with Application Name=banner
// ERP:    no port part, Application Name=B2B
QString MainConnectionString(const ConnectionSpec &spec);
QString BannerConnectionString(const ConnectionSpec &spec);
QString NetsisConnectionString(const ConnectionSpec &spec);

// Replaces the values of Password=, PWD= and Pwd= attributes (up to ";" or a closing brace) with "***".
QString RedactSecrets(const QString &text);

// installation.ini [Database] Engine: "odbc" selects the ODBC link, anything else the embedded server.
ConnectionSpec::Kind EngineKindFromSettings(const TProperties &props);

// The main connection: HostName, Port, decrypted login name, password and database name, the tag.
// Throws SettingError when a protected value does not decrypt or the port is not a number.
ConnectionSpec MainConnectionSpec(const TProperties &props, const QString &applicationName);
// The banner workers' connection: the main pieces with the tag "banner".
ConnectionSpec BannerConnectionSpec(const ConnectionSpec &mainSpec);
// The ERP database: vtHostName, AktarimSirketi, vtUserName, vtPassword, no port, tag "B2B". With the
// embedded server the ERP tables live in the central database itself, so the main pieces are used.
ConnectionSpec NetsisConnectionSpec(const TProperties &props, const ConnectionSpec &mainSpec);

} // namespace varendo
