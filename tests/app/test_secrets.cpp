// No secret leaves the place it belongs: a whole session on a temporary installation (a failed and
// a good login with "remember" ticked, an error report, a lost connection that is reopened) and then
// every file the program wrote or changed is searched for the database password, the mail
// password, the ERP password and the user's password, in clear and in every encoded form the
// program knows (its text encoding, Base64, the password hash, Windows-1254 and UTF-16 bytes).

#include "data_liste_modul.h"
#include "db_error.h"
#include "db_query.h"
#include "error_handling.h"
#include "error_report.h"
#include "installation_settings.h"
#include "login_dialog.h"
#include "password_hash.h"
#include "program_fixture.h"
#include "recording_presenter.h"
#include "text_codec.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace varendo;
using varendo::testing::Program;

namespace {

const QString kDbPassword = QStringLiteral("Vt-Gizli-4711x");
const QString kMailPassword = QStringLiteral("Posta-Gizli-9q2");
const QString kErpPassword = QStringLiteral("Erp-Gizli-Şifre8");
const QString kUserPassword = QStringLiteral("Kullanici-Gizli-3z");

QHash<QString, QByteArray> fileDigests(const QString &root)
{
    QHash<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// Every byte form a secret could take in a file of this program.
QList<QByteArray> forms(const QString &secret)
{
    auto cp1254 = QStringEncoder("windows-1254");
    const QByteArray ansi = cp1254.isValid() ? QByteArray(cp1254(secret)) : secret.toLatin1();
    QByteArray utf16;
    for (QChar c : secret) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    return {secret.toUtf8(),
            ansi,
            utf16,
            EncodeText(secret).toLatin1(),
            secret.toUtf8().toBase64(),
            ansi.toBase64(),
            HashPassword(secret).toLatin1(),
            HashPassword(secret).toLower().toLatin1(),
            QUrl::toPercentEncoding(secret)};
}

} // namespace

class TestSecrets : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("VARENDO_HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(m_home.path()).filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(m_home.path()).filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", QDir(m_home.path()).filePath(QStringLiteral("cache")).toUtf8());
        QVERIFY(varendo::testing::CreateTestInstallation(m_home.path(), kDbPassword));
        InstallationSettings::setValue(QStringLiteral("Mail"), QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
        InstallationSettings::setValue(QStringLiteral("Mail"), QStringLiteral("Port"), QStringLiteral("9"));
        InstallationSettings::setValue(QStringLiteral("Mail"), QStringLiteral("UserName"), QStringLiteral("hata@torval.test"));
        InstallationSettings::setValue(QStringLiteral("Mail"), QStringLiteral("Password"), EncodeText(kMailPassword));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("Terminal"), QStringLiteral("1"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("LoginMode"), QStringLiteral("0"));
        InstallationSettings::setValue(QStringLiteral("Workstation"), QStringLiteral("UserCode"), QStringLiteral("DESTEK"));
        // The staff member's own password and ERP login, as the server keeps them.
        Program setup;
        QCOMPARE(setup.module.KullaniciGirisTest(QStringLiteral("DESTEK"), QStringLiteral("demo"), 0, false), 0);
        DbQuery q(setup.module.sirket(), QStringLiteral("update tb_plasiyer set sifre=:S, NETSISFIFRE=:E where plasiyer_giris_kodu='DESTEK'"));
        q.bind(QStringLiteral(":S"), HashPassword(kUserPassword));
        q.bind(QStringLiteral(":E"), EncodeText(kErpPassword));
        q.exec();
    }

