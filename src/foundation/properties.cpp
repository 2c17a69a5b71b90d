/*
 * Builds the single settings object and writes one installation's settings. The pass phrase is
 * derived at run time from the encoded program key, and every protected value is encrypted and
 * decrypted with it through the protected_values functions: the AES-form connection values in
 * Ayarlar.ini and the Triple DES-form database values in installation.ini. The constructor writes
 * to the files (host migration, client alias) before filling defaults, so building a TProperties
 * has side effects. HostName and Port read Ayarlar.ini on every call, while the database
 * credentials and mail password are captured once in the constructor. WriteInstallation produces
 * the forms these readers expect.
 */
#include "properties.h"

#include "ini_file.h"
#include "installation_settings.h"
#include "protected_values.h"
#include "text_codec.h"

#include <QDir>

#include <cstdint>

namespace varendo {

namespace {

// File and section names shared by the readers here and by WriteInstallation's section arguments.
const QString kAyarlar = QStringLiteral("Ayarlar.ini");
const QString kConnect = QStringLiteral("Connect");
const QString kDatabase = QStringLiteral("Database");

// Program key in the text encoding (16 characters, 12 bytes decoded).
const char kProgramKey[] = "my8GmkRlp7bhJctY";

// Pass-phrase constants: the 32-bit FNV-1a hash of the decoded program key is mixed with this key and
// the date below into 8 bytes; the 8 bytes in upper-case hexadecimal are the pass phrase.
const std::uint8_t kFixedKey[16] = {0x3A, 0x91, 0x5C, 0xE7, 0x08, 0xB4, 0x6F, 0x22,
                                    0xD9, 0x13, 0x7E, 0xA5, 0x40, 0xCB, 0x96, 0x5D};
const std::uint32_t kFixedDate = 20090317; // yyyymmdd

// Used only to build the client alias written by the constructor.
const char kAliasServer[] = "sql.torval.example";

} // namespace

const char *const TProperties::FormerHostValue = "CAdqOn3Q91IccUOvRF+TIJggE7VZVifOdmL2qS5CepE="; // sql-eski.torval.example
const char *const TProperties::CurrentHostValue = "MJLdbgRTu555qeA0AcZqBhQ4wrXKA5ufQacEigdUx+k="; // sql.torval.example
const char *const TProperties::DefaultPortValue = "cQqb2eL4i3ZVybDnFGCSXw=="; // 1433

QString TProperties::AliasServerAddress()
{
    return QString::fromLatin1(kAliasServer);
}

// Static and built only from file constants, so every call returns the same phrase. That is what
// lets values written by the set-up decrypt later, and lets WriteInstallation get the phrase
// without constructing a TProperties.
QString TProperties::ConnectionPassPhrase()
{
    const QString decoded = DecodeText(QString::fromLatin1(kProgramKey));
    // These are the standard FNV-1a offset basis and prime. Only the low byte of each decoded
    // character is hashed, so characters above 0xFF contribute just their low 8 bits.
    std::uint32_t hash = 2166136261u;
    for (QChar c : decoded) {
        hash ^= std::uint8_t(c.unicode());
        hash *= 16777619u;
    }
    QString phrase;
    for (int i = 0; i < 8; ++i) {
        // Byte i pairs key byte i with its mirror 15 - i, so all 16 key bytes feed the 8 output
        // bytes. For example, output byte 0 uses key bytes 0 and 15.
        std::uint8_t b = kFixedKey[i] ^ kFixedKey[15 - i];
        // Takes hash byte i % 4, so the four hash bytes are used twice, in order 0, 1, 2, 3, 0, 1,
        // 2, 3.
        b ^= std::uint8_t(hash >> (8 * (i % 4)));
        // Adds date byte (i + 1) % 4, one position ahead of the hash byte. The addition wraps
        // modulo 256.
        b = std::uint8_t(b + std::uint8_t(kFixedDate >> (8 * ((i + 1) % 4))));
        // Rotates left by 3 within 8 bits. For example, 0x81 becomes (0x408 | 0x04) truncated to
        // 0x0C.
        b = std::uint8_t((b << 3) | (b >> 5));
        // Two zero-padded upper-case hex digits per byte, so 0x0C gives "0C" and 8 bytes give 16
        // characters.
        phrase += QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return phrase;
}

// Uses the built-in key constant, not the FProgramKey field, so assigning that field leaves the
// phrase unchanged.
QString TProperties::PassPhrase() const
{
    return ConnectionPassPhrase();
}

TProperties::TProperties()
{
    // 1. A workstation still pointing at the former server moves to the current one.
    const QString host = ReadIniValue(kAyarlar, kConnect, QStringLiteral("Host"));
    // Comparing the stored text with the built-in protected form works because ECB with the same
    // phrase always gives the same Base64 for the same address. A stored value with extra
    // whitespace will not match and is left as it is.
    if (host == QLatin1String(FormerHostValue))
        WriteIniValue(kAyarlar, kConnect, QStringLiteral("Host"), QLatin1String(CurrentHostValue));

    // 2. The SQL Server client alias (TCP/IP, port 2500). There is no registry here: the value lands in
    // installation.ini, where it harms nothing; a failure is ignored as before.
    const QString alias = AliasServerAddress() + QLatin1String(",2500");
    // The result is discarded, so a failed write does not stop construction.
    WriteRegistryValue(QStringLiteral("\\Microsoft\\MSSQLServer\\Client\\ConnectTo"), alias,
                       QLatin1String("DBMSSOCN,") + alias);

    // 3. Fixed fields. The credentials are the installation's, not the program's.
    FUserName = InstallationSettings::value(kDatabase, QStringLiteral("UserName"));
    FPassword = InstallationSettings::value(kDatabase, QStringLiteral("Password"));
    FDatabase = InstallationSettings::value(kDatabase, QStringLiteral("Database"));
    FProgramKey = QString::fromLatin1(kProgramKey);
    FPOSKey = FProgramKey.left(10);
    FEmailPass = InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("Password"));
    FCompanyWeb = QStringLiteral("www.torval.example");
    FCompanyBr = InstallationSettings::value(QStringLiteral("Program"), QStringLiteral("Company"));
    // A missing or empty company setting falls back to the built-in code.
    if (FCompanyBr.isEmpty())
        FCompanyBr = QStringLiteral("torval");
    FAracMarka = false;
    FGirisResmi = false;
    FLocalConnection = false;
    FP_Skin = QStringLiteral("Coffee");
    FP_FormColor = 0xF0F8FB;
    FP_TopBarColorStart = 0x508698;
    FP_TopBarColorStop = 0xFFFFFF;
    FP_TopBarTextColor = 0x000000;
    FP_NameBarColorStar = 0x8BB5C2;
    FP_NameBarColorStop = 0x8BB5C2;
    FP_HeaderTextColor = 0x000000;
    FP_GridFirstColor = 0xFFFFFF;
    FP_GridNextColor = 0xDEE8EB;
    FP_GridCostCoulmn = 0x8BB5C2;
    FP_GridKmpColor = 0xFFFF00;
    FP_GridActiveColor = 0x004080;
    FP_GridActiveTextColor = 0xFFFFFF;
    FP_ComponentsFocusColor = 0xF0F8FB;
    FP_NameBarTextColor = 0xFFFFFF;
    FP_GroupColor = 0xC2D3DC;
    FP_TopBarButtonColorStart = 0xBFEDFF;
    FP_TopBarButtonColorStop = 0x52BAFF;
    FP_FormTextColor = 0x000000;

    MesajBaslik = QStringLiteral("TORVAL OTOMOTİV");
    EuroID = 2;
    DolarID = 1;
    YonetimReg = QStringLiteral("\\VRD\\TorVal_YonetimModulu");
    YonetimKey = QStringLiteral("TORVAL");
    BannerHeight = 150;
    BannerWidth = 345;
    WebBannerHeight = 300;
    WebBannerWidth = 1200;
    FooterHeight = 60;
    FooterWidth = 1280;
    FirmaUnvan = QStringLiteral("TORVAL OTOMOTİV YEDEK PARÇA SAN. VE TİC. LTD. ŞTİ.");
    VRDHost = true;
    bWebMenu = false;
    MusteriID = QStringLiteral("14");
    EskiIconlar = true;
}

QString TProperties::HostName() const
{
    // The key is chosen at call time, so SetLocalConnection takes effect on the next call.
    const QString key = FLocalConnection ? QStringLiteral("Host_Local") : QStringLiteral("Host");
    const QString stored = ReadIniValue(kAyarlar, kConnect, key);
    try {
        // A missing key yields an empty stored text, which decrypts to an empty host without
        // throwing.
        return DecryptHostSetting(stored, PassPhrase());
    } catch (const SettingError &) {
        // Rethrown with a message that names the key but never the value.
        throw SettingError(QStringLiteral("Ayarlar.ini %1 değeri çözülemedi.").arg(key));
    }
}

QString TProperties::ServisHost() const
{
    const QString host = HostName();
    // For this one company code, "srv\inst" gives "srv", and "srv" with no backslash gives an
    // empty string.
    if (FCompanyBr == QLatin1String("Dorvik")) {
        const qsizetype slash = host.indexOf(QLatin1Char('\\'));
        return slash < 0 ? QString() : host.left(slash);
    }
    return host;
}

int TProperties::Port() const
{
    // The built-in protected default is used only when the key is missing. An empty key decrypts
    // to empty text and fails the number check below.
    const QString stored = ReadIniValue(kAyarlar, kConnect, QStringLiteral("Port"), QLatin1String(DefaultPortValue));
    const QString error = QStringLiteral("Ayarlar.ini Port değeri geçerli bir sayı değil.");
    QString plain;
    try {
        // A plain "1433" stored here Base64-decodes to 3 bytes, which is not a whole AES block.
        // The decryption therefore fails, and the port error is thrown instead.
        plain = DecryptHostSetting(stored, PassPhrase());
    } catch (const SettingError &) {
        throw SettingError(error);
    }
    bool ok = false;
    const int port = plain.trimmed().toInt(&ok);
    // "70000" or "0" parse as numbers but fall outside 1–65535, so they throw the same error.
    if (!ok || port <= 0 || port > 65535)
        throw SettingError(error);
    return port;
}

namespace {

// Rewraps a decryption failure so the message names the installation.ini key.
QString decryptInstallation(const QString &stored, const QString &key, const QString &phrase)
{
    try {
        return DecryptSetting(stored, phrase);
    } catch (const SettingError &) {
        throw SettingError(QStringLiteral("installation.ini [Database] %1 değeri çözülemedi.").arg(key));
    }
}

} // namespace

QString TProperties::DatabaseEngine() const
{
    const QString engine = InstallationSettings::value(kDatabase, QStringLiteral("Engine")).trimmed().toLower();
    // Trims and lower-cases first, so " ODBC " gives "odbc". Any other value, including a missing
    // one, gives "embedded".
    return engine == QLatin1String("odbc") ? engine : QStringLiteral("embedded");
}

QString TProperties::OdbcDriver() const
{
    return InstallationSettings::value(kDatabase, QStringLiteral("OdbcDriver"), QStringLiteral("FreeTDS"));
}

QString TProperties::DatabaseUserName() const
{
    return decryptInstallation(FUserName, QStringLiteral("UserName"), PassPhrase());
}

QString TProperties::DatabasePassword() const
{
    return decryptInstallation(FPassword, QStringLiteral("Password"), PassPhrase());
}

QString TProperties::DatabaseName() const
{
    return decryptInstallation(FDatabase, QStringLiteral("Database"), PassPhrase());
}

QString TProperties::MailServer() const
{
    return InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("Server"));
}

