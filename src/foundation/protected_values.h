#pragma once

#include <QString>
#include <stdexcept>

namespace varendo {

// A setting that cannot be used: a protected value that does not decrypt (bad Base64, wrong key,
// bad padding) or a value that is not what it should be (a port that is not a number). The message is
// a Turkish text fit for the error report; it never carries the value itself.
class SettingError : public std::runtime_error {
public:
    explicit SettingError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Protected settings. The key is the MD5 of the pass phrase's Windows-1254 bytes; the text is taken as
// Windows-1254 bytes, enciphered in ECB mode with PKCS#7 padding, and written as Base64.
// An empty text stays empty both ways.

// Triple DES form (two-key Triple DES, EDE): database login name, password and database name.
QString EncryptSetting(const QString &text, const QString &passPhrase);
QString DecryptSetting(const QString &text, const QString &passPhrase); // throws SettingError

// AES form (AES-128): server address and port in Ayarlar.ini.
QString EncryptHostSetting(const QString &text, const QString &passPhrase);
QString DecryptHostSetting(const QString &text, const QString &passPhrase); // throws SettingError

} // namespace varendo
