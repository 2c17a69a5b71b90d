/*
 * Implements the protected-setting functions on OpenSSL's EVP cipher API. Both forms share one
 * encrypt path and one decrypt path and differ only in the cipher passed in. The pass phrase is
 * hashed into a 16-byte key, and the text is converted to ANSI bytes, enciphered and
 * Base64-encoded. Decryption reverses each step and turns every failure into SettingError.
 */
#include "protected_values.h"

#include "ansi_text.h"

#include <openssl/evp.h>

#include <memory>

namespace varendo {

namespace {

QByteArray keyOf(const QString &passPhrase)
{
    const QByteArray bytes = ToAnsi(passPhrase);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 yields exactly 16 bytes, which is the key length of both two-key EDE and AES-128. The
    // EVP_Digest result is not checked.
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr);
    return QByteArray(reinterpret_cast<const char *>(digest), 16);
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Returns false on any failure (bad padding, wrong key, input not whole blocks).
bool run(const EVP_CIPHER *cipher, bool encrypt, const QByteArray &key, const QByteArray &in, QByteArray &out)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || !cipher)
        return false;
    // No IV is passed, since ECB mode uses none.
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                          nullptr, encrypt ? 1 : 0) != 1)
        return false;
    // The output may exceed the input by up to one padding block, so the buffer leaves room for a
    // full block plus one byte.
    out.resize(in.size() + EVP_CIPHER_block_size(cipher) + 1);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                         reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) != 1)
        return false;
    int last = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &last) != 1)
        return false;
    // Shrinks the buffer to the bytes actually produced by the update and final steps.
    out.resize(written + last);
    return true;
}

QString encrypt(const EVP_CIPHER *cipher, const QString &text, const QString &passPhrase)
{
    if (text.isEmpty())
        return QString();
    QByteArray out;
    if (!run(cipher, true, keyOf(passPhrase), ToAnsi(text), out))
        throw SettingError(QStringLiteral("Ayar şifrelenemedi."));
    return QString::fromLatin1(out.toBase64());
}

QString decrypt(const EVP_CIPHER *cipher, const QString &text, const QString &passPhrase)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    bool ascii = true;
    // Any non-ASCII character is rejected, because toLatin1 would otherwise turn Latin-1 letters
    // into bytes that the decoder might accept.
    for (QChar c : trimmed)
        ascii = ascii && c.unicode() < 0x80;
    if (!ascii || !decoded || decoded.decoded.isEmpty())
        throw SettingError(QStringLiteral("Korumalı ayar değeri geçerli değil (Base64 çözülemedi)."));
    QByteArray out;
    if (!run(cipher, false, keyOf(passPhrase), decoded.decoded, out))
        throw SettingError(QStringLiteral("Korumalı ayar değerinin şifresi çözülemedi."));
    return FromAnsi(out);
}

} // namespace

QString EncryptSetting(const QString &text, const QString &passPhrase)
{
    return encrypt(EVP_des_ede_ecb(), text, passPhrase);
}

QString DecryptSetting(const QString &text, const QString &passPhrase)
{
    return decrypt(EVP_des_ede_ecb(), text, passPhrase);
}

QString EncryptHostSetting(const QString &text, const QString &passPhrase)
{
    return encrypt(EVP_aes_128_ecb(), text, passPhrase);
}

QString DecryptHostSetting(const QString &text, const QString &passPhrase)
{
    return decrypt(EVP_aes_128_ecb(), text, passPhrase);
}

} // namespace varendo
