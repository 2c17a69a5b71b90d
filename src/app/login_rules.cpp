/*
 * Holds the login rules that need no screen: the workstation identity from the installation
 * settings, the message and keep-open flag for each login result code, the remembered [Giris]
 * values of Ayarlar.ini, and the password change. The remembered password is enciphered by
 * protectRemembered on write and deciphered by unprotectRemembered on read, both using a per-user
 * key file that rememberKey creates on demand. CheckPasswordInput and ChangePassword are separate
 * steps, and ChangePassword does not repeat the input checks, so callers run the checks first.
 */
#include "login_rules.h"

#include "db_error.h"
#include "db_query.h"
#include "ini_file.h"
#include "installation_settings.h"
#include "password_hash.h"
#include "protected_values.h"
#include "program_user.h"
#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace varendo {

namespace {
const QString kAyarlar = QStringLiteral("Ayarlar.ini");
const QString kGiris = QStringLiteral("Giris");
} // namespace

WorkstationIdentity ReadWorkstationIdentity()
{
    WorkstationIdentity id;
    const QString section = QStringLiteral("Workstation");
    bool okTerminal = false, okMode = false;
    id.terminalNo = InstallationSettings::value(section, QStringLiteral("Terminal")).trimmed().toInt(&okTerminal);
    id.loginMode = InstallationSettings::value(section, QStringLiteral("LoginMode")).trimmed().toInt(&okMode);
    id.userCode = InstallationSettings::value(section, QStringLiteral("UserCode")).trimmed();
    // Valid only when Terminal parses as a positive integer and LoginMode parses as 0 or 1;
    // UserCode is not checked. For example Terminal=0 or LoginMode=2 gives an invalid identity,
    // and a missing key fails toInt, so it is invalid too.
    id.valid = okTerminal && id.terminalNo > 0 && okMode && (id.loginMode == 0 || id.loginMode == 1);
    return id;
}

// Only results 1 and 7 keep the dialog open. Result 0 and any code not listed return an empty
// message, which means no message is shown.
LoginResultRule LoginResultFor(int result)
{
    switch (result) {
    case 0:
        return {QString(), false};
    case 1:
        return {QStringLiteral("Veritabanına bağlanılamadı,Daha sonra tekrar deneyiniz..."), true};
    case 2:
        return {QStringLiteral("Tanımlamalarınızla ilgili bir problem var. Satıcınızı arayın"), false};
    case 3:
        return {QStringLiteral("Ana makinaya ulaşılamadı... Internet bağlantınızı kontrol edin,yada Satıcı firma ile görüşünüz.."),
                false};
    case 6:
        return {QStringLiteral("Bu kullanıcı kodu ile giriş yapamazsınız..."), false};
    case 7:
        return {QStringLiteral("Şifreniz yanlış tekrar deneyiniz..."), true};
    case 8:
        return {QStringLiteral("Terminal Ayarları bulunamadı..."), false};
    default:
        return {QString(), false};
    }
}

// "True" matches in any case; otherwise only a nonzero integer counts. So "-1" and "1" give true,
// while "0", "False" and "yes" give false, because toInt fails on "False" and "yes".
bool IniBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n != 0;
}

// Writes the form that IniBool reads back as true, so a written value round-trips.
QString IniBoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

namespace {

// The remembered password is kept enciphered under a random key of the user's own (the key file in
// the user's configuration folder, readable by the user only): Ayarlar.ini sits in the shared
// program folder and never holds the password in a readable or merely encoded form.
const QString kProtectedPrefix = QStringLiteral("P1:");

QString rememberKeyPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(QStringLiteral("login.key"));
}

// Reuses an existing key file only if its trimmed content is at least 32 bytes; a shorter or
// unreadable file counts as no key. With create false the caller gets an empty string, and nothing
// is written.
QString rememberKey(bool create)
{
    QFile file(rememberKeyPath());
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.readAll().trimmed();
        if (key.size() >= 32)
            return QString::fromLatin1(key);
    }
    if (!create)
        return QString();
    QByteArray raw(32, Qt::Uninitialized);
    // Fills 32 bytes as 32 / 4 = 8 random 32-bit words; toHex then turns them into a 64-character
    // key.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), raw.size() / int(sizeof(quint32)));
    const QByteArray key = raw.toHex();
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // Restricts the file to the owner before the key is written into it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write or a failed flush gives an empty key, so protectRemembered stores nothing
    // instead of a password under a key that was not saved.
    if (file.write(key) != key.size() || !file.flush())
        return QString();
    return QString::fromLatin1(key);
}

// An empty password is stored as an empty value, with no prefix and no key file created.
QString protectRemembered(const QString &password)
{
    if (password.isEmpty())
        return QString();
    const QString key = rememberKey(true);
    if (key.isEmpty())
        return QString(); // no key: the password is not remembered rather than kept readable
    return kProtectedPrefix + EncryptHostSetting(password, key);
}

QString unprotectRemembered(const QString &stored)
{
    if (!stored.startsWith(kProtectedPrefix))
        return DecodeText(stored); // the older encoded form; the next login rewrites it protected
    const QString key = rememberKey(false);
    if (key.isEmpty())
        return QString();
    try {
        return DecryptHostSetting(stored.mid(kProtectedPrefix.size()), key);
    } catch (const SettingError &) {
        return QString(); // another user's or a lost key: the password is typed again
    }
}

} // namespace

