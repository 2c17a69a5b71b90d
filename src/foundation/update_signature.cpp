/*
 * Wraps OpenSSL's Ed25519 for update releases: key pairs as raw 32-byte arrays, 64-byte signatures
 * over whole byte arrays, and their verification. SignUpdateInfoFile reads a file, signs its whole
 * contents and writes the Base64 signature next to it. UpdateKeyFromText turns stored Base64 text
 * back into raw key bytes.
 */
#include "update_signature.h"

#include <QFile>

#include <openssl/evp.h>

namespace varendo {

UpdateKeyPair GenerateUpdateKeyPair()
{
    UpdateKeyPair pair;
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    // Any failure returns a pair with both arrays empty.
    if (!key)
        return pair;
    size_t n = 32;
    pair.privateKey.resize(32);
    pair.publicKey.resize(32);
    if (EVP_PKEY_get_raw_private_key(key, reinterpret_cast<unsigned char *>(pair.privateKey.data()), &n) != 1 || n != 32)
        pair = {};
    // The first call overwrote n with the written length, so n is reset to the buffer size before
    // the public key is read. This read is skipped once the private key has failed.
    n = 32;
    if (!pair.privateKey.isEmpty()
        && (EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char *>(pair.publicKey.data()), &n) != 1 || n != 32))
        pair = {};
    EVP_PKEY_free(key);
    return pair;
}

QByteArray SignUpdateData(const QByteArray &data, const QByteArray &privateKey)
{
    if (privateKey.size() != 32)
        return {};
    EVP_PKEY *key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr,
                                                 reinterpret_cast<const unsigned char *>(privateKey.constData()), 32);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    QByteArray signature(64, Qt::Uninitialized);
    size_t n = 64;
    // Ed25519 signs the message in one step, so the init call gets no digest and the whole data
    // goes to EVP_DigestSign.
    const bool ok = key && ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1
                    && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &n,
                                      reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1
                    && n == 64;
    // Both frees run on every path, whether signing succeeded or not.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? signature : QByteArray();
}

bool VerifyUpdateSignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    // Keys and signatures of the wrong size are rejected before OpenSSL is called.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    EVP_PKEY *key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char *>(publicKey.constData()), 32);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    const bool ok = key && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1
                    && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()), 64,
                                        reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

bool SignUpdateInfoFile(const QString &infoFile, const QByteArray &privateKey, QString *error)
{
    QFile in(infoFile);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 okunamadı.").arg(infoFile);
        return false;
    }
    const QByteArray signature = SignUpdateData(in.readAll(), privateKey);
    if (signature.isEmpty()) {
        if (error)
            *error = QStringLiteral("İmza anahtarı geçersiz.");
        return false;
    }
    QFile out(infoFile + QLatin1String(kUpdateSignatureSuffix));
    // Any existing signature file is overwritten; the new file holds the Base64 text followed by a
    // newline.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(signature.toBase64() + '\n') <= 0) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı.").arg(out.fileName());
        return false;
    }
    return true;
}

QByteArray UpdateKeyFromText(const QString &text)
{
    // Surrounding spaces are trimmed, and any invalid Base64 stops decoding. Only exactly 32
    // decoded bytes count as a key, which is 44 Base64 characters.
    const QByteArray raw = QByteArray::fromBase64(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return raw.size() == 32 ? raw : QByteArray();
}

} // namespace varendo
