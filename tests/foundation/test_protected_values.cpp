/*
 * Checks the setting encryption helpers byte for byte against the openssl command line, then tests
 * their edge and error cases. EncryptSetting and DecryptSetting are compared with openssl's
 * des-ede, and the Host variants with aes-128-ecb. Both use HashPassword of a pass phrase as the
 * key and single-line base64 as the output. Further tests cover the built-in encrypted values,
 * empty input and bad input raising SettingError.
 */
#include "password_hash.h"
#include "properties.h"
#include "protected_values.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace varendo;

namespace {

// The same operation done by the openssl command on the Windows-1254 bytes of the text.
QString opensslEncrypt(const QString &cipher, const QString &text, const QString &phrase)
{
    // 32 hex digits give a 16-byte key, the size that both des-ede and aes-128 take through -K.
    const QString key = HashPassword(phrase); // MD5 of the pass phrase, hexadecimal
    QProcess sh;
    // The text goes in as positional argument $1, so the shell never interprets characters such as
    // the backslash in a host name. printf %s adds no newline, and -A keeps the base64 output on
    // one line.
    sh.start("sh", {"-c", "printf %s \"$1\" | iconv -f UTF-8 -t WINDOWS-1254 | openssl enc -" + cipher +
                              " -K " + key + " -a -A",
                    "sh", text});
    // On failure this returns a marker string carrying openssl's error text, so the comparison in
    // the test shows the reason.
    if (!sh.waitForFinished() || sh.exitCode() != 0)
        return QStringLiteral("<openssl failed: %1>").arg(QString::fromLocal8Bit(sh.readAllStandardError()));
    return QString::fromLatin1(sh.readAllStandardOutput()).trimmed();
}

} // namespace

class TestProtectedValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesOpenssl_data()
    {
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        const QString phrase = TProperties::ConnectionPassPhrase();
        for (const char *cipher : {"des-ede", "aes-128-ecb"}) {
            QTest::addRow("%s short", cipher) << cipher << "sa" << phrase;
            // Eight bytes fill one DES block exactly, so padding adds a whole extra block; sixteen
            // bytes do the same for one AES block.
            QTest::addRow("%s one block", cipher) << cipher << "12345678" << phrase;
            QTest::addRow("%s sixteen", cipher) << cipher << "0123456789abcdef" << phrase;
            QTest::addRow("%s host with instance", cipher) << cipher << "10.0.0.5\\SQLEXPRESS" << phrase;
            // Each of these Turkish letters is a single byte in Windows-1254, so the helpers must
            // encode with that code page to match openssl.
            QTest::addRow("%s turkish", cipher) << cipher << u"Şifre_ğüİı"_qs << phrase;
            QTest::addRow("%s other phrase", cipher) << cipher << "VARENDO" << "0011223344556677";
        }
    }
    void matchesOpenssl()
    {
        QFETCH(QString, cipher);
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        const QString expected = opensslEncrypt(cipher, text, phrase);
        const bool aes = cipher.startsWith("aes");
        const QString ours = aes ? EncryptHostSetting(text, phrase) : EncryptSetting(text, phrase);
        QCOMPARE(ours, expected);
        // Decrypting openssl's output must give back the original text.
        QCOMPARE(aes ? DecryptHostSetting(expected, phrase) : DecryptSetting(expected, phrase), text);
    }

    void builtInValues()
    {
        const QString phrase = TProperties::ConnectionPassPhrase();
        // The built-in pass phrase is 16 upper-case hexadecimal characters.
        QCOMPARE(phrase.size(), 16);
        QVERIFY(QRegularExpression("^[0-9A-F]{16}$").match(phrase).hasMatch());
        // The stored default port decrypts to 1433, and the current host value decrypts to the
        // alias server address.
        QCOMPARE(DecryptHostSetting(TProperties::DefaultPortValue, phrase), QStringLiteral("1433"));
        QCOMPARE(DecryptHostSetting(TProperties::CurrentHostValue, phrase), TProperties::AliasServerAddress());
        QVERIFY(!DecryptHostSetting(TProperties::FormerHostValue, phrase).isEmpty());
    }

    void emptyStaysEmpty()
    {
        QCOMPARE(EncryptSetting(QString(), "k"), QString());
        QCOMPARE(DecryptSetting(QString(), "k"), QString());
        // A value of only spaces counts as empty and does not raise.
        QCOMPARE(DecryptHostSetting("  ", "k"), QString());
    }

    void undecryptableValuesRaiseSettingError_data()
    {
        QTest::addColumn<bool>("aes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        const QString phrase = TProperties::ConnectionPassPhrase();
        for (bool aes : {false, true}) {
            const char *c = aes ? "aes" : "3des";
            QTest::addRow("%s not base64", c) << aes << "@@not base64@@" << phrase;
            // Each row is input that cannot be a valid ciphertext: text that is not base64, base64
            // that does not fill whole cipher blocks, or characters outside the base64 alphabet.
            QTest::addRow("%s plain port", c) << aes << "1433" << phrase;
            QTest::addRow("%s not whole blocks", c) << aes << "QUJDREVGRw==" << phrase;
            QTest::addRow("%s non-ascii", c) << aes << u"ŞŞŞŞ"_qs << phrase;
        }
        // Wrong key: the padding check fails for this value.
        QTest::newRow("aes wrong key") << true << EncryptHostSetting("1433", phrase) << "0000000000000000";
        QTest::newRow("3des wrong key") << false << EncryptSetting("sa", phrase) << "0000000000000000";
    }
    void undecryptableValuesRaiseSettingError()
    {
        QFETCH(bool, aes);
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        try {
            const QString plain = aes ? DecryptHostSetting(text, phrase) : DecryptSetting(text, phrase);
            // Reaching this line means a value expected to fail was decrypted, and the plain text
            // is printed to show what came out.
            QFAIL(qPrintable("decrypted to " + plain));
        } catch (const SettingError &e) {
            QVERIFY(!e.message().isEmpty());
            // The error message must not repeat the value that could not be decrypted.
            QVERIFY(!e.message().contains(text));
        }
    }
};

QTEST_GUILESS_MAIN(TestProtectedValues)
#include "test_protected_values.moc"