// The password is read only when PassChk is true; otherwise it stays empty even if Pass holds a
// value.
RememberedLogin ReadRememberedLogin()
{
    RememberedLogin r;
    r.userCode = ReadIniValue(kAyarlar, kGiris, QStringLiteral("bayi_kodu"), QString());
    r.local = IniBool(ReadIniValue(kAyarlar, kGiris, QStringLiteral("local"), QStringLiteral("False")));
    r.remember = IniBool(ReadIniValue(kAyarlar, kGiris, QStringLiteral("PassChk"), QStringLiteral("False")));
    // A missing Pass key yields the default text, which has no prefix and so goes through the
    // older decoding path.
    if (r.remember)
        r.password = unprotectRemembered(ReadIniValue(kAyarlar, kGiris, QStringLiteral("Pass"), QStringLiteral("80")));
    return r;
}

void WriteLoginBoxes(bool local, bool remember, const QString &password)
{
    WriteIniValue(kAyarlar, kGiris, QStringLiteral("local"), IniBoolText(local));
    WriteIniValue(kAyarlar, kGiris, QStringLiteral("PassChk"), IniBoolText(remember));
    // Unticking "remember" overwrites Pass with an empty value, which erases a previously
    // remembered password.
    WriteIniValue(kAyarlar, kGiris, QStringLiteral("Pass"), remember ? protectRemembered(password) : QString());
}

void WriteSuccessfulLogin(const QString &userCode, int terminalNo)
{
    WriteIniValue(kAyarlar, kGiris, QStringLiteral("bayi_kodu"), userCode);
    WriteIniValue(kAyarlar, kGiris, QStringLiteral("Terminal"), QString::number(terminalNo));
}

// Falls back to the built-in default when [Login] InitialPassword is not set.
QString InitialPassword()
{
    return InstallationSettings::value(QStringLiteral("Login"), QStringLiteral("InitialPassword"), QStringLiteral("vuj"));
}

bool IsInitialPassword(const QString &typed) { return typed == InitialPassword(); }

std::optional<PasswordProblem> CheckPasswordInput(const QString &oldPassword, const QString &newPassword,
                                                  const QString &confirmation)
{
    const QString empty = QStringLiteral("Şifre Boş Bırakılamaz");
    if (oldPassword.isEmpty())
        return PasswordProblem{empty, PasswordField::Old};
    if (newPassword.isEmpty())
        return PasswordProblem{empty, PasswordField::New};
    if (confirmation.isEmpty())
        return PasswordProblem{empty, PasswordField::Confirm};
    // Emptiness is checked for all three fields before the fields are compared, so an empty
    // confirmation is reported as empty and not as a mismatch.
    if (confirmation != newPassword)
        return PasswordProblem{QStringLiteral("Şifreler Uyuşmuyor...."), PasswordField::Confirm};
    // Reached only when the confirmation equals the new password. For example old, new and
    // confirmation all "a" fail here, with the focus on the new-password field.
    if (oldPassword == newPassword)
        return PasswordProblem{QStringLiteral("Aynı Şifreyi koyamazsınız. Farklı şifre yazınız..."), PasswordField::New};
    return std::nullopt;
}

bool ChangesCustomerPassword(int userType) { return userType == 0 || userType == 3 || userType == 4; }

std::optional<PasswordProblem> ChangePassword(StatementEngine &db, const TProgramUser &user,
                                              const QString &oldPassword, const QString &newPassword)
{
    // The user type decides both the table and the key: customer types use tb_carisabit by
    // CariKodu, all others use tb_plasiyer by KullaniciKodu.
    const bool customer = ChangesCustomerPassword(user.KullaniciTipi);
    // The codes are bound, not pasted into the statement text.
    DbQuery read(db);
    QString column;
    if (customer) {
        read.prepare(QStringLiteral("select sifre1,sifre2,sifre3,sifre4,sifre5,sifre6,sifre7,sifre8,sifre9,sifre10,"
                                    "sifre11,sifre12 from tb_carisabit where cari_kod=:cari_kod"));
        read.bind(QStringLiteral(":cari_kod"), user.CariKodu);
        // The column comes from the terminal number, so terminal 3 reads and writes sifre3.
        column = QStringLiteral("sifre") + QString::number(user.TerninalNo);
    } else {
        read.prepare(QStringLiteral("select sifre from tb_plasiyer where plasiyer_giris_kodu=:kodu"));
        read.bind(QStringLiteral(":kodu"), user.KullaniciKodu);
        column = QStringLiteral("sifre");
    }
    read.exec();
    // When no row matches, stored stays empty, so the comparison with the hash below decides the
    // outcome.
    const QString stored = read.next() ? read.text(column) : QString();
    // A customer terminal whose number has no matching sifreN column throws instead of comparing
    // against an empty value.
    if (customer && !read.hasColumn(column))
        throw DbError(QStringLiteral("Field '%1' not found").arg(column));
    // Only hashes are compared; the old password in plain text is never compared with a stored
    // value.
    if (stored != HashPassword(oldPassword))
        return PasswordProblem{QStringLiteral("Eski şifreniz doğru değil. Tekrar deneyiniz..."), PasswordField::Old};

    // The update runs only after the old password has matched. Its column name is the one chosen
    // from the terminal number; the values stay bound.
    DbQuery write(db);
    if (customer) {
        write.prepare(QStringLiteral("update tb_carisabit set ") + column + QStringLiteral("=:sifre where cari_kod=:cari_kod"));
        write.bind(QStringLiteral(":sifre"), HashPassword(newPassword));
        write.bind(QStringLiteral(":cari_kod"), user.CariKodu);
    } else {
        write.prepare(QStringLiteral("update tb_plasiyer set sifre=:sifre where plasiyer_giris_kodu=:kodu"));
        write.bind(QStringLiteral(":sifre"), HashPassword(newPassword));
        write.bind(QStringLiteral(":kodu"), user.KullaniciKodu);
    }
    write.exec();
    return std::nullopt;
}

} // namespace varendo