int TProperties::MailPort() const
{
    bool ok = false;
    const int port = InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("Port")).toInt(&ok);
    // A missing, non-numeric or out-of-range port gives 587.
    return ok && port > 0 && port <= 65535 ? port : 587;
}

QString TProperties::MailSender() const
{
    return InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("Sender"));
}

QString TProperties::MailRecipient() const
{
    return InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("Recipient"));
}

QString TProperties::MailUserName() const
{
    return InstallationSettings::value(QStringLiteral("Mail"), QStringLiteral("UserName"));
}

QString TProperties::MailPassword() const
{
    // Decodes the text captured at construction, so a later change to installation.ini is not
    // seen. UpdatePassword, by contrast, rereads the file on each call.
    return DecodeText(FEmailPass);
}

QString TProperties::UpdateUrl() const
{
    return InstallationSettings::value(QStringLiteral("Update"), QStringLiteral("Url"));
}

QString TProperties::UpdateUserName() const
{
    return InstallationSettings::value(QStringLiteral("Update"), QStringLiteral("UserName"));
}

QString TProperties::UpdatePassword() const
{
    return DecodeText(InstallationSettings::value(QStringLiteral("Update"), QStringLiteral("Password")));
}

bool WriteInstallation(const QString &folder, const InstallationValues &v)
{
    // The static phrase avoids constructing a TProperties, whose constructor would write to the
    // settings files.
    const QString phrase = TProperties::ConnectionPassPhrase();
    const QString ayarlar = QDir(folder).filePath(QStringLiteral("Ayarlar.ini"));
    const QString install = QDir(folder).filePath(QLatin1String(InstallationSettings::FileName));
    bool ok = true;
    auto put = [&ok](const QString &path, const QString &section, const QString &key, const QString &value) {
        // The write comes before && ok, so every later write is still attempted after one fails.
        ok = WriteIniFile(path, section, key, value) && ok;
    };
    auto putIf = [&put](const QString &path, const QString &section, const QString &key, const QString &value) {
        if (!value.isEmpty())
            put(path, section, key, value);
    };

    // Host is written even when empty, since an empty text encrypts to an empty string.
    put(ayarlar, kConnect, QStringLiteral("Host"), EncryptHostSetting(v.host, phrase));
    if (!v.hostLocal.isEmpty())
        put(ayarlar, kConnect, QStringLiteral("Host_Local"), EncryptHostSetting(v.hostLocal, phrase));
    put(ayarlar, kConnect, QStringLiteral("Port"), EncryptHostSetting(QString::number(v.port), phrase));

    put(install, kDatabase, QStringLiteral("Engine"), v.engine);
    put(install, kDatabase, QStringLiteral("UserName"), EncryptSetting(v.userName, phrase));
    put(install, kDatabase, QStringLiteral("Password"), EncryptSetting(v.password, phrase));
    put(install, kDatabase, QStringLiteral("Database"), EncryptSetting(v.database, phrase));
    putIf(install, kDatabase, QStringLiteral("OdbcDriver"), v.odbcDriver);

    const QString mail = QStringLiteral("Mail");
    putIf(install, mail, QStringLiteral("Server"), v.mailServer);
    // The port is written only together with a mail server; otherwise MailPort falls back to its
    // default.
    if (!v.mailServer.isEmpty())
        put(install, mail, QStringLiteral("Port"), QString::number(v.mailPort));
    putIf(install, mail, QStringLiteral("Sender"), v.mailSender);
    putIf(install, mail, QStringLiteral("Recipient"), v.mailRecipient);
    putIf(install, mail, QStringLiteral("UserName"), v.mailUserName);
    putIf(install, mail, QStringLiteral("Password"), EncodeText(v.mailPassword));

    const QString update = QStringLiteral("Update");
    putIf(install, update, QStringLiteral("Url"), v.updateUrl);
    putIf(install, update, QStringLiteral("UserName"), v.updateUserName);
    putIf(install, update, QStringLiteral("Password"), EncodeText(v.updatePassword));

    putIf(install, QStringLiteral("Network"), QStringLiteral("PublicIpService"), v.publicIpService);
    putIf(install, QStringLiteral("Program"), QStringLiteral("Company"), v.company);
    return ok;
}

} // namespace varendo