    void noSecretInAnyWrittenFile()
    {
        const QHash<QString, QByteArray> before = fileDigests(m_home.path());
        RecordingPresenter presenter;
        ScopedPresenter scope(&presenter);
        {
            Program p;
            // A failed login, then the right password with "remember" ticked.
            TfrmGirisEkrani dialog(p.window, p.module);
            dialog.setUpdateCheck([] { return false; });
            QTimer::singleShot(0, &dialog, [&] {
                dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciKodu"))->setText(QStringLiteral("DESTEK"));
                dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(kUserPassword + QStringLiteral("x"));
                dialog.findChild<QCheckBox *>(QStringLiteral("chkSifre"))->setChecked(true);
                dialog.findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
                dialog.findChild<QLineEdit *>(QStringLiteral("edtKullaniciSifre"))->setText(kUserPassword);
                dialog.findChild<QPushButton *>(QStringLiteral("btnEvet"))->click();
                if (dialog.isVisible())
                    dialog.reject();
            });
            dialog.exec();
            QVERIFY2(p.window.loginFlag(), qPrintable(presenter.messages().join(QStringLiteral(" | "))));
            QCOMPARE(p.user.TicarisetPassword, kErpPassword); // the ERP login did arrive

            // An error whose driver text carries the connection string and the ERP login: logged
            // and reported.
            const QString driverText = QStringLiteral("[FreeTDS][SQL Server]Login failed. DRIVER={FreeTDS};SERVER=db;UID=b2b;PWD=")
                                       + kDbPassword + QStringLiteral(";DATABASE=merkez; ERP login NETSIS/Password=")
                                       + kErpPassword + QStringLiteral(" mail Password=") + kMailPassword;
            const ErrorOutcome shown = HandleApplicationError({QStringLiteral("EOleException"), driverText, QStringLiteral("TfrmListeMain")},
                                                              &p.module, QStringLiteral("frmListeMain"), QStringLiteral("Varendo"));
            QCOMPARE(shown.action, ErrorOutcome::Action::ShowReport);
            QVERIFY(shown.logWritten);
            ErrorReportFields fields;
            fields.senderClassName = shown.report.raiserClass;
            fields.className = shown.report.exceptionClass;
            fields.caption = shown.report.caption;
            fields.version = shown.report.version;
            fields.hata = shown.report.text;
            fields.customerCode = p.user.CariKodu;
            QVERIFY(SaveErrorReport(QDir(m_home.path()).filePath(QStringLiteral("HataRaporu.html")), BuildErrorReport(fields)));
            QString mailError;
            SendErrorReport(MailSettingsFrom(p.props), QStringLiteral("torval"), BuildErrorReport(fields), &mailError);

            // A lost connection, reopened with the stored database login.
            const ErrorOutcome lost = HandleApplicationError({QStringLiteral("EOleException"), QStringLiteral("Bağlantı başarısız oldu"),
                                                              QStringLiteral("TfrmListeMain")},
                                                             &p.module, QStringLiteral("frmListeMain"), QStringLiteral("Varendo"));
            QCOMPARE(lost.action, ErrorOutcome::Action::Reconnected);
            // Nothing shown on screen names a secret either.
            for (const QString &m : presenter.messages())
                for (const QString &secret : {kDbPassword, kMailPassword, kErpPassword, kUserPassword})
                    QVERIFY2(!m.contains(secret), qPrintable(m));
        }

        const QHash<QString, QByteArray> after = fileDigests(m_home.path());
        QStringList written;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                written << it.key();
        // The central database is the server's store (it keeps the ERP login and the password
        // hashes by design); everything else the session wrote is searched.
        const QString database = QDir(m_home.path()).filePath(QStringLiteral("merkez.sqlite"));
        written.removeIf([&](const QString &path) { return path.startsWith(database); });
        QVERIFY(written.contains(ErrorLogPath()));
        QVERIFY(written.contains(QDir(m_home.path()).filePath(QStringLiteral("HataRaporu.html"))));
        QVERIFY(written.contains(QDir(m_home.path()).filePath(QStringLiteral("Ayarlar.ini"))));
        const QList<std::pair<const char *, QString>> secrets = {
            {"database password", kDbPassword}, {"mail password", kMailPassword},
            {"ERP password", kErpPassword}, {"user's password", kUserPassword}};
        for (const QString &path : std::as_const(written)) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            for (const auto &[what, secret] : secrets)
                for (const QByteArray &form : forms(secret))
                    QVERIFY2(!bytes.contains(form),
                             qPrintable(QStringLiteral("%1 found in %2 as \"%3\"").arg(QLatin1String(what), path, QString::fromLatin1(form))));
        }
    }
};

QTEST_MAIN(TestSecrets)
#include "test_secrets.moc"
