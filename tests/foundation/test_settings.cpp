/*
 * Checks the settings layer: reading and writing INI values, the TProperties object that turns
 * stored connection, port and installation values into usable settings, and how setting failures
 * reach the user. Bare file names given to WriteIniValue and ReadIniValue resolve inside the
 * folder named by VARENDO_HOME, so each test works in its own temporary folder. init sets that
 * folder and swaps in a RecordingPresenter. Tests can then assert either silence or an exact error
 * box, and cleanup puts the previous presenter back. Protected values are written through
 * EncryptHostSetting or WriteInstallation and read back through a freshly constructed TProperties.
 */
#include "ini_file.h"
#include "installation_settings.h"
#include "properties.h"
#include "protected_values.h"
#include "recording_presenter.h"
#include "text_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace varendo;

namespace {

// Gives the whole file as UTF-8 text so tests can compare exact contents, including blank lines
// and endings; a file that cannot be opened reads as an empty string.
QString readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// Replaces any existing content with the given bytes, which lets a test seed files that are not
// valid UTF-8 or use CRLF.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

// Every test constructs its own TProperties after seeding files, because the constructor and
// getters read the files that exist at that moment.
class TestSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    // Collects messages instead of showing them, so tests can check that nothing was reported or
    // that exactly one error box was shown.
    RecordingPresenter recorder;
    // The presenter that was active before init, handed back in cleanup so later code does not
    // keep pointing at this test's recorder.
    MessagePresenter *previous = nullptr;

