// varendo-db: creates the embedded central database and runs statements against it.
#include "db_error.h"
#include "embedded_server.h"
#include "procedure_registry.h"
#include "properties.h"
#include "ini_file.h"
#include "protected_values.h"
#include "update_signature.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

using namespace varendo;
using namespace varendo::server;

namespace {

// Printed whole by usage(): on stdout with exit code 0 when help was asked for, otherwise on
// stderr with exit code 2 for a missing command, an unknown command or a malformed command line.
const char *const Usage = R"(Usage:
  varendo-db create DIR [--scale N] [--products N] [--customers N] [--schema-only] [--force]
                        [--database NAME] [--login NAME] [--password TEXT]
      Builds DIR/<database>.sqlite (schema and demo data; progress on stderr) and writes the
      installation settings into DIR (Ayarlar.ini, installation.ini) so that the program started with
      VARENDO_HOME=DIR uses it. Defaults: database VARENDO, login varendo, password VarendoDemo2026.
      --force replaces an existing database file.

  varendo-db exec DIR STATEMENT [NAME=VALUE ...]
      Runs one statement in the client's dialect (T-SQL text with :NAME parameters, or
      "EXEC ap_X :A,:B") and prints the rows tab-separated under a header line.
      STATEMENT "@ap_X" runs ap_X as a stored-procedure command: its declared parameters are fetched,
      set from NAME=VALUE, and the output values are printed as "@NAME=value" lines after the rows.
      A value is text; NAME:int=5, NAME:real=1.5, NAME:bool=1, NAME:date=2026-12-12,
      NAME:datetime=2026-12-12T10:00:00 and NAME:null= give other types.
      A failing statement prints the server's message on stderr and exits with 1.

  varendo-db procs DIR
      Lists the registered procedures with their parameters.

  varendo-db workstation DIR [--terminal N] [--mode customer|salesperson] [--user CODE]
      Sets the workstation identity the program logs in with (installation.ini [Workstation]).
      "create" sets terminal 1, customer mode, user DEMO01; salesperson P01 or staff DESTEK need
      --mode salesperson --user P01 (or DESTEK).

  varendo-db update-keys DIR
      Makes a new update signing key pair: the private key goes to DIR/update-signing.key (readable
      by its owner only; keep it with the distributor, never on a workstation), the public key into
      DIR/installation.ini [Update] PublicKey. "create" does this for the demo installation.

  varendo-db sign-update KEYFILE INFOFILE
      Signs a release: writes INFOFILE.sig (the Ed25519 signature of the update information file
      varendo.inf, which names the package and its SHA-256) with the private key in KEYFILE.

  The login, password and database name are read from the installation settings in DIR.
)";

// Built on first use and shared by every command; the buffered text reaches the terminal only when
// flushed, which main does before returning.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Declared ahead because workstation() and updateKeys() return through usage() before its
// definition further down.
int usage(int code);

// A new signing key pair: the private half in DIR/update-signing.key, the public half in the
// installation settings of DIR.
void makeUpdateKeys(const QString &dir)
{
    // An empty private key is taken as the generator's failure, so nothing is written in that
    // case.
    const UpdateKeyPair keys = GenerateUpdateKeyPair();
    if (keys.privateKey.isEmpty())
        throw DbError(QStringLiteral("Cannot make an update signing key"));
    QFile key(QDir(dir).filePath(QStringLiteral("update-signing.key")));
    // The old key file is removed so a new file is created; it is opened, narrowed to owner read
    // and write, and only then gets the base64 key, and the || chain stops at the first step that
    // fails.
    QFile::remove(key.fileName());
    if (!key.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !key.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || key.write(keys.privateKey.toBase64() + '\n') <= 0)
        throw DbError(QStringLiteral("Cannot write %1").arg(key.fileName()));
    // The public half goes in base64 under [Update] PublicKey; the private key file is already
    // written when this runs.
    if (!WriteIniFile(QDir(dir).filePath(QStringLiteral("installation.ini")), QStringLiteral("Update"),
                      QStringLiteral("PublicKey"), QString::fromLatin1(keys.publicKey.toBase64())))
        throw DbError(QStringLiteral("Cannot write the public key into the installation settings of %1").arg(dir));
}

