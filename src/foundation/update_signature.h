#pragma once
// Signatures of update releases: Ed25519 through OpenSSL. The distributor signs the update
// information file with its private key (the signing tool: varendo-db update-keys / sign-update);
// workstations verify it with the public key of installation.ini [Update] PublicKey.

#include <QByteArray>
#include <QString>

namespace varendo {

// The signature of "<info file>" lies next to it as "<info file>.sig": Base64 of 64 bytes.
inline constexpr const char *kUpdateSignatureSuffix = ".sig";

// Ed25519 through OpenSSL. Keys and signatures are raw bytes (32-byte keys, 64-byte signatures).
struct UpdateKeyPair {
    QByteArray privateKey;
    QByteArray publicKey;
};
UpdateKeyPair GenerateUpdateKeyPair();
QByteArray SignUpdateData(const QByteArray &data, const QByteArray &privateKey); // empty on failure
bool VerifyUpdateSignature(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);
// The signing step: writes <infoFile>.sig for the information file. False with `error`.
bool SignUpdateInfoFile(const QString &infoFile, const QByteArray &privateKey, QString *error);

// Keys as the settings and key files keep them: Base64 of the 32 raw bytes. Empty when not a key.
QByteArray UpdateKeyFromText(const QString &text);

} // namespace varendo