    // Same folder the code under test uses through VARENDO_HOME, so a file written here is what
    // ReadIniValue sees under the bare name.
    QString path(const QString &name) const { return home->filePath(name); }
    QString phrase() const { return TProperties::ConnectionPassPhrase(); }

private Q_SLOTS:
    // A new temporary folder per test keeps files from one test out of the next; the variable must
    // be set before any TProperties is built.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("VARENDO_HOME", home->path().toUtf8());
        recorder.clear();
        // SetMessagePresenter returns the presenter it replaces, which is kept for cleanup.
        previous = SetMessagePresenter(&recorder);
    }
    void cleanup()
    {
        // Unsetting the variable also undoes the redirect that iniFailedWriteIsFalse makes to a
        // folder that does not exist.
        SetMessagePresenter(previous);
        qunsetenv("VARENDO_HOME");
    }

    // Section and key names match case-insensitively, a replaced line takes the key spelling
    // passed in while the section header keeps its own, and values are split only at the first
    // "=".
    void iniWriteKeepsOtherLines()
    {
        // The blank line before [giris] marks the end of [Connect]; the expected text shows that
        // Port is inserted directly after Host, before that blank line.
        writeFile(path("a.ini"), "; settings\n[Connect]\nHost=abc==\n\n[giris]\nbayi_kodu=120.01\nTerminal=3\n");
        QVERIFY(WriteIniValue("a.ini", "GIRIS", "terminal", "4"));          // replaced in place
        QVERIFY(WriteIniValue("a.ini", "Connect", "Port", "x=y"));          // added to its section
        QVERIFY(WriteIniValue("a.ini", "Yeni", "Ad", u"Şükrü Öğün"_qs));    // new section at the end
        // A new section is appended after an added blank line, and the leading comment line
        // survives untouched.
        QCOMPARE(readFile(path("a.ini")),
                 u"; settings\n[Connect]\nHost=abc==\nPort=x=y\n\n[giris]\nbayi_kodu=120.01\nterminal=4\n\n"
                 u"[Yeni]\nAd=Şükrü Öğün\n"_qs);
        QCOMPARE(ReadIniValue("a.ini", "connect", "HOST"), QStringLiteral("abc=="));
        QCOMPARE(ReadIniValue("a.ini", "Connect", "Port"), QStringLiteral("x=y"));
        QCOMPARE(ReadIniValue("a.ini", "Yeni", "Ad"), u"Şükrü Öğün"_qs);
        QCOMPARE(ReadIniValue("a.ini", "Giris", "Terminal"), QStringLiteral("4"));
        // Successful reads and writes report nothing.
        QVERIFY(recorder.entries.isEmpty());
    }

    // Names and values that would not read back as written (found by fuzzing the reader): names are
    // trimmed on both sides; what cannot be written so that it reads back is refused.
    void iniWrittenValueReadsBack_data()
    {
        // Rows marked false must be refused; rows marked true must read back trimmed and be
        // idempotent on a second write.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::newRow("plain") << "Giris" << "Terminal" << "3" << true;
        QTest::newRow("section with a tab before it") << "\tGiris" << "Terminal" << "3" << true;
        QTest::newRow("key with spaces") << "Giris" << " Terminal " << "3" << true;
        // The explicit length keeps the two NUL characters, which a plain C string would cut off,
        // and the empty value is still expected to be written.
        QTest::newRow("control characters in the section") << QString::fromUtf8("\t\0\0x", 4) << "W" << "" << true;
        // A line starting with ";" would read back as a comment, so the key is refused.
        QTest::newRow("key like a comment") << "Giris" << ";Terminal" << "3" << false;
        // Written out this would be the line "[A=]", which a reader would take for a section
        // header.
        QTest::newRow("key like a section") << "Giris" << "[A" << "]" << false;
        // CRLF files are read as line breaks, so a carriage return would split the value and let
        // "[X]" start a new section.
        QTest::newRow("carriage return in the value") << "Giris" << "Terminal" << "3\r[X]" << false;
        QTest::newRow("carriage return in the section") << "Gi\rris" << "Terminal" << "3" << false;
    }
    void iniWrittenValueReadsBack()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, written);
        writeFile(path("a.ini"), "[Giris]\nbayi_kodu=1\n");
        QCOMPARE(WriteIniValue("a.ini", section, key, value), written);
        if (written) {
            QCOMPARE(ReadIniValue("a.ini", section, key, "<none>"), value.trimmed());
            // A second write finds the same line instead of adding another section or key.
            const QString before = readFile(path("a.ini"));
            QVERIFY(WriteIniValue("a.ini", section, key, value));
            QCOMPARE(readFile(path("a.ini")), before);
        }
        // The pre-existing key in the seeded section must survive whether the write was accepted
        // or refused.
        QCOMPARE(ReadIniValue("a.ini", "Giris", "bayi_kodu"), QStringLiteral("1"));
    }

    // Writing to a file that does not exist creates it inside the home folder.
    void iniCreatesMissingFile()
    {
        QVERIFY(WriteIniValue("new.ini", "Giris", "local", "1"));
        QCOMPARE(ReadIniValue("new.ini", "Giris", "local", "0"), QStringLiteral("1"));
    }

    // The bytes here are not valid UTF-8, and the CRLF endings must not leave a trailing carriage
    // return in the value.
    void iniReadsAnsiFiles()
    {
        writeFile(path("old.ini"), "[Giris]\r\nbayi_kodu=\xDE\xDD\xD0\r\n"); // Windows-1254 "ŞİĞ", CRLF
        QCOMPARE(ReadIniValue("old.ini", "Giris", "bayi_kodu"), u"ŞİĞ"_qs);
    }

    // A missing file, section or key all fall back to the default without any message.
    void iniMissingFileOrKeyGivesDefaultSilently()
    {
        writeFile(path("a.ini"), "[Connect]\nHost=1\n");
        QCOMPARE(ReadIniValue("none.ini", "Connect", "Host", "d"), QStringLiteral("d"));
        QCOMPARE(ReadIniValue("a.ini", "Connect", "Port", "d"), QStringLiteral("d"));
        QCOMPARE(ReadIniValue("a.ini", "Other", "Host", "d"), QStringLiteral("d"));
        QVERIFY(recorder.entries.isEmpty());
    }

    // A folder with the file's name exists, so opening fails, which is treated differently from a
    // missing file: the default is returned and an error box is shown.
    void iniUnreadableFileShowsErrorBox()
    {
        QVERIFY(QDir(home->path()).mkdir("Ayarlar.ini")); // exists, cannot be read as a file
        QCOMPARE(ReadIniValue("Ayarlar.ini", "Connect", "Host", "d"), QStringLiteral("d"));
        QCOMPARE(recorder.systemErrors(), QStringList{u"Ini dosyadan okunamadı"_qs});
        QCOMPARE(recorder.entries.first().caption, QStringLiteral("Hata"));
    }

    // Three failure paths: the target is a folder, the key contains "=", and the home folder
    // itself does not exist, so no folders are created on write.
    void iniFailedWriteIsFalse()
    {
        QVERIFY(QDir(home->path()).mkdir("dir.ini"));
        QVERIFY(!WriteIniValue("dir.ini", "A", "b", "c"));
        QVERIFY(!WriteIniValue("a.ini", "A", "b=x", "c")); // a key cannot hold "="
        qputenv("VARENDO_HOME", path("no/such/folder").toUtf8());
        QVERIFY(!WriteIniValue("a.ini", "A", "b", "c"));
        QVERIFY(!WriteRegistryValue("\\X", "a", "b"));
    }

    // Constructing TProperties rewrites Host only when it holds the former value; any other value,
    // an empty value, a missing key or a missing file is left exactly as found.
    void hostMigration_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("host");
        QTest::newRow("former address") << QByteArray("[Connect]\nHost=") + TProperties::FormerHostValue + "\n"
                                        << QString::fromLatin1(TProperties::CurrentHostValue);
        QTest::newRow("other address") << QByteArray("[Connect]\nHost=abcd\n") << "abcd";
        QTest::newRow("empty") << QByteArray("[Connect]\nHost=\n") << "";
        QTest::newRow("missing key") << QByteArray("[Connect]\nPort=1\n") << "<none>";
        // An empty byte array means no file is written at all.
        QTest::newRow("missing file") << QByteArray() << "<none>";
    }
    void hostMigration()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, host);
        if (!before.isEmpty())
            writeFile(path("Ayarlar.ini"), before);
        TProperties props;
        QCOMPARE(ReadIniValue("Ayarlar.ini", "Connect", "Host", "<none>"), host);
        // After the rewrite, HostName resolves to the alias server address rather than to the
        // stored text.
        if (host == QLatin1String(TProperties::CurrentHostValue))
            QCOMPARE(props.HostName(), TProperties::AliasServerAddress());
    }

    // The constructor alone writes the client alias entry, with port 2500 appended to the alias
    // and a fixed prefix before it.
    void constructorWritesTheClientAlias()
    {
        TProperties props;
        const QString alias = TProperties::AliasServerAddress() + ",2500";
        QCOMPARE(InstallationSettings::value("SOFTWARE\\Microsoft\\MSSQLServer\\Client\\ConnectTo", alias),
                 "DBMSSOCN," + alias);
    }

    // With a local connection HostName returns Host_Local as it is, even when empty, without
    // falling back to Host.
    void hostFollowsLocalConnection_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("hostLocal");
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("expected");
        QTest::newRow("remote") << "db.example\\SQL" << "10.0.0.5" << false << "db.example\\SQL";
        QTest::newRow("local") << "db.example\\SQL" << "10.0.0.5" << true << "10.0.0.5";
        QTest::newRow("local without Host_Local") << "db.example" << "" << true << "";
    }
    void hostFollowsLocalConnection()
    {
        QFETCH(QString, host);
        QFETCH(QString, hostLocal);
        QFETCH(bool, local);
        QFETCH(QString, expected);
        InstallationValues v;
        v.host = host;
        v.hostLocal = hostLocal;
        // WriteInstallation stores the values in the home folder, where the TProperties built next
        // reads them.
        QVERIFY(WriteInstallation(home->path(), v));
        TProperties props;
        props.SetLocalConnection(local);
        QCOMPARE(props.LocalConnection(), local);
        QCOMPARE(props.HostName(), expected);
    }

    // For one company name ServisHost is the text before the first backslash, or empty when there
    // is none; for any other company it is the host unchanged.
    void servisHost_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Dorvik with instance") << "Dorvik" << "srv01\\SQLEXPRESS" << "srv01";
        QTest::newRow("Dorvik without instance") << "Dorvik" << "srv01" << "";
        QTest::newRow("Dorvik two parts") << "Dorvik" << "a\\b\\c" << "a";
        QTest::newRow("other company with instance") << "torval" << "srv01\\SQLEXPRESS" << "srv01\\SQLEXPRESS";
        QTest::newRow("other company plain") << "torval" << "srv01" << "srv01";
    }
    void servisHost()
    {
        QFETCH(QString, company);
        QFETCH(QString, host);
        QFETCH(QString, expected);
        // Host must be stored protected, otherwise HostName throws, as
        // undecryptableHostIsASettingError shows.
        QVERIFY(WriteIniValue("Ayarlar.ini", "Connect", "Host", EncryptHostSetting(host, phrase())));
        TProperties props;
        // Set after construction to choose the company branch; HostName is checked to stay the
        // same in both branches.
        props.FCompanyBr = company;
        QCOMPARE(props.ServisHost(), expected);
        QCOMPARE(props.HostName(), host);
    }

    // Only a protected value is accepted as a port; plain numbers, non-numeric text and values
    // above 65535, such as 70000, all raise the same SettingError.
    void port_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>": no key
        QTest::addColumn<int>("port");       // 0: SettingError
        QTest::newRow("missing key: built-in default") << "<none>" << 1433;
        QTest::newRow("protected") << EncryptHostSetting("2500", TProperties::ConnectionPassPhrase()) << 2500;
        QTest::newRow("plain number") << "1433" << 0;
        QTest::newRow("protected text") << EncryptHostSetting("abc", TProperties::ConnectionPassPhrase()) << 0;
        QTest::newRow("protected out of range") << EncryptHostSetting("70000", TProperties::ConnectionPassPhrase())
                                                << 0;
    }
    void port()
    {
        QFETCH(QString, stored);
        QFETCH(int, port);
        if (stored != "<none>")
            QVERIFY(WriteIniValue("Ayarlar.ini", "Connect", "Port", stored));
        TProperties props;
        // A port of 0 in the data means an exception is expected instead of a number.
        if (port) {
            QCOMPARE(props.Port(), port);
            return;
        }
        try {
            props.Port();
            QFAIL("no error");
        } catch (const SettingError &e) {
            QCOMPARE(e.message(), u"Ayarlar.ini Port değeri geçerli bir sayı değil."_qs);
        }
    }

    // A plain-text Host cannot be decrypted, and HostName reports that as a SettingError rather
    // than returning the raw text.
    void undecryptableHostIsASettingError()
    {
        QVERIFY(WriteIniValue("Ayarlar.ini", "Connect", "Host", "db.example"));
        TProperties props;
        QVERIFY_THROWS_EXCEPTION(SettingError, props.HostName());
    }

    // Values a TProperties gives with no installation written; POSKEY is the first 10 characters
    // of ProgramKey, whose decoded form has 12 characters.
    void fixedDefaults()
    {
        TProperties props;
        QCOMPARE(props.P_Skin(), QStringLiteral("Coffee"));
        QCOMPARE(props.P_FormColor(), 15792379);
        QCOMPARE(props.P_TopBarColorStart(), 5277336);
        QCOMPARE(props.P_NameBarColorStart(), 9156034);
        QCOMPARE(props.P_GridNextColor(), 14608619);
        QCOMPARE(props.P_GridActiveColor(), 16512);
        QCOMPARE(props.P_GroupColor(), 12768220);
        QCOMPARE(props.P_TopBarButtonColorStart(), 12578303);
        QCOMPARE(props.P_TopBarButtonColorStop(), 5421823);
        QCOMPARE(props.CompanyBr(), QStringLiteral("torval"));
        QCOMPARE(props.POSKEY(), props.ProgramKey().left(10));
        QCOMPARE(DecodeText(props.ProgramKey()).size(), 12);
        QCOMPARE(props.MesajBaslik, u"TORVAL OTOMOTİV"_qs);
        QCOMPARE(props.EuroID, 2);
        QCOMPARE(props.DolarID, 1);
        QCOMPARE(props.MusteriID, QStringLiteral("14"));
        QCOMPARE(props.BannerWidth, 345);
        QCOMPARE(props.FooterWidth, 1280);
        QVERIFY(props.VRDHost);
        QVERIFY(props.EskiIconlar);
        QVERIFY(!props.LocalConnection());
        QVERIFY(!props.SiparisLimitAktif);
        QCOMPARE(props.BannerLeftTekrar, 0);
        QVERIFY(props.IskKolon1.isEmpty());
        // No credentials without an installation.
        QVERIFY(props.UserName().isEmpty());
        QCOMPARE(props.DatabaseUserName(), QString());
        QCOMPARE(props.DatabaseEngine(), QStringLiteral("embedded"));
        QCOMPARE(props.OdbcDriver(), QStringLiteral("FreeTDS"));
        QCOMPARE(props.MailPort(), 587);
    }

    // Writes a full installation, checks that none of the plain values appear in either file, then
    // reads every value back through TProperties.
    void installationRoundTrip()
    {
        InstallationValues v;
        v.engine = "odbc";
        v.host = "sql01\\TORVAL";
        v.port = 2500;
        v.userName = "b2b_user";
        v.password = u"Gizli_Şifre1"_qs;
        v.database = "TORVAL_B2B";
        v.mailServer = "smtp.example";
        v.mailPassword = "MailPass9";
        v.updateUrl = "https://update.example/varendo";
        v.updateUserName = "upd";
        v.updatePassword = "UpdPass7";
        v.company = "Dorvik";
        QVERIFY(WriteInstallation(home->path(), v));

        const QString files = readFile(path("Ayarlar.ini")) + readFile(path("installation.ini"));
        // The port number must not appear as plain text either, just like the credentials and
        // host.
        for (const char *secret : {"Gizli", "b2b_user", "TORVAL_B2B", "MailPass9", "UpdPass7", "sql01", "2500"})
            QVERIFY2(!files.contains(QLatin1String(secret)), secret);

        TProperties props;
        QCOMPARE(props.DatabaseEngine(), QStringLiteral("odbc"));
        QCOMPARE(props.DatabaseUserName(), v.userName);
        QCOMPARE(props.DatabasePassword(), v.password);
        QCOMPARE(props.DatabaseName(), v.database);
        // UserName gives the protected form while DatabaseUserName gives the plain name, and
        // EmailPass is the EncodeText form of the mail password.
        QCOMPARE(props.UserName(), EncryptSetting(v.userName, phrase()));
        QCOMPARE(props.HostName(), v.host);
        // The company written here selects the branch that keeps only the server part before the
        // backslash.
        QCOMPARE(props.ServisHost(), QStringLiteral("sql01"));
        QCOMPARE(props.Port(), 2500);
        QCOMPARE(props.MailServer(), v.mailServer);
        QCOMPARE(props.MailPassword(), v.mailPassword);
        QCOMPARE(props.EmailPass(), EncodeText(v.mailPassword));
        QCOMPARE(props.UpdateUrl(), v.updateUrl);
        QCOMPARE(props.UpdateUserName(), v.updateUserName);
        QCOMPARE(props.UpdatePassword(), v.updatePassword);
        QCOMPARE(props.CompanyBr(), QStringLiteral("Dorvik"));
    }

    // A value stored without protection is refused, and the error names the key but never echoes
    // the stored text.
    void damagedInstallationValueIsASettingError()
    {
        QVERIFY(InstallationSettings::setValue("Database", "Password", "plain-text"));
        TProperties props;
        try {
            props.DatabasePassword();
            QFAIL("no error");
        } catch (const SettingError &e) {
            QVERIFY(e.message().contains("Password"));
            QVERIFY(!e.message().contains("plain-text"));
        }
    }
};

// No GUI application is needed for these tests.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