int updateKeys(const QStringList &args)
{
    // Exactly one argument, DIR; anything else prints the usage and exits with 2.
    if (args.size() != 1)
        return usage(2);
    makeUpdateKeys(QFileInfo(args.at(0)).absoluteFilePath());
    // The message shows DIR as typed, while the key itself was written under the absolute path.
    err() << QStringLiteral("Update signing key written to %1; public key in its installation.ini")
                 .arg(QDir(args.at(0)).filePath(QStringLiteral("update-signing.key")))
          << '\n';
    return 0;
}

int signUpdate(const QStringList &args)
{
    // Takes KEYFILE then INFOFILE, in that order.
    if (args.size() != 2)
        return usage(2);
    QFile keyFile(args.at(0));
    if (!keyFile.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1").arg(args.at(0)));
    // The whole file text is handed to UpdateKeyFromText, which reads the base64 line written by
    // makeUpdateKeys; an empty result means the file holds no usable key.
    const QByteArray key = UpdateKeyFromText(QString::fromLatin1(keyFile.readAll()));
    if (key.isEmpty())
        throw DbError(QStringLiteral("%1 is not an update signing key").arg(args.at(0)));
    QString error;
    // SignUpdateInfoFile reports its reason through `error`, which becomes the DbError message
    // that main prints with exit code 1.
    if (!SignUpdateInfoFile(args.at(1), key, &error))
        throw DbError(error);
    // The signature lands next to INFOFILE, under its name plus kUpdateSignatureSuffix.
    err() << QStringLiteral("Signed: %1%2").arg(args.at(1), QLatin1String(kUpdateSignatureSuffix)) << '\n';
    return 0;
}

// The identity the program reads before its login dialog: terminal number, login mode (0 salesperson,
// 1 customer) and the user code.
bool writeWorkstation(const QString &dir, int terminal, int loginMode, const QString &userCode)
{
    // The three keys share the [Workstation] section; the && chain stops at the first write that
    // fails and then returns false.
    const QString file = QDir(dir).filePath(QStringLiteral("installation.ini"));
    const QString section = QStringLiteral("Workstation");
    return WriteIniFile(file, section, QStringLiteral("Terminal"), QString::number(terminal))
        && WriteIniFile(file, section, QStringLiteral("LoginMode"), QString::number(loginMode))
        && WriteIniFile(file, section, QStringLiteral("UserCode"), userCode);
}

int workstation(const QStringList &args)
{
    if (args.isEmpty())
        return usage(2);
    const QString dir = args.at(0);
    // Only an existing installation is changed; the check looks for the installation.ini file
    // itself.
    if (!QFileInfo(QDir(dir).filePath(QStringLiteral("installation.ini"))).isFile())
        throw DbError(QStringLiteral("No installation in %1 (run \"varendo-db create\" first)").arg(dir));
    // Options not given fall back to the same identity "create" writes, not to what the file holds
    // now.
    int terminal = 1;
    int mode = 1;
    QString user = QStringLiteral("DEMO01");
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // `next` is empty when no argument follows, so an option without its value falls through
        // to usage(2).
        const QString next = i + 1 < args.size() ? args.at(i + 1) : QString();
        if (a == u"--terminal" && !next.isEmpty()) {
            bool ok = false;
            terminal = next.toInt(&ok);
            // Non-numeric text gives ok false; e.g. "--terminal 13" and "--terminal x" both throw.
            if (!ok || terminal < 1 || terminal > 12)
                throw DbError(QStringLiteral("The terminal number must be 1 to 12"));
            ++i;
        } else if (a == u"--mode" && (next == u"customer" || next == u"salesperson")) {
            // The stored code is 1 for customer and 0 for salesperson, as writeWorkstation
            // expects.
            mode = next == u"customer" ? 1 : 0;
            ++i;
        } else if (a == u"--user" && !next.trimmed().isEmpty()) {
            // The code is trimmed and upper-cased, so " p01 " is stored as "P01".
            user = next.trimmed().toUpper();
            ++i;
        } else {
            return usage(2);
        }
    }
    if (!writeWorkstation(dir, terminal, mode, user))
        throw DbError(QStringLiteral("Cannot write the workstation identity into %1").arg(dir));
    err() << QStringLiteral("Workstation: terminal %1, %2 login, user %3\n")
                 .arg(terminal)
                 .arg(mode == 1 ? QStringLiteral("customer") : QStringLiteral("salesperson"))
                 .arg(user);
    return 0;
}

