/*
 * Converts the text to ANSI bytes with ToAnsi, digests them with OpenSSL's EVP MD5, and returns
 * upper-case hex. An empty string signals that the digest failed.
 */
#include "password_hash.h"

#include "ansi_text.h"

#include <openssl/evp.h>

namespace varendo {

QString HashPassword(const QString &text)
{
    const QByteArray bytes = ToAnsi(text);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_md5(), nullptr))
        return QString();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex().toUpper());
}

} // namespace varendo