int usage(int code)
{
    (code == 0 ? out() : err()) << Usage;
    return code;
}

// Words for the procs listing: both integer widths read "int", both floating types "real", and
// every type not named below reads "text".
QString typeName(QMetaType::Type t)
{
    switch (t) {
    case QMetaType::Int:
    case QMetaType::LongLong: return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float: return QStringLiteral("real");
    case QMetaType::Bool: return QStringLiteral("flag");
    case QMetaType::QDate: return QStringLiteral("date");
    case QMetaType::QDateTime: return QStringLiteral("datetime");
    case QMetaType::QByteArray: return QStringLiteral("blob");
    default: return QStringLiteral("text");
    }
}

// NAME[:type]=VALUE
bool parseAssignment(const QString &arg, QString &name, QVariant &value)
{
    // A negative index (no '=') or 0 (empty name, as in "=5") is rejected.
    const qsizetype eq = arg.indexOf(u'=');
    if (eq <= 0)
        return false;
    name = arg.left(eq);
    const QString text = arg.mid(eq + 1);
    QString type;
    // The search starts at 1 so a leading ':' is kept as a prefix: ":A:int=5" gives name ":A" and
    // type "int", and the prefix is stripped next, leaving "A".
    if (const qsizetype colon = name.indexOf(u':', 1); colon > 0) {
        type = name.mid(colon + 1).toLower();
        name = name.left(colon);
    }
    if (name.startsWith(u':') || name.startsWith(u'@'))
        name = name.mid(1);
    // Conversions do not check the text: "x" as int gives 0 and an unparsable date gives an
    // invalid QDate; only an unknown type name returns false.
    if (type.isEmpty() || type == u"text")
        value = text;
    else if (type == u"int")
        value = text.toLongLong();
    else if (type == u"real")
        value = text.toDouble();
    else if (type == u"bool")
        value = text == u"1" || text.compare(u"true", Qt::CaseInsensitive) == 0;
    else if (type == u"date")
        value = QDate::fromString(text, Qt::ISODate);
    else if (type == u"datetime")
        value = QDateTime::fromString(text, Qt::ISODate);
    else if (type == u"null")
        value = QVariant();
    else
        return false;
    return true;
}

QString cell(const QVariant &v)
{
    // Both a null and an invalid QVariant print as NULL, so SQL NULLs and unset output parameters
    // look the same.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    // Doubles use 15 significant digits, so 0.1 prints as "0.1" rather than its longer binary
    // expansion.
    QString s = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15) : v.toString();
    // Tabs and line breaks inside a value become spaces so each row stays one line with
    // tab-separated columns.
    s.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return s;
}

void printRows(const RowSet &rows)
{
    // A result without columns prints nothing, not even a header line.
    if (rows.columnCount() == 0)
        return;
    out() << rows.columns().join(u'\t') << '\n';
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << cell(rows.value(r, c));
        out() << cells.join(u'\t') << '\n';
    }
}

// The connection values the installation in DIR points at.
ConnectionSpec installationSpec(const QString &dir)
{
    // The absolute DIR is put in VARENDO_HOME before TProperties is built, as the usage text says
    // the program itself is pointed at an installation.
    qputenv("VARENDO_HOME", QFileInfo(dir).absoluteFilePath().toLocal8Bit());
    if (!QFileInfo::exists(QDir(dir).filePath(QStringLiteral("installation.ini"))))
        throw DbError(QStringLiteral("No installation settings in %1 (run \"varendo-db create %1\" first).").arg(dir));
    TProperties props;
    ConnectionSpec spec;
    spec.kind = ConnectionSpec::Kind::Embedded;
    try {
        spec.host = props.HostName();
        spec.userName = props.DatabaseUserName();
        spec.password = props.DatabasePassword();
        spec.database = props.DatabaseName();
    } catch (const SettingError &e) {
        throw DbError(QStringLiteral("The installation settings in %1 cannot be read: %2").arg(dir, e.message()));
    }
    // With no host in the settings, the installation directory itself is used.
    if (spec.host.isEmpty())
        spec.host = QFileInfo(dir).absoluteFilePath();
    spec.applicationName = QStringLiteral("varendo-db");
    spec.timeoutSeconds = 5;
    return spec;
}

int create(const QStringList &args)
{
    if (args.isEmpty())
        return usage(2);
    // The absolute path is what ends up as the host in the installation settings.
    const QString dir = QFileInfo(args.at(0)).absoluteFilePath();
    EmbeddedServer::CreateOptions options;
    QString database = QStringLiteral("VARENDO"), login = QStringLiteral("varendo"),
            password = QStringLiteral("VarendoDemo2026");
    bool force = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Consumes the argument after the option by advancing the loop's i; an option at the end
        // of the line throws.
        auto next = [&]() -> QString {
            if (i + 1 >= args.size())
                throw DbError(QStringLiteral("%1 needs a value").arg(a));
            return args.at(++i);
        };
        if (a == u"--scale")
            options.scale = qMax(1, next().toInt());
        else if (a == u"--products")
            options.products = next().toInt();
        else if (a == u"--customers")
            options.customers = next().toInt();
        else if (a == u"--schema-only")
            options.demoData = false;
        else if (a == u"--force")
            force = true;
        else if (a == u"--database")
            database = next();
        else if (a == u"--login")
            login = next();
        else if (a == u"--password")
            password = next();
        else
            return usage(2);
    }
    // The name becomes a file name in DIR, so separators and a leading dot are refused.
    if (database.isEmpty() || database.contains(u'/') || database.contains(u'\\') || database.startsWith(u'.'))
        throw DbError(QStringLiteral("Invalid database name: %1").arg(database));
    const QString file = QDir(dir).filePath(database + QStringLiteral(".sqlite"));
    // Besides the database, SQLite's write-ahead log and shared-memory files are removed, so none
    // left from the old file lies next to the new one.
    if (force) {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-wal"));
        QFile::remove(file + QStringLiteral("-shm"));
    }
    QElapsedTimer timer;
    timer.start();
    int lastPercent = -1;
    // A repeated percentage is dropped except 100: calls (5,"a"), (5,"b"), (6,"c") print "a" and
    // "c", while every step reported at 100 is printed.
    options.progress = [&](int percent, const QString &step) {
        if (percent == lastPercent && percent != 100)
            return;
        lastPercent = percent;
        err() << QStringLiteral("[%1%] %2").arg(percent, 3).arg(step) << '\n';
        err().flush();
    };
    EmbeddedServer::createDatabase(file, login, password, options);

    InstallationValues values;
    values.engine = QStringLiteral("embedded");
    values.host = dir;
    values.userName = login;
    values.password = password;
    values.database = database;
    // The workstation identity written here is the same default the workstation command falls back
    // to.
    if (!WriteInstallation(dir, values) || !writeWorkstation(dir, 1, 1, QStringLiteral("DEMO01")))
        throw DbError(QStringLiteral("Cannot write the installation settings into %1").arg(dir));
    // The demo installation also gets its own update key pair, so "create" leaves DIR ready for
    // sign-update.
    makeUpdateKeys(dir); // the demo distributor's key pair
    err() << QStringLiteral("Created %1 in %2 s; installation settings written to %3")
                 .arg(file)
                 .arg(timer.elapsed() / 1000.0, 0, 'f', 1)
                 .arg(dir)
          << '\n';
    return 0;
}

int exec(const QStringList &args)
{
    if (args.size() < 2)
        return usage(2);
    // Settings are read before any parameter is parsed, so a missing installation fails first.
    const ConnectionSpec spec = installationSpec(args.at(0));
    const QString statement = args.at(1);
    QVariantHash params;
    // The hash feeds the plain statement; the ordered list feeds the procedure form, where a
    // repeated name is assigned twice and the last value stays.
    QList<QPair<QString, QVariant>> ordered;
    for (int i = 2; i < args.size(); ++i) {
        QString name;
        QVariant value;
        if (!parseAssignment(args.at(i), name, value)) {
            err() << "Invalid parameter: " << args.at(i) << '\n';
            return 2;
        }
        params.insert(name, value);
        ordered.append({name, value});
    }
    auto engine = EmbeddedServer::open(spec, QStringLiteral("varendo-db"));
    if (statement.startsWith(u'@')) {
        const QString procedure = statement.mid(1).trimmed();
        QList<ProcParam> list = engine->procedureParameters(procedure);
        for (const auto &[name, value] : ordered) {
            bool found = false;
            for (ProcParam &p : list) {
                // Declared names carry a leading '@', skipped by mid(1); the compare ignores case
                // and sets every parameter that matches.
                if (QStringView(p.name).mid(1).compare(name, Qt::CaseInsensitive) == 0) {
                    p.value = value;
                    found = true;
                }
            }
            if (!found)
                throw DbError(QStringLiteral("@%1 is not a parameter for procedure %2.").arg(name, procedure));
        }
        const RowSet rows = engine->callProcedure(procedure, list);
        printRows(rows);
        // Output and in-out parameters are printed after the rows, each under its declared name,
        // e.g. "@Total=12".
        for (const ProcParam &p : list)
            if (p.direction != ParamDirection::Input)
                out() << p.name << '=' << cell(p.value) << '\n';
    } else {
        const RowSet rows = engine->execute(statement, params);
        printRows(rows);
        // The count goes to stderr only for statements without a result and a non-negative count,
        // so stdout holds just rows.
        if (rows.columnCount() == 0 && engine->rowsAffected() >= 0)
            err() << QStringLiteral("(%1 rows affected)").arg(engine->rowsAffected()) << '\n';
    }
    engine->close();
    return 0;
}

int procs(const QStringList &args)
{
    if (args.isEmpty())
        return usage(2);
    // The file must open with the installation's login, as for exec.
    const ConnectionSpec spec = installationSpec(args.at(0));
    auto engine = EmbeddedServer::open(spec, QStringLiteral("varendo-db"));
    // Lists every registered procedure; each line reads like "name(@A int, @B text OUTPUT = NULL)
    // writes".
    for (const ProcedureDef *d : ProcedureRegistry::instance().all()) {
        QStringList params;
        for (const ProcParamDecl &p : d->params) {
            QString text = u'@' + p.name + u' ' + typeName(p.type);
            if (p.direction == ParamDirection::Output)
                text += QStringLiteral(" OUTPUT");
            else if (p.direction == ParamDirection::InputOutput)
                text += QStringLiteral(" INOUT");
            // Text defaults are shown in single quotes, null ones as NULL, the rest through
            // cell().
            if (p.hasDefault)
                text += QStringLiteral(" = ")
                        + (p.defaultValue.isNull()                        ? QStringLiteral("NULL")
                           : p.defaultValue.typeId() == QMetaType::QString ? u'\'' + p.defaultValue.toString() + u'\''
                                                                           : cell(p.defaultValue));
            params << text;
        }
        out() << d->name << '(' << params.join(QStringLiteral(", ")) << ')' << (d->writes() ? " writes" : "") << '\n';
    }
    engine->close();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // No arguments exits with 2 after the usage; an explicit help request exits with 0.
    if (args.isEmpty() || args.at(0) == u"--help" || args.at(0) == u"-h" || args.at(0) == u"help")
        return usage(args.isEmpty() ? 2 : 0);
    // The command word is taken off so every handler sees DIR or KEYFILE as its first argument.
    const QString command = args.takeFirst();
    int code;
    // A DbError or any other std::exception ends the command with its message on stderr and exit
    // code 1.
    try {
        if (command == u"create")
            code = create(args);
        else if (command == u"exec")
            code = exec(args);
        else if (command == u"procs")
            code = procs(args);
        else if (command == u"workstation")
            code = workstation(args);
        else if (command == u"update-keys")
            code = updateKeys(args);
        else if (command == u"sign-update")
            code = signUpdate(args);
        else
            code = usage(2);
    } catch (const DbError &e) {
        // The rows already buffered for stdout are written before the message, so on a shared
        // terminal the error follows the output it interrupted.
        out().flush();
        err() << e.message() << '\n';
        code = 1;
    } catch (const std::exception &e) {
        out().flush();
        err() << e.what() << '\n';
        code = 1;
    }
    // The static streams buffer their text, so both are flushed before the process exits.
    out().flush();
    err().flush();
    return code;
}
